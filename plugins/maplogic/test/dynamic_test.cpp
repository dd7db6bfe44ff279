// The mapping definitions (reader, service, lookup) and the dynamic links on
// hand-made channels and strips with two bays.

#include <memory>
#include <string>
#include <vector>

#include "Definitions.h"
#include "DynamicLinks.h"
#include "MapLogicImpl.h"
#include "maplogic_fixture.h"
#include "platform/debug_output.h"
#include "xml/ZelkXml.h"

namespace maplogictest {

using maplogic::ControlKind;

// Every change of an attribute, as the element index its context names (-1
// for a whole-array set) and the element's value then.
struct ElementRecorder final : zelk::AttributeEventSink {
  // The attribute keeps a pointer to this recorder from here on, so the recorder must stay at one
  // address and must not outlive the attribute it watches.
  explicit ElementRecorder(zelk::Attribute& attribute, std::size_t element) : watched(attribute), shown(element) {
    watched.addEventSink(this);
  }
  // Unregistering here lets a test end a recording by closing a scope; without it the attribute
  // would call into a dead object at its next change.
  ~ElementRecorder() { watched.removeEventSink(this); }
  // A context of type long is read as the index of the element that was set, and other types count
  // as a whole-array set. The value is taken from the watched element whichever index changed, so
  // a set of element 1 also adds an entry, with the unchanged value of element 0 when that is the
  // one shown.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    const std::int32_t index = context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1;
    indexes.push_back(index);
    values.push_back(attribute.getValueAsLongArray()[shown]);
  }
  zelk::Attribute& watched;
  std::size_t shown;
  // Runs parallel to the values below: one entry in both for each notification, in the order they
  // arrive.
  std::vector<std::int32_t> indexes;
  std::vector<std::int32_t> values;
};

// Builds definitions from XML text by way of a real file, so these tests cover the reader and the
// lookup together.
class DefinitionsTest : public MapLogicFixture {
 protected:
  // The text goes to the path the constructor reads below the main directory, so the file must be
  // written before the object is made. A further call overwrites the same file; an object made
  // earlier keeps what it has read.
  std::unique_ptr<maplogic::MappingDefinitions> read(const std::string& body) {
    program.write("system/maplogic/definitions.xml", "<?xml version=\"1.0\"?>" + body);
    return std::make_unique<maplogic::MappingDefinitions>(*xml::findXml(host), program.mainDirectory());
  }
};

