// The controls of a visible screen: which control type and strip each placed
// control gets, the messages that host, feed and remove it in its bay
// window, the rebuild when its strip changes, and what a window that comes
// later or a lookup that fails gives.

#include <memory>
#include <string>
#include <vector>

#include "gui_model_fixture.h"
#include "gui_window_thread.h"
#include "guimodel/ChannelIndex.h"
#include "guimodel/ControlsImpl.h"
#include "tables/Tables.h"

namespace {

using Lines = std::vector<std::string>;

class GuiControlCreation : public guitest::GuiModelFixture {
 protected:
  void SetUp() override {
    GuiModelFixture::SetUp();
    services.tables = tables::findTables(host);
    services.channels = &channels;
    bay = &addBay("Dazedazo", 1, 0);
    context = std::make_unique<guimodel::BayContext>(*bay);
    physicaldesk::Bay& shown = physical->bays().find("Dazedazo 1");
    for (const char* name : {"Strip 1", "Strip 2"})
      shown.strips().add(name).getAttributes().add("AssignedVirtualStrip", zelk::ItemReference());
    for (const auto& [name, type] : {std::pair{"1 Input", L"Input"}, std::pair{"2 Bus", L"Bus"}})
      desk->strips().add(name).getAttributes().add("Type", std::wstring(type));
    // Knob has both variants, Fader none: it falls back to the Empty ones.
    for (const char* name : {"Knob", "Knob{NoChannel}", "Knob{InvalidStripType}", "Fader", "Empty{NoChannel}",
                             "Empty{InvalidStripType}"}) {
      guicontrols::ControlType& type = types.addType(name, {});
      type.getAttributes().add("Type", plat::fromUtf8(std::string("Zelk") + name + "Control"));
      // Property 5 tells the strip item: its leading number, -1 for none.
      zelk::Attributes& strip = types.addProperty(type, "Strip");
      strip.add("Id", std::int32_t{5});
      strip.add("Constant", std::wstring(L"%stripindex%"));
    }
  }
  void releaseModel() override { controls.reset(); }

  graphicalui::Controls& keyboard() { return bay->screens().find("Keyboard").controls(); }
  // A placed control with its placement and the strings, added to the
  // screen once complete (as the screens' plug-in adds one).
  graphicalui::Control& placeAt(const std::string& name, const std::wstring& type,
                                const std::vector<std::pair<std::string, std::wstring>>& strings = {},
                                zelk::LongArray position = {0, 0, 10, 10}, std::int32_t topOffset = 0) {
    auto* placed = new zelktest::screens::Control(name);
    zelk::Attributes& attributes = placed->getAttributes();
    attributes.add("ControlName", type);
    attributes.add("PositionAndSize", std::move(position));
    attributes.add("PositionAndSizeTopOffset", zelk::LongArray{topOffset});
    for (const auto& [attribute, value] : strings)
      attributes.add(attribute, value);
    static_cast<zelktest::screens::Screen&>(bay->screens().find("Keyboard")).controls().add(placed);
    return *placed;
  }
  zelk::Attribute& assigned(const char* strip) {
    return physical->bays().find("Dazedazo 1").strips().find(strip).getAttributes().find("AssignedVirtualStrip");
  }
  zelk::ItemReference virtualStrip(const char* name) {
    return static_cast<const zelk::GenericItem&>(desk->strips().find(name)).getReference();
  }
  void make(plat::Hwnd window = 0) {
    controls = std::make_unique<guimodel::ControlsImpl>(keyboard(), types.guiControls().controlTypes(), *context,
                                                        window, services, guimodel::PhysicalDeskAccess(physical));
  }
  std::string typeOf(const graphicalui::Control& placed) const {
    const guicontrols::ControlType* type = controls->typeOf(placed);
    return type != nullptr ? type->getName() : "-";
  }
  // The strip the control was bound for: the leading number of the strip
  // item's name, -1 without one; -2 without a control.
  std::int32_t stripOf(const graphicalui::Control& placed) const {
    const guimodel::Control* control = controls->controlOf(placed);
    return control != nullptr ? control->constants().at(0).number : -2;
  }
  Lines received() {
    window.pump();
    Lines lines = window.lines();
    window.clear();
    return lines;
  }

