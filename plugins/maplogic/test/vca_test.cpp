// The channel links on small trees: pan and gain retargeting, the bus keys,
// VCA assignment through the selection double, the control bay's VCA keys,
// and the VCA masters and slaves.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ChannelLinks.h"
#include "ChannelParameterLinks.h"
#include "maplogic_fixture.h"

namespace maplogictest {

// Builds a small desk and mixer in memory, lays the channel links over them and checks how a write
// to one attribute shows up in others. Each test calls world() first, because the bays, strips,
// channels and links exist only after it. It then writes attributes through the lookup helpers, or
// drives the selection mediator, and reads the results back from the same tree. The VCA map rows
// from vcaMaps() decide which attribute of a master feeds which attribute of its members.
class VcaTest : public MapLogicFixture {
 protected:
  void TearDown() override {
    // The links were built over the desk, the mixer and the services, so they go before the base
    // class tears down. Left to the member's own destructor, they would outlive that call.
    links.reset();
    MapLogicFixture::TearDown();
  }
  // n VCAs and the inputs named, each with what the VCA logic reads, and two
  // bays (the first the control bay with the VCA keys).
  void world(int vcas, const std::vector<std::string>& inputs) {
    virtualdesk::Bay& bay = desk->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.getAttributes().add("CurrentSetupScreen", std::wstring());
    bay.getAttributes().add("Selected VCA Mute Master", std::wstring());
    for (const char* key :
         {"VCA Select All Input Channels", "VCA Deselect All Input Channels", "Set VCA Aux Master Values To 0dB",
          "Set VCA Master To 0dB", "Aux VCA Enabled None", "Aux VCA Enabled All", "Aux VCA Enabled", "VCA Label ISO",
          "VCA Fader ISO", "VCA Assign ISO"})
      bay.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    // This bay gets no VCA keys. It is there so that per-bay results, such as the two halo
    // destinations of a VCA strip, have a second entry.
    desk->bays().add("Dazedazo 1").getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
    for (const std::string& name : inputs) {
      mixer::Channel& made = common(name, L"Input");
      parameter(made, "Pan", "Active Pan", "Text", std::wstring(L"Pan"));
      parameter(made, "Input", "Active Gain", "Text", std::wstring(L"Mic"));
      // common() has just added a strip under the channel's name, so this lookup must come after
      // that call.
      virtualdesk::Strip& strip = desk->strips().find(name);
      // All sixteen assign controls are made however many VCAs the test asks for.
      for (int vca = 1; vca <= 16; ++vca)
        control(strip, 1, "VCA Assign " + std::to_string(vca));
      // The three arrays differ in length (3, 2 and 1), so a test can tell that each is filled to
      // its own size and not to a shared one.
      for (const char* name2 : {"PanBal", "Input Gain"}) {
        strip.knobs().add(name2).getAttributes().add("Destination", zelk::StringArray(3));
        strip.ledRings().add(name2).getAttributes().add("Source", zelk::StringArray(2));
        strip.touches().add(name2).getAttributes().add("Destination", zelk::StringArray(1));
      }
    }
    for (int vca = 1; vca <= vcas; ++vca) {
      mixer::Channel& made = common(std::to_string(vca) + " VCA", L"VCA");
      for (const char* flag : {"VCA Label ISO", "VCA Fader ISO", "VCA Assign ISO", "Aux VCA Enabled", "SlaveInputCount",
                               "SlaveOutputCount"})
        made.getAttributes().add(flag, std::int32_t{0});
      // The label differs from the channel name on purpose: VCA 5 is "5 VCA" but reads "Label 5",
      // so a test can tell which of the two was shown.
      parameter(made, "Labels", "User", "Text", L"Label " + std::to_wstring(vca));
      // The halo destination starts empty, so the entries a test reads back later come from the
      // links.
      desk->strips()
          .find(made.getName())
          .faderHalos()
          .add("FaderHalo")
          .getAttributes()
          .add("Destination", zelk::StringArray{});
    }
    // Channels, strips and bays must all be in place by now, since the links are built over the
    // finished tree. The map entries follow, because they are added to the links object.
    links = maplogic::buildChannelLinks(*desk, *mixer, services);
    for (const auto& [type, entry] : vcaMaps())
      links->addVcaMapEntry(type, entry);
  }
  // Makes a channel with the attributes inputs and VCAs share, plus a strip of the same name.
  // Callers rely on that strip being there when they look it up.
  mixer::Channel& common(const std::string& name, const std::wstring& type) {
    mixer::Channel& made = channel(name, type);
    made.getAttributes().add("Width", std::int32_t{1});
    // A bit mask in which VCA n is bit n - 1: VCA 5 is 1 << 4, or 16, and 0 means no VCA.
    made.getAttributes().add("VCA Assign", std::int32_t{0});
    // Empty references mean the channel stands alone. The stereo test fills them in to make a
    // pair.
    made.getAttributes().add("Next Attached Channel", zelk::ItemReference());
    made.getAttributes().add("Last Attached Channel", zelk::ItemReference());
    parameter(made, "Fader", "Level", "Value", 0.0);
    parameter(made, "Fader", "Level", "AudioValue", 0.0);
    for (const char* attribute : {"Value", "AudioValue", "Safe"})
      parameter(made, "Fader", "Mute", attribute, std::int32_t{0});
    parameter(made, "Solo", "On/Off", "AudioValue", std::int32_t{0});
    parameter(made, "Assign", "1 Bus Send Level", "Value", 0.0);
    parameter(made, "Assign", "1 Bus Send Level", "AudioValue", 0.0);
    // A VCA's bus starts on and an input's starts off. For a VCA, 1 is the neutral state, as its
    // bus row is an inverted button: only switching it to 0 sets the VCA's bit in the members.
    parameter(made, "Assign", "1 Bus On/Off", "Value", std::int32_t{type == L"VCA" ? 1 : 0});
    parameter(made, "Assign", "1 Bus On/Off", "AudioValue", std::int32_t{0});
    virtualdesk::Strip& strip = desk->strips().add(name);
    control(strip, 0, "Mute");
    control(strip, 1, "Mute");
    return made;
  }
  // The shipped rows, the same for the three strip types but the VCA's mute.
  static std::vector<std::pair<std::string, maplogic::MapEntry>> vcaMaps() {
    struct Row {
      const char* name;
      const char* link;
      const char* function;
      const char* parameter;
      const char* attribute;
      // The attribute of the member channel that takes the master's contribution, while the field
      // before it names the one read on the master.
      const char* update;
    };
    const Row rows[] = {{"Fader", "Fader", "Fader", "Level", "Value", "VCA Offsets"},
                        {"Mute", "Button", "Fader", "Mute", "Value", "VCA Mute"},
                        {"Solo", "Button", "Solo", "On/Off", "AudioValue", "AudioValue"},
                        {"* Bus Send Level", "Level", "Assign", "* Bus Send Level", "Value", "VCA Offsets"},
                        {"* Bus On/Off", "InvertedButton", "Assign", "* Bus On/Off", "Value", "External Value"}};
    std::vector<std::pair<std::string, maplogic::MapEntry>> entries;
    // Two types by five rows give ten entries. Input and VCA are the two channel types world()
    // creates.
    for (const char* type : {"Input", "VCA"}) {
      for (const Row& row : rows) {
        maplogic::MapEntry entry;
        const std::string name = row.name;
        entry.wildcard = name.find('*') != std::string::npos;
        // A wildcard entry keeps only what follows the star, including the leading space: "* Bus
        // On/Off" becomes " Bus On/Off". The parameter field below keeps its star.
        entry.name = entry.wildcard ? name.substr(name.find('*') + 1) : name;
        entry.linkType = row.link;
        entry.function = row.function;
        entry.parameter = row.parameter;
        // A VCA's mute is followed through "AudioValue", so the tests mute a master by writing
        // that attribute and not "Value".
        entry.attribute = std::string(type) == "VCA" && name == "Mute" ? "AudioValue" : row.attribute;
        entry.update = row.update;
        entries.emplace_back(type, entry);
      }
    }
    return entries;
  }
  // Returns a reference into the live tree, so setting a value through it reaches the links as
  // well as reading back their results.
  zelk::Attribute& of(const std::string& channel, const std::string& function, const std::string& parameter,
                      const std::string& attribute) {
    return mixer->channels().find(channel).functions().find(function).parameters().find(parameter).getAttributes().find(
        attribute);
  }
  zelk::Attribute& assign(const std::string& channel) {
    return mixer->channels().find(channel).getAttributes().find("VCA Assign");
  }
  zelk::Attribute& attribute(const std::string& channel, const std::string& name) {
    return mixer->channels().find(channel).getAttributes().find(name);
  }
  // The keys exist on the first bay alone, so the lookup names that bay.
  zelk::Attribute& key(const std::string& name) {
    return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  // The path must name an existing attribute, since the result is dereferenced at once.
  zelk::Attribute& statusValue(const std::string& category, const std::string& parameter) {
    return *host.getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\Value");
  }
  // Takes the VCA number counted from 1, whereas masks count bits from 0: vca(5) matches bit 4.
  mixer::Channel& vca(int number) { return mixer->channels().find(std::to_string(number) + " VCA"); }
  // Sorted by name, so that a comparison does not depend on the order in which the selection
  // double lists its items.
  std::vector<std::string> shown() {
    std::vector<std::string> names = selection.shown();
    std::sort(names.begin(), names.end());
    return names;
  }
  // Needs world() to have run. The assignment test checks the mediator for null before its first
  // use of this.
  selection::SelectionMediator& setup() { return *selection.mediator(L"VCA Assign Setup"); }

  // Null until world() builds it, and null again after TearDown().
  std::unique_ptr<maplogic::ChannelLinks> links;
};

TEST_F(VcaTest, PanAndGainPointTheStripControlsAtTheActiveParameter) {
  world(1, {"1"});
  virtualdesk::Strip& strip = desk->strips().find("1");
  // Reads all three arrays afresh at each call, so the results can be compared before and after a
  // write.
  const auto arrays = [&](const char* control) {
    return std::vector<zelk::StringArray>{
        strip.knobs().find(control).getAttributes().find("Destination").getValueAsStringArray(),
        strip.ledRings().find(control).getAttributes().find("Source").getValueAsStringArray(),
        strip.touches().find(control).getAttributes().find("Destination").getValueAsStringArray()};
  };
  // Each array is filled to its own length.
  EXPECT_EQ(arrays("PanBal"),
            (std::vector<zelk::StringArray>{{L"PanLR", L"PanLR", L"PanLR"}, {L"PanLR", L"PanLR"}, {L"PanLR"}}));
  struct Case {
    const char* function;
    const char* parameter;
    const wchar_t* text;
    const char* control;
    const wchar_t* expected;  // null: the arrays keep what they had
  };
  // The rows run in order on one channel and build on each other. "Surround" must keep the
  // "Balance" left by the first row. The last row expects the same name as "Line" but comes after
  // a row that changed it, so it passes only if the arrays are written again.
  const Case cases[] = {{"Pan", "Active Pan", L"Balance", "PanBal", L"Balance"},
                        {"Pan", "Active Pan", L"Surround", "PanBal", nullptr},
                        {"Input", "Active Gain", L"Local Mic", "Input Gain", L"Local Mic Gain"},
                        {"Input", "Active Gain", L"Line", "Input Gain", L"Input Trim"},
                        {"Input", "Active Gain", L"SHURE Mic", "Input Gain", L"Mic Gain SHURE"},
                        {"Input", "Active Gain", L"Digital", "Input Gain", L"Input Trim"}};
  for (const Case& c : cases) {
    const std::vector<zelk::StringArray> before = arrays(c.control);
    of("1", c.function, c.parameter, "Text").setValue(std::wstring(c.text));
    const std::vector<zelk::StringArray> after = arrays(c.control);
    if (c.expected == nullptr) {
      EXPECT_EQ(after, before);
      continue;
    }
    for (const zelk::StringArray& array : after) {
      // An empty array would slip through the loop below without a single comparison.
      EXPECT_FALSE(array.empty());
      for (const std::wstring& name : array)
        EXPECT_EQ(name, c.expected);
    }
  }
}

// (Value, External Value, Control set) then (Value, AudioValue, Led State,
// External Led State) and whether the press was passed on.
TEST_F(VcaTest, ABusKeyResolvesItsOwnAndTheExternalState) {
  world(1, {"1"});
  struct Case {
    std::int32_t value, external, control;
    std::int32_t expectValue, expectAudio, expectLed, expectExternalLed;
    bool passed;
  };
  // A press of 1 toggles a plain key: 0 becomes 1, and 1 becomes 0. With the external state set,
  // the press clears that state and leaves the bus on, whether Value was 1 (second row) or 0 (last
  // row). A control of 0 or 2 changes nothing and is not passed on.
  const Case cases[] = {{0, 0, 1, 1, 1, 1, 0, true},  {1, 1, -1, 1, 1, 1, 0, true}, {1, 0, 1, 0, 0, 0, 0, true},
                        {0, 0, 0, 0, 0, 0, 0, false}, {1, 0, 2, 1, 1, 1, 0, false}, {0, 1, 1, 1, 1, 1, 0, true}};
  zelk::Attribute& value = of("1", "Assign", "1 Bus On/Off", "Value");
  zelk::Attribute& external = of("1", "Assign", "1 Bus On/Off", "External Value");
  zelk::Attribute& control = of("1", "Assign", "1 Bus On/Off", "Control");
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    value.setValue(c.value);
    external.setValue(c.external);
    // Just the second row gets here. Before the press, the external state silences a bus whose own
    // Value is on, and its separate led shows it.
    if (c.value == 1 && c.external == 1) {
      EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "AudioValue").getValueAsLong(), 0) << "case " << n;
      EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "External Led State").getValueAsLong(), 1) << "case " << n;
    }
    // The key is released before the journal is cleared, so whatever the release may record is not
    // counted with the press.
    control.setValue(std::int32_t{0});
    grouping.journal.clear();
    control.setValue(c.control);
    EXPECT_EQ(value.getValueAsLong(), c.expectValue) << "case " << n;
    EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "AudioValue").getValueAsLong(), c.expectAudio) << "case " << n;
    EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "Led State").getValueAsLong(), c.expectLed) << "case " << n;
    EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "External Led State").getValueAsLong(), c.expectExternalLed)
        << "case " << n;
    EXPECT_EQ(grouping.journal.size(), c.passed ? 1u : 0u) << "case " << n;
  }
}

