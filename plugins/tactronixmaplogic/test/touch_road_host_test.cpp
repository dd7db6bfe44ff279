// The touch-screen road in a host on the shipped Di6 and Ke1 trees, with the
// doubles of the screens and the control types standing in for the GUI's
// plug-ins: a visible encoder control of the control bay's strip 3 writes
// its destination into this bay's element of the "Destination" of the
// touch-screen knob of the channel the strip shows, and a turn of the
// physical encoder above it then moves that channel's level (the
// control-mapping client carries the turn to the knob, map logic's dynamic
// link to the level); a bus screen shows its "Bus Type" control only while
// the bus is visible. The screen logic makes the bays' areas from the
// shipped screen modes; the test shows its screens in an area of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

class TouchRoad : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_.product = GetParam();
    host_.mainDirectory = program_.mainDirectory();
    host_.add(screens_);
    host_.add(types_);
    types_.addType("Encoder", {{"Knobs\\Tactronix Knob %0%", {{"Default", L"Level"}}}});
    // The surface driver makes the bays before the plug-ins that follow them.
    std::vector<zelk::Plugin*> first;
    for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk",
                                L"PhysicalDesk", L"ControlMapping", L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu"})
      first.push_back(module(name));
    started_ = host_.startInHostOrder(first);
    std::vector<zelk::Plugin*> then;
    for (const wchar_t* name : {L"StripLogic", L"Selection", L"CopyPaste", L"ChannelGrouping", L"Isolation",
                                L"MapLogic", L"ControlMappingClient"})
      then.push_back(module(name));
    for (const std::wstring& name : host_.startInHostOrder(then))
      started_.push_back(name);
    physical_ = physicaldesk::findPhysicalDesk(host_);
    desk_ = virtualdesk::findVirtualDesk(host_);
    ASSERT_NE(physical_, nullptr);
    ASSERT_NE(desk_, nullptr);
    // One GUI bay per virtual-desk bay, in order, of the type of the physical
    // bay assigned to it, with an area of the test's own beside those the
    // screen logic makes.
    for (std::size_t v = 0; v < desk_->bays().getCount(); ++v) {
      const zelk::GenericItem& virtualBay = desk_->bays().getAt(v);
      physicaldesk::Bay* shown = nullptr;
      for (std::size_t p = 0; p < physical_->bays().getCount(); ++p) {
        physicaldesk::Bay& candidate = physical_->bays().getAt(p);
        if (candidate.getAttributes().find("AssignedVirtualBay").getValueAsItemReference().getItem() == &virtualBay)
          shown = &candidate;
      }
      ASSERT_NE(shown, nullptr) << virtualBay.getName();
      auto& bay = screens_.addBay(plat::narrowLow8(shown->getAttributes().find("Bay Type").getValueAsString()));
      bay.getAttributes()
          .find("physicaldesk::Bay")
          .setValue(static_cast<const zelk::GenericItem&>(*shown).getReference());
      bay.areas().create("Road").getAttributes().add("Visible Screens", zelk::StringArray{});
      if (shown->getName() == "Rovudivado 1") control_ = &bay;
    }
    ASSERT_NE(control_, nullptr);
    control_->screens().add("Road Encoders");
    auto& buses = control_->screens().add("Road Buses");
    buses.getAttributes().add("ValidStripTypes", zelk::StringArray{L"Bus"});
    auto& group = buses.conditionalControlGroups().add("Bus Type Slot");
    group.getAttributes()
        .find("ConditionAttributes")
        .setValue(zelk::StringArray{L"Mixer\\Channels\\%channel%\\Attributes\\Visible"});
    for (const auto& [name, value] : {std::pair{"Bus Type", L"1"}, std::pair{"Bus Type Hidden", L"0"}}) {
      zelk::Attributes& attributes = group.controls().create(name)->getAttributes();
      attributes.add("ConditionValues", zelk::StringArray{value});
      attributes.add("Current Strip Index", std::wstring());
      attributes.add("ControlName", std::wstring(L"BusTypeField"));
    }
    for (const std::wstring& name :
         host_.startInHostOrder({module(L"ScreenLogic"), module(L"TactronixMapLogic"), module(L"ConditionalControls")}))
      started_.push_back(name);
  }
  void TearDown() override { host_.releaseAll(); }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  bool startedPlugin(const wchar_t* name) const {
    return std::find(started_.begin(), started_.end(), name) != started_.end();
  }
  std::string startedNames() const {
    std::string names = "started:";
    for (const std::wstring& name : started_)
      names += " " + plat::toUtf8(name);
    return names;
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_.getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  zelk::Attribute& touchArea() { return control_->areas().find("Road").getAttributes().find("Visible Screens"); }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble screens_;
  zelktest::GuiControlsDouble types_;
  std::vector<std::wstring> started_;
  physicaldesk::PhysicalDesk* physical_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  zelktest::screens::Bay* control_ = nullptr;
};