  guitest::GuiWindowThread window;
  guimodel::ChannelIndex channels{std::vector<std::string>{"1 Input", "2 Bus"}};
  guimodel::BindingServices services;
  zelktest::screens::Bay* bay = nullptr;
  std::unique_ptr<guimodel::BayContext> context;
  std::unique_ptr<guimodel::ControlsImpl> controls;
};

// The strip a placed control shows decides its type: none, the selected
// strip, its own strip of the physical bay; a strip assigned nothing gives
// the {NoChannel} variant, a strip of a type "Valid Strip Type" does not name
// the {InvalidStripType} variant (each, when the control has none, the
// "Empty" one); an unknown name or a missing physical strip gives nothing.
TEST_F(GuiControlCreation, TheStripDecidesTheType) {
  struct Case {
    const char* name;
    std::wstring controlName;
    std::vector<std::pair<std::string, std::wstring>> attributes;  // strings of the placed control
    const char* selected;                                          // the bay's selected strip, or null
    const char* strip1;                                            // what Strip 1 is assigned, or null
    std::string type;                                              // "-": nothing created
    std::int32_t strip;                                            // see stripOf
  };
  const std::vector<Case> cases = {
      {"own strip empty, none selected", L"Knob", {{"Current Strip Index", L""}}, nullptr, nullptr, "-", -2},
      {"no strip attribute, none selected", L"Knob", {}, nullptr, nullptr, "Knob", -1},
      {"own strip empty: the selected", L"Knob", {{"Current Strip Index", L""}}, "2 Bus", nullptr, "Knob", 2},
      {"the selected strip", L"Knob", {}, "2 Bus", nullptr, "Knob", 2},
      {"selected strip ignored", L"Knob", {{"Ignore Selected Strip", L""}}, "2 Bus", nullptr, "Knob", -1},
      {"own strip assigned nothing", L"Knob", {{"Current Strip Index", L"1"}}, "2 Bus", nullptr, "Knob{NoChannel}", -1},
      {"no variant of its own", L"Fader", {{"Current Strip Index", L"1"}}, nullptr, nullptr, "Empty{NoChannel}", -1},
      {"own strip", L"Knob", {{"Current Strip Index", L"1"}}, nullptr, "1 Input", "Knob", 1},
      {"valid type by substring",
       L"Knob",
       {{"Current Strip Index", L"1"}, {"Valid Strip Type", L"Input|Master"}},
       nullptr,
       "1 Input",
       "Knob",
       1},
      {"invalid type",
       L"Knob",
       {{"Current Strip Index", L"1"}, {"Valid Strip Type", L"Bus|Master"}},
       nullptr,
       "1 Input",
       "Knob{InvalidStripType}",
       -1},
      {"invalid type, no variant",
       L"Fader",
       {{"Valid Strip Type", L"Bus|Master"}},
       "1 Input",
       nullptr,
       "Empty{InvalidStripType}",
       -1},
      {"empty valid type accepts",
       L"Knob",
       {{"Current Strip Index", L"1"}, {"Valid Strip Type", L""}},
       nullptr,
       "1 Input",
       "Knob",
       1},
      {"unknown control name", L"Dial", {}, nullptr, nullptr, "-", -2},
      {"no such physical strip", L"Knob", {{"Current Strip Index", L"9"}}, nullptr, nullptr, "-", -2},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    context->selectedVirtualStrip().setValue(each.selected != nullptr ? virtualStrip(each.selected)
                                                                      : zelk::ItemReference());
    assigned("Strip 1").setValue(each.strip1 != nullptr ? virtualStrip(each.strip1) : zelk::ItemReference());
    graphicalui::Control& placed = placeAt("Probe", each.controlName, each.attributes);
    make(window.hwnd());
    EXPECT_EQ(typeOf(placed), each.type);
    EXPECT_EQ(stripOf(placed), each.strip);
    if (each.type == "-") {
      EXPECT_EQ(received(), Lines{});
    } else {
      const Lines lines = received();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "1026 Probe Zelk" + each.type + "Control 0,0,10,10 top 0");
      EXPECT_EQ(lines.back(), "1027 Probe");
    }
    controls.reset();
    keyboard().remove("Probe");
    received();
  }
}

