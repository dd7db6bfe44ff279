// The encoder rows and their assign modes on small trees of the test's own:
// the real Xml, Status, VirtualDesk and Mixer plug-ins and the screens'
// double with four bays, "Bay 3" the control bay. The rows are the shipped
// layout: per fader bay 16 groups, the upper row the odd ones, the lower row
// the even ones, each group with a send and a pan alternative (named "Send
// <group>" and "Pan <group>"), the send placed on the screen as the
// conditional controls would, beside a control "Other" of no row.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssignModes.h"
#include "TCXEncoderAssignImpl.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace tcxencoderassigntest {

using tcxencoderassign::kLowerRow;
using tcxencoderassign::kUpperRow;

// Builds a small desk, mixer, status tree and set of screens for each test and drives the encoder
// rows through them. EncoderAssignWorld's constructor makes the trees; a test may still change
// them, then calls start, which builds the rows on them. From there a test acts by setting
// attributes or by giving a row its values, and reads the result back from the screens. A row
// counts as showing a bus only when the alternatives, the condition and the placed control of its
// groups agree.
constexpr char kScreen[] = "TactronixControlsScreen";
// In the order of the rows file, which is also the order in which a row's values are dealt out.
const char* const kFaderBays[] = {"Bay 1", "Bay 2", "Bay 4"};
constexpr int kGroups = 16;
// Bus channels exist for 1 to 8 only. Tests that apply values up to 24 still expect them on the
// screens, so showing a number needs no channel of that bus.
constexpr int kBuses = 8;

// The placeholder %channel% stays in the text, so a comparison with this path also checks that an
// assignment changes nothing but the bus number.
std::wstring pan(int bus) {
  return L"Mixer\\Channels\\%channel%\\Functions\\Assign\\Parameters\\" + std::to_wstring(bus) +
         L" Bus Pan\\Attributes\\Valid";
}

std::vector<std::string> repeated(const std::string& value, int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), value);
}

// Deals groups 1, 3 to 15 to the upper row and 2, 4 to 16 to the lower one. That is eight groups
// per bay, so with three bays a row takes 8 * 3 = 24 values.
std::string rowsFile() {
  std::string rows;
  for (const char* row : {kUpperRow, kLowerRow}) {
    rows += std::string("<EncoderRow><Name>") + row + "</Name><ConditionalControlGroups>";
    // The comparison goes through std::string because comparing row directly would compare
    // addresses, not text.
    for (int g = row == std::string(kUpperRow) ? 1 : 2; g <= kGroups; g += 2)
      rows += "<ConditionalControlGroup>Conditional Controls " + std::to_string(g) + "</ConditionalControlGroup>";
    rows += "</ConditionalControlGroups></EncoderRow>";
  }
  return "<?xml version=\"1.0\"?><TcxEncoderAssign><Bays><Bay>Bay 1</Bay><Bay>Bay 2</Bay><Bay>Bay 4</Bay></Bays>"
         "<Screen>TactronixControlsScreen</Screen><EncoderRows>" +
         rows + "</EncoderRows></TcxEncoderAssign>";
}

// One world of the tests: made fresh for each case.
class EncoderAssignWorld {
 public:
  // The work sits in build because the ASSERT macros return from the function they stand in, which
  // a constructor does not allow.
  EncoderAssignWorld() { build(); }
  ~EncoderAssignWorld() {
    // The rows go first, while the attributes they listen to still exist; only then does the host
    // release its plug-ins.
    assign.reset();
    host.releaseAll();
  }
  EncoderAssignWorld(const EncoderAssignWorld&) = delete;
  EncoderAssignWorld& operator=(const EncoderAssignWorld&) = delete;

