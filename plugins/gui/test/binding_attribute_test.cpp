// The bound attribute of a control property: which changes mark the control
// pending, and what each value type and each of the conversions sends, with
// the table operation it uses, against a small table with non-ASCII texts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guimessage/Messages.h"
#include "guimodel/Attribute.h"
#include "guimodel/Conversion.h"
#include "platform/debug_output.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/window.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Exception.h"
#include "zelk/ModelTreeItem.h"

namespace {

using guimodel::Conversion;
using LongBulk = guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>;
using DoubleBulk = guimessage::BulkUpdateTypeAttributeMessage<double>;

// Three entries, -10, 0 and 10, with UTF-8 display texts; every lookup is
// written down, so a test sees which operation a conversion used.
class SmallTable final : public tables::Table {
 public:
  std::string getName() const override { return "Small"; }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return kValues[index]; }
  const double& getValueAsDouble(std::uint32_t index) const override {
    // The interface returns a reference, so the value is kept in a member; the next call
    // overwrites it.
    value_ = kValues[index];
    return value_;
  }
  const std::string& getStringValueAt(std::uint32_t index) const override {
    // Written down before the range check, so a lookup that throws is seen too.
    note("stringAt " + std::to_string(index));
    if (index >= texts_.size()) throw std::out_of_range("index out of bounds");
    return texts_[index];
  }
  std::int32_t getIndexOfStringValue(const std::string&) const override { return 0; }
  std::int32_t getIndex(const double& value) const override {
    // The note names the overload, so a test can tell whether a conversion asked with a double or
    // with a long.
    note("index double");
    return nearest(value);
  }
  std::int32_t getIndex(std::int32_t value) const override {
    note("index long");
    return nearest(value);
  }
  // The lower and upper searches leave no note, so calls would not show a conversion that used
  // them.
  std::int32_t getLowerIndex(const double& value) const override { return nearest(value); }
  std::int32_t getLowerIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getUpperIndex(const double& value) const override { return nearest(value); }
  std::int32_t getUpperIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getMinIndex() const override { return 0; }
  std::int32_t getMaxIndex() const override { return 2; }
  std::int32_t getImageIndex(std::uint32_t index) const override {
    note("image " + std::to_string(index));
    // The offset of 100 keeps an image index apart from a table index: entry 2 gives 102.
    return 100 + static_cast<std::int32_t>(index);
  }
  std::int32_t getLedRingBitmap(std::uint32_t) const override { return 0; }
  std::string getStringValue(const double& value) const override {
    note("string double");
    return texts_[nearest(value)];
  }
  std::string getStringValue(std::int32_t value) const override {
    note("string long");
    return texts_[nearest(value)];
  }
  double getMappedValueDouble(const double& value) const override {
    note("mapped double");
    // 0.5 here and 0.25 for a long let the result itself show the overload: the long 10 is entry 2
    // and maps to 0.5, while as a double it would give 1.0.
    return 0.5 * nearest(value);
  }
  double getMappedValueDouble(std::int32_t value) const override {
    note("mapped long");
    return 0.25 * nearest(value);
  }
  // The parameter is cut to a whole number: the value 0 with the parameter 3.0 gives "0 dB ×3".
  std::string getOperationValueString(const double& value, const double& parameter) const override {
    note("operation");
    return texts_[nearest(value)] + " \xC3\x97" + std::to_string(static_cast<int>(parameter));
  }
  bool isIncrementIndex() const override { return false; }
  bool isIncrementUpdate() const override { return false; }

  mutable std::vector<std::string> calls;

 private:
  static constexpr std::int32_t kValues[3] = {-10, 0, 10};
  // The thresholds lie halfway between the values, and anything beyond the ends takes the end
  // entry: -20 gives 0, -5 gives 1, 9 gives 2.
  static std::int32_t nearest(double value) { return value < -5 ? 0 : value < 5 ? 1 : 2; }
  void note(const std::string& call) const { calls.push_back(call); }

  // "−∞ dB", "0 dB", "Größe"
  std::vector<std::string> texts_{"\xE2\x88\x92\xE2\x88\x9E dB", "0 dB",
                                  "Gr\xC3\xB6\xC3\x9F"
                                  "e"};
  mutable double value_ = 0;
};

