// The link engine on attributes of the test's own and one-shot timers the
// test advances by hand: condition groups, typed comparisons, context
// filters, the no-subscribe rule of a link's own targets, delays that restart
// and survive, group targets with cached member states, dynamic and indirect
// targets, pack links, and no timer left behind when a link goes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogicLink.h"
#include "events/Events.h"
#include "zelk/AttributeImpl.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelktest/manual_events.h"

namespace logicenginetest {

using logic::ContextFilter;
using logic::LogicLink;
using logic::Operator;
using logic::ValueSpec;

using Long = AttributeLongImpl<1>;
using Double = AttributeDoubleImpl<1>;
using String = AttributeStringImpl<1>;
using Reference = AttributeItemReferenceImpl<1>;
using LongArray = AttributeArrayImpl<zelk::LongArray, 1>;

// Paths of the test's own; a path beginning "Absent\" names a plug-in that
// is not loaded.
class Environment final : public logic::LogicEnvironment {
 public:
  // There are two ways of not finding: a path with the absent plug-in's prefix throws, while an
  // unknown path gives an empty list. Code that searches has to cope with both.
  std::vector<zelk::Attribute*> searchAttributes(const std::string& path) override {
    // With a start position of 0, rfind can match only at index 0, so this is a prefix test and
    // does not scan the rest of the path.
    if (path.rfind("Absent\\", 0) == 0) throw zelk::InvalidSearchString{"Absent"};
    auto found = attributes.find(path);
    return found == attributes.end() ? std::vector<zelk::Attribute*>{} : found->second;
  }
  std::vector<zelk::GenericItem*> searchItems(const std::string& path) override {
    auto found = items.find(path);
    return found == items.end() ? std::vector<zelk::GenericItem*>{} : found->second;
  }
  // The timers belong to the manual event source, so a delay passes only when a test calls
  // advance, and no test depends on the real clock.
  events::OneTimeTimerEvents* timers() override { return &manual.events().oneTimeTimerEvents(); }
  std::size_t runningTimers() { return manual.events().oneTimeTimerEvents().size(); }