TEST_F(VcaTest, VcaAssignmentChoosesMastersThenAssignsChannels) {
  // Ten VCAs, so that one of them lies in the upper bank of 9 to 16.
  world(10, {"1", "2", "3"});
  ASSERT_NE(selection.mediator(L"VCA Assign Setup"), nullptr);
  selection.activate(L"VCA Assign Setup");
  // VCA 2 then VCA 5: the second replaces the first.
  setup().select(vca(2));
  setup().select(vca(5));
  EXPECT_EQ(links->setup()->mask(), 1u << 4);
  // Choosing a master moves the desk on from the setup selection to the assign selection.
  EXPECT_EQ(selection.active, L"VCA Assign");
  EXPECT_EQ(statusValue("Setup", "VCA Setup Master Selected").getValueAsString(), L"vca");
  // The status shows the label text of the master, while the bay attribute checked next holds its
  // channel name.
  EXPECT_EQ(statusValue("Setup", "Selected VCA Mute Master").getValueAsString(), L"Label 5");
  EXPECT_EQ(desk->bays().find("Rovudivado 1").getAttributes().find("Selected VCA Mute Master").getValueAsString(),
            L"5 VCA");
  // VCA 2 held and VCA 5 pressed in "VCA Assign": both.
  setup().select(vca(2));
  links->allReleased();
  EXPECT_TRUE(links->allowRange(vca(5), vca(2)));
  // A range may not run from a VCA to an input channel.
  EXPECT_FALSE(links->allowRange(mixer->channels().find("1"), vca(2)));
  links->select(vca(5));
  EXPECT_EQ(links->setup()->mask(), (1u << 1) | (1u << 4));
  // Channels assigned to both show as selected, with the two VCAs.
  assign("1").setValue(std::int32_t{(1 << 1) | (1 << 4)});
  // Channel 2 holds one of the two chosen VCAs, which is not enough: it must be missing from the
  // shown list below.
  assign("2").setValue(std::int32_t{1 << 1});
  links->refresh();
  EXPECT_EQ(shown(), (std::vector<std::string>{"1", "2 VCA", "5 VCA"}));
  // A select key assigns channel 3 to both; deselecting takes it out.
  selection.pressSelect(mixer->channels().find("3"));
  EXPECT_EQ(assign("3").getValueAsLong(), (1 << 1) | (1 << 4));
  // The same key works as a toggle: channel 3 went from 0 to 18 on the first press and goes back
  // to 0 here.
  selection.pressSelect(mixer->channels().find("3"));
  EXPECT_EQ(assign("3").getValueAsLong(), 0);
  // "VCA Select All Input Channels" adds the mask to every input.
  key("VCA Select All Input Channels").setValue(std::int32_t{1});
  for (const char* input : {"1", "2", "3"})
    EXPECT_EQ(assign(input).getValueAsLong() & 0x12, 0x12) << input;
  // Back to 0, so that the write of 1 at the end of this test is a new press.
  key("VCA Select All Input Channels").setValue(std::int32_t{0});
  key("VCA Deselect All Input Channels").setValue(std::int32_t{1});
  key("VCA Deselect All Input Channels").setValue(std::int32_t{0});
  EXPECT_EQ(assign("1").getValueAsLong(), 0);

  // VCA 10 shows the upper bank.
  links->allReleased();
  selection.activate(L"VCA Assign Setup");
  setup().select(vca(10));
  EXPECT_EQ(statusValue("Desk", "Current VCA Mute Display Mode").getValueAsString(), L"VCA 9-16");
  // Taking out the sole master empties the mask, and the status falls back to "false".
  setup().deselect(vca(10));
  EXPECT_EQ(links->setup()->mask(), 0u);
  EXPECT_EQ(statusValue("Setup", "VCA Setup Master Selected").getValueAsString(), L"false");
  // With no VCA chosen the select-all key changes nothing.
  assign("2").setValue(std::int32_t{0});
  key("VCA Select All Input Channels").setValue(std::int32_t{1});
  EXPECT_EQ(assign("2").getValueAsLong(), 0);
}