// Knows one key and throws for the rest. Both texts are members because the interface returns
// references, which must not point to temporaries.
class SmallStringTable final : public tables::StringTable {
 public:
  const std::string& getName() const override { return name_; }
  const std::string& getValue(const std::string& key) const override {
    // The n is no hex digit, so the escape ends before it. In SmallTable the e after \x9F would be
    // read as part of the escape, which is why that literal is split.
    if (key == "Gr\xC3\xBCn") return green_;  // "Grün"
    throw std::out_of_range("Key '" + key + "' not found");
  }

 private:
  std::string name_ = "Colours";
  std::string green_ = "Gr\xC3\xBCnton";  // "Grünton"
};

// Each kind of table has one name of its own, and a name looked up as the wrong kind throws like
// an unknown one. The tables are public so that tests can compare addresses and read the calls.
class SmallTables final : public tables::Tables {
 public:
  tables::Table* getTable(const std::string& name) override {
    if (name == "Small") return &table;
    throw std::out_of_range("Table '" + name + "' not found");
  }
  tables::StringTable* getStringTable(const std::string& name) override {
    if (name == "Colours") return &strings;
    throw std::out_of_range("Table '" + name + "' not found");
  }
  SmallTable table;
  SmallStringTable strings;
};

// Adds nothing to the leaf implementation but its constructors, so a test can make a strip from a
// name.
class Strip final : public LeafItemImpl<graphicalui::Strip, graphicalui::StripReference, 0> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

// The control model's part the binding sees: the bindings it was told of,
// in order.
class Owner final : public guimodel::AttributeEventSink {
 public:
  // Repeats are kept, so a test can count the notices as well as see whose they were.
  void attributeChanged(guimodel::Attribute& binding) override { told.push_back(&binding); }
  std::vector<guimodel::Attribute*> told;
};

// A window of the test's own thread standing in for a bay window: what is
// posted to it is taken back from the queue, in order.
class ReceivingWindow {
 public:
  ReceivingWindow() {
    // A function static, so the class is registered once however many windows the tests create.
    // Its last function takes a message over and drops the result at once, which frees it without
    // handling.
    static const bool registered = plat::registerClass(
        plat::WindowClass{L"GuiBindingTestWindow",
                          [](plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
                            return plat::defWindowProc(hwnd, message, wParam, lParam);
                          },
                          [](const plat::Msg& msg) { guimessage::receive(msg.message, msg.wParam); }});
    (void)registered;
    handle = plat::createWindow(L"GuiBindingTestWindow");
  }
  // Empties the queue while the window still exists, so that messages left unread are taken over
  // and freed.
  ~ReceivingWindow() {
    received();
    plat::destroyWindow(handle);
  }

  // Runs until the thread's queue is empty. Messages for other windows are dispatched as usual,
  // and those for this window that guimessage::receive gives nothing for are dropped.
  std::vector<std::unique_ptr<guimessage::Message>> received() {
    std::vector<std::unique_ptr<guimessage::Message>> messages;
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (msg.hwnd != handle) {
        plat::dispatchMessage(msg);
      } else if (auto message = guimessage::receive(msg.message, msg.wParam)) {
        messages.push_back(std::move(message));
      }
    }
    return messages;
  }

  plat::Hwnd handle = 0;
};

// What one flush of one control sent: the pairs of its two bulks and the
// single messages, in order.
struct Sent {
  std::vector<LongBulk::Pair> longs;
  std::vector<DoubleBulk::Pair> doubles;
  std::vector<std::unique_ptr<guimessage::Message>> singles;

  // Returns the message at index as an update of type T. The reference points into this Sent;
  // called on the temporary that send returns, it holds to the end of the full expression, which
  // is enough to compare the value there.
  template <class T>
  const guimessage::UpdateTypeAttributeMessage<T>& single(std::size_t index = 0) const {
    // EXPECT_LT only records the failure; at then throws for the absent message. The ASSERT_
    // macros cannot be used here, as they need a function returning void.
    EXPECT_LT(index, singles.size());
    auto* message = dynamic_cast<const guimessage::UpdateTypeAttributeMessage<T>*>(singles.at(index).get());
    EXPECT_NE(message, nullptr) << "message " << index << " is of another kind or type";
    if (message == nullptr) throw std::logic_error("wrong message");
    return *message;
  }
};

