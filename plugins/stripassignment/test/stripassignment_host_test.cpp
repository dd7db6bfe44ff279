// Strip assignment in a host on the shipped Di6 and Ke1 trees, with the
// screens' double standing in as the plug-in "GraphicalUI": the surface
// driver makes the model's bays, strip logic its banks, the control-mapping
// client maps the surface strips. Opening the setup screen of "Dazedazo 1"
// by its trigger, strip 2's page key of the first user page and source 5 of
// the tab "CH 1..32" put input 5 into "Dazedazo USER 1"'s strip mapping with
// the context 104; with that bank shown, the surface's strip 2 shows input 5
// and keeps its controls, where an assignment without that context resets
// them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_paths.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

const std::string kBank = "StripLogic\\Modes\\Default\\Groups\\Dazedazo\\Banks\\Dazedazo USER 1\\BayMappings\\";
const std::string kCurrentBank = "Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value";

class StripAssignmentInHost : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_.product = GetParam();
    host_.mainDirectory = program_.mainDirectory();
    host_.add(screens_);
    std::vector<zelk::Plugin*> first;
    for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk",
                                L"PhysicalDesk", L"ControlMapping", L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu"})
      first.push_back(module(name));
    started_ = host_.startInHostOrder(first);
    for (const wchar_t* name : {L"StripLogic", L"ControlMappingClient", L"StripAssignment"})
      for (const std::wstring& started : host_.startInHostOrder({module(name)}))
        started_.push_back(started);
  }
  void TearDown() override { host_.releaseAll(); }
  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }

  zelk::Attribute& at(const std::string& path) { return stripassigntest::attributeAt(host_, path); }
  void press(const std::string& path) { stripassigntest::pressAt(host_, path); }
  std::string bay(const std::string& rest) { return "VirtualDesk\\Bays\\Dazedazo 1\\" + rest + "\\Attributes\\Value"; }
  std::string shown(int strip) {
    const zelk::GenericItem* item = at("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip " + std::to_string(strip) +
                                       "\\Attributes\\AssignedVirtualStrip")
                                        .getValueAsItemReference()
                                        .getItem();
    return item != nullptr ? item->getName() : "";
  }
  // The first fader of the surface strip.
  zelk::Attribute& fader(int strip) {
    physicaldesk::Bay& physical = physicaldesk::findPhysicalDesk(host_)->bays().find("Dazedazo 1");
    return physical.strips().find("Strip " + std::to_string(strip)).faders().getAt(0).getAttributes().find("Value");
  }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble screens_{5};
  std::vector<std::wstring> started_;
};

TEST_P(StripAssignmentInHost, ASourcePressAssignsTheInputAndTheSurfaceStripKeepsItsControls) {
  ASSERT_EQ(started_.back(), L"StripAssignment") << "started: " << started_.size();
  at(kCurrentBank).setValue(std::wstring(L"Dazedazo USER 1"));
  ASSERT_EQ(shown(2), "");
  // The screens' "Bay 1" shows "Dazedazo 1" on both models.
  auto screen = [&](const char* name) -> zelk::Attribute& {
    return screens_.bays().getAt(0).getAttributes().find(name);
  };

  at("VirtualDesk\\Bays\\Dazedazo 1\\Attributes\\TouchMode").setValue(std::wstring(L"Strip Assignment"));
  const zelk::StringArray tabs =
      screens_.screenAttribute(0, "StripAssignmentSourceSelection", "Tab Names").getValueAsStringArray();
  ASSERT_GE(tabs.size(), 2u);
  EXPECT_EQ(tabs[1], L"CH 1..32");
  const std::string pageKey = std::wstring(GetParam()) == L"Di6" ? "K1 3" : "K1 5";
  press(bay("Strips\\Strip 2\\Buttons\\" + pageKey));
  EXPECT_EQ(screen("Selected Strip Assignment User").getValueAsString(), L"Input Fader Page USER 1");
  press(bay("Buttons\\Strip Assign Source Select Channel 1 Tab"));
  EXPECT_EQ(screen("Selected Strip Assignment Source Tab").getValueAsLong(), 2);

  // Strip 2 of the surface holds a fader position; the press assigns input 5.
  fader(2).setValue(std::int32_t{321});
  press(bay("Buttons\\K5 40"));
  const zelk::GenericItem* assigned =
      at(kBank + "1\\StripMappings\\2\\Attributes\\VirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(assigned, nullptr);
  EXPECT_EQ(assigned->getName(), "5");
  EXPECT_EQ(shown(2), "5");
  EXPECT_EQ(fader(2).getValueAsLong(), 321) << "the strip kept its controls";

  // The same change made without the context resets the surface strip.
  fader(3).setValue(std::int32_t{321});
  at(kBank + "1\\StripMappings\\3\\Attributes\\VirtualStrip")
      .setValue(static_cast<const zelk::GenericItem&>(virtualdesk::findVirtualDesk(host_)->strips().find("6"))
                    .getReference());
  EXPECT_EQ(shown(3), "6");
  EXPECT_EQ(fader(3).getValueAsLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, StripAssignmentInHost, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