TEST_F(VcaTest, TheIsoKeysKeepOneFlagOn) {
  world(2, {"1"});
  selection.activate(L"VCA Assign Setup");
  // The ISO keys and "Aux VCA Enabled" work on the chosen VCA, so a master has to be picked before
  // any of them is pressed.
  setup().select(vca(1));
  zelk::Attribute& assignIso = attribute("1 VCA", "VCA Assign ISO");
  zelk::Attribute& faderIso = attribute("1 VCA", "VCA Fader ISO");
  assignIso.setValue(std::int32_t{1});
  key("VCA Assign ISO").setValue(std::int32_t{1});
  EXPECT_EQ(assignIso.getValueAsLong(), 1);  // the only one on stays on
  // Now two ISO flags are on, which frees the assign flag to go off at its next press.
  key("VCA Fader ISO").setValue(std::int32_t{1});
  EXPECT_EQ(faderIso.getValueAsLong(), 1);
  // Released and pressed again, because the key still holds the 1 from its first press.
  key("VCA Assign ISO").setValue(std::int32_t{0});
  key("VCA Assign ISO").setValue(std::int32_t{1});
  EXPECT_EQ(assignIso.getValueAsLong(), 0);
  key("Aux VCA Enabled").setValue(std::int32_t{1});
  EXPECT_EQ(attribute("1 VCA", "Aux VCA Enabled").getValueAsLong(), 1);
  EXPECT_EQ(attribute("2 VCA", "Aux VCA Enabled").getValueAsLong(), 0);
  // This key reaches VCA 2 as well, although only VCA 1 is chosen.
  key("Aux VCA Enabled All").setValue(std::int32_t{1});
  EXPECT_EQ(attribute("2 VCA", "Aux VCA Enabled").getValueAsLong(), 1);
  // Both levels are moved away from 0 first, otherwise the zeros checked below would prove
  // nothing.
  of("1 VCA", "Fader", "Level", "Value").setValue(-12.0);
  of("1 VCA", "Assign", "1 Bus Send Level", "Value").setValue(-3.0);
  key("Set VCA Master To 0dB").setValue(std::int32_t{1});
  key("Set VCA Aux Master Values To 0dB").setValue(std::int32_t{1});
  EXPECT_EQ(of("1 VCA", "Fader", "Level", "Value").getValueAsDouble(), 0.0);
  EXPECT_EQ(of("1 VCA", "Assign", "1 Bus Send Level", "Value").getValueAsDouble(), 0.0);
}