class BindingTest : public testing::Test {
 protected:
  // Clears what a test left pending, so that it does not reach the next one.
  ~BindingTest() override { guimessage::discardPending(); }

  // Goes through readConversion itself, with a property made on the spot. An empty table name
  // leaves ConversionTable out altogether, as the strip name conversion is used below.
  Conversion conversion(const std::wstring& type, const std::wstring& table = L"Small") {
    AttributesImpl<0> property;
    property.add("Id", std::int32_t{3});
    property.add("ConversionType", type);
    if (!table.empty()) property.add("ConversionTable", table);
    std::optional<Conversion> read = guimodel::readConversion(property, tables);
    EXPECT_TRUE(read.has_value());
    return read.value_or(Conversion{});
  }

  // Sends one binding as the control's flush does, and collects the result.
  Sent send(guimodel::Attribute& binding) {
    // The bulks are read here without being posted, so their pairs can be compared directly; only
    // single messages pass through the window.
    LongBulk longs(window.handle, control);
    DoubleBulk doubles(window.handle, control);
    binding.send(window.handle, control, longs, doubles);
    Sent sent;
    sent.longs = longs.pairs();
    sent.doubles = doubles.pairs();
    sent.singles = window.received();
    // Whatever its value type, a single message must carry the binding's id and the control and
    // window it was sent for.
    for (const auto& single : sent.singles) {
      auto* update = dynamic_cast<const guimessage::UpdateAttributeMessage*>(single.get());
      EXPECT_NE(update, nullptr);
      if (update != nullptr) {
        EXPECT_EQ(update->id(), binding.id());
        EXPECT_EQ(update->control(), control);
        EXPECT_EQ(update->window(), window.handle);
      }
    }
    return sent;
  }

  SmallTables tables;
  // Outlives the bindings, which are locals of the tests and refer to these attributes.
  AttributesImpl<0> attributes;
  Owner owner;
  ReceivingWindow window;
  Strip strip{"Strip 7"};
  graphicalui::ControlReference control{&strip};
};

TEST_F(BindingTest, OnlyARealChangeMarksTheControlAndChangesCoalesceToTheLastValue) {
  zelk::Attribute& level = attributes.add("Level", std::int32_t{5});
  guimodel::Attribute binding(owner, 1, level, Conversion{}, nullptr);

  level.setValue(std::int32_t{5});  // the value it has: no notice
  EXPECT_TRUE(owner.told.empty());
  // Two real changes give two notices although the second restores the first value: each is judged
  // against the value just before it.
  level.setValue(std::int32_t{6});
  level.setValue(std::int32_t{5});
  ASSERT_EQ(owner.told.size(), 2u);
  EXPECT_EQ(owner.told[0], &binding);

  // The flush sends what the attribute holds then: one pair, the last value.
  const Sent sent = send(binding);
  EXPECT_EQ(sent.longs, (std::vector<LongBulk::Pair>{{1, 5}}));
  EXPECT_TRUE(sent.doubles.empty());
  EXPECT_TRUE(sent.singles.empty());
}