// The definition "Broken" has no Attribute element, and reading ends there. What came before it
// stays usable, while the knob "Later" and the whole strip type "Bus" behind it are absent.
TEST_F(DefinitionsTest, TheFileIsReadUpToAMissingElementAndLookedUpExactThenByWildcardSuffix) {
  const auto definitions = read(R"(<StripDefinitions>
    <StripDefinition><Type>Input</Type>
      <ButtonDefinitions>
        <ButtonDefinition><Name>Mute</Name><LinkType>Button</LinkType><MixerParameter><Function>Fader</Function>
          <Parameter>Mute</Parameter><Attribute>Value</Attribute></MixerParameter></ButtonDefinition>
        <ButtonDefinition><Name>Mute</Name><LinkType>Button</LinkType><MixerParameter><Function>Second</Function>
          <Parameter>Mute</Parameter><Attribute>Value</Attribute></MixerParameter></ButtonDefinition>
        <ButtonDefinition><Name>* Bus On/Off</Name><LinkType>ValidButtonDirect</LinkType><MixerParameter>
          <Function>Assign</Function><Parameter>* Bus On/Off</Parameter><Attribute>Control</Attribute>
          </MixerParameter></ButtonDefinition>
        <ButtonDefinition><Name>3 Bus On/Off</Name><LinkType>Button</LinkType><MixerParameter>
          <Function>Exact</Function><Attribute>Value</Attribute></MixerParameter></ButtonDefinition>
      </ButtonDefinitions>
      <KnobDefinitions>
        <KnobDefinition><Name>Gain</Name><LinkType>Knob</LinkType><Table>Steps</Table><MixerParameter>
          <Function>Input</Function><Parameter>Gain</Parameter><Attribute>AudioValue</Attribute></MixerParameter>
          </KnobDefinition>
        <KnobDefinition><Name>Broken</Name><LinkType>Knob</LinkType><MixerParameter>
          <Function>Input</Function><Parameter>Gain</Parameter></MixerParameter></KnobDefinition>
        <KnobDefinition><Name>Later</Name><LinkType>Knob</LinkType><MixerParameter>
          <Function>Input</Function><Parameter>Gain</Parameter><Attribute>AudioValue</Attribute></MixerParameter>
          </KnobDefinition>
      </KnobDefinitions>
    </StripDefinition>
    <StripDefinition><Type>Bus</Type><ButtonDefinitions><ButtonDefinition><Name>Mute</Name><LinkType>Button</LinkType>
      </ButtonDefinition></ButtonDefinitions></StripDefinition>
  </StripDefinitions>)");
  // Joins function and parameter with a bar, so a hit with an empty parameter reads "Exact|" and
  // cannot be mistaken for "none".
  const auto find = [&](ControlKind kind, const std::string& type, const std::string& name) {
    const maplogic::MapEntry* found = definitions->find(kind, type, name);
    return found != nullptr ? found->function + "|" + found->parameter : std::string("none");
  };
  struct Case {
    ControlKind kind;
    const char* type;
    const char* name;
    const char* found;
  };
  // "12 Bus On/Off" matches because the wildcard's text " Bus On/Off" first occurs at index 2 and
  // runs to the end of the name. In "1 Bus On/Off 2 Bus On/Off" the first occurrence is at index 1
  // and more text follows, so there is no match although the name does end that way. The parameter
  // comes back with its star still in it; the number is put in when a control is bound.
  const Case cases[] = {
      {ControlKind::Button, "Input", "Mute", "Fader|Mute"},  // the first of two
      {ControlKind::Button, "Input", "12 Bus On/Off", "Assign|* Bus On/Off"},
      {ControlKind::Button, "Input", "3 Bus On/Off", "Exact|"},             // exact before wildcard
      {ControlKind::Button, "Input", "1 Bus On/Off 2 Bus On/Off", "none"},  // first occurrence not at the end
      {ControlKind::Button, "Input", "12 Bus On/Off Big", "none"},
      {ControlKind::Knob, "Input", "Gain", "Input|Gain"},
      {ControlKind::Knob, "Input", "Broken", "none"},  // reading stopped here
      {ControlKind::Knob, "Input", "Later", "none"},
      {ControlKind::Button, "Bus", "Mute", "none"},  // a later type
      {ControlKind::Led, "Input", "Mute", "none"},
      {ControlKind::Button, "Matrix", "Mute", "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find(c.kind, c.type, c.name), c.found) << c.type << ": " << c.name;
  // The table comes from the file here; a knob without a Table element would have "Gain".
  EXPECT_EQ(definitions->find(ControlKind::Knob, "Input", "Gain")->table, "Steps");
  EXPECT_TRUE(definitions->find(ControlKind::Button, "Input", "7 Bus On/Off")->wildcard);
}

// Starts from a readable file that defines nothing, so the entries found later come from the add
// calls alone. A file that does not parse must give an empty set rather than an exception.
TEST_F(DefinitionsTest, AddKeepsTheFirstRemoveDropsAndAMissingFileLeavesNone) {
  const auto definitions = read("<NoDefinitions/>");
  program.write("system/maplogic/definitions.xml", "not xml");
  EXPECT_EQ(maplogic::MappingDefinitions(*xml::findXml(host), program.mainDirectory())
                .find(ControlKind::Button, "Input", "Mute"),
            nullptr);
  maplogic::Definitions& service = *definitions;
  // No type "Input" exists yet, so adding the first knob has to create it.
  service.addKnob("Input", "Trim", "Input", "Trim", "AudioValue", "Steps");
  // Same type, kind and name as the line before: the call is ignored, and function "Input" and
  // table "Steps" stay.
  service.addKnob("Input", "Trim", "Other", "Trim", "AudioValue", "Gain");
  const maplogic::MapEntry* knob = definitions->find(ControlKind::Knob, "Input", "Trim");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->function, "Input");
  // The caller passes no link type; it follows from the kind of control that is added.
  EXPECT_EQ(knob->linkType, "Knob");
  EXPECT_EQ(knob->table, "Steps");
  // An added knob gets one range of sensitivity 1, the same default the file reader gives a knob
  // without a Sensitivity element.
  ASSERT_EQ(knob->ranges.size(), 1u);
  EXPECT_EQ(knob->ranges[0].sensitivity, 1);
  // Removal must match type, kind and name together. Both calls miss in one of these, so the knob
  // is still found afterwards.
  service.removeKnob("Bus", "Trim");      // unknown type: nothing
  service.removeButton("Input", "Trim");  // another kind: nothing
  EXPECT_NE(definitions->find(ControlKind::Knob, "Input", "Trim"), nullptr);
  service.removeKnob("Input", "Trim");
  EXPECT_EQ(definitions->find(ControlKind::Knob, "Input", "Trim"), nullptr);
  service.addLedRing("Input", "Trim", "Input", "Trim", "AudioValue", "Steps");
  EXPECT_EQ(definitions->find(ControlKind::LedRing, "Input", "Trim")->linkType, "LedRing");
}

// Drives a link map directly, without the service or a mappings file. A test defines names, makes
// a control with dynamicControl, writes a name into one element to bind it, then presses that
// element or changes the target and looks at the other side. Definitions have to be in place
// before the name is written, as that is when they are looked up.
class DynamicLinkTest : public MapLogicFixture {
 protected:
  void SetUp() override {
    MapLogicFixture::SetUp();
    // The definitions and the bay count must be in the services before the link map is built on
    // them. Two bays against control arrays of five make the resizing visible.
    services.definitions = &definitions;
    services.bayCount = 2;
    // The channel's type selects the definitions, and define files its entries under the same
    // "Input".
    input = &channel("1", L"Input");
    strip = &desk->strips().add("1");
    links = std::make_unique<maplogic::DynamicLinkMapImpl>(services);
  }
  // The links are attached to attributes of the fixture's desk and mixer, so they are destroyed
  // first, while those objects still exist.
  void TearDown() override {
    links.reset();
    MapLogicFixture::TearDown();
  }
  // Takes names in the notation of the XML file: "* Bus On/Off" is stored as " Bus On/Off", blank
  // included, with the wildcard flag set. The name must not be empty, since its first character is
  // read unchecked.
  void define(ControlKind kind, std::string name, const std::string& linkType, const std::string& function,
              const std::string& parameter, const std::string& attribute, const std::string& table = "Gain") {
    maplogic::MapEntry entry;
    if (name.front() == '*') {
      name.erase(0, 1);
      entry.wildcard = true;
    }
    entry.name = name;
    entry.linkType = linkType;
    entry.function = function;
    entry.parameter = parameter;
    entry.attribute = attribute;
    entry.table = table;
    definitions.insert(kind, "Input", entry);
  }
  // A dynamic control of strip 1 with arrays of five, and its link.
  zelk::Attributes& dynamicControl(ControlKind kind, const std::string& name,
                                   std::vector<std::wstring> names = std::vector<std::wstring>(5)) {
    // The desk keeps a separate collection for each kind of control, but the steps after the
    // switch are the same for them, so they work on the common base.
    zelk::GenericItem* item = nullptr;
    switch (kind) {
      case ControlKind::Button:
        item = &strip->buttons().add(name);
        break;
      case ControlKind::Touch:
        item = &strip->touches().add(name);
        break;
      case ControlKind::Fader:
        item = &strip->faders().add(name);
        break;
      case ControlKind::Knob:
        item = &strip->knobs().add(name);
        break;
      case ControlKind::Led:
        item = &strip->leds().add(name);
        break;
      case ControlKind::Motor:
        item = &strip->motors().add(name);
        break;
      // Stands for the fader halo, the one kind used by these tests that has no case of its own.
      default:
        item = &strip->faderHalos().add(name);
        break;
    }
    // LEDs and motors name their target in "Source", the other kinds in "Destination". The fader
    // halo belongs to the latter although it shows a value too.
    const bool shows = kind == ControlKind::Led || kind == ControlKind::Motor;
    zelk::Attributes& attributes = item->getAttributes();
    // The 7 is a value no binding here produces, so a test can tell that the link has cleared the
    // elements and not merely shortened the array.
    attributes.add("Value", zelk::LongArray(5, 7));
    attributes.add(shows ? "Source" : "Destination", zelk::StringArray(names));
    // Both attributes must exist before this call: it resizes them to the bay count and binds
    // names that are already filled in.
    links->addDynamicLink(kind, attributes, *input);
    return attributes;
  }
  // Writes one element, so the link rebinds that bay alone. The name attribute is looked up under
  // "Destination" first, which spares the tests from passing the kind again.
  static void name(zelk::Attributes& control, std::size_t element, const std::wstring& text) {
    zelk::Attribute* names = control.lookup("Destination");
    (names != nullptr ? *names : control.find("Source")).setValueAt(element, text);
  }
  // Sets a single element, as a control on one bay does. A whole-array set takes another path in
  // the link and is written out where a test needs it.
  static void press(zelk::Attributes& control, std::size_t element, std::int32_t value) {
    control.find("Value").setValueAt(element, value);
  }
  static std::int32_t shown(zelk::Attributes& control, std::size_t element) {
    return control.find("Value").getValueAsLongArray()[element];
  }

  // Declared before the links that use it, so it is also destroyed after them.
  maplogic::MappingDefinitions definitions;
  std::unique_ptr<maplogic::DynamicLinkMapImpl> links;
  mixer::Channel* input = nullptr;
  virtualdesk::Strip* strip = nullptr;
};

TEST_F(DynamicLinkTest, ArraysAreSizedToTheBayCountAndABusNameBindsItsValidParameterDirectly) {
  // "Control" and "Valid" sit on the same parameter. The definition names just "Control"; the link
  // type ValidButtonDirect brings in the "Valid" beside it as a gate.
  zelk::Attribute& control = parameter(*input, "Assign", "12 Bus On/Off", "Control", std::int32_t{0});
  zelk::Attribute& valid = parameter(*input, "Assign", "12 Bus On/Off", "Valid", std::int32_t{1});
  // The star in the parameter is replaced by the text the name has in front of the suffix: "12 Bus
  // On/Off" gives "12" and so the parameter "12 Bus On/Off".
  define(ControlKind::Button, "* Bus On/Off", "ValidButtonDirect", "Assign", "* Bus On/Off", "Control");
  zelk::Attributes& button = dynamicControl(ControlKind::Button, "Tactronix Button 1");
  // Five elements of 7 have become two of 0: resized to the bay count and cleared.
  EXPECT_EQ(button.find("Value").getValueAsLongArray(), (zelk::LongArray{0, 0}));
  EXPECT_EQ(button.find("Destination").getValueAsStringArray().size(), 2u);
  EXPECT_TRUE(links->holds(button.find("Value")));

  name(button, 0, L"12 Bus On/Off");
  press(button, 0, 1);  // direct: the value is copied
  EXPECT_EQ(control.getValueAsLong(), 1);
  // A toggling button would ignore this 0 and leave the control at 1; the copy takes it over.
  press(button, 0, 0);
  EXPECT_EQ(control.getValueAsLong(), 0);
  press(button, 1, 1);  // element 1 is unbound
  EXPECT_EQ(control.getValueAsLong(), 0);
  valid.setValue(std::int32_t{0});
  press(button, 0, 1);  // not valid: an element set is ignored
  EXPECT_EQ(control.getValueAsLong(), 0);
  // "Valid" is still 0 at this point, so the gate holds for element sets and not for a set of the
  // whole array.
  button.find("Value").setValue(zelk::LongArray{1, 0});  // a whole-array set is applied
  EXPECT_EQ(control.getValueAsLong(), 1);
  // The direct copy passes nothing on.
  EXPECT_TRUE(grouping.journal.empty());
}

TEST_F(DynamicLinkTest, ButtonsToggleOnOneAndMinusOneAndKeepTheirBindingForTheSameName) {
  zelk::Attribute& mute = parameter(*input, "Fader", "Mute", "Value", std::int32_t{0});
  define(ControlKind::Button, "Mute", "Button", "Fader", "Mute", "Value");
  zelk::Attributes& button = dynamicControl(ControlKind::Button, "Tactronix Button 1");
  name(button, 1, L"Mute");
  // Pairs of pressed value and expected mute: 1 toggles 0 to 1, the release 0 changes nothing, and
  // -1 toggles 1 back to 0.
  const std::vector<std::pair<std::int32_t, std::int32_t>> presses{{1, 1}, {0, 1}, {-1, 0}};
  for (const auto& [value, after] : presses) {
    press(button, 1, value);
    EXPECT_EQ(mute.getValueAsLong(), after) << value;
  }
  // Three presses leave two entries, because the release changes nothing and so has nothing to
  // pass to the group. A toggle is passed on as the new value, not as a step.
  EXPECT_EQ(grouping.journal, (std::vector<std::string>{"channel 1 absolute Fader/Mute/Value = 1",
                                                        "channel 1 absolute Fader/Mute/Value = 0"}));
  name(button, 1, L"Nothing Defined");  // no definition: the binding stays
  press(button, 1, 1);
  // The press went through the old binding and toggled the mute from 0 to 1, which proves that an
  // undefined name does not unbind.
  EXPECT_EQ(mute.getValueAsLong(), 1);
  // Writing the bound name again must neither toggle the mute nor drop the binding; the press that
  // follows takes it from 1 to 0.
  name(button, 1, L"Mute");
  press(button, 1, 1);
  EXPECT_EQ(mute.getValueAsLong(), 0);
}

TEST_F(DynamicLinkTest, AnEmptyNameLetsGoOfAHeldTouchAndUnbindsIt) {
  zelk::Attribute& touch = parameter(*input, "Fader", "Level", "Touch", std::int32_t{0});
  define(ControlKind::Touch, "Level", "Touch", "Fader", "Level", "Touch");
  zelk::Attributes& sensor = dynamicControl(ControlKind::Touch, "Tactronix Knob 1");
  name(sensor, 0, L"Level");
  press(sensor, 0, 1);
  EXPECT_EQ(touch.getValueAsLong(), 1);
  name(sensor, 0, L"Level");  // the same name: still held, still bound
  EXPECT_EQ(touch.getValueAsLong(), 1);
  // The touch is still held, so unbinding has to write 0 to the target first. Otherwise the
  // release would no longer reach the parameter and it would stay touched for good.
  name(sensor, 0, L"");
  EXPECT_EQ(touch.getValueAsLong(), 0);
  // The 0 comes first so that the 1 after it is a real change of the element. Neither reaches the
  // parameter, as the element is unbound.
  press(sensor, 0, 0);
  press(sensor, 0, 1);
  EXPECT_EQ(touch.getValueAsLong(), 0);
}

TEST_F(DynamicLinkTest, AFaderMovesItsParameterThroughItsTableAndForwardsTheSteps) {
  zelk::Attribute& level = parameter(*input, "Fader", "Level", "AudioValue", 0.0);
  // The entries of "Steps" that these tests reach fit value = index - 10: index 0 is -10, 8 is -2,
  // 13 is 3, and the top is 10.
  define(ControlKind::Fader, "Level", "Fader", "Fader", "Level", "AudioValue", "Steps");
  define(ControlKind::Fader, "Nowhere", "Fader", "Fader", "Level", "AudioValue", "No Such Table");
  zelk::Attributes& fader = dynamicControl(ControlKind::Fader, "Bay Fader");
  name(fader, 0, L"Level");
  press(fader, 0, 8);  // index 8 of "Steps" is -2: two steps down
  EXPECT_EQ(level.getValueAsDouble(), -2.0);
  // The group receives the distance in table steps and not the new level: from index 10, which is
  // 0.0, to index 8 makes -2.
  EXPECT_EQ(grouping.journal, (std::vector<std::string>{"channel 1 relative Fader/Level/AudioValue by -2"}));
  press(fader, 0, 99);  // clamped to the top
  EXPECT_EQ(level.getValueAsDouble(), 10.0);
  // A definition whose table is unknown leaves the element unbound.
  {
    // The reason for a failed binding appears in the debug output and nowhere else in this test,
    // so the capture must be in place before the name is written.
    plat::DebugOutputCapture trace;
    name(fader, 0, L"Nowhere");
    EXPECT_NE(trace.text().find(L"no table 'No Such Table'"), std::wstring::npos) << trace.text();
  }
  // A binding that had survived would move the level to -10 here. A name that has a definition
  // which cannot be bound therefore unbinds, whereas a name without a definition leaves a button's
  // binding alone.
  press(fader, 0, 0);
  EXPECT_EQ(level.getValueAsDouble(), 10.0);
}

TEST_F(DynamicLinkTest, AKnobStepsItsParameterWithTheDefinitionsTableAndRanges) {
  zelk::Attribute& gain = parameter(*input, "Input", "Gain", "AudioValue", 0.0);
  define(ControlKind::Knob, "Gain", "Knob", "Input", "Gain", "AudioValue", "Steps");
  zelk::Attributes& knob = dynamicControl(ControlKind::Knob, "Tactronix Knob 1");
  // The single journal entry expected at the end also proves that this early press was not kept
  // and applied once the name arrived.
  press(knob, 1, 1);  // unbound: nothing
  name(knob, 1, L"Gain");
  // A knob's value is a number of steps, not a position: three steps up from index 10 lead to
  // index 13, which is 3.0. A fader given the same 3 would go to -7.
  press(knob, 1, 3);
  EXPECT_EQ(gain.getValueAsDouble(), 3.0);
  EXPECT_EQ(grouping.journal, (std::vector<std::string>{"channel 1 relative Input/Gain/AudioValue by 3"}));
}

TEST_F(DynamicLinkTest, ALedFollowsItsTargetUntilItsNameIsCleared) {
  zelk::Attribute& mute = parameter(*input, "Fader", "Mute", "Value", std::int32_t{0});
  define(ControlKind::Led, "Mute", "Led", "Fader", "Mute", "Value");
  zelk::Attributes& led = dynamicControl(ControlKind::Led, "Tactronix Led 1");
  name(led, 0, L"Mute");
  EXPECT_EQ(shown(led, 0), 0);
  // The LED shows a state and not the number: a target of 5 lights it with 1.
  mute.setValue(std::int32_t{5});
  EXPECT_EQ(shown(led, 0), 1);
  {
    // The same name again: 0 for a moment, then the state.
    ElementRecorder recorder(led.find("Value"), 0);
    name(led, 0, L"Mute");
    EXPECT_EQ(recorder.values, (std::vector<std::int32_t>{0, 1}));
  }
  // The mute still holds 5, so the 0 comes from the unbinding itself and not from the target.
  name(led, 0, L"");
  EXPECT_EQ(shown(led, 0), 0);
  mute.setValue(std::int32_t{1});
  EXPECT_EQ(shown(led, 0), 0);
}

TEST_F(DynamicLinkTest, AWholeNewArrayRetargetsEveryElementInIndexOrder) {
  parameter(*input, "Fader", "Mute", "Value", std::int32_t{1});
  // The parameter is called "On/Off" while the name written to the control is "Solo": the
  // definition alone connects the two.
  parameter(*input, "Solo", "On/Off", "Value", std::int32_t{1});
  define(ControlKind::Led, "Mute", "Led", "Fader", "Mute", "Value");
  define(ControlKind::Led, "Solo", "Led", "Solo", "On/Off", "Value");
  zelk::Attributes& led = dynamicControl(ControlKind::Led, "Tactronix Led 1");
  // Created after the control, so the resizing done at linking is not recorded.
  ElementRecorder recorder(led.find("Value"), 0);
  led.find("Source").setValue(zelk::StringArray{L"Mute", L"Solo"});
  // Two element sets with indexes 0 and 1 and no -1: the LEDs are written one bay at a time even
  // though the names came in one array.
  EXPECT_EQ(recorder.indexes, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(led.find("Value").getValueAsLongArray(), (zelk::LongArray{1, 1}));
}

TEST_F(DynamicLinkTest, AMotorShowsItsTargetsTableIndex) {
  zelk::Attribute& level = parameter(*input, "Fader", "Level", "AudioValue", 3.0);
  define(ControlKind::Motor, "Level", "Motor", "Fader", "Level", "AudioValue", "Steps");
  zelk::Attributes& motor = dynamicControl(ControlKind::Motor, "Bay Motor");
  name(motor, 1, L"Level");
  // Binding shows the present value at once, before the target changes: 3.0 stands at index 13 of
  // "Steps".
  EXPECT_EQ(shown(motor, 1), 13);
  level.setValue(-10.0);
  // -10.0 is the first table entry, hence index 0. A motor looks up values the opposite way from a
  // fader, which turns an index into a value.
  EXPECT_EQ(shown(motor, 1), 0);
  EXPECT_EQ(shown(motor, 0), 0);
}

TEST_F(DynamicLinkTest, AFaderHaloShowsItsDefinitionsValueAlsoForANameWrittenBeforeTheLink) {
  // A halo's definition needs no function, parameter or attribute. It carries a fixed value to
  // show, so the entry is filled by hand and define is not used.
  maplogic::MapEntry halo;
  halo.name = "AUX Send";
  halo.linkType = "FaderHalo";
  halo.value = 9;
  definitions.insert(ControlKind::FaderHalo, "Input", halo);
  // The names are in the array before the link is made, so no change event will announce them;
  // linking itself has to look them up. The empty second name shows 0.
  zelk::Attributes& early = dynamicControl(ControlKind::FaderHalo, "Early", {L"AUX Send", L""});
  EXPECT_EQ(early.find("Value").getValueAsLongArray(), (zelk::LongArray{9, 0}));
  zelk::Attributes& late = dynamicControl(ControlKind::FaderHalo, "Late");
  name(late, 1, L"AUX Send");
  EXPECT_EQ(shown(late, 1), 9);
  // For a halo an undefined name counts as nothing to show and gives 0, unlike a button, which
  // keeps its former binding.
  name(late, 1, L"Unknown");
  EXPECT_EQ(shown(late, 1), 0);
}

TEST_F(DynamicLinkTest, ADefinitionNamingWhatTheChannelLacksLeavesTheElementUnbound) {
  zelk::Attribute& mute = parameter(*input, "Fader", "Mute", "Value", std::int32_t{0});
  define(ControlKind::Button, "Mute", "Button", "Fader", "Mute", "Value");
  define(ControlKind::Button, "Missing", "Button", "Fader", "No Such Parameter", "Value");
  zelk::Attributes& button = dynamicControl(ControlKind::Button, "Tactronix Button 1");
  // Binds the element to a working target first, so that the later press can show whether the
  // failed name has removed it.
  name(button, 0, L"Mute");
  {
    plat::DebugOutputCapture trace;
    // The exception-free return matters because the name is set inside an attribute's change
    // notification: a wrong definition must not break the caller that writes it.
    EXPECT_NO_THROW(name(button, 0, L"Missing"));
    EXPECT_NE(trace.text().find(L"is unbound: \"Missing\""), std::wstring::npos) << trace.text();
  }
  press(button, 0, 1);
  // The press would have toggled the mute to 1 if the earlier binding were still in place.
  EXPECT_EQ(mute.getValueAsLong(), 0);
  // A path name binds by the host's path resolution; "%DIRECT" copies.
  name(button, 0, L"%Mixer\\Channels\\1\\Functions\\Fader\\Parameters\\Mute\\Attributes\\Value%DIRECT%");
  // A 5 arrives unchanged, which tells the copy from a toggling button, where the target would
  // have gone from 0 to 1 at most.
  press(button, 0, 5);
  EXPECT_EQ(mute.getValueAsLong(), 5);
  // The touch-screen definitions' form: the path enclosed in "%", then "%DIRECT%".
  name(button, 0, L"%Mixer\\Channels\\1\\Functions\\Fader\\Parameters\\Mute\\Attributes\\Value%%DIRECT%");
  press(button, 0, 3);
  EXPECT_EQ(mute.getValueAsLong(), 3);
}

// Runs the complete service on the two files, from start to stop, where the tests above build the
// link map by hand.
class DynamicMappingsTest : public MapLogicFixture {
 protected:
  // Stopping here also covers a test that an assertion has ended early, and it takes the links
  // down before the fixture removes the desk and mixer they are attached to.
  void TearDown() override {
    service.stop();
    MapLogicFixture::TearDown();
  }
  maplogic::MapLogicImpl service;
};

// The service reads the definitions at start; dynamic entries of strips and
// effects get their links, a dynamic display none, and a wildcard entry skips
// a control without "Destination".
TEST_F(DynamicMappingsTest, DynamicEntriesOfStripsAndEffectsAreLinkedThroughTheDefinitionsFile) {
  // The service takes its bay count from the desk: three bays here, so the arrays of five end up
  // with three elements.
  for (const char* name : {"Dazedazo 1", "Dazedazo 2", "Rovudivado 1"})
    desk->bays().add(name);
  mixer::Channel& input = channel("1", L"Input");
  zelk::Attribute& mute = parameter(input, "Fader", "Mute", "Value", std::int32_t{0});
  virtualdesk::Strip& strip = desk->strips().add("1");
  zelk::Attributes& key = strip.buttons().add("Tactronix Button 1").getAttributes();
  key.add("Value", zelk::LongArray(5, 0));
  key.add("Destination", zelk::StringArray(5));
  // The wildcard entry matches this button as well, but it has no "Destination" to read names
  // from.
  strip.buttons().add("Tactronix Button 2").getAttributes().add("Value", zelk::LongArray(5, 0));
  zelk::Attributes& label = strip.displays().add("Label").getAttributes();
  label.add("Value", std::wstring());
  label.add("Destination", zelk::StringArray(5));
  mixer::Effect& reverb = mixer->effects().add("1");
  // The effect's type selects its mapping as the channel's type does for a strip, and the desk
  // effect of the same name "1" supplies the controls.
  reverb.getAttributes().add("Type", std::wstring(L"Reverix"));
  zelk::Attributes& touch = desk->effects().add("1").touches().add("Tactronix Knob 1").getAttributes();
  touch.add("Value", zelk::LongArray(5, 0));
  touch.add("Destination", zelk::StringArray(5));

  // Both files and the desk's controls have to be complete before the start, which reads the
  // former and links the latter.
  program.write("system/maplogic/definitions.xml", R"(<?xml version="1.0"?><StripDefinitions><StripDefinition>
      <Type>Input</Type><ButtonDefinitions><ButtonDefinition><Name>Mute</Name><LinkType>Button</LinkType>
      <MixerParameter><Function>Fader</Function><Parameter>Mute</Parameter><Attribute>Value</Attribute>
      </MixerParameter></ButtonDefinition></ButtonDefinitions></StripDefinition></StripDefinitions>)");
  writeMappings(R"(<Mappings>
    <StripMappings><StripMapping><Type>Input</Type>
      <ButtonMaps><ButtonMap><Name>*Tactronix Button</Name><LinkType>DynamicButton</LinkType></ButtonMap></ButtonMaps>
      <DisplayMaps><DisplayMap><Name>Label</Name><LinkType>DynamicDisplay</LinkType></DisplayMap></DisplayMaps>
    </StripMapping></StripMappings>
    <EffectMappings><EffectMapping><Type>Reverix</Type>
      <TouchMaps><TouchMap><Name>Tactronix Knob 1</Name><LinkType>DynamicTouch</LinkType></TouchMap></TouchMaps>
    </EffectMapping></EffectMappings></Mappings>)");
  ASSERT_TRUE(service.start(host));
  ASSERT_NE(service.definitions(), nullptr);
  const maplogic::DynamicLinkMap& strips = service.stripMappings()->dynamicLinkMap();
  // One link in total: the first button. The second has no "Destination", and the display "Label"
  // is given none.
  EXPECT_EQ(strips.size(), 1u);
  EXPECT_TRUE(strips.holds(key.find("Value")));
  EXPECT_EQ(key.find("Value").getValueAsLongArray().size(), 3u);
  EXPECT_TRUE(service.effectMappings()->dynamicLinkMap().holds(touch.find("Value")));
  EXPECT_EQ(touch.find("Destination").getValueAsStringArray().size(), 3u);

  // Element 2 is the last of the three bays, so the resized array is bound up to its end.
  key.find("Destination").setValueAt(2, std::wstring(L"Mute"));
  key.find("Value").setValueAt(2, std::int32_t{1});
  EXPECT_EQ(mute.getValueAsLong(), 1);
  // A definition added at run time is found by the next name.
  service.definitions()->addButton("Input", "Solo", "Fader", "Mute", "Value");
  key.find("Destination").setValueAt(1, std::wstring(L"Solo"));
  // The name "Solo" was defined onto the mute, which holds 1 from the press above, so the -1
  // toggles it back to 0.
  key.find("Value").setValueAt(1, std::int32_t{-1});
  EXPECT_EQ(mute.getValueAsLong(), 0);
}

}  // namespace maplogictest