TEST_P(TouchRoad, AVisibleEncoderControlPointsTheKnobOfItsStripAndATurnMovesTheChannel) {
  ASSERT_TRUE(startedPlugin(L"TactronixMapLogic"));
  ASSERT_TRUE(startedPlugin(L"ControlMappingClient"));
  // The control bay on its first bank of inputs, as its key "A" selects it.
  at("Status\\Categories\\Desk\\Parameters\\Current Rovudivado Bank\\Attributes\\Value")
      .setValue(std::wstring(L"Rovudivado A"));
  physicaldesk::Bay& bay = physical_->bays().find("Rovudivado 1");
  physicaldesk::Strip& strip = bay.strips().find("Strip 3");
  zelk::GenericItem* shown = strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(shown, nullptr) << "the control bay's strip 3 shows no channel";
  const std::size_t element = static_cast<std::size_t>(bay.getAttributes().find("USB ID").getValueAsLong() - 1);
  zelk::Attribute& destination =
      at("VirtualDesk\\Strips\\" + shown->getName() + "\\Knobs\\Tactronix Knob 1\\Attributes\\Destination");
  ASSERT_GT(destination.getValueAsStringArray().size(), element);

  auto placed = std::make_unique<zelktest::screens::Control>("Encoder 3");
  zelk::Attributes& attributes = placed->getAttributes();
  attributes.add("ControlName", std::wstring(L"Encoder"));
  attributes.add("TactronixElementIndex", std::wstring(L"1"));
  attributes.add("Current Strip Index", std::wstring(L"3"));
  attributes.add("Valid Strip Type", std::wstring());
  control_->screens().find("Road Encoders").controls().add(placed.release());
  EXPECT_EQ(destination.getValueAsStringArray()[element], L"") << "the screen is not visible yet";
  touchArea().setValue(zelk::StringArray{L"Road Encoders"});
  EXPECT_EQ(destination.getValueAsStringArray()[element], L"Level");

  // The physical encoder above the control: the first touch-screen knob of
  // the strip.
  physicaldesk::Knob* encoder = nullptr;
  for (std::size_t k = 0; k < strip.knobs().getCount() && encoder == nullptr; ++k) {
    if (strip.knobs().getAt(k).getName().rfind("TACTRONIX", 0) == 0) encoder = &strip.knobs().getAt(k);
  }
  ASSERT_NE(encoder, nullptr);
  zelk::Attribute& level =
      at("Mixer\\Channels\\" + shown->getName() + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  const double before = level.getValueAsDouble();
  zelk::Attribute& knob =
      at("VirtualDesk\\Strips\\" + shown->getName() + "\\Knobs\\Tactronix Knob 1\\Attributes\\Value");
  struct Heard : zelk::AttributeEventSink {
    std::vector<zelk::LongArray> values;
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      values.push_back(attribute.getValueAsLongArray());
    }
  } heard;
  knob.addEventSink(&heard);
  encoder->getAttributes().find("Value").setValue(std::int32_t{4});
  knob.removeEventSink(&heard);
  EXPECT_FALSE(heard.values.empty())
      << "the turn of " << encoder->getName() << " did not reach the touch-screen knob; mode '"
      << plat::toUtf8(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TouchMappingMode").getValueAsString()) << "'";
  EXPECT_NE(level.getValueAsDouble(), before) << "the turn did not reach " << shown->getName() << "'s level";

  // Hidden again, the element is emptied and the encoder moves nothing.
  touchArea().setValue(zelk::StringArray{});
  EXPECT_EQ(destination.getValueAsStringArray()[element], L"");
  const double after = level.getValueAsDouble();
  encoder->getAttributes().find("Value").setValue(std::int32_t{4});
  EXPECT_EQ(level.getValueAsDouble(), after);
}

TEST_P(TouchRoad, ABusScreenShowsItsBusTypeOnlyWhileTheBusIsVisible) {
  ASSERT_TRUE(startedPlugin(L"ConditionalControls")) << startedNames();
  zelk::Attribute& selected = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\SelectedVirtualStrip");
  selected.setValue(static_cast<const zelk::GenericItem&>(desk_->strips().find("3 Bus")).getReference());
  touchArea().setValue(zelk::StringArray{L"Road Buses"});
  graphicalui::Controls& placed = control_->screens().find("Road Buses").controls();
  EXPECT_TRUE(placed.contains("Bus Type"));
  EXPECT_FALSE(placed.contains("Bus Type Hidden"));
  at("Mixer\\Channels\\3 Bus\\Attributes\\Visible").setValue(std::int32_t{0});
  EXPECT_FALSE(placed.contains("Bus Type"));
  EXPECT_TRUE(placed.contains("Bus Type Hidden"));
  at("Mixer\\Channels\\3 Bus\\Attributes\\Visible").setValue(std::int32_t{1});
  EXPECT_TRUE(placed.contains("Bus Type"));
  EXPECT_FALSE(placed.contains("Bus Type Hidden"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, TouchRoad, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