TEST_F(BindingTest, UnconvertedValuesTravelByType) {
  zelk::Attribute& level = attributes.add("Level", std::int32_t{-3});
  zelk::Attribute& gain = attributes.add("Gain", 2.5);
  zelk::Attribute& name = attributes.add("Name", std::wstring(L"K\u00FCche"));
  zelk::Attribute& meters = attributes.add("Meters", zelk::DoubleArray{1.0, 2.0});
  zelk::Attribute& labels = attributes.add("Labels", zelk::StringList{L"a", L"b"});
  zelk::Attribute& target = attributes.add("Target", zelk::ItemReference(&strip));
  // None of these has a conversion, so the value type alone decides the way: long and double into
  // their bulks, text, arrays and lists as single messages, references not at all.
  guimodel::Attribute longBinding(owner, 1, level, Conversion{}, nullptr);
  guimodel::Attribute doubleBinding(owner, 2, gain, Conversion{}, nullptr);
  guimodel::Attribute textBinding(owner, 3, name, Conversion{}, nullptr);
  guimodel::Attribute arrayBinding(owner, 4, meters, Conversion{}, nullptr);
  guimodel::Attribute listBinding(owner, 5, labels, Conversion{}, nullptr);
  guimodel::Attribute referenceBinding(owner, 6, target, Conversion{}, nullptr);

  // A long and a double of one control: two bulks, no single message.
  LongBulk longs(window.handle, control);
  DoubleBulk doubles(window.handle, control);
  longBinding.send(window.handle, control, longs, doubles);
  doubleBinding.send(window.handle, control, longs, doubles);
  EXPECT_EQ(longs.pairs(), (std::vector<LongBulk::Pair>{{1, -3}}));
  EXPECT_EQ(doubles.pairs(), (std::vector<DoubleBulk::Pair>{{2, 2.5}}));
  EXPECT_TRUE(window.received().empty());

  EXPECT_EQ(send(textBinding).single<std::wstring>().value(), L"K\u00FCche");
  EXPECT_EQ(send(arrayBinding).single<zelk::DoubleArray>().value(), (zelk::DoubleArray{1.0, 2.0}));
  EXPECT_EQ(send(listBinding).single<zelk::StringList>().value(), (zelk::StringList{L"a", L"b"}));

  // A value alone, as a control's constants travel: a long too, never an
  // item reference.
  EXPECT_TRUE(guimodel::sendAttributeValue(window.handle, control, 9, level));
  // False reports that nothing was posted, so just the long arrives below.
  EXPECT_FALSE(guimodel::sendAttributeValue(window.handle, control, 9, target));
  std::vector<std::unique_ptr<guimessage::Message>> alone = window.received();
  ASSERT_EQ(alone.size(), 1u);
  auto* single = dynamic_cast<guimessage::UpdateTypeAttributeMessage<std::int32_t>*>(alone[0].get());
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->id(), 9);
  EXPECT_EQ(single->value(), -3);

  // An item reference sends nothing, yet its changes mark the control.
  const Sent reference = send(referenceBinding);
  EXPECT_TRUE(reference.longs.empty() && reference.doubles.empty() && reference.singles.empty());
  Strip other("Strip 8");
  target.setValue(zelk::ItemReference(&other));
  // The list has exactly one entry, because no other attribute was changed in this test.
  EXPECT_EQ(owner.told, (std::vector<guimodel::Attribute*>{&referenceBinding}));
}