  // The status items come from the table written here, so it is in place before the plug-ins
  // start. The desk and mixer trees are filled by hand afterwards, because that needs the running
  // plug-ins.
  void build() {
    // The numbers tell where a shown value came from: 4 and 5 are the defaults of the upper and
    // lower row, 7 and 8 their user values, while the screens begin with 1 and 2. A row that turns
    // from 1 to 7 without a pick or solo of bus 7 has taken its user values. "Solo" in the
    // modifier is a text that the end of a fast assignment can be seen to bring back.
    const std::vector<zelktest::StatusRow> rows = {
        {"Desk", kUpperRow, "Default Mode Values", "StringArray", repeated("4", 24)},
        {"Desk", kUpperRow, "User Mode Values", "StringArray", repeated("7", 24)},
        {"Desk", kLowerRow, "Default Mode Values", "StringArray", repeated("5", 24)},
        {"Desk", kLowerRow, "User Mode Values", "StringArray", repeated("8", 24)},
        {"Desk", "Upper Fast Assign Mode", "Value", "String", {}},
        {"Desk", "Lower Fast Assign Mode", "Value", "String", {}},
        {"Desk", "Current Rovudivado Tactronix Modifier", "Value", "String", {"Solo"}},
        {"Desk", "Current Follow Solo", "Value", "String", {}},
        {"Solo", "Active Output Solo", "Value", "String", {}},
    };
    zelktest::writeStatusTable(program.path(), rows);
    program.write("system/tcxEncoderAssign/tcxEncoderassign.xml", rowsFile());
    program.write("system/tcxEncoderAssign/assignmodes.xml",
                  std::string("<?xml version=\"1.0\"?><AssignModes><EncoderRows><EncoderRow><Name>") + kUpperRow +
                      "</Name></EncoderRow><EncoderRow><Name>" + kLowerRow +
                      "</Name></EncoderRow></EncoderRows></AssignModes>");
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    status = status::findStatus(host);
    desk = virtualdesk::findVirtualDesk(host);
    mixer = mixer::findMixer(host);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(mixer, nullptr);

    // addBay gets a type and no name, so only the order ties the two together: the third one is
    // the control bay, which kFaderBays leaves out.
    for (const char* type : {"Dazedazo", "Dazedazo", "Rovudivado", "Dazedazo"})
      gui.addBay(type);
    for (const char* bay : kFaderBays) {
      zelktest::screens::Screen& screen = this->screen(bay);
      for (int g = 1; g <= kGroups; ++g) {
        auto& group = screen.conditionalControlGroups().add("Conditional Controls " + std::to_string(g));
        const int bus = g % 2 == 1 ? 1 : 2;
        // The row is to rewrite the first entry only; "Second" is there to show that the rest of
        // the array survives an assignment.
        group.getAttributes().find("ConditionAttributes").setValue(zelk::StringArray{pan(bus), L"Second"});
        for (const char* kind : {"Send", "Pan"}) {
          auto* alternative = new zelktest::screens::Control(std::string(kind) + " " + std::to_string(g));
          // Group 3, for example, gets "BusSend1-16{1}" for its send and "BusSendPan1-16{1}" for
          // its pan: the kind, the range of the bus and the bus in braces.
          alternative->getAttributes().add(
              "ControlName", (std::wstring(kind == std::string("Send") ? L"BusSend" : L"BusSendPan") + L"1-16{" +
                              std::to_wstring(bus) + L"}"));
          group.controls().add(alternative);
        }
        // The placed control has the name of its alternative but is an object of its own, so the
        // tests read both. Only the send is placed; a pan is checked on its alternative alone.
        const graphicalui::Control& shown = group.controls().get("Send " + std::to_string(g));
        screen.controls().createCopy(shown.getName(), shown.buttons(), shown.getAttributes());
      }
      const zelktest::screens::Control other("Other");
      screen.controls().createCopy("Other", other.buttons(), other.getAttributes());
    }

    virtualdesk::Bay& control = desk->bays().add("Rovudivado 1");
    for (const char* key : {"Upper Fast Assign", "Lower Fast Assign", "User Row Assign"})
      control.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    control.leds().add("User Row Assign").getAttributes().add("Value", std::int32_t{0});
    // With the control bay this makes four desk bays, hence the four entries in the expected
    // mapping modes.
    for (int b = 1; b <= 3; ++b)
      desk->bays().add("Dazedazo " + std::to_string(b));
    for (std::size_t b = 0; b < desk->bays().getCount(); ++b)
      desk->bays().getAt(b).getAttributes().add("SoloSelectBusMappingMode", std::wstring(L"Empty"));

    // An input has neither a "Last Attached Channel" nor a "Bus" function here, so a start that
    // treated every channel as a bus would not find them.
    mixer->channels().add("1").getAttributes().add("Type", std::wstring(L"Input"));
    for (int bus = 1; bus <= kBuses; ++bus) {
      mixer::Channel& channel = mixer->channels().add(std::to_string(bus) + " Bus");
      channel.getAttributes().add("Type", std::wstring(L"Bus"));
      // Empty means attached to no other bus; attach fills it for the case that needs a pair.
      channel.getAttributes().add("Last Attached Channel", zelk::ItemReference());
      channel.functions().add("Bus").parameters().add("Fast Assign").getAttributes().add("AudioValue", std::int32_t{0});
    }
  }