  // The fixture owns this through its environment, while the links are locals of the test bodies.
  // They are gone before the timers they may still have to disarm.
  zelktest::ManualEvents manual;
  // Both maps hold plain pointers to objects on the test's stack. A path may be given several
  // attributes, but here each path that is registered gets exactly one.
  std::map<std::string, std::vector<zelk::Attribute*>> attributes;
  std::map<std::string, std::vector<zelk::GenericItem*>> items;
};

// An item that only has an identity.
class Item final : public zelk::GenericItem {
 public:
  const std::string& getName() const override { return name_; }
  // The reference is built from the address of this object, so two references are comparable by
  // which item they were taken from, not by the name.
  zelk::ItemReference getReference() const override { return zelk::ItemReference(this); }
  // Throwing instead of returning an empty set makes a test fail loudly if the engine ever looks
  // inside an item where its identity should do.
  const zelk::Attributes& getAttributes() const override { throw std::logic_error("no attributes"); }
  zelk::Attributes& getAttributes() override { throw std::logic_error("no attributes"); }
  void search(zelk::ConstItemSearch<zelk::GenericItem>&) const override {}
  void search(zelk::ItemSearch<zelk::GenericItem>&) override {}
  void search(zelk::ConstSearch&) const override {}
  void search(zelk::Search&) override {}
  std::size_t getCollectionCount() const override { return 0; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { throw std::logic_error("none"); }
  zelk::GenericCollection& getCollection(std::size_t) override { throw std::logic_error("none"); }
  std::size_t getDynamicCollectionCount() const override { return 0; }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override {
    throw std::logic_error("none");
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { throw std::logic_error("none"); }

 private:
  std::string name_ = "Monitor";
};

// A fixed value: the text is kept as written and the source pointer stays null. The target's own
// type decides what the text becomes, so "1" ends as the number 1 in a Long.
ValueSpec text(const std::wstring& value) { return ValueSpec{ValueSpec::Kind::kText, value, {}, {}, nullptr, false}; }
// A value read from another attribute. The spec keeps its address, so the attribute must outlive
// the link that receives the spec; the tests declare attributes ahead of links for this.
ValueSpec source(zelk::Attribute& attribute) {
  return ValueSpec{ValueSpec::Kind::kSource, {}, {}, {}, &attribute, false};
}

// Counts the sets of an attribute.
struct Writes : zelk::AttributeEventSink {
  // The sink registers itself here and deregisters in its destructor. Declare a Writes after the
  // attribute it counts, so that it is destroyed first and the removal still reaches a living
  // attribute.
  explicit Writes(zelk::Attribute& a) : attribute(a) { attribute.addEventSink(this); }
  ~Writes() { attribute.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  zelk::Attribute& attribute;
  int count = 0;
};

// The test framework builds a new fixture for each test, so manual time, running timers and
// registered paths start empty every time.
class LogicEngine : public ::testing::Test {
 protected:
  Environment env;
};

// --- Condition groups ----------------------------------------------------------------------------------------------

TEST_F(LogicEngine, WithoutGroupsALoneFailureIsWrittenOnceAtStartAndNeverAgain) {
  Long target("Mode", 7);
  Long other("Other", 0);
  LogicLink link(env);
  link.addPlainTarget(target);
  // With no group at all nothing can be satisfied, so the evaluation takes the failure side and 7
  // becomes 2. This differs from a group without conditions, which counts as satisfied.
  link.setFailure(text(L"2"));
  link.evaluate();
  EXPECT_EQ(target.getValueAsLong(), 2);
  target.setValue(5);
  other.setValue(1);  // nothing watched: nothing wakes the link
  EXPECT_EQ(target.getValueAsLong(), 5);
}

TEST_F(LogicEngine, WithoutGroupsASuccessSourceIsCopiedAtStartAndOnEveryChange) {
  Long setting("Setting", 3);
  Long bay1("Bay 1", 0);
  Long bay2("Bay 2", 0);
  LogicLink link(env);
  link.addPlainTarget(bay1);
  link.addPlainTarget(bay2);
  link.setSuccess(source(setting));
  // The new group has a trigger but no condition, so it is satisfied and the success side is
  // taken. The trigger is what subscribes the link to the setting; without it the later change
  // from 3 to 9 would not reach the bays.
  link.addTrigger(link.newGroup(), setting);  // what the readers add for a rule without groups
  link.evaluate();
  EXPECT_EQ(bay1.getValueAsLong(), 3);
  EXPECT_EQ(bay2.getValueAsLong(), 3);
  setting.setValue(9);
  EXPECT_EQ(bay1.getValueAsLong(), 9);
  EXPECT_EQ(bay2.getValueAsLong(), 9);
}

TEST_F(LogicEngine, TheFirstSatisfiedGroupGivesSuccessAndAnEmptyGroupIsSatisfied) {
  struct Case {
    int a, b;
    bool emptyGroupFirst;
    int expected;
  };
  // A and B sit in separate groups, so they are alternatives: {0, 1} succeeds through B alone. In
  // the last case both conditions fail, yet the empty group in front gives 1.
  for (const Case& c : {Case{0, 1, false, 1}, Case{0, 0, false, 0}, Case{1, 0, false, 1}, Case{0, 0, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.a << c.b << c.emptyGroupFirst);
    // The target starts at -5, which neither side writes, so a result of 0 proves that the failure
    // value was really written.
    Long a("A", c.a), b("B", c.b), target("T", -5);
    LogicLink link(env);
    link.addPlainTarget(target);
    link.setSuccess(text(L"1"));
    link.setFailure(text(L"0"));
    if (c.emptyGroupFirst) link.newGroup();
    link.addCondition(link.newGroup(), a, nullptr, Operator::kEqual, L"1", false);
    link.addCondition(link.newGroup(), b, nullptr, Operator::kEqual, L"1", false);
    link.evaluate();
    EXPECT_EQ(target.getValueAsLong(), c.expected);
  }
}

// --- Typed comparisons ---------------------------------------------------------------------------------------------

TEST_F(LogicEngine, ComparisonsFollowTheAttributesType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    // A factory instead of a finished attribute: the table can mix attribute types, and each case
    // gets a fresh object that lives just for its own turn of the loop.
    std::function<std::unique_ptr<AttributeBaseImpl>()> make;
    const char* op;
    std::wstring value;
    bool expected;
  };
  auto longOf = [](int v) { return [v] { return std::unique_ptr<AttributeBaseImpl>(new Long("L", v)); }; };
  auto doubleOf = [](double v) { return [v] { return std::unique_ptr<AttributeBaseImpl>(new Double("D", v)); }; };
  // The lambda keeps the pointer, not a copy of the text. That works because the callers pass
  // string literals, which exist for the whole run; a pointer into a temporary string would dangle
  // by the time make is called.
  auto stringOf = [](const wchar_t* v) {
    return [v] { return std::unique_ptr<AttributeBaseImpl>(new String("S", std::wstring(v))); };
  };
  auto emptyReference = [] { return std::unique_ptr<AttributeBaseImpl>(new Reference("R", zelk::ItemReference())); };
  // The less obvious rows: an unknown operator falls back to equality; NaN satisfies just the !=
  // row; strings know < and > but >= and <= do not hold, even for "b" against "a"; "*" holds for
  // an empty string and for an array that otherwise has no comparison; and "abc" does not count as
  // 0, so a Long of 0 does not match it.
  const std::vector<Case> cases = {
      {"long ==", longOf(3), "==", L"3", true},
      {"long !=", longOf(3), "!=", L"3", false},
      {"long >", longOf(4), ">", L"3", true},
      {"long <", longOf(4), "<", L"3", false},
      {"long >=", longOf(3), ">=", L"3", true},
      {"long <=", longOf(2), "<=", L"3", true},
      {"unknown operator is ==", longOf(3), "=", L"3", true},
      {"double >", doubleOf(1.5), ">", L"1.25", true},
      {"NaN ==", doubleOf(nan), "==", L"1", false},
      {"NaN <", doubleOf(nan), "<", L"1", false},
      {"NaN !=", doubleOf(nan), "!=", L"1", true},
      {"string ==", stringOf(L"Input 1"), "==", L"Input 1", true},
      {"string <", stringOf(L"Input 1"), "<", L"Input 2", true},
      {"string >", stringOf(L"b"), ">", L"a", true},
      {"string >= never", stringOf(L"b"), ">=", L"a", false},
      {"string <= never", stringOf(L"a"), "<=", L"a", false},
      {"empty reference ==", emptyReference, "==", L"", true},
      {"empty reference !=", emptyReference, "!=", L"", false},
      {"reference > never", emptyReference, ">", L"", false},
      {"* on a string", stringOf(L""), "==", L"*", true},
      {"* on a long array", [] { return std::unique_ptr<AttributeBaseImpl>(new LongArray("A", {1})); }, "==", L"*",
       true},
      {"long array never holds", [] { return std::unique_ptr<AttributeBaseImpl>(new LongArray("A", {1})); }, "==", L"1",
       false},
      {"long against no number", longOf(0), "==", L"abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the link, so the link is destroyed first and can still unsubscribe from the
    // attribute it watches.
    std::unique_ptr<AttributeBaseImpl> watched = c.make();
    Long target("T", -1);
    LogicLink link(env);
    link.addPlainTarget(target);
    link.setSuccess(text(L"1"));
    link.setFailure(text(L"0"));
    // One group with one condition turns the comparison directly into the target's value: 1 if it
    // holds, 0 if not. The starting -1 would show an evaluation that wrote nothing.
    link.addCondition(link.newGroup(), *watched, nullptr, logic::operatorFromText(c.op), c.value, false);
    link.evaluate();
    EXPECT_EQ(target.getValueAsLong(), c.expected ? 1 : 0);
  }
}

TEST_F(LogicEngine, AReferenceConditionHoldsWhileTheAttributeReferencesNothing) {
  Reference monitor("MonitorStrip", zelk::ItemReference());
  Long target("T", -1);
  LogicLink link(env);
  link.addPlainTarget(target);
  link.setSuccess(text(L"1"));
  link.setFailure(text(L"0"));
  link.addCondition(link.newGroup(), monitor, nullptr, Operator::kEqual, L"", false);
  link.evaluate();
  EXPECT_EQ(target.getValueAsLong(), 1);
  Item strip;
  // The change itself wakes the link. The reference is no longer null, so comparison with the
  // empty text fails and the failure value replaces the 1.
  monitor.setValue(strip.getReference());
  EXPECT_EQ(target.getValueAsLong(), 0);
}

// A condition on an attribute whose type has no comparison makes its group
// unsatisfiable, instead of vanishing and leaving the group satisfied.
TEST_F(LogicEngine, AConditionOfAnUnsupportedTypeMakesItsGroupUnsatisfiable) {
  LongArray unsupported("Levels", {1, 2});
  Long target("T", -1);
  LogicLink link(env);
  link.addPlainTarget(target);
  link.setSuccess(text(L"1"));
  link.setFailure(text(L"0"));
  // The text looks like the array's content on purpose: even a plausible match must not hold. If
  // the condition were dropped instead, the group would be empty, hence satisfied, and the target
  // would show 1.
  link.addCondition(link.newGroup(), unsupported, nullptr, Operator::kEqual, L"1,2", false);
  link.evaluate();
  EXPECT_EQ(target.getValueAsLong(), 0);
}

// --- Waking --------------------------------------------------------------------------------------------------------

TEST_F(LogicEngine, AConditionOnItsOwnTargetWakesTheLinkOnlyWithUseAsTrigger) {
  for (const bool useAsTrigger : {false, true}) {
    SCOPED_TRACE(useAsTrigger);
    Long setting("Mute on power off", 1);
    LogicLink link(env);
    link.addPlainTarget(setting);
    link.setSuccess(text(L"1"));
    // The link watches the attribute it writes. At the start 1 != 1 is false and there is no
    // failure value, so nothing is written. After the change to 0, a subscribed link writes 1
    // back; that makes the condition false again, so the feedback ends there. Without the flag the
    // 0 stays.
    link.addCondition(link.newGroup(), setting, nullptr, Operator::kNotEqual, L"1", useAsTrigger);
    link.evaluate();
    setting.setValue(0);
    EXPECT_EQ(setting.getValueAsLong(), useAsTrigger ? 1 : 0);
  }
}

TEST_F(LogicEngine, AContextFilterLetsThroughOnlyItsChanges) {
  struct Case {
    const char* type;
    const wchar_t* value;
    bool withoutContext, withLong1;
  };
  for (const Case& c : {Case{"Empty", L"", true, false}, Case{"Long", L"1", false, true}}) {
    SCOPED_TRACE(c.type);
    Long recalled("Snapshot Being Recalled", 0);
    Long target("T", 0);
    Writes writes(target);
    LogicLink link(env);
    link.addPlainTarget(target);
    link.setSuccess(text(L"1"));
    link.setFailure(text(L"0"));
    link.addCondition(link.newGroup(), recalled, std::make_unique<ContextFilter>(c.type, c.value), Operator::kEqual,
                      L"1", false);
    // Context 2 fits neither case: one filter wants no context, the other a Long of 1. The
    // attribute's value would satisfy the condition, so the unchanged target shows that the filter
    // kept the link from waking.
    recalled.setValue(1, zelk::Attribute::Value(std::int32_t{2}));
    EXPECT_EQ(target.getValueAsLong(), 0) << "a context the filter does not name";
    // Back to 0 so that the next step is a real change. The "Empty" filter lets this one through,
    // which merely writes the failure value 0 again.
    recalled.setValue(0);
    recalled.setValue(1, zelk::Attribute::Value(std::int32_t{1}));
    EXPECT_EQ(target.getValueAsLong(), c.withLong1 ? 1 : 0);
    // This carries context 1 so that it passes the "Long" filter and brings that case's target
    // back to 0. Otherwise the 1 from the step before would still be there when the change without
    // context is checked.
    recalled.setValue(0, zelk::Attribute::Value(std::int32_t{1}));
    recalled.setValue(1);
    EXPECT_EQ(target.getValueAsLong(), c.withoutContext ? 1 : 0);
  }
}

// --- Delays --------------------------------------------------------------------------------------------------------

TEST_F(LogicEngine, ADelayRunsFromTheLastEvaluationWithItsResult) {
  Long condition("C", 0);
  Long target("T", -1);
  Writes writes(target);
  LogicLink link(env);
  link.addPlainTarget(target);
  link.setSuccess(text(L"1"));
  link.setFailure(text(L"0"));
  // The delay applies to the success side alone; the failure is still written at once, which is
  // why the first evaluation already shows 0.
  link.setSuccessDelay(100);
  link.addCondition(link.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
  link.evaluate();
  ASSERT_EQ(target.getValueAsLong(), 0);
  condition.setValue(1);
  env.manual.advance(20);
  target.setValue(7);  // moved by someone else meanwhile
  // At 20 the condition turns false: the 7 is overwritten with 0 immediately, and the success that
  // was due at 100 is dropped.
  condition.setValue(0);
  EXPECT_EQ(target.getValueAsLong(), 0) << "the failure is written at the false step";
  const int atStart = writes.count;
  env.manual.advance(20);
  condition.setValue(1);
  // The condition became true again at 40, so the new delay ends at 140. This step goes to 139 and
  // passes 100, the old due time; the unchanged write count shows that the first timer is really
  // gone and was not just overtaken.
  env.manual.advance(99);
  EXPECT_EQ(target.getValueAsLong(), 0);
  EXPECT_EQ(writes.count, atStart);
  env.manual.advance(1);
  EXPECT_EQ(target.getValueAsLong(), 1);
  EXPECT_EQ(writes.count, atStart + 1);
  env.manual.advance(500);
  EXPECT_EQ(writes.count, atStart + 1) << "the success is written once";
  EXPECT_EQ(env.runningTimers(), 0u);
}

TEST_F(LogicEngine, WithoutAFailureValueAPendingSuccessSurvivesTheConditionTurningFalse) {
  Long condition("C", 0);
  Long target("T", 0);
  LogicLink link(env);
  link.addPlainTarget(target);
  link.setSuccess(text(L"1"));
  link.setSuccessDelay(8000);
  link.addCondition(link.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
  link.evaluate();
  condition.setValue(1);
  env.manual.advance(1000);
  // There is no failure value, so this evaluation has nothing to write and leaves the running
  // timer alone. The delay still counts from the first true step: 1000 + 6999 gives 7999, and one
  // more reaches 8000.
  condition.setValue(0);
  env.manual.advance(6999);
  EXPECT_EQ(target.getValueAsLong(), 0);
  env.manual.advance(1);
  EXPECT_EQ(target.getValueAsLong(), 1);
}

TEST_F(LogicEngine, ALinkThatGoesStopsItsPendingTimers) {
  Long condition("C", 0);
  Long target("T", 0);
  {
    LogicLink link(env);
    link.addPlainTarget(target);
    link.setSuccess(text(L"1"));
    link.setFailure(text(L"0"));
    link.setSuccessDelay(100);
    link.setFailureDelay(100);
    link.addCondition(link.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
    link.evaluate();
    // The condition is false at the start, so one timer runs, the one for the delayed failure.
    // Setting both delays does not start both timers.
    EXPECT_EQ(link.pendingTimers(), 1u);
    EXPECT_EQ(env.runningTimers(), 1u);
  }
  EXPECT_EQ(env.runningTimers(), 0u);
  env.manual.advance(1000);  // nothing fires into the deleted link
  EXPECT_EQ(target.getValueAsLong(), 0);
}

// --- Group targets -------------------------------------------------------------------------------------------------

TEST_F(LogicEngine, AGroupTargetShowsTheHighestStateOfItsMembers) {
  struct Case {
    std::vector<int> states;
    int shared;
    bool cleared;
  };
  // The order of states is not numeric: -1 wins over 0, as {0, -1, 0} gives -1, but a positive
  // state wins over -1, as {-1, 1, 0} gives 1. Where no positive state remains, the cached member
  // states are expected to be all 0 at the end.
  for (const Case& c :
       {Case{{1, 2, 0}, 2, false}, Case{{0, -1, 0}, -1, true}, Case{{0, 0, 0}, 0, true}, Case{{-1, 1, 0}, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.states[0] << "," << c.states[1] << "," << c.states[2]);
    // Declared before the links so that it outlives them: the registry owns the shared target that
    // each link's membership points to.
    logic::GroupTargetRegistry registry;
    Long shared("TACTRONIX 1", 0);
    std::vector<std::unique_ptr<Long>> touches;
    std::vector<std::unique_ptr<LogicLink>> links;
    for (int i = 0; i < 3; ++i) {
      touches.push_back(std::make_unique<Long>("TACTRONIX TOUCH " + std::to_string(i), 0));
      auto link = std::make_unique<LogicLink>(env);
      // All three links pass the same attribute, so the registry hands them one common target with
      // a slot for each member instead of three targets that overwrite one another.
      link->addGroupTarget(shared, registry);
      link->setSuccess(source(*touches.back()));
      link->addTrigger(link->newGroup(), *touches.back());
      link->evaluate();
      links.push_back(std::move(link));
    }
    // The members change one at a time and each change wakes just its own link. The shared value
    // can be right only because the states of the other members are cached.
    for (int i = 0; i < 3; ++i)
      touches[i]->setValue(c.states[i]);
    EXPECT_EQ(shared.getValueAsLong(), c.shared);
    const std::vector<std::int32_t> states = registry.targetFor(shared).states();
    if (c.cleared) {
      EXPECT_EQ(states, (std::vector<std::int32_t>{0, 0, 0}));
    }
    links.clear();
    EXPECT_EQ(registry.size(), 1u) << "the shared target stays with its registry";
  }
}

// --- Dynamic and indirect targets ----------------------------------------------------------------------------------

TEST_F(LogicEngine, ADynamicTargetFollowsItsReplaceStringAndGivesBackWhatItFound) {
  String selected("Selected", L"");
  Long gain1("Gain 1", 10), gain2("Gain 2", 20), condition("C", 1);
  env.attributes["Mixer\\Gain 1\\Value"] = {&gain1};
  env.attributes["Mixer\\Gain 2\\Value"] = {&gain2};
  LogicLink link(env);
  // The placeholder is replaced by the text of the selected attribute: "Gain 1" leads to
  // "Mixer\Gain 1\Value", which is looked up in the environment. While the text is empty, the
  // resulting path finds nothing.
  auto dynamic = std::make_unique<logic::DynamicTarget>(selected, "Mixer\\%selecteditem%\\Value", env);
  // The link takes ownership in the next step and leaves the unique_ptr empty, so the reference is
  // taken first. It stays valid as long as the link lives.
  logic::DynamicTarget& target = *dynamic;
  link.addTarget(std::move(dynamic));
  link.setSuccess(text(L"5"));
  link.setFailure(text(L"6"));
  link.addCondition(link.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
  link.evaluate();  // bound to nothing: writes nothing
  EXPECT_EQ(target.bound(), nullptr);
  // Choosing an item both binds the target and evaluates the link; the condition already holds, so
  // 10 becomes 5 without any change of the condition.
  selected.setValue(std::wstring(L"Gain 1"));
  EXPECT_EQ(gain1.getValueAsLong(), 5);
  selected.setValue(std::wstring(L"Gain 2"));
  EXPECT_EQ(gain1.getValueAsLong(), 10) << "the attribute left gets its value back";
  EXPECT_EQ(gain2.getValueAsLong(), 5);
  condition.setValue(0);
  EXPECT_EQ(gain2.getValueAsLong(), 6);
  // Losing the binding also restores: the gain returns to 20, its value before it was bound, not
  // to the 5 or 6 the link wrote in between.
  selected.setValue(std::wstring(L"Gain 9"));  // names nothing
  EXPECT_EQ(target.bound(), nullptr);
  EXPECT_EQ(gain2.getValueAsLong(), 20);
  // The condition holds again but the target is bound to nothing, so the success value goes
  // nowhere and both gains keep their own values.
  condition.setValue(1);
  EXPECT_EQ(gain1.getValueAsLong(), 10);
  EXPECT_EQ(gain2.getValueAsLong(), 20);
}

TEST_F(LogicEngine, AnIndirectTargetWritesTheItemItsSourceNamesIntoTheAttributeItsPathNames) {
  String path("Path", L"VirtualDesk\\Monitor");
  String itemPath("Item", L"VirtualDesk\\Strips\\Monitor");
  Reference monitor("MonitorStrip", zelk::ItemReference());
  Long condition("C", 0);
  Item strip;
  zelk::GenericItem* item = &strip;
  env.attributes["VirtualDesk\\Monitor"] = {&monitor};
  env.items["VirtualDesk\\Strips\\Monitor"] = {item};
  LogicLink link(env);
  // Two lookups meet here: the text of the path attribute names the attribute to write, and the
  // text of the source attribute names the item whose reference is written into it.
  auto indirect = std::make_unique<logic::IndirectTarget>(path, env);
  EXPECT_EQ(indirect->valueFromText(L"VirtualDesk\\Strips\\Monitor", true), nullptr)
      << "a value text with item resolution is refused";
  link.addTarget(std::move(indirect));
  link.setSuccess(source(itemPath));
  link.addCondition(link.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
  // The condition is false and there is no failure value, so the reference stays null until the
  // condition changes.
  link.evaluate();
  EXPECT_TRUE(monitor.getValueAsItemReference().isNull());
  condition.setValue(1);
  EXPECT_EQ(monitor.getValueAsItemReference(), strip.getReference());
}

// --- Pack links ----------------------------------------------------------------------------------------------------

TEST_F(LogicEngine, APackLinkPacksEachSourceMaskedToItsField) {
  struct Case {
    const char* what;
    std::uint32_t bits;
    std::vector<int> sources;
    int targetBefore;
    int packed;
  };
  // Source i fills the bits from i * bits upward. With 2-bit fields, {1, 1} gives 1 + (1 << 2) =
  // 5, and 5 is cut to 5 & 3 = 1. Sixteen fields of 3 set all 32 bits, which reads as -1. The
  // 32-bit field is the edge for the mask, since shifting a 32-bit integer by 32 is undefined in
  // C++.
  const std::vector<Case> cases = {
      {"two 2-bit fields", 2, {1, 1}, 0, 5},
      {"5 in a 2-bit field sets bit 0", 2, {5}, 0, 1},
      {"-1 fills only its field", 4, {-1, 0}, 0, 0xF},
      {"bits outside the fields stay", 2, {0}, 0x100, 0x100},
      {"16 fields of 2 bits", 2, std::vector<int>(16, 3), 0, -1},
      {"one 32-bit field", 32, {-7}, 0, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Longs are held by pointer, so growing this vector does not move them and the addresses
    // collected beside it stay valid.
    std::vector<std::unique_ptr<Long>> owned;
    std::vector<zelk::Attribute*> sources;
    for (int v : c.sources) {
      owned.push_back(std::make_unique<Long>("S", v));
      sources.push_back(owned.back().get());
    }
    Long target("Packed", c.targetBefore);
    logic::PackLink pack(c.bits, sources, target);
    pack.packAll();
    EXPECT_EQ(target.getValueAsLong(), c.packed);
  }
}

TEST_F(LogicEngine, APackLinkRepacksTheFieldOfAChangedSourceAndSkipsAMissingOne) {
  Long s0("S0", 1), s1("S1", 1), s3("S3", 0);
  Long target("Packed", 0x30);
  // A null source keeps its place: its field is bits 4 and 5, and s3 still gets bits 6 and 7. The
  // 0x30 set beforehand lies in that gap and survives: 0x30 + 4 + 1 = 0x35.
  logic::PackLink pack(2, {&s0, &s1, nullptr, &s3}, target);
  pack.packAll();
  EXPECT_EQ(target.getValueAsLong(), 0x35);
  s1.setValue(0);
  EXPECT_EQ(target.getValueAsLong(), 0x31);
  // 2 << 6 is 0x80, added to 0x31. The other fields and the gap are left as they were.
  s3.setValue(2);
  EXPECT_EQ(target.getValueAsLong(), 0xB1);
}

TEST_F(LogicEngine, APackLinkRefusesFieldsBeyondBit31) {
  Long s("S", 0), target("T", 0);
  // Seventeen 2-bit fields need 34 bits, one field more than the sixteen that just fit. Repeating
  // one source is enough, because it is the number of entries that counts.
  std::vector<zelk::Attribute*> seventeen(17, &s);
  EXPECT_THROW(logic::PackLink(2, seventeen, target), std::invalid_argument);
  // The width itself is limited to 1 through 32, so 0 and 33 are refused even with a single
  // source.
  EXPECT_THROW(logic::PackLink(0, {&s}, target), std::invalid_argument);
  EXPECT_THROW(logic::PackLink(33, {&s}, target), std::invalid_argument);
}

}  // namespace logicenginetest