// Each conversion against the small table: what it sends, where, and the
// table operation it used for a long and for a double.
TEST_F(BindingTest, EachConversionUsesItsTableOperation) {
  // The long 10 is entry 2 of the table and the double -20 entry 0, so the expected results below
  // also tell which of the two was converted.
  zelk::Attribute& longValue = attributes.add("Long", std::int32_t{10});
  zelk::Attribute& doubleValue = attributes.add("Double", -20.0);
  zelk::Attribute& text = attributes.add("Text", std::wstring(L"x"));
  // Returns the notes since the last call and clears them, so each block checks its own lookups. A
  // block that made lookups without calling it would leave its notes to the next.
  auto calls = [&] {
    std::vector<std::string> made = tables.table.calls;
    tables.table.calls.clear();
    return made;
  };
  using Calls = std::vector<std::string>;

  {
    guimodel::Attribute index(owner, 1, longValue, conversion(L"ValueToIndex"), nullptr);
    EXPECT_EQ(send(index).longs, (std::vector<LongBulk::Pair>{{1, 2}}));
    EXPECT_EQ(calls(), (Calls{"index long"}));
    guimodel::Attribute indexOfDouble(owner, 1, doubleValue, conversion(L"ValueToIndex"), nullptr);
    EXPECT_EQ(send(indexOfDouble).longs, (std::vector<LongBulk::Pair>{{1, 0}}));
    EXPECT_EQ(calls(), (Calls{"index double"}));
    // A value that is no number has index 0, without asking the table.
    guimodel::Attribute indexOfText(owner, 1, text, conversion(L"ValueToIndex"), nullptr);
    EXPECT_EQ(send(indexOfText).longs, (std::vector<LongBulk::Pair>{{1, 0}}));
    EXPECT_EQ(calls(), Calls{});
  }
  {
    // Two steps: the value gives entry 2, then the entry gives its image, 100 + 2.
    guimodel::Attribute image(owner, 2, longValue, conversion(L"ValueToImageIndex"), nullptr);
    EXPECT_EQ(send(image).longs, (std::vector<LongBulk::Pair>{{2, 102}}));
    EXPECT_EQ(calls(), (Calls{"index long", "image 2"}));
  }
  {
    // The table's UTF-8 texts arrive as wide strings, and a converted text is a single message for
    // a long and a double alike.
    guimodel::Attribute textOfLong(owner, 3, longValue, conversion(L"ValueToStringValue"), nullptr);
    EXPECT_EQ(send(textOfLong).single<std::wstring>().value(), L"Gr\u00F6\u00DFe");
    guimodel::Attribute textOfDouble(owner, 3, doubleValue, conversion(L"ValueToStringValue"), nullptr);
    EXPECT_EQ(send(textOfDouble).single<std::wstring>().value(), L"\u2212\u221E dB");
    EXPECT_EQ(calls(), (Calls{"string long", "string double"}));
  }
  {
    // Always a message of its own, never in the double bulk.
    guimodel::Attribute mappedLong(owner, 4, longValue, conversion(L"ValueToMappedValueDouble"), nullptr);
    const Sent sent = send(mappedLong);
    EXPECT_TRUE(sent.doubles.empty());
    // 0.25 * 2 by the long overload; the double below is entry 0 and gives 0.5 * 0.
    EXPECT_EQ(sent.single<double>().value(), 0.5);
    guimodel::Attribute mappedDouble(owner, 4, doubleValue, conversion(L"ValueToMappedValueDouble"), nullptr);
    EXPECT_EQ(send(mappedDouble).single<double>().value(), 0.0);
    EXPECT_EQ(calls(), (Calls{"mapped long", "mapped double"}));
  }
  {
    // This conversion reads the name from the referenced item, so it gets no table.
    zelk::Attribute& shown = attributes.add("Shown", zelk::ItemReference(&strip));
    guimodel::Attribute name(owner, 5, shown, conversion(L"VirtualStripReferenceToStripName", L""), nullptr);
    EXPECT_EQ(send(name).single<std::wstring>().value(), L"Strip 7");
    // An empty reference still sends a message, with an empty text, rather than nothing.
    shown.setValue(zelk::ItemReference());
    EXPECT_EQ(send(name).single<std::wstring>().value(), L"");
  }
  {
    zelk::Attribute& key = attributes.add("Key", std::wstring(L"Gr\u00FCn"));
    // For this conversion the table name is looked up among the string tables.
    guimodel::Attribute keyText(owner, 7, key, conversion(L"KeyToStringValue", L"Colours"), nullptr);
    EXPECT_EQ(send(keyText).single<std::wstring>().value(), L"Gr\u00FCnton");
  }
  {
    zelk::Attribute& position = attributes.add("Position", std::int32_t{0});
    // 0 is used as an index and gives the first text. Taken as a value it would be entry 1, "0
    // dB", so the result tells the two readings apart.
    guimodel::Attribute indexText(owner, 8, position, conversion(L"IndexToStringValue"), nullptr);
    EXPECT_EQ(send(indexText).single<std::wstring>().value(), L"\u2212\u221E dB");
    EXPECT_EQ(calls(), (Calls{"stringAt 0"}));
  }
}