// The host learns the control in order: its placement, its initial values
// (a string constant as the text made for the bay), its control type's
// attributes by name, its bound values in one bulk, then Initialize.
// Removing the placed control removes it from the window; so does the end
// of the set.
TEST_F(GuiControlCreation, ValuesComeBeforeInitialize) {
  guicontrols::ControlType& knob = types.guiControls().controlTypes().find("Knob");
  zelk::Attributes& title = types.addProperty(knob, "Title");
  title.add("Id", std::int32_t{3});
  title.add("Constant", std::wstring(L"Bay %bay%"));
  zelk::Attributes& level = types.addProperty(knob, "Level");
  level.add("Id", std::int32_t{4});
  zelk::Attribute& target = knob.getAttributes().add("Probe Level", std::int32_t{7});
  level.add("AttributeReference", zelk::ItemReference(target.getReference()));
  placeAt("Other", L"Fader");
  placeAt("Pan", L"Knob", {{"UseEllipticRegion", L"no"}}, {10, 20, 100, 86}, -1);  // presence counts
  make(window.hwnd());
  EXPECT_EQ(received(), (Lines{"1026 Other ZelkFaderControl 0,0,10,10 top 0", "1025 Other; set 5 -1; dirty",
                               "1034 Other; entry Type ZelkFaderControl; dirty", "1027 Other",
                               "1026 Pan ZelkKnobControl 10,20,100,86 top -1 elliptic", "1025 Pan; set 5 -1; dirty",
                               "1025 Pan; set 3 Bay 1; dirty", "1034 Pan; entry Type ZelkKnobControl; dirty",
                               "1034 Pan; entry Probe Level 7; dirty", "1033 Pan; set 4 7; dirty", "1027 Pan"}));
  keyboard().remove("Pan");
  EXPECT_EQ(received(), Lines{"1028 Pan"});
  EXPECT_EQ(controls->size(), 1u);
  controls.reset();
  EXPECT_EQ(received(), Lines{"1028 Other"});
}

// Controls on one strip share one subscription: a change builds each anew
// once (its new type and strip), also after one of them went; a strip no
// control uses any more stays subscribed and rebuilds nothing.
TEST_F(GuiControlCreation, AStripChangeRebuildsItsControlsOnce) {
  for (const char* name : {"A", "B"})
    placeAt(name, L"Knob", {{"Current Strip Index", L"1"}});
  placeAt("C", L"Knob", {{"Current Strip Index", L"2"}});
  make(window.hwnd());
  received();
  zelk::Attribute& strip1 = assigned("Strip 1");
  EXPECT_EQ(controls->stripUses(strip1), 2u);
  EXPECT_EQ(typeOf(keyboard().get("A")), "Knob{NoChannel}");

  strip1.setValue(virtualStrip("1 Input"));
  Lines lines = received();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1028 A"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1028 B"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1026 A ZelkKnobControl 0,0,10,10 top 0"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1027 B"), 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" C") != l.npos; }), 0);
  EXPECT_EQ(typeOf(keyboard().get("A")), "Knob");
  EXPECT_EQ(stripOf(keyboard().get("B")), 1);
  EXPECT_EQ(controls->stripUses(strip1), 2u);

  keyboard().remove("A");
  EXPECT_EQ(controls->stripUses(strip1), 1u);
  received();
  strip1.setValue(zelk::ItemReference());
  lines = received();
  EXPECT_EQ(lines.front(), "1028 B");
  EXPECT_EQ(lines.at(1), "1026 B ZelkKnob{NoChannel}Control 0,0,10,10 top 0");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1027 B"), 1);

  keyboard().remove("B");
  received();
  EXPECT_EQ(controls->stripUses(strip1), 0u);
  strip1.setValue(virtualStrip("1 Input"));
  EXPECT_EQ(received(), Lines{});
}

