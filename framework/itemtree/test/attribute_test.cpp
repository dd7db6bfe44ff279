/*
 * Checks typed attributes: what they store, which sinks they notify, which operations they refuse,
 * and how copies share values and names. The first half is written as templates over a value type,
 * an implementation and a policy number, so the same checks run for every value type under policy
 * 0, where an equal value still notifies, and policy 1, where it does not. Those checks start from
 * a fresh attribute holding the type's first sample and move it to the second. The plain tests
 * that follow cover single behaviours: contexts, container edits, number parsing, changes during a
 * notification pass, and the table of shared names. Tests of that table compare its size with a
 * count taken at their start, so names held elsewhere do not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

#include "AttributeTestSupport.h"
#include "platform/text.h"
#include "zelk/AttributeImpl.h"
#include "zelk/AttributeStore.h"
#include "zelk/CollectionImpl.h"

namespace {

using itemtree_test::RecordingSink;
using zelk::ItemReference;

// Gives an address to tell items apart by, with no item behind it, so nothing may dereference it.
// The storage is static, so the same n gives the same pointer on each call and two samples made
// separately compare equal. Only 0 and 1 are valid for n.
const zelk::GenericItem* fakeItem(int n) {
  static int storage[2];
  return reinterpret_cast<const zelk::GenericItem*>(&storage[n]);
}

// Two values of each type, which must compare unequal: the tests use a to b as a real change and a
// to a as no change. Both are built anew on each call, so equality between two calls of a() is
// equality of content, not of object.
template <class T>
struct Sample;
template <> struct Sample<std::int32_t> { static std::int32_t a() { return 3; } static std::int32_t b() { return -4; } };
template <> struct Sample<double> { static double a() { return 1.5; } static double b() { return 2.5; } };
// The two strings differ only in the case of one letter, so a comparison that ignored case would
// fail the tests that expect a change.
template <> struct Sample<std::wstring> { static std::wstring a() { return L"Gain"; } static std::wstring b() { return L"gain"; } };
template <> struct Sample<ItemReference> {
  static ItemReference a() { return ItemReference(fakeItem(0)); }
  static ItemReference b() { return ItemReference(fakeItem(1)); }
};
// The first array is a prefix of the second, so an equality check that stopped at the shorter
// length would wrongly call them equal.
template <> struct Sample<zelk::LongArray> { static zelk::LongArray a() { return {1, 2}; } static zelk::LongArray b() { return {1, 2, 3}; } };
template <> struct Sample<zelk::DoubleArray> { static zelk::DoubleArray a() { return {0.5}; } static zelk::DoubleArray b() { return {0.25}; } };
template <> struct Sample<zelk::StringArray> { static zelk::StringArray a() { return {L"x", L"y"}; } static zelk::StringArray b() { return {L"y", L"x"}; } };
template <> struct Sample<zelk::ItemReferenceArray> {
  static zelk::ItemReferenceArray a() { return {Sample<ItemReference>::a()}; }
  static zelk::ItemReferenceArray b() { return {Sample<ItemReference>::b()}; }
};
// The second sample is empty, so setting it also covers a change from one element to none.
template <> struct Sample<zelk::LongList> { static zelk::LongList a() { return {7}; } static zelk::LongList b() { return {}; } };
template <> struct Sample<zelk::DoubleList> { static zelk::DoubleList a() { return {1.0, 2.0}; } static zelk::DoubleList b() { return {2.0, 1.0}; } };
// The second list differs only by a trailing empty string, which has to count as an element.
template <> struct Sample<zelk::StringList> { static zelk::StringList a() { return {L"a"}; } static zelk::StringList b() { return {L"a", L""}; } };

using AllValueTypes = std::tuple<std::int32_t, double, std::wstring, ItemReference, zelk::LongArray, zelk::DoubleArray,
                                 zelk::StringArray, zelk::ItemReferenceArray, zelk::LongList, zelk::DoubleList,
                                 zelk::StringList>;

// Ties a value type to its implementation template and policy number, so that one type parameter
// carries all three into a typed test.
template <class T, template <int> class Impl, int N>
struct Kind {
  using Value = T;
  using Attribute = Impl<N>;
  // Names the same implementation under another policy. The copy test needs it because its
  // collection has the opposite policy to the source, which makes the copies a different class.
  template <int M>
  using WithPolicy = Impl<M>;
  static constexpr int policy = N;
};

// A fresh attribute of the kind holding Sample::a, with one unsubscribed sink.
template <class K>
struct Fresh {
  using T = typename K::Value;
  typename K::Attribute attribute{"Level", Sample<T>::a()};
  RecordingSink sink;
  // Returns by value, so the result is a snapshot that a later set does not alter.
  T stored() const { return zelk::detail::AttributeTraits<T>::get(attribute); }
};

// Holds no state of its own: each check builds what it needs, so the checks that share one test
// body do not affect each other.
template <class K>
class EveryAttributeType : public ::testing::Test {};

using Kinds = ::testing::Types<
    Kind<std::int32_t, AttributeLongImpl, 0>, Kind<std::int32_t, AttributeLongImpl, 1>,
    Kind<double, AttributeDoubleImpl, 0>, Kind<double, AttributeDoubleImpl, 1>,
    Kind<std::wstring, AttributeStringImpl, 0>, Kind<std::wstring, AttributeStringImpl, 1>,
    Kind<ItemReference, AttributeItemReferenceImpl, 0>, Kind<ItemReference, AttributeItemReferenceImpl, 1>,
    Kind<zelk::LongArray, AttributeLongArrayImpl, 0>, Kind<zelk::LongArray, AttributeLongArrayImpl, 1>,
    Kind<zelk::DoubleArray, AttributeDoubleArrayImpl, 0>, Kind<zelk::DoubleArray, AttributeDoubleArrayImpl, 1>,
    Kind<zelk::StringArray, AttributeStringArrayImpl, 0>, Kind<zelk::StringArray, AttributeStringArrayImpl, 1>,
    Kind<zelk::ItemReferenceArray, AttributeItemReferenceArrayImpl, 0>,
    Kind<zelk::ItemReferenceArray, AttributeItemReferenceArrayImpl, 1>,
    Kind<zelk::LongList, AttributeLongListImpl, 0>, Kind<zelk::LongList, AttributeLongListImpl, 1>,
    Kind<zelk::DoubleList, AttributeDoubleListImpl, 0>, Kind<zelk::DoubleList, AttributeDoubleListImpl, 1>,
    Kind<zelk::StringList, AttributeStringListImpl, 0>, Kind<zelk::StringList, AttributeStringListImpl, 1>>;
TYPED_TEST_SUITE(EveryAttributeType, Kinds);

template <class TypeParam>
void StoresAndReportsItsTypeAndName() {
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  EXPECT_EQ(self->attribute.getType(), zelk::detail::AttributeTraits<T>::code);
  EXPECT_EQ(self->attribute.getName(), "Level");
  EXPECT_EQ(self->stored(), Sample<T>::a());
  self->attribute.setValue(Sample<T>::b());
  EXPECT_EQ(self->stored(), Sample<T>::b());
  EXPECT_EQ(self->attribute.getReference().getAttribute(), &self->attribute);
}

template <class TypeParam>
void NewValueNotifiesEverySinkOnceWithEmptyContext() {
  // The sinks subscribe before a single set from a to b. That is a change under both policies, so
  // the expected count is one per sink whatever the kind.
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  RecordingSink second;
  self->attribute.addEventSink(&self->sink);
  self->attribute.addEventSink(&second);
  self->attribute.setValue(Sample<T>::b());
  for (const RecordingSink* s : {&self->sink, &second}) {
    // This must be an ASSERT, since the lines below index the first entry and would read past the
    // end of an empty record.
    ASSERT_EQ(s->heard.size(), 1u);
    EXPECT_EQ(s->heard[0].attribute, &self->attribute);
    EXPECT_EQ(s->heard[0].contextType, zelk::kTypeNone);
    EXPECT_EQ(s->heard[0].contextName, "");
  }
}

template <class TypeParam>
void EqualValueFollowsThePolicy() {
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  self->attribute.addEventSink(&self->sink);
  // Both sets repeat the value already held. The second also passes a context, which shows that a
  // context does not make an equal value count as new under policy 1.
  self->attribute.setValue(Sample<T>::a());
  self->attribute.setValue(Sample<T>::a(), zelk::Attribute::Value(std::int32_t{7}));
  const std::size_t expected = TypeParam::policy == 1 ? 0u : 2u;
  EXPECT_EQ(self->sink.heard.size(), expected);
  EXPECT_EQ(self->stored(), Sample<T>::a());
}

// Tries reading, setting, and setting with a context as Other on an attribute of type Own. The
// pair where both are the same type compiles to nothing, so a walk over all eleven value types
// checks the ten foreign ones.
template <class Own, class Other>
void expectWrongTypeRefused(zelk::Attribute& attribute) {
  if constexpr (!std::is_same_v<Own, Other>) {
    EXPECT_THROW(zelk::detail::AttributeTraits<Other>::get(attribute), zelk::BadType);
    EXPECT_THROW(attribute.setValue(Sample<Other>::b()), zelk::BadType);
    EXPECT_THROW(attribute.setValue(Sample<Other>::b(), zelk::Attribute::Value(std::int32_t{1})), zelk::BadType);
  }
}

template <class TypeParam>
void EveryOtherTypeIsRefusedWithBadTypeAndNothingChanges() {
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  self->attribute.addEventSink(&self->sink);
  // The tuple is there only for its element types. Apply unpacks it into a parameter pack, and the
  // comma fold makes one call per type; the default-constructed values themselves are never read.
  std::apply([self](auto... types) { (expectWrongTypeRefused<T, decltype(types)>(self->attribute), ...); },
             AllValueTypes{});
  AttributeLongImpl<0> longSource("", 1);
  AttributeStringImpl<0> stringSource("", L"1");
  // The source must have a type other than the attribute's own. A long attribute therefore gets
  // the string source, and every other kind gets the long one.
  zelk::Attribute& wrongSource = std::is_same_v<T, std::int32_t> ? static_cast<zelk::Attribute&>(stringSource)
                                                                  : static_cast<zelk::Attribute&>(longSource);
  EXPECT_THROW(self->attribute.assign(wrongSource), zelk::BadType);
  EXPECT_THROW(self->attribute.reservedTextOperation1(), zelk::BadType);
  EXPECT_THROW(self->attribute.reservedTextOperation2(), zelk::BadType);
  // Checked after all the refusals together: a refusal has to come before any change or
  // notification, so the sink has heard nothing and the first sample is still there.
  EXPECT_TRUE(self->sink.heard.empty());
  EXPECT_EQ(self->stored(), Sample<T>::a());
}

template <class TypeParam>
void AssignAndIsEqualCompareValuesNotNamesOrPolicies() {
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  // Differs from the fresh attribute in both name and value. Once assign has levelled the values,
  // isEqual must be true although the names still differ.
  typename TypeParam::Attribute other("Other", Sample<T>::b());
  EXPECT_FALSE(self->attribute.isEqual(other));
  self->attribute.assign(other);
  EXPECT_EQ(self->stored(), Sample<T>::b());
  EXPECT_TRUE(self->attribute.isEqual(other));
  // Comparing with an attribute of another type answers false; unlike assign, it does not throw.
  AttributeBaseImpl untyped("");
  EXPECT_FALSE(self->attribute.isEqual(untyped));
}

// Gives void for a type without a value_type and the element type otherwise. A std::wstring does
// have one, wchar_t, so users of this trait must not take a non-void result to mean an array or
// list attribute.
template <class T, class = void>
struct ElementOf {
  using type = void;
};
template <class T>
struct ElementOf<T, std::void_t<typename T::value_type>> {
  using type = typename T::value_type;
};

template <class TypeParam>
void ElementOperationsFitOnlyTheirContainers() {
  Fresh<TypeParam> fresh;
  Fresh<TypeParam>* self = &fresh;
  using T = typename TypeParam::Value;
  using E = typename ElementOf<T>::type;
  // For a scalar E is void, and std::list<void> is merely named here, never instantiated, so the
  // comparison compiles and is false. For std::wstring E is wchar_t, which matches neither
  // container and none of the element types below.
  constexpr bool isList = std::is_same_v<T, std::list<E>>;
  constexpr bool isArray = std::is_same_v<T, std::vector<E>>;
  constexpr bool isLong = std::is_same_v<E, std::int32_t>, isDouble = std::is_same_v<E, double>;
  constexpr bool isString = std::is_same_v<E, std::wstring>;
  constexpr bool readsText =
      std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> || std::is_same_v<T, std::wstring>;
  const std::wstring text = L"1";
  struct Operation { const char* name; std::function<void(zelk::Attribute&)> run; bool fits; };
  // The operations run in this order on one attribute, so the order matters. Setting index 0 comes
  // first, while the sample still has an element, and the pushes come before the pops. The long
  // list {7} goes to {7, 1}, {1, 7, 1}, {7, 1}, {7} and then empty.
  const Operation operations[] = {
      {"setValueAt long", [](zelk::Attribute& a) { a.setValueAt(0, std::int32_t{1}); }, isArray && isLong},
      {"setValueAt double", [](zelk::Attribute& a) { a.setValueAt(0, 1.0); }, isArray && isDouble},
      {"setValueAt string", [&](zelk::Attribute& a) { a.setValueAt(0, text); }, isArray && isString},
      {"pushBack long", [](zelk::Attribute& a) { a.pushBack(std::int32_t{1}, false); }, isLong},
      {"pushBack double", [](zelk::Attribute& a) { a.pushBack(1.0, false); }, isDouble},
      {"pushBack string", [&](zelk::Attribute& a) { a.pushBack(text, false); }, isString},
      {"pushFront long", [](zelk::Attribute& a) { a.pushFront(std::int32_t{1}, false); }, isList && isLong},
      {"pushFront double", [](zelk::Attribute& a) { a.pushFront(1.0, false); }, isList && isDouble},
      {"pushFront string", [&](zelk::Attribute& a) { a.pushFront(text, false); }, isList && isString},
      {"popFront", [](zelk::Attribute& a) { a.popFront(); }, isList},
      {"popBack", [](zelk::Attribute& a) { a.popBack(); }, isList || isArray},
      {"clear", [](zelk::Attribute& a) { a.clear(); }, isList || isArray},
      {"setValueFromText", [&](zelk::Attribute& a) { a.setValueFromText(text); }, readsText},
  };
  // The name is added to each failure because all operations share these two expectations, and the
  // message would otherwise not say which one failed.
  for (const Operation& operation : operations) {
    if (operation.fits) {
      EXPECT_NO_THROW(operation.run(self->attribute)) << operation.name;
    } else {
      EXPECT_THROW(operation.run(self->attribute), zelk::BadType) << operation.name;
    }
  }
}

// A failed ASSERT inside one of these helpers returns from that helper only, so the remaining ones
// still run.
TYPED_TEST(EveryAttributeType, StoresNotifiesAndComparesByItsPolicy) {
  StoresAndReportsItsTypeAndName<TypeParam>();
  NewValueNotifiesEverySinkOnceWithEmptyContext<TypeParam>();
  EqualValueFollowsThePolicy<TypeParam>();
  AssignAndIsEqualCompareValuesNotNamesOrPolicies<TypeParam>();
}

TYPED_TEST(EveryAttributeType, RefusesWhatDoesNotFitItsType) {
  EveryOtherTypeIsRefusedWithBadTypeAndNothingChanges<TypeParam>();
  ElementOperationsFitOnlyTheirContainers<TypeParam>();
}

// The source of a builder, whose value is made to be shared where the type
// keeps it in a block.
template <class K>
std::unique_ptr<typename K::Attribute> sharingSource(const typename K::Value& value) {
  using T = typename K::Value;
  // The tag argument selects the constructor that makes a block fit for sharing. The branch is
  // chosen at compile time, so SharedValue is not instantiated for types that do not keep their
  // value in a block.
  if constexpr (zelk::detail::kSharesValue<T>) {
    using Shared = zelk::detail::SharedValue<T>;
    return std::make_unique<typename K::Attribute>("Level", Shared(value, typename Shared::ForSharing{}));
  } else {
    return std::make_unique<typename K::Attribute>("Level", value);
  }
}

// A copy made through the collection (as a builder makes thousands from one
// source) shares a value made to be shared where the type keeps it in a
// block; a set or an edit of either leaves the other's value, and a
// reference to it, as they were, and either may go first. An attribute's
// own value is copied.
TYPED_TEST(EveryAttributeType, CopiesShareTheValueUntilEitherChanges) {
  using T = typename TypeParam::Value;
  using E = typename ElementOf<T>::type;
  // decltype(auto) passes on a reference if the trait returns one. With plain auto the lambda
  // would return a copy, and the references held below would watch that copy rather than the
  // attribute's value.
  const auto get = [](const zelk::Attribute& a) -> decltype(auto) { return zelk::detail::AttributeTraits<T>::get(a); };
  auto source = sharingSource<TypeParam>(Sample<T>::a());
  // The collection has the opposite policy to the source, so sharing is also shown to work between
  // attributes of different policies. The cast to Copy below relies on the collection creating its
  // attributes with its own policy.
  AttributesImpl<1 - TypeParam::policy> copies;
  using Copy = typename TypeParam::template WithPolicy<1 - TypeParam::policy>;
  auto& first = static_cast<Copy&>(copies.add("First", *source));
  zelk::Attribute& second = copies.add("Second", *source);
  if constexpr (zelk::detail::kSharesValue<T>) {
    EXPECT_TRUE(first.stored().sharesWith(source->stored()));
    // Built from a plain value, without the sharing tag, so a copy of it must get a block of its
    // own that still compares equal.
    const typename TypeParam::Attribute own("Own", Sample<T>::a());
    EXPECT_FALSE(static_cast<Copy&>(copies.add("Copied", own)).stored().sharesWith(own.stored()));
    EXPECT_EQ(get(copies.find("Copied")), Sample<T>::a());
  }
  EXPECT_EQ(first.getName(), "First");
  EXPECT_EQ(get(second), Sample<T>::a());

  // Refers to the source's value, so it is read only until the source itself is set further down.
  // After that the checks go through first and its reference.
  const T& held = get(*source);
  // First never changes below: what it gave stays valid through the others'
  // sets, edits and ends.
  const T& kept = get(first);
  second.setValue(Sample<T>::b());
  EXPECT_EQ(get(second), Sample<T>::b());
  EXPECT_EQ(held, Sample<T>::a());
  EXPECT_EQ(get(first), Sample<T>::a());
  // Changes the source, sets it back, and then destroys it while the copies live on. At no step
  // may the first copy see a different value.
  source->setValue(Sample<T>::b());
  EXPECT_EQ(get(first), Sample<T>::a());
  source->setValue(Sample<T>::a());
  source.reset();
  EXPECT_EQ(get(first), Sample<T>::a());
  EXPECT_EQ(kept, Sample<T>::a());

  // Container edits of a shared value change only the one edited.
  if constexpr (!std::is_void_v<E> && !std::is_same_v<T, std::wstring>) {
    // The new copies are taken from the first copy because the source has been destroyed by now.
    // This also covers a copy of a copy.
    zelk::Attribute& third = copies.add("Third", first);
    third.clear();
    EXPECT_TRUE(get(third).empty());
    EXPECT_EQ(get(first), Sample<T>::a());
    zelk::Attribute& fourth = copies.add("Fourth", first);
    // An item reference is pushed through the concrete class with a one-argument pushBack. The
    // other element types go through the interface, where false as second argument means that
    // nothing is dropped, so the size grows by one either way.
    if constexpr (std::is_same_v<E, ItemReference>) {
      static_cast<Copy&>(fourth).pushBack(Sample<E>::a());
    } else {
      fourth.pushBack(Sample<E>::a(), false);
    }
    EXPECT_EQ(get(fourth).size(), get(first).size() + 1);
    EXPECT_EQ(get(first), Sample<T>::a());
  }
  EXPECT_EQ(kept, Sample<T>::a());
}

// The empty-attribute type 0 refuses everything typed.
TEST(Attribute, UntypedAttributeRefusesTypedOperationsAndEqualsAnotherUntyped) {
  AttributeBaseImpl untyped("x");
  AttributeLongImpl<1> source("s", 1);
  EXPECT_EQ(untyped.getType(), zelk::kTypeNone);
  EXPECT_THROW(untyped.getValueAsLong(), zelk::BadType);
  EXPECT_THROW(untyped.setValue(std::int32_t{1}), zelk::BadType);
  EXPECT_THROW(untyped.assign(source), zelk::BadType);
  EXPECT_THROW(untyped.sendValueAsync(nullptr), zelk::BadType);
  EXPECT_THROW(untyped.setValueFromText(L"1"), zelk::BadType);
  EXPECT_TRUE(untyped.isEqual(AttributeBaseImpl("y")));
}

TEST(Attribute, NanIsNeverEqualSoEverySetNotifiesUnderPolicyOne) {
  // NaN compares unequal to itself, so the equality test of policy 1 never holds back a
  // notification: two sets of the same NaN give two calls.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AttributeDoubleImpl<1> attribute("Level", nan);
  RecordingSink sink;
  attribute.addEventSink(&sink);
  attribute.setValue(nan);
  attribute.setValue(nan);
  EXPECT_EQ(sink.heard.size(), 2u);
  EXPECT_TRUE(std::isnan(attribute.getValueAsDouble()));
}

TEST(Attribute, ContextTagsBecomeContextAttributesOfTheirType) {
  // The contexts below refer to these objects rather than to copies of them, so they must be named
  // locals that outlive every set in the loop.
  const std::wstring text = L"why";
  const zelk::LongArray longs{1};
  const zelk::DoubleArray doubles{1.0};
  const zelk::StringArray strings{L"s"};
  const zelk::StringList stringList{L"l"};
  struct Case { zelk::Attribute::Value context; zelk::AttributeType type; };
  // Tags 6, 7 and 42 yield a context of type none instead of an error, and the sink is still
  // called for them.
  const Case cases[] = {
      {zelk::Attribute::Value(std::int32_t{7}), zelk::kTypeLong},
      {zelk::Attribute::Value(2.5), zelk::kTypeDouble},
      {zelk::Attribute::Value(text), zelk::kTypeString},
      {zelk::Attribute::Value(longs), zelk::kTypeLongArray},
      {zelk::Attribute::Value(doubles), zelk::kTypeDoubleArray},
      {zelk::Attribute::Value(strings), zelk::kTypeStringArray},
      {zelk::Attribute::Value::withTag(6, 1), zelk::kTypeNone},
      {zelk::Attribute::Value::withTag(7, 1), zelk::kTypeNone},
      {zelk::Attribute::Value(stringList), zelk::kTypeStringList},
      {zelk::Attribute::Value::withTag(42, 1), zelk::kTypeNone},
  };
  AttributeLongImpl<0> attribute("Level", 0);
  std::vector<std::wstring> seenText;
  RecordingSink sink;
  // Copies the text out during the call, because the context attribute lasts no longer than the
  // set that made it.
  sink.onChange = [&](zelk::Attribute&, const zelk::Attribute& context) {
    if (context.getType() == zelk::kTypeString) seenText.push_back(context.getValueAsString());
    if (context.getType() == zelk::kTypeStringList) seenText.push_back(context.getValueAsStringList().front());
  };
  attribute.addEventSink(&sink);
  // The same value is set ten times, which gives ten notifications only because the policy is 0.
  // Under policy 1 the first set, from 0 to 5, would be the only one heard.
  for (const Case& c : cases) {
    attribute.setValue(5, c.context);
  }
  ASSERT_EQ(sink.heard.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sink.heard[i].contextType, cases[i].type) << "case " << i;
    EXPECT_EQ(sink.heard[i].contextName, "");
  }
  EXPECT_EQ(sink.heard[0].contextLong, 7);
  EXPECT_EQ(seenText, (std::vector<std::wstring>{L"why", L"l"}));
  EXPECT_EQ(attribute.getValueAsLong(), 5);
}

// The context a sink gets is the caller's own value, not a copy of it, and
// answers like an attribute of its type.
TEST(Attribute, ContextAttributeShowsTheCallersValue) {
  const std::wstring text = L"from the surface";
  AttributeStringImpl<0> same("S", text);
  AttributeLongImpl<0> attribute("Level", 0);
  RecordingSink sink;
  // Shows that the sink ran at all; without it the expectations inside the callback could be
  // skipped and the test would still pass.
  bool checked = false;
  sink.onChange = [&](zelk::Attribute&, const zelk::Attribute& context) {
    // Compares addresses, not contents: the context must hand out the very string the caller
    // passed in.
    EXPECT_EQ(&context.getValueAsString(), &text);
    EXPECT_TRUE(context.isEqual(same));
    EXPECT_THROW(context.getValueAsLong(), zelk::BadType);
    checked = true;
  };
  attribute.addEventSink(&sink);
  attribute.setValue(1, zelk::Attribute::Value(text));
  EXPECT_TRUE(checked);
}

// A set's context attribute holds nothing unless a sink subscribes to it;
// one that does is ended with the set and gives its listener block back to
// the store, which therefore does not grow over many such sets.
TEST(Attribute, AContextASinkSubscribesToEndsWithTheSet) {
  AttributeLongImpl<0> attribute("Level", 0);
  RecordingSink onContext;
  RecordingSink sink;
  std::vector<std::int32_t> contexts;
  sink.onChange = [&](zelk::Attribute&, const zelk::Attribute& context) {
    // Takes the first three long contexts only. The string context of the second set is skipped by
    // its type, so the result is 7, 8 and then 0 from the first round of the loop.
    if (context.getType() == zelk::kTypeLong && contexts.size() < 3) contexts.push_back(context.getValueAsLong());
    // The sink receives the context as const, while subscribing changes it, hence the cast.
    const_cast<zelk::Attribute&>(context).addEventSink(&onContext);
  };
  attribute.addEventSink(&sink);
  attribute.setValue(1, zelk::Attribute::Value(std::int32_t{7}));
  attribute.setValue(2, zelk::Attribute::Value(std::wstring(L"from the surface")));
  attribute.setValue(3, zelk::Attribute::Value(std::int32_t{8}));
  // Measured after three sets with a subscribed context, so any growth that the first such sets
  // cause is already included. From here on, each round has to reuse what the previous one gave
  // back.
  const std::size_t storeBefore = zelk::detail::attributeStoreBytes();
  for (std::int32_t i = 0; i < 20000; ++i) {
    attribute.setValue(4 + i, zelk::Attribute::Value(i));
  }
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), storeBefore);
  EXPECT_EQ(contexts, (std::vector<std::int32_t>{7, 8, 0}));
  // Three sets before the loop and 20000 in it. The last round sets 4 + 19999, which is the 20003
  // expected as the final value.
  EXPECT_EQ(sink.heard.size(), 20003u);
  // Subscribing to a context brings no call, since nobody sets the context attribute itself.
  EXPECT_TRUE(onContext.heard.empty());
  EXPECT_EQ(attribute.getValueAsLong(), 20003);
}

TEST(Attribute, SetValueAtNotifiesWithTheIndexAndHonoursThePolicy) {
  AttributeLongArrayImpl<1> kept("A", zelk::LongArray{0, 0, 0});
  AttributeLongArrayImpl<0> every("B", zelk::LongArray{0, 0, 0});
  RecordingSink keptSink, everySink;
  kept.addEventSink(&keptSink);
  every.addEventSink(&everySink);
  // The casts give both pointers one type, which the braced list needs because the two policies
  // are unrelated types to it. Index 2 is first set to the 0 it already holds, then to 9: one
  // notification under policy 1, two under policy 0.
  for (zelk::Attribute* a : {static_cast<zelk::Attribute*>(&kept), static_cast<zelk::Attribute*>(&every)}) {
    a->setValueAt(2, 0);
    a->setValueAt(2, 9);
  }
  ASSERT_EQ(keptSink.heard.size(), 1u);
  EXPECT_EQ(keptSink.heard[0].contextType, zelk::kTypeLong);
  EXPECT_EQ(keptSink.heard[0].contextLong, 2);
  EXPECT_EQ(everySink.heard.size(), 2u);
  EXPECT_EQ(kept.getValueAsLongArray(), (zelk::LongArray{0, 0, 9}));
  // With three elements, index 3 is the first one out of range. It is refused rather than growing
  // the array, and none of the three refusals here reaches the sink.
  EXPECT_THROW(kept.setValueAt(3, 1), zelk::InvalidIndexException);
  EXPECT_THROW(kept.setValueAt(0, 1.0), zelk::BadType);
  EXPECT_THROW(kept.setValueAt(0, std::wstring(L"1")), zelk::BadType);
  EXPECT_EQ(keptSink.heard.size(), 1u);
}

TEST(Attribute, ItemReferenceArrayHasItsOwnElementOperations) {
  AttributeItemReferenceArrayImpl<1> refs("Refs");
  RecordingSink sink;
  refs.addEventSink(&sink);
  // The push notifies once, the equal set not at all under policy 1, and the set to the other item
  // once more. That makes two, and the second carries index 0 as its context.
  refs.pushBack(ItemReference(fakeItem(0)));
  refs.setValueAt(0, ItemReference(fakeItem(0)));
  refs.setValueAt(0, ItemReference(fakeItem(1)));
  EXPECT_EQ(refs.getValueAsItemReferenceArray(), (zelk::ItemReferenceArray{ItemReference(fakeItem(1))}));
  ASSERT_EQ(sink.heard.size(), 2u);
  EXPECT_EQ(sink.heard[1].contextLong, 0);
  EXPECT_THROW(refs.setValueAt(0, std::int32_t{1}), zelk::BadType);
}

TEST(Attribute, ContainerEditsChangeTheContainerAndAlwaysNotify) {
  struct Case {
    const char* name;
    std::function<void(zelk::Attribute&)> edit;
    // States the expected result for each container, starting from {1, 2, 3}. When arrayRefuses is
    // true the array edit must throw, and arrayAfter is not looked at.
    zelk::LongList listAfter;
    zelk::LongArray arrayAfter;
    bool arrayRefuses;
  };
  // A true second argument makes a list drop an element at the opposite end, so its length stays
  // the same: pushing 9 at the back gives {2, 3, 9}. An array ignores the flag and grows to {1, 2,
  // 3, 9}. Arrays refuse every edit at the front.
  const Case cases[] = {
      {"pushBack drop", [](zelk::Attribute& a) { a.pushBack(9, true); }, {2, 3, 9}, {1, 2, 3, 9}, false},
      {"pushBack keep", [](zelk::Attribute& a) { a.pushBack(9, false); }, {1, 2, 3, 9}, {1, 2, 3, 9}, false},
      {"pushFront drop", [](zelk::Attribute& a) { a.pushFront(9, true); }, {9, 1, 2}, {}, true},
      {"pushFront keep", [](zelk::Attribute& a) { a.pushFront(9, false); }, {9, 1, 2, 3}, {}, true},
      {"popFront", [](zelk::Attribute& a) { a.popFront(); }, {2, 3}, {}, true},
      {"popBack", [](zelk::Attribute& a) { a.popBack(); }, {1, 2}, {1, 2}, false},
      {"clear", [](zelk::Attribute& a) { a.clear(); }, {}, {}, false},
  };
  for (const Case& c : cases) {
    // Built anew for each case so that edits do not add up. Policy 1 is used on purpose, since
    // these edits notify without regard to it.
    AttributeLongListImpl<1> list("L", zelk::LongList{1, 2, 3});
    AttributeLongArrayImpl<1> array("A", zelk::LongArray{1, 2, 3});
    RecordingSink listSink, arraySink;
    list.addEventSink(&listSink);
    array.addEventSink(&arraySink);
    c.edit(list);
    EXPECT_EQ(list.getValueAsLongList(), c.listAfter) << c.name;
    EXPECT_EQ(listSink.heard.size(), 1u) << c.name;
    if (c.arrayRefuses) {
      EXPECT_THROW(c.edit(array), zelk::BadType) << c.name;
      EXPECT_TRUE(arraySink.heard.empty()) << c.name;
    } else {
      c.edit(array);
      EXPECT_EQ(array.getValueAsLongArray(), c.arrayAfter) << c.name;
      EXPECT_EQ(arraySink.heard.size(), 1u) << c.name;
    }
  }
}

TEST(Attribute, ContainerEditsCheckTheElementTypeAndEmptyCases) {
  AttributeStringListImpl<1> strings("S", zelk::StringList{L"a", L"b"});
  AttributeLongArrayImpl<1> empty("E");
  // One sink listens to both attributes, so the count of two at the end is a total: one for the
  // pushFront and one for the clear. The refused calls and the popBack on an empty array add
  // nothing.
  RecordingSink sink;
  strings.addEventSink(&sink);
  empty.addEventSink(&sink);
  strings.pushFront(std::wstring(L"v"), true);
  EXPECT_EQ(strings.getValueAsStringList(), (zelk::StringList{L"v", L"a"}));
  EXPECT_THROW(strings.pushBack(1, false), zelk::BadType);
  EXPECT_THROW(strings.pushFront(1.0, false), zelk::BadType);
  EXPECT_THROW(strings.setValueAt(0, std::wstring(L"x")), zelk::BadType);
  empty.clear();  // notifies although nothing was there
  empty.popBack();  // nothing to remove: no change, nobody told
  EXPECT_EQ(sink.heard.size(), 2u);
  AttributeLongImpl<1> scalar("X", 1);
  EXPECT_THROW(scalar.clear(), zelk::BadType);
  EXPECT_THROW(scalar.pushBack(1, false), zelk::BadType);
}

TEST(Attribute, SetValueFromTextReadsALeadingNumber) {
  struct Case { const wchar_t* text; std::int32_t asLong; double asDouble; };
  // Leading space is skipped and reading stops at the first character that does not fit the type:
  // "1.5e3" is 1 as a long but 1500 as a double. An exponent without digits is left out, so "1e"
  // is 1. 4294967296 is too large for 32 bits and gives 0, not the nearest limit.
  const Case cases[] = {
      {L" 42abc", 42, 42.0}, {L"abc", 0, 0.0}, {L"", 0, 0.0}, {L"1.5e3", 1, 1500.0},
      {L"-7.25x", -7, -7.25}, {L"+3", 3, 3.0}, {L"4294967296", 0, 4294967296.0}, {L"1e", 1, 1.0},
      {L"1e400", 1, 0.0},  // beyond the largest double: the read fails as for a long out of range
  };
  for (const Case& c : cases) {
    // Starts at 99, a value no case expects, so a result of 0 shows that the failed read was
    // stored and the old value not merely left in place.
    AttributeLongImpl<0> longAttribute("L", 99);
    AttributeDoubleImpl<0> doubleAttribute("D", 99.0);
    longAttribute.setValueFromText(c.text);
    doubleAttribute.setValueFromText(c.text);
    EXPECT_EQ(longAttribute.getValueAsLong(), c.asLong) << "'" << plat::toUtf8(c.text) << "'";
    EXPECT_DOUBLE_EQ(doubleAttribute.getValueAsDouble(), c.asDouble) << "'" << plat::toUtf8(c.text) << "'";
  }
  AttributeStringImpl<1> text("T", L"");
  // A string attribute takes the text whole, with its spaces at both ends and no parsing.
  text.setValueFromText(L" 42 abc ");
  EXPECT_EQ(text.getValueAsString(), L" 42 abc ");
  AttributeLongArrayImpl<1> array("A");
  EXPECT_THROW(array.setValueFromText(L"1"), zelk::BadType);
}

TEST(Attribute, TextSetFollowsThePolicy) {
  AttributeLongImpl<1> attribute("L", 42);
  RecordingSink sink;
  attribute.addEventSink(&sink);
  // The text is parsed before the comparison, so "42" equals the stored 42 and policy 1 keeps the
  // sink quiet.
  attribute.setValueFromText(L"42");
  EXPECT_TRUE(sink.heard.empty());
}

TEST(Attribute, SinkSubscriptionsCountEntries) {
  AttributeLongImpl<0> attribute("L", 0);
  RecordingSink sink, stranger;
  attribute.addEventSink(&sink);
  // The same sink subscribed twice counts as two entries and is called twice per set. Each removal
  // takes away one entry, so the later sets bring one call and then none.
  attribute.addEventSink(&sink);
  attribute.setValue(1);
  EXPECT_EQ(sink.heard.size(), 2u);
  // Removing a sink that never subscribed does nothing and leaves the other entries alone.
  attribute.removeEventSink(&stranger);
  attribute.removeEventSink(&sink);
  attribute.setValue(2);
  EXPECT_EQ(sink.heard.size(), 3u);
  attribute.removeEventSink(&sink);
  attribute.setValue(3);
  EXPECT_EQ(sink.heard.size(), 3u);
  attribute.removeEventSinkAsync(nullptr);  // no relay yet: nothing happens
}

TEST(Attribute, SinksMayChangeSubscriptionsAndSetAgainDuringAPass) {
  AttributeLongImpl<1> attribute("L", 0);
  RecordingSink first, second, late;
  // The set to 1 calls this sink, which removes itself and the second sink, adds the late one and
  // sets 2. The nested pass finds only the late sink. Back in the outer pass, the second sink is
  // skipped as removed and the late one as added after that pass began.
  first.onChange = [&](zelk::Attribute& a, const zelk::Attribute&) {
    a.removeEventSink(&first);
    a.removeEventSink(&second);
    a.addEventSink(&late);
    if (a.getValueAsLong() == 1) a.setValue(2);  // nested pass
  };
  attribute.addEventSink(&first);
  attribute.addEventSink(&second);
  attribute.setValue(1);
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_TRUE(second.heard.empty());
  EXPECT_EQ(late.heard.size(), 1u);  // added by the outer pass, called by the nested one
  EXPECT_EQ(attribute.getValueAsLong(), 2);
  attribute.setValue(3);
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_EQ(late.heard.size(), 2u);
}

TEST(Attribute, ThrowingSinkKeepsTheValueAndSkipsTheRest) {
  AttributeLongImpl<1> attribute("L", 0);
  RecordingSink thrower, after;
  thrower.onChange = [](zelk::Attribute&, const zelk::Attribute&) { throw std::runtime_error("sink"); };
  attribute.addEventSink(&thrower);
  attribute.addEventSink(&after);
  // The value is stored before the sinks are called, so an exception from a sink reaches the
  // caller with 5 already in place. Sinks behind the thrower miss this change.
  EXPECT_THROW(attribute.setValue(5, zelk::Attribute::Value(std::int32_t{1})), std::runtime_error);
  EXPECT_EQ(attribute.getValueAsLong(), 5);
  EXPECT_TRUE(after.heard.empty());
  attribute.removeEventSink(&thrower);
  // Shows that the aborted pass leaves the attribute usable: with the thrower gone, the next set
  // reaches the remaining sink.
  attribute.setValue(6);
  EXPECT_EQ(after.heard.size(), 1u);
}

// Sinks hear in the order they subscribed, whatever their addresses; one that
// an earlier sink unsubscribes and frees during the pass is not called.
TEST(Attribute, SinksHearInSubscriptionOrderAndAFreedSinkIsNotCalled) {
  AttributeLongImpl<0> attribute("L", 0);
  std::vector<std::string> order;
  RecordingSink sinks[3];
  // Subscribes in an order that differs from the order of the addresses in the array, so calling
  // the sinks by address would give 0, 1, 2 and fail.
  for (int i : {2, 0, 1}) {
    sinks[i].onChange = [&order, i](zelk::Attribute&, const zelk::Attribute&) { order.push_back(std::to_string(i)); };
    attribute.addEventSink(&sinks[i]);
  }
  attribute.setValue(1);
  EXPECT_EQ(order, (std::vector<std::string>{"2", "0", "1"}));

  auto doomed = std::make_unique<RecordingSink>();
  RecordingSink owner;
  owner.onChange = [&](zelk::Attribute& a, const zelk::Attribute&) {
    // The sink must be unsubscribed before it is freed: the pass still has its entry ahead and
    // would otherwise call a destroyed object.
    a.removeEventSink(doomed.get());
    doomed.reset();
  };
  AttributeLongImpl<0> other("M", 0);
  other.addEventSink(&owner);
  other.addEventSink(doomed.get());
  other.addEventSink(&sinks[0]);
  other.setValue(1, zelk::Attribute::Value(std::int32_t{4}));
  EXPECT_EQ(doomed, nullptr);
  // One call came from the first attribute and one from this pass. The sink behind the freed one
  // is still reached, and with the context intact.
  ASSERT_EQ(sinks[0].heard.size(), 2u);
  EXPECT_EQ(sinks[0].heard[1].contextLong, 4);
}

// Attributes of one name share its text; the last one to go takes it away.
// The nameless context attribute of a set takes no entry.
TEST(Attribute, AttributesOfOneNameShareItsText) {
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  {
    AttributesImpl<1> first;
    AttributesImpl<1> second;
    zelk::Attribute& a = first.add("SharedNameGain", 0);
    zelk::Attribute& b = second.add("SharedNameGain", 0);
    second.add(std::string("A name longer than a short string holds"), 1.0);
    // Compares addresses: both names must be the same stored string, even though the attributes
    // sit in different collections.
    EXPECT_EQ(&a.getName(), &b.getName());
    EXPECT_EQ(a.getName(), "SharedNameGain");
    EXPECT_EQ(second.find("A name longer than a short string holds").getType(), zelk::kTypeDouble);
    // Three attributes but two distinct texts, so the table grows by two.
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore + 2);
    RecordingSink sink;
    const std::string& nameBefore = a.getName();
    a.addEventSink(&sink);
    EXPECT_EQ(&a.getName(), &nameBefore);  // the listener block keeps the same text
    EXPECT_EQ(&a.getName(), &b.getName());
    a.setValue(3, zelk::Attribute::Value(std::int32_t{9}));
    ASSERT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(sink.heard[0].contextName, "");
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore + 2);
    a.removeEventSink(&sink);
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
  AttributeLongImpl<0> unnamed("", 0);
  EXPECT_EQ(unnamed.getName(), "");
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
}

// A builder that holds a name adds attributes of every kind by it through
// the collection's interface: each shares the held entry and keeps it after
// the builder lets its own go; a copy of a source takes the source's type and
// value and the held name, not the source's.
TEST(Attribute, AttributesAddedByAHeldNameShareItsEntryAndOutliveIt) {
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  {
    AttributesImpl<1> impl;
    zelk::Attributes& attributes = impl;
    const AttributeStringImpl<1> source("Source Of The Copy", std::wstring(L"copied"));
    // Kept in an optional so that the builder's own hold on the name can be ended in the middle of
    // the test.
    std::optional<zelk::detail::SharedName> held(std::in_place, "Held Through The Interface");
    attributes.add(*held, 7);
    attributes.add(*held, 2.5);
    attributes.add(*held, std::wstring(L"text"));
    attributes.add(*held, zelk::LongArray{1, 2});
    attributes.add(*held, zelk::StringList{L"a", L"b"});
    attributes.add(*held, source);
    // Taken while the name is still held. After the reset the pointer stays valid only because the
    // added attributes keep the entry alive, which is what the loop below checks.
    const std::string* text = &held->str();
    held.reset();
    // Listed in the order of the adds above. The last is a string because that attribute is a copy
    // of the string source.
    const zelk::AttributeType types[] = {zelk::kTypeLong,      zelk::kTypeDouble,     zelk::kTypeString,
                                         zelk::kTypeLongArray, zelk::kTypeStringList, zelk::kTypeString};
    ASSERT_EQ(attributes.getCount(), std::size(types));
    for (std::size_t i = 0; i < attributes.getCount(); ++i) {
      EXPECT_EQ(&attributes.getAt(i).getName(), text) << i;
      EXPECT_EQ(attributes.getAt(i).getName(), "Held Through The Interface") << i;
      EXPECT_EQ(attributes.getAt(i).getType(), types[i]) << i;
    }
    EXPECT_EQ(attributes.getAt(0).getValueAsLong(), 7);
    EXPECT_EQ(attributes.getAt(1).getValueAsDouble(), 2.5);
    EXPECT_EQ(attributes.getAt(3).getValueAsLongArray(), (zelk::LongArray{1, 2}));
    EXPECT_EQ(attributes.getAt(5).getValueAsString(), L"copied");
    EXPECT_EQ(source.getName(), "Source Of The Copy");
    // One entry for the held name, shared by six attributes, and one for the source's own name.
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore + 2);
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
}

// The table finds a name by its text alone, whatever its length and
// whatever lies past its end: each name is made twice, cut from texts that
// go on differently, and once more with one byte changed at its start,
// middle and end.
TEST(Attribute, NamesOfEveryLengthShareOnlyWithTheSameText) {
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  for (std::size_t length = 1; length <= 24; ++length) {
    SCOPED_TRACE(length);
    // Shortened in place, each keeps the rest of its old text past its end.
    std::string name = "abcdefghijklmnopqrstuvwxyz0123456789";
    name.resize(length);
    // At length 5 both strings read "abcde", but behind the terminator one still has "gh" and the
    // other "!@". A lookup that read past the length would treat them as different names.
    std::string sameName = name + "~!@#$%^&*()";
    sameName.resize(length);
    AttributesImpl<1> first;
    AttributesImpl<1> second;
    const zelk::Attribute& a = first.add(name, 0);
    const zelk::Attribute& b = second.add(sameName, 0);
    EXPECT_EQ(&a.getName(), &b.getName());
    // For short names these positions coincide: at length 1 all three are 0. The replacement
    // letter is a capital and the names hold only lower-case letters, so each change really gives
    // another text.
    for (const std::size_t changed : {std::size_t{0}, length / 2, length - 1}) {
      std::string other = name;
      other[changed] = 'Z';
      // Lives for one round only, so its entry has left the table again before the count below,
      // which expects just the one name shared by the first two collections.
      AttributesImpl<1> third;
      EXPECT_NE(&third.add(other, 0).getName(), &a.getName()) << other;
    }
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore + 1);
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
}

}  // namespace