TEST_F(BindingTest, ParameterizedTextFollowsBothTypesAndTheParameter) {
  zelk::Attribute& longValue = attributes.add("Long", std::int32_t{0});
  zelk::Attribute& doubleValue = attributes.add("Double", 9.0);
  zelk::Attribute& text = attributes.add("Text", std::wstring(L"x"));
  zelk::Attribute& longParameter = attributes.add("Step", std::int32_t{3});
  zelk::Attribute& doubleParameter = attributes.add("Scale", 4.0);
  zelk::Attribute& textParameter = attributes.add("Unit", std::wstring(L"dB"));
  const Conversion parameterized = conversion(L"ParameterizedValueToStringValue");
  struct Case {
    zelk::Attribute* value;
    zelk::Attribute* parameter;
    std::wstring sent;
    std::vector<std::string> calls;
  };
  // The long 0 is entry 1, "0 dB", and the double 9.0 is entry 2. A numeric parameter of either
  // type leads to the operation lookup. Without one a long falls back to its plain text, while a
  // double with a text parameter, and a text value, send an empty text and ask the table nothing.
  const std::vector<Case> cases = {
      {&longValue, &longParameter, L"0 dB \u00D73", {"operation"}},
      {&longValue, &doubleParameter, L"0 dB \u00D74", {"operation"}},
      {&longValue, &textParameter, L"0 dB", {"string long"}},
      {&longValue, nullptr, L"0 dB", {"string long"}},
      {&doubleValue, &longParameter, L"Gr\u00F6\u00DFe \u00D73", {"operation"}},
      {&doubleValue, &doubleParameter, L"Gr\u00F6\u00DFe \u00D74", {"operation"}},
      {&doubleValue, &textParameter, L"", {}},
      {&text, &longParameter, L"", {}},
  };
  for (const Case& c : cases) {
    // Names the failing row by its attributes, as all rows share the same checks.
    SCOPED_TRACE(c.value->getName() + " / " + (c.parameter != nullptr ? c.parameter->getName() : "none"));
    // The notes outlive a pass of the loop; without this a row would also see those of the rows
    // before it.
    tables.table.calls.clear();
    guimodel::Attribute binding(owner, 6, *c.value, parameterized, c.parameter);
    EXPECT_EQ(send(binding).single<std::wstring>().value(), c.sent);
    EXPECT_EQ(tables.table.calls, c.calls);
  }

  // A change of the parameter alone marks the control, and the next flush
  // sends the text again with the new parameter.
  guimodel::Attribute binding(owner, 6, longValue, parameterized, &longParameter);
  owner.told.clear();
  longParameter.setValue(std::int32_t{7});
  EXPECT_EQ(owner.told, (std::vector<guimodel::Attribute*>{&binding}));
  EXPECT_EQ(send(binding).single<std::wstring>().value(), L"0 dB \u00D77");
}

TEST_F(BindingTest, ReadingTheConversionOfAProperty) {
  // Names are matched with their case: "valuetoindex" counts as no conversion, just as an empty
  // name does.
  EXPECT_EQ(guimodel::conversionType("ValueToIndex"), guimodel::kValueToIndex);
  EXPECT_EQ(guimodel::conversionType("IndexToStringValue"), guimodel::kIndexToStringValue);
  EXPECT_EQ(guimodel::conversionType("valuetoindex"), guimodel::kNoConversion);
  EXPECT_EQ(guimodel::conversionType(""), guimodel::kNoConversion);

  // The parameter path and the table, by kind of table.
  AttributesImpl<0> property;
  property.add("ConversionType", std::wstring(L"ParameterizedValueToStringValue"));
  property.add("ConversionTable", std::wstring(L"Small"));
  property.add("ConversionParameterAttribute", std::wstring(L"Status\\Categories\\Gui\\Step"));
  std::optional<Conversion> read = guimodel::readConversion(property, tables);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->type, guimodel::kParameterizedValueToStringValue);
  EXPECT_EQ(read->table, &tables.table);
  EXPECT_EQ(read->parameterPath, "Status\\Categories\\Gui\\Step");

  // Without "ConversionType" table and parameter do not count.
  AttributesImpl<0> plain;
  // getTable would throw for this name, so the call returning at all shows that the table was not
  // looked up.
  plain.add("ConversionTable", std::wstring(L"Unknown"));
  read = guimodel::readConversion(plain, tables);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->type, guimodel::kNoConversion);
  EXPECT_EQ(read->table, nullptr);

  // An unknown table name: the Tables service's exception.
  AttributesImpl<0> unknown;
  unknown.add("ConversionType", std::wstring(L"ValueToIndex"));
  unknown.add("ConversionTable", std::wstring(L"Unknown"));
  // The exception comes from SmallTables and passes through readConversion, unlike an absent table
  // name, which is answered with an empty optional.
  EXPECT_THROW(guimodel::readConversion(unknown, tables), std::out_of_range);

  // A conversion that needs a table on a property without one: refused and
  // traced; the strip name needs none.
  for (const char* type : {"ValueToIndex", "ValueToImageIndex", "ValueToStringValue", "ValueToMappedValueDouble",
                           "ParameterizedValueToStringValue", "KeyToStringValue", "IndexToStringValue"}) {
    SCOPED_TRACE(type);
    AttributesImpl<0> tableless;
    tableless.add("Id", std::int32_t{12});
    tableless.add("ConversionType", plat::fromUtf8(type));
    // Fresh for each type and made before the read, so the trace found below can only come from
    // this pass.
    plat::DebugOutputCapture trace;
    EXPECT_FALSE(guimodel::readConversion(tableless, tables).has_value());
    EXPECT_NE(trace.text().find(L"Gui: the property 12 converts by " + plat::fromUtf8(type)), std::wstring::npos)
        << plat::toUtf8(trace.text());
  }
  AttributesImpl<0> stripName;
  stripName.add("ConversionType", std::wstring(L"VirtualStripReferenceToStripName"));
  read = guimodel::readConversion(stripName, tables);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->type, guimodel::kVirtualStripReferenceToStripName);
}