  // May run more than once in a world: when the construction throws, assign keeps what it held.
  // The product is a parameter because fast assign ends differently on "Ke1".
  void start(const std::wstring& product = L"Ta2") {
    const tcxencoderassign::EncoderAssignServices services{
        *xml::findXml(host), gui.graphicalUI(), *status, *desk, *mixer, program.mainDirectory(), product};
    assign = std::make_unique<tcxencoderassign::TCXEncoderAssignImpl>(services);
  }

  zelktest::screens::Screen& screen(const std::string& bay) {
    // The cast holds because gui is the test double, whose screens are of this type; the tests
    // need it to place controls and to look them up by name.
    return static_cast<zelktest::screens::Screen&>(gui.graphicalUI().bays().find(bay).screens().find(kScreen));
  }
  graphicalui::ConditionalControlGroup& group(const std::string& bay, int g) {
    return screen(bay).conditionalControlGroups().find("Conditional Controls " + std::to_string(g));
  }
  std::wstring controlName(const std::string& bay, int g, const char* kind = "Send") {
    return group(bay, g)
        .controls()
        .get(std::string(kind) + " " + std::to_string(g))
        .getAttributes()
        .find("ControlName")
        .getValueAsString();
  }
  std::wstring condition(const std::string& bay, int g) {
    // front needs a non-empty array: build writes two entries, and the case that replaces them
    // writes one.
    return group(bay, g).getAttributes().find("ConditionAttributes").getValueAsStringArray().front();
  }
  std::wstring placedName(const std::string& bay, int g) {
    return screen(bay)
        .controls()
        .get("Send " + std::to_string(g))
        .getAttributes()
        .find("ControlName")
        .getValueAsString();
  }
  // The bus every group of the row shows in every fader bay, on its
  // alternatives, its condition and its placed control; "mixed" otherwise.
  std::wstring rowShows(const char* row) {
    // Empty means that no group has been read yet, so the first group sets the bus that the others
    // have to match.
    std::wstring shown;
    for (const char* bay : kFaderBays) {
      for (int g = row == std::string(kUpperRow) ? 1 : 2; g <= kGroups; g += 2) {
        const std::wstring name = controlName(bay, g);
        // Takes the text between the braces: in "BusSend1-16{16}" the brace is at 11 and the size
        // is 15, so two characters from 12 on give "16".
        const std::wstring bus = name.substr(name.find(L'{') + 1, name.size() - name.find(L'{') - 2);
        // substr(7) drops "BusSend", so "1-16{3}" is left and the pan has to read
        // "BusSendPan1-16{3}". This compares the range as well as the bus.
        if (condition(bay, g) != pan(std::stoi(bus)) || placedName(bay, g) != name ||
            controlName(bay, g, "Pan") != L"BusSendPan" + name.substr(7) || (!shown.empty() && bus != shown))
          return L"mixed";
        shown = bus;
      }
    }
    return shown;
  }