TEST_F(VcaTest, MastersWriteTheirMembersAndSlavesSumAndClamp) {
  world(9, {"1", "2", "3"});
  // The fader halo of VCA 9 shows the upper bank on both bays.
  EXPECT_EQ(desk->strips()
                .find("9 VCA")
                .faderHalos()
                .find("FaderHalo")
                .getAttributes()
                .find("Destination")
                .getValueAsStringArray(),
            (zelk::StringArray{L"VCA 9-16", L"VCA 9-16"}));
  // VCA 8 is the last of the lower bank, so together with VCA 9 this checks both sides of the
  // boundary.
  EXPECT_EQ(desk->strips()
                .find("8 VCA")
                .faderHalos()
                .find("FaderHalo")
                .getAttributes()
                .find("Destination")
                .getValueAsStringArray(),
            (zelk::StringArray{L"VCA 1-8", L"VCA 1-8"}));

  // Channel 1 under VCAs 1 and 3: a VCA at -10 dB and one at +5 dB.
  of("1 VCA", "Fader", "Level", "Value").setValue(-10.0);
  // The -10 dB was set before the assignment and the +5 dB comes after it. The member has to pick
  // up a master's current level on joining as well as later moves: 0 - 10 + 5 = -5.
  assign("1").setValue(std::int32_t{0b101});
  of("3 VCA", "Fader", "Level", "Value").setValue(5.0);
  EXPECT_DOUBLE_EQ(of("1", "Fader", "Level", "AudioValue").getValueAsDouble(), -5.0);
  EXPECT_EQ(attribute("3 VCA", "SlaveInputCount").getValueAsLong(), 1);
  // VCA 3 mutes, solos and switches its bus off: bit 2 in the member's masks.
  of("3 VCA", "Fader", "Mute", "AudioValue").setValue(std::int32_t{1});
  of("3 VCA", "Solo", "On/Off", "AudioValue").setValue(std::int32_t{1});
  of("3 VCA", "Assign", "1 Bus On/Off", "Value").setValue(std::int32_t{0});
  EXPECT_EQ(of("1", "Fader", "Mute", "VCA Mute").getValueAsLong(), 4);
  // The mute mask of 4 is reduced to a plain 1 here, whereas the solo "AudioValue" keeps the mask
  // itself.
  EXPECT_EQ(of("1", "Fader", "Mute", "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(of("1", "Solo", "On/Off", "AudioValue").getValueAsLong(), 4);
  EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "External Value").getValueAsLong(), 4);
  // Unassigned from VCA 3: bit 2 clears everywhere, the stale offset stays
  // but no longer counts.
  assign("1").setValue(std::int32_t{0b001});
  EXPECT_EQ(of("1", "Fader", "Mute", "VCA Mute").getValueAsLong(), 0);
  EXPECT_EQ(of("1", "Solo", "On/Off", "AudioValue").getValueAsLong(), 0);
  EXPECT_EQ(of("1", "Assign", "1 Bus On/Off", "External Value").getValueAsLong(), 0);
  // The offsets are indexed by VCA number less one, so index 2 belongs to VCA 3. The sum takes in
  // only VCAs whose bit is set in "VCA Assign", which leaves 0 - 10 = -10.
  EXPECT_EQ(of("1", "Fader", "Level", "VCA Offsets").getValueAsDoubleArray()[2], 5.0);
  EXPECT_DOUBLE_EQ(of("1", "Fader", "Level", "AudioValue").getValueAsDouble(), -10.0);
  EXPECT_EQ(attribute("3 VCA", "SlaveInputCount").getValueAsLong(), 0);

  // A send under two VCAs, one at exactly -90 dB: -90 whatever its own value.
  assign("2").setValue(std::int32_t{0b11});
  of("2", "Assign", "1 Bus Send Level", "Value").setValue(5.0);
  of("1 VCA", "Assign", "1 Bus Send Level", "Value").setValue(-90.0);
  of("2 VCA", "Assign", "1 Bus Send Level", "Value").setValue(10.0);
  // A plain sum would give 5 - 90 + 10 = -75, so a master at -90 must override the sum and not
  // merely add to it.
  EXPECT_DOUBLE_EQ(of("2", "Assign", "1 Bus Send Level", "AudioValue").getValueAsDouble(), -90.0);
  of("1 VCA", "Fader", "Level", "Value").setValue(-90.0);
  EXPECT_DOUBLE_EQ(of("2", "Fader", "Level", "AudioValue").getValueAsDouble(), -90.0);

  // Fader 0 dB under +15 dB clamps to 10 dB; "External Offset" -20 then -10.
  assign("3").setValue(std::int32_t{1 << 8});
  of("9 VCA", "Fader", "Level", "Value").setValue(15.0);
  EXPECT_DOUBLE_EQ(of("3", "Fader", "Level", "AudioValue").getValueAsDouble(), 10.0);
  // The offset is applied after the clamp: 0 + 15 is cut to 10, and 10 - 20 = -10. Adding it
  // before the clamp would give -5.
  of("3", "Fader", "Level", "External Offset").setValue(-20.0);
  EXPECT_DOUBLE_EQ(of("3", "Fader", "Level", "AudioValue").getValueAsDouble(), -10.0);
}