// A strip that shows another channel its control accepts keeps the control
// in the window: no remove, add or initialise; the channel's constants go at
// once, its bound values at the next flush.
TEST_F(GuiControlCreation, AChannelChangeKeepsTheControl) {
  desk->strips().add("3 Input").getAttributes().add("Type", std::wstring(L"Input"));
  placeAt("A", L"Knob", {{"Current Strip Index", L"1"}});
  assigned("Strip 1").setValue(virtualStrip("1 Input"));
  make(window.hwnd());
  received();
  const guimodel::Control* before = controls->controlOf(keyboard().get("A"));
  assigned("Strip 1").setValue(virtualStrip("3 Input"));
  EXPECT_EQ(received(), Lines{"1025 A; set 5 3; dirty"});
  EXPECT_EQ(controls->controlOf(keyboard().get("A")), before);
  EXPECT_EQ(typeOf(keyboard().get("A")), "Knob");
  EXPECT_EQ(stripOf(keyboard().get("A")), 3);
  EXPECT_EQ(controls->stripUses(assigned("Strip 1")), 1u);
}

// Without a window the controls exist and post nothing; the window that
// comes later gets every control with all its values, and so does the next
// window after the first went.
TEST_F(GuiControlCreation, AWindowThatComesLaterHostsEveryControl) {
  guicontrols::ControlType& knob = types.guiControls().controlTypes().find("Knob");
  zelk::Attributes& level = types.addProperty(knob, "Level");
  level.add("Id", std::int32_t{4});
  zelk::Attribute& target = knob.getAttributes().add("Probe Level", std::int32_t{7});
  level.add("AttributeReference", zelk::ItemReference(target.getReference()));
  placeAt("Pan", L"Knob");
  make();
  EXPECT_EQ(controls->size(), 1u);
  controls->flush();
  EXPECT_EQ(received(), Lines{});
  const Lines hosted = {"1026 Pan ZelkKnobControl 0,0,10,10 top 0",
                        "1025 Pan; set 5 -1; dirty",
                        "1034 Pan; entry Type ZelkKnobControl; dirty",
                        "1034 Pan; entry Probe Level 7; dirty",
                        "1033 Pan; set 4 7; dirty",
                        "1027 Pan"};
  controls->setWindow(window.hwnd());
  EXPECT_EQ(received(), hosted);
  controls->setWindow(window.hwnd());  // the same window: nothing again
  controls->setWindow(0);
  target.setValue(std::int32_t{8});
  controls->flush();
  EXPECT_EQ(received(), Lines{});
  controls->setWindow(window.hwnd());
  Lines again = hosted;
  again[3] = "1034 Pan; entry Probe Level 8; dirty";
  again[4] = "1033 Pan; set 4 8; dirty";
  EXPECT_EQ(received(), again);
}

// A placed control whose lookups fail is left out, its neighbours stand:
// a missing placement, a missing physical strip; one added later, too.
TEST_F(GuiControlCreation, FailingLookupsSkipOnlyTheirControl) {
  place(*bay, "Keyboard", "Unplaced", L"Knob");
  placeAt("Lost", L"Knob", {{"Current Strip Index", L"7"}});
  placeAt("Fine", L"Knob");
  make(window.hwnd());
  EXPECT_EQ(controls->size(), 1u);
  EXPECT_NE(controls->controlOf(keyboard().get("Fine")), nullptr);
  placeAt("Later", L"Fader");
  place(*bay, "Keyboard", "Later unplaced", L"Fader");
  EXPECT_EQ(controls->size(), 2u);
  const Lines lines = received();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("1027"); }), 2);
  EXPECT_EQ(lines.back(), "1027 Later");
}

}  // namespace