TEST_F(BindingTest, AWrongTypeLeavesTheSendAndAThrowingOwnerStopsAtTheBinding) {
  zelk::Attribute& level = attributes.add("Level", std::int32_t{1});
  // The strip name needs a reference but the attribute is a long, so send throws to its caller.
  guimodel::Attribute name(owner, 5, level, conversion(L"VirtualStripReferenceToStripName", L""), nullptr);
  LongBulk longs(window.handle, control);
  DoubleBulk doubles(window.handle, control);
  EXPECT_ANY_THROW(name.send(window.handle, control, longs, doubles));

  class ThrowingOwner final : public guimodel::AttributeEventSink {
   public:
    // Throws from inside the notice, in the middle of the setValue below.
    void attributeChanged(guimodel::Attribute&) override { throw zelk::BadType(); }
  } throwing;
  guimodel::Attribute binding(throwing, 1, level, Conversion{}, nullptr);
  plat::DebugOutputCapture trace;
  // The exception must end in the binding: whoever sets the attribute sees no error, the new value
  // stays, and the failure is found in the trace only.
  EXPECT_NO_THROW(level.setValue(std::int32_t{2}));
  EXPECT_EQ(level.getValueAsLong(), 2);
  EXPECT_NE(trace.text().find(L"Gui: "), std::wstring::npos);
}

TEST_F(BindingTest, ControlTypeAttributesTravelByNameOnlyWithAWindow) {
  zelk::Attribute& factor = attributes.add("RefreshFactor", std::int32_t{4});
  zelk::Attribute& colours = attributes.add("Colours", zelk::LongArray{1, 2});
  zelk::Attribute& target = attributes.add("Target", zelk::ItemReference(&strip));
  guimodel::sendControlAttribute(window.handle, control, factor);
  guimodel::sendControlAttribute(window.handle, control, colours);
  // A reference and a window of 0 send nothing, which leaves two messages from four calls, in the
  // order sent.
  guimodel::sendControlAttribute(window.handle, control, target);
  guimodel::sendControlAttribute(0, control, factor);
  std::vector<std::unique_ptr<guimessage::Message>> sent = window.received();
  ASSERT_EQ(sent.size(), 2u);
  auto* first = dynamic_cast<guimessage::UpdateTypeControlAttributeMessage<std::int32_t>*>(sent[0].get());
  auto* second = dynamic_cast<guimessage::UpdateTypeControlAttributeMessage<zelk::LongArray>*>(sent[1].get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // These messages name the attribute, where a binding's updates carry a number as their id.
  EXPECT_EQ(first->name(), "RefreshFactor");
  EXPECT_EQ(first->value(), 4);
  EXPECT_EQ(first->control(), control);
  EXPECT_EQ(second->name(), "Colours");
  EXPECT_EQ(second->value(), (zelk::LongArray{1, 2}));
}

}  // namespace