  zelk::Attribute& key(const char* name) {
    return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& led() {
    return desk->bays().find("Rovudivado 1").leds().find("User Row Assign").getAttributes().find("Value");
  }
  zelk::Attribute& deskValue(const std::string& parameter, const char* attribute = "Value") {
    return status->categories().find("Desk").parameters().find(parameter).getAttributes().find(attribute);
  }
  zelk::Attribute& solo() {
    return status->categories().find("Solo").parameters().find("Active Output Solo").getAttributes().find("Value");
  }
  // Press and release in one call. The value ends at 0, so the next pick of the same bus is a
  // press again.
  void pick(int bus) {
    zelk::Attribute& fastAssign = mixer->channels()
                                      .find(std::to_string(bus) + " Bus")
                                      .functions()
                                      .find("Bus")
                                      .parameters()
                                      .find("Fast Assign")
                                      .getAttributes()
                                      .find("AudioValue");
    fastAssign.setValue(std::int32_t{1});
    fastAssign.setValue(std::int32_t{0});
  }
  // The reference goes one way: after attach(2, 1) bus 2 names bus 1, while bus 1 names nothing. A
  // pick of bus 2 is then expected to show bus 1.
  void attach(int second, int first) {
    mixer->channels()
        .find(std::to_string(second) + " Bus")
        .getAttributes()
        .find("Last Attached Channel")
        .setValue(zelk::ItemReference(&mixer->channels().find(std::to_string(first) + " Bus")));
  }
  std::vector<std::wstring> mappingModes() {
    std::vector<std::wstring> modes;
    for (std::size_t b = 0; b < desk->bays().getCount(); ++b)
      modes.push_back(desk->bays().getAt(b).getAttributes().find("SoloSelectBusMappingMode").getValueAsString());
    return modes;
  }
  // For a started world and a configured row only, since neither assign nor the logic found is
  // checked for null.
  std::string mode(const char* row) { return assign->logics().find(row)->currentMode(); }

  // Members are destroyed from the last to the first, so the program folder outlives the host that
  // uses it, and the screens outlive the rows working on them.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::GraphicalUIDouble gui;
  // Not owned: build gets these three from the running plug-ins of the host, so they are of no use
  // after releaseAll.
  status::Status* status = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  mixer::Mixer* mixer = nullptr;
  std::unique_ptr<tcxencoderassign::TCXEncoderAssignImpl> assign;
};

std::vector<std::wstring> numbers(int first, int count) {
  std::vector<std::wstring> values;
  for (int n = first; n < first + count; ++n)
    values.push_back(std::to_wstring(n));
  return values;
}

// All 24 values differ, so a value that lands in a wrong bay or group is noticed, which equal
// values would hide.
TEST(EncoderAssignTest, ValuesGoBayAfterBayAndNumbersAbove16TakeTheUpperRange) {
  EncoderAssignWorld w;
  w.start();
  tcxencoderassign::EncoderRow& lower = *w.assign->row(kLowerRow);
  lower.applyValues(numbers(1, 24));
  // "Bay 1" takes values 1 to 8, "Bay 2" 9 to 16, "Bay 4" 17 to 24.
  for (int b = 0; b < 3; ++b) {
    for (int k = 0; k < 8; ++k) {
      // For b = 2 and k = 0 this is 8 * 2 + 0 + 1 = 17, expected on group 2 of "Bay 4" with the
      // range 17-32; the groups step by two because the lower row has the even ones.
      const int value = 8 * b + k + 1;
      const std::wstring range = value > 16 ? L"17-32{" : L"1-16{";
      EXPECT_EQ(w.controlName(kFaderBays[b], 2 * k + 2), L"BusSend" + range + std::to_wstring(value) + L"}");
      EXPECT_EQ(w.controlName(kFaderBays[b], 2 * k + 2, "Pan"), L"BusSendPan" + range + std::to_wstring(value) + L"}");
      EXPECT_EQ(w.condition(kFaderBays[b], 2 * k + 2), pan(value));
      EXPECT_EQ(w.placedName(kFaderBays[b], 2 * k + 2), w.controlName(kFaderBays[b], 2 * k + 2));
    }
  }
  // Both sides of the range boundary again as literal texts, independent of the formula in the
  // loop: 16 still belongs to the first range and 17 begins the second.
  EXPECT_EQ(w.controlName("Bay 2", 16), L"BusSend1-16{16}");
  EXPECT_EQ(w.controlName("Bay 4", 2), L"BusSend17-32{17}");
  // The rest of the condition array and the upper row stay.
  EXPECT_EQ(w.group("Bay 1", 2).getAttributes().find("ConditionAttributes").getValueAsStringArray().back(), L"Second");
  EXPECT_EQ(w.rowShows(kUpperRow), L"1");
}

TEST(EncoderAssignTest, OnlyThePlacedControlsOfTheRowAreRebuiltAndANameWithoutRangeGetsOne) {
  EncoderAssignWorld w;
  // This name has no range and no braces to replace, so the row is expected to append them:
  // "Meter" becomes "Meter1-16{3}".
  w.group("Bay 1", 3).controls().get("Pan 3").getAttributes().find("ControlName").setValue(std::wstring(L"Meter"));
  w.start();
  // A rebuilt control is a new object, which may take the freed one's
  // address: the old ones carry a mark that a rebuilt one lacks.
  for (const char* name : {"Send 1", "Send 2", "Other"})
    w.screen("Bay 1").controls().get(name).getAttributes().add("Before the assignment", 1);
  const graphicalui::Control* lower = &w.screen("Bay 1").controls().get("Send 2");
  const graphicalui::Control* other = &w.screen("Bay 1").controls().get("Other");
  w.assign->row(kUpperRow)->assignBus(L"3");
  EXPECT_FALSE(w.screen("Bay 1").controls().get("Send 1").getAttributes().contains("Before the assignment"));
  EXPECT_EQ(&w.screen("Bay 1").controls().get("Send 2"), lower);
  EXPECT_EQ(&w.screen("Bay 1").controls().get("Other"), other);
  // The same address with the mark still present proves that this is the old object and not a new
  // one in its place.
  EXPECT_TRUE(w.screen("Bay 1").controls().get("Send 2").getAttributes().contains("Before the assignment"));
  // Sixteen placed sends and "Other": a rebuild replaces a control and leaves the count as it was.
  EXPECT_EQ(w.screen("Bay 1").controls().size(), 17U);
  EXPECT_EQ(w.controlName("Bay 1", 3, "Pan"), L"Meter1-16{3}");
  // The upper groups are checked one by one here, because rowShows would answer "mixed" on account
  // of the pan named "Meter".
  EXPECT_EQ(w.controlName("Bay 1", 5), L"BusSend1-16{3}");
  EXPECT_EQ(w.rowShows(kLowerRow), L"2");
}

// What the row does with values it cannot show (the decisions of the rows'
// content): each case starts the rows, breaks something and applies values.
struct UnshownCase {
  const char* name;
  // Runs before start, so the rows are built on the changed tree. Empty when odd values alone make
  // the case.
  std::function<void(EncoderAssignWorld&)> before;
  std::vector<std::wstring> values;                // applied to the upper row
  std::vector<std::pair<int, std::wstring>> bay1;  // (group, the send's control name) in "Bay 1"
  // "Bay 4" takes the values 17 to 24, so this tells whether the list reached the last bay.
  std::wstring bay4group1;
};

TEST(EncoderAssignTest, ValuesThatCannotBeShownLeaveTheirGroupsAsTheyAre) {
  // The upper row's groups 1, 3, 5 and so on take the values in turn. In the first case "x", "-3"
  // and the empty text fall to groups 3, 5 and 7, which keep bus 1, while group 9 takes the next
  // 6: a bad value uses up its place. In the second, 11 to 18 fill "Bay 1", 19 and 20 start "Bay
  // 2", and "Bay 4" keeps its bus 1.
  const std::vector<UnshownCase> cases = {
      {"a value that is no number",
       {},
       {L"6", L"x", L"-3", L"", L"6", L"6", L"6", L"6"},
       {{1, L"BusSend1-16{6}"},
        {3, L"BusSend1-16{1}"},
        {5, L"BusSend1-16{1}"},
        {7, L"BusSend1-16{1}"},
        {9, L"BusSend1-16{6}"}},
       L"BusSend1-16{1}"},
      {"fewer values than groups and bays",
       {},
       numbers(11, 10),
       {{1, L"BusSend1-16{11}"}, {15, L"BusSend17-32{18}"}},
       L"BusSend1-16{1}"},
      {"a group whose condition names no bus pan",
       [](EncoderAssignWorld& t) {
         // Without a bus pan in its first condition, group 3 is to be left alone as a whole, while
         // its neighbours 1 and 5 take the 9.
         t.group("Bay 1", 3)
             .getAttributes()
             .find("ConditionAttributes")
             .setValue(zelk::StringArray{L"VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField"});
       },
       std::vector<std::wstring>(24, L"9"),
       {{1, L"BusSend1-16{9}"}, {3, L"BusSend1-16{1}"}, {5, L"BusSend1-16{9}"}},
       L"BusSend1-16{9}"},
  };
  for (const UnshownCase& c : cases) {
    SCOPED_TRACE(c.name);
    EncoderAssignWorld w;
    if (c.before) c.before(w);
    w.start();
    w.assign->row(kUpperRow)->applyValues(c.values);
    for (const auto& [g, name] : c.bay1) {
      EXPECT_EQ(w.controlName("Bay 1", g), name) << "group " << g;
      // The placed control has to match its alternative also where the value was passed over.
      EXPECT_EQ(w.placedName("Bay 1", g), name) << "group " << g;
    }
    EXPECT_EQ(w.controlName("Bay 4", 1), c.bay4group1);
    if (c.before) {  // the group out of the row keeps its condition too
      EXPECT_EQ(w.condition("Bay 1", 3), L"VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField");
    }
  }
}

// Sets the key to 0 whenever the bay's mapping mode changes, as the control
// mapping carries the physical key's state into it when it remaps.
class KeyEcho final : public zelk::AttributeEventSink {
 public:
  // Listens for its whole lifetime and keeps both attributes by reference, so it has to be
  // destroyed before the world that owns them.
  KeyEcho(zelk::Attribute& mode, zelk::Attribute& key) : mode_(mode), key_(key) { mode_.addEventSink(this); }
  ~KeyEcho() { mode_.removeEventSink(this); }
  // The 0 reaches the key while the press that switched the mapping mode is still being handled,
  // which is the situation the case needs.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { key_.setValue(std::int32_t{0}); }