TEST_F(VcaTest, AStereoPairLeavesTheMastersTogether) {
  world(2, {"1", "2", "3"});
  mixer::Channel& left = mixer->channels().find("1");
  mixer::Channel& right = mixer->channels().find("2");
  // The pair is linked in both directions, left to right by "Next" and right to left by "Last", so
  // either side can find the other.
  left.getAttributes()
      .find("Next Attached Channel")
      .setValue(zelk::ItemReference(static_cast<zelk::GenericItem*>(&right)));
  right.getAttributes()
      .find("Last Attached Channel")
      .setValue(zelk::ItemReference(static_cast<zelk::GenericItem*>(&left)));
  assign("1").setValue(std::int32_t{1});
  assign("2").setValue(std::int32_t{1});
  assign("3").setValue(std::int32_t{1});
  of("1 VCA", "Fader", "Mute", "AudioValue").setValue(std::int32_t{1});
  for (const char* channel : {"1", "2", "3"})
    EXPECT_EQ(of(channel, "Fader", "Mute", "VCA Mute").getValueAsLong(), 1) << channel;
  // Both sides of the pair count as separate members, and channel 3 makes the third.
  EXPECT_EQ(attribute("1 VCA", "SlaveInputCount").getValueAsLong(), 3);
  // The right side leaves: the release clears both sides, and both leave.
  assign("2").setValue(std::int32_t{0});
  EXPECT_EQ(of("1", "Fader", "Mute", "VCA Mute").getValueAsLong(), 0);
  EXPECT_EQ(of("2", "Fader", "Mute", "VCA Mute").getValueAsLong(), 0);
  EXPECT_EQ(attribute("1 VCA", "SlaveInputCount").getValueAsLong(), 1);
  // Muting afresh shows that channel 1 is no longer a member. Without this, its zero could just
  // mean that the old bit was cleared once. Channel 3 still follows the master.
  of("1 VCA", "Fader", "Mute", "AudioValue").setValue(std::int32_t{0});
  of("1 VCA", "Fader", "Mute", "AudioValue").setValue(std::int32_t{1});
  EXPECT_EQ(of("1", "Fader", "Mute", "VCA Mute").getValueAsLong(), 0);
  EXPECT_EQ(of("3", "Fader", "Mute", "VCA Mute").getValueAsLong(), 1);
}

}  // namespace maplogictest