 private:
  zelk::Attribute& mode_;
  zelk::Attribute& key_;
};

// --- The assign modes -----------------------------------------------------------------------------------------------

struct ModeCase {
  const char* name;
  std::wstring product;
  // Gets a started world. The expectations stand between the actions, since most cases check
  // several states in a row.
  std::function<void(EncoderAssignWorld&)> run;  // acts and expects
};

TEST(EncoderAssignTest, TheModesFollowTheKeysTheSoloAndTheUserValues) {
  const std::vector<std::wstring> emptyModes(4, L"Empty");
  const std::vector<std::wstring> choosingModes(4, L"TCXEncoderFastAssign");
  const std::vector<ModeCase> cases = {
      {"fast assign on an attached pair", L"Ta2",
       [&](EncoderAssignWorld& t) {
         t.attach(2, 1);
         // A text other than the "Solo" written by build: the release has to bring back what the
         // press found, not a fixed value.
         t.deskValue("Current Rovudivado Tactronix Modifier").setValue(std::wstring(L"Level"));
         // Set beforehand so that the press can be seen to clear it; the value is empty otherwise.
         t.deskValue("Upper Fast Assign Mode").setValue(std::wstring(L"Active"));
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         EXPECT_EQ(t.mappingModes(), choosingModes);
         EXPECT_EQ(t.deskValue("Current Rovudivado Tactronix Modifier").getValueAsString(), L"Fast Assign");
         EXPECT_EQ(t.deskValue("Upper Fast Assign Mode").getValueAsString(), L"");
         t.key("Upper Fast Assign").setValue(std::int32_t{2});  // held: nothing
         t.pick(2);
         EXPECT_EQ(t.rowShows(kUpperRow), L"1");
         EXPECT_EQ(t.deskValue("Upper Fast Assign Mode").getValueAsString(), L"Active");
         t.key("Upper Fast Assign").setValue(std::int32_t{0});
         EXPECT_EQ(t.mappingModes(), emptyModes);
         EXPECT_EQ(t.deskValue("Current Rovudivado Tactronix Modifier").getValueAsString(), L"Level");
         EXPECT_EQ(t.rowShows(kUpperRow), L"1");
         EXPECT_EQ(t.mode(kUpperRow), "FastAssign");
         EXPECT_EQ(t.rowShows(kLowerRow), L"2");
         t.pick(3);  // no longer choosing
         EXPECT_EQ(t.rowShows(kUpperRow), L"1");
       }},
      {"the key's echo of the mapping switch is no press", L"Ta2",
       [&](EncoderAssignWorld& t) {
         // The press sets the mapping mode, and the echo at once sets the key to 0. Taken for a
         // release, that would end the choice without a bus, and the pick of bus 6 would change
         // nothing.
         KeyEcho echo(t.desk->bays().find("Rovudivado 1").getAttributes().find("SoloSelectBusMappingMode"),
                      t.key("Upper Fast Assign"));
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         EXPECT_EQ(t.mappingModes(), choosingModes);
         t.pick(6);
         EXPECT_EQ(t.rowShows(kUpperRow), L"6");
         EXPECT_EQ(t.mode(kUpperRow), "FastAssign");
       }},
      {"fast assign twice without a bus", L"Ta2",
       [&](EncoderAssignWorld& t) {
         // Released without a pick, the row goes to the user mode. The LED is dark, so it shows
         // its defaults: 5 instead of the 2 it began with, and not the user value 8. The upper row
         // stays untouched at 1.
         t.key("Lower Fast Assign").setValue(std::int32_t{1});
         t.key("Lower Fast Assign").setValue(std::int32_t{0});
         EXPECT_EQ(t.mode(kLowerRow), "User");
         EXPECT_EQ(t.rowShows(kLowerRow), L"5");
         EXPECT_EQ(t.rowShows(kUpperRow), L"1");
         EXPECT_EQ(t.mappingModes(), emptyModes);
         EXPECT_EQ(t.deskValue("Current Rovudivado Tactronix Modifier").getValueAsString(), L"Solo");
       }},
      {"fast assign blocked while following", L"Ta2",
       [&](EncoderAssignWorld& t) {
         t.solo().setValue(std::wstring(L"5 Bus"));
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Upper Solo"));
         // While the row follows, the key starts no choice: the mapping modes stay "Empty" and the
         // pick of bus 3 has no effect.
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         EXPECT_EQ(t.mode(kUpperRow), "Follow");
         EXPECT_EQ(t.mappingModes(), emptyModes);
         t.pick(3);
         EXPECT_EQ(t.rowShows(kUpperRow), L"5");
       }},
      {"follow the upper solo", L"Ta2",
       [&](EncoderAssignWorld& t) {
         // The solo is set before following begins, so the row has to read the present value and
         // cannot wait for the next change.
         t.solo().setValue(std::wstring(L"5 Bus"));
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Upper Solo"));
         EXPECT_EQ(t.rowShows(kUpperRow), L"5");
         EXPECT_EQ(t.mode(kUpperRow), "Follow");
         t.solo().setValue(std::wstring());
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");  // the defaults, still following
         EXPECT_EQ(t.mode(kUpperRow), "Follow");
         t.solo().setValue(std::wstring(L"6 Bus"));
         EXPECT_EQ(t.rowShows(kUpperRow), L"6");
         // This value names the solo of neither row, so it ends the following and the upper row
         // returns to its defaults.
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow 1"));
         EXPECT_EQ(t.mode(kUpperRow), "User");
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");
         t.solo().setValue(std::wstring(L"7 Bus"));  // no longer followed
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");
       }},
      {"follow from the upper straight to the lower row", L"Ta2",
       [&](EncoderAssignWorld& t) {
         t.solo().setValue(std::wstring(L"5 Bus"));
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Upper Solo"));
         // One change has to release the upper row and take over the lower one. Bus 5 is also the
         // lower row's default, so it is the mode that tells that the row follows.
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Lower Solo"));
         EXPECT_EQ(t.mode(kLowerRow), "Follow");
         EXPECT_EQ(t.rowShows(kLowerRow), L"5");
         EXPECT_EQ(t.mode(kUpperRow), "User");
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");
       }},
      {"the user row key toggles both rows", L"Ta2",
       [&](EncoderAssignWorld& t) {
         // The press toggles: the LED lights and both rows change to their user values.
         t.key("User Row Assign").setValue(std::int32_t{1});
         EXPECT_EQ(t.led().getValueAsLong(), 1);
         EXPECT_EQ(t.rowShows(kUpperRow), L"7");
         EXPECT_EQ(t.rowShows(kLowerRow), L"8");
         // The release must not toggle back. The LED stays lit, so the new user values written
         // next appear on the row at once.
         t.key("User Row Assign").setValue(std::int32_t{0});
         t.deskValue(kUpperRow, "User Mode Values").setValue(zelk::StringArray(24, L"9"));
         EXPECT_EQ(t.rowShows(kUpperRow), L"9");
         t.key("User Row Assign").setValue(std::int32_t{1});
         EXPECT_EQ(t.led().getValueAsLong(), 0);
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");
         t.deskValue(kUpperRow, "User Mode Values").setValue(zelk::StringArray(24, L"3"));  // LED dark: stays
         EXPECT_EQ(t.rowShows(kUpperRow), L"4");
       }},
      {"Ke1 stays in fast assign, picked or not", L"Ke1",
       [&](EncoderAssignWorld& t) {
         // With "Ta2" a release without a pick would lead to "User" and the default 4. Here the
         // row stays in "FastAssign" and keeps its 1.
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         t.key("Upper Fast Assign").setValue(std::int32_t{0});
         EXPECT_EQ(t.mode(kUpperRow), "FastAssign");
         EXPECT_EQ(t.mappingModes(), emptyModes);
         EXPECT_EQ(t.rowShows(kUpperRow), L"1");
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         t.pick(3);
         t.key("Upper Fast Assign").setValue(std::int32_t{0});
         EXPECT_EQ(t.mode(kUpperRow), "FastAssign");
         EXPECT_EQ(t.rowShows(kUpperRow), L"3");
       }},
      {"follow while choosing leaves the mapping modes and the modifier", L"Ta2",
       [&](EncoderAssignWorld& t) {
         // Following takes over while the key is still held. The row leaves the choice, but the
         // desk keeps the mapping modes and the modifier that the press had set.
         t.key("Upper Fast Assign").setValue(std::int32_t{1});
         t.solo().setValue(std::wstring(L"5 Bus"));
         t.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Upper Solo"));
         EXPECT_EQ(t.mode(kUpperRow), "Follow");
         EXPECT_EQ(t.rowShows(kUpperRow), L"5");
         EXPECT_EQ(t.mappingModes(), choosingModes);
         EXPECT_EQ(t.deskValue("Current Rovudivado Tactronix Modifier").getValueAsString(), L"Fast Assign");
         t.pick(3);  // the choice ended with the switch
         EXPECT_EQ(t.rowShows(kUpperRow), L"5");
       }},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, because a case leaves keys, solo and status values changed.
    EncoderAssignWorld w;
    w.start(c.product);
    EXPECT_EQ(w.rowShows(kUpperRow), L"1");  // the screens' own texts until a mode acts
    c.run(w);
  }
}

TEST(EncoderAssignTest, AStartOnAMissingGroupFailsAndAStopUnsubscribes) {
  EncoderAssignWorld w;
  w.start();
  // Destroying the rows has to end their subscriptions. Otherwise the next lines would light the
  // LED and bring 7 or 5 onto the upper row.
  w.assign.reset();
  // Nothing listens any more: the keys and the solo change nothing.
  w.key("User Row Assign").setValue(std::int32_t{1});
  w.solo().setValue(std::wstring(L"5 Bus"));
  w.deskValue("Current Follow Solo").setValue(std::wstring(L"Follow Upper Solo"));
  EXPECT_EQ(w.rowShows(kUpperRow), L"1");
  EXPECT_EQ(w.led().getValueAsLong(), 0);

  w.program.write("system/tcxEncoderAssign/tcxEncoderassign.xml", [] {
    std::string file = rowsFile();
    // "Conditional Controls 16" has 23 characters. Group 17 is on no screen, as build stops at 16,
    // so the lower row names a group that cannot be found.
    return file.replace(file.find("Conditional Controls 16"), 23, "Conditional Controls 17");
  }());
  EXPECT_THROW(w.start(), zelk::NotFoundException);
  w.program.write("system/tcxEncoderAssign/assignmodes.xml", "<?xml version=\"1.0\"?><Modes/>");
  // The rows file is whole again, so the second failure can come only from assignmodes.xml, which
  // now lacks its rows.
  w.program.write("system/tcxEncoderAssign/tcxEncoderassign.xml", rowsFile());
  EXPECT_THROW(w.start(), zelk::Exception);
}

}  // namespace tcxencoderassigntest
