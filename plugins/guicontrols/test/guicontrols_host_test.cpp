// The control types of the shipped system/controls in a host on the shipped
// Di6 and Ke1 trees, the graphical UI started on the bays the surface driver
// made: the plug-in starts, the place-holders the GUI falls back on exist,
// and the thumbnail keeps its refresh factor, its model's touch-screen part
// and one found window-handle attribute per screen bay. (The paths left for run time are checked on every
// model by guicontrols_models_test.cpp.)

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "platform/text.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

class ShippedControls : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_.product = GetParam();
    host_.mainDirectory = program_.mainDirectory();
    // The surface driver makes the bays before the plug-ins that follow them.
    std::vector<zelk::Plugin*> desk;
    for (const wchar_t* name :
         {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk", L"PhysicalDesk",
          L"ControlMapping", L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu", L"BusAssign", L"Isolation"})
      desk.push_back(module(name));
    host_.startInHostOrder(desk);
    started_ = host_.startInHostOrder({module(L"GraphicalUI"), module(L"GuiControls")});
  }
  void TearDown() override { host_.releaseAll(); }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  const zelk::Attributes& property(const std::string& type, const std::string& id) {
    return types().find(type).properties().find(id).getAttributes();
  }
  const guicontrols::ControlTypes& types() { return guicontrols::findGuiControls(host_)->controlTypes(); }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  std::vector<std::wstring> started_;
};

TEST_P(ShippedControls, StartsWithThePlaceHoldersAndTheThumbnail) {
  ASSERT_EQ(started_, (std::vector<std::wstring>{L"GraphicalUI", L"GuiControls"}));
  for (const char* name : {"Empty", "Empty{NoChannel}", "Empty{InvalidStripType}"})
    EXPECT_NE(types().lookup(name), nullptr) << name;
  const guicontrols::ControlType& thumbnail = types().find("TouchScreenThumbnail");
  EXPECT_EQ(thumbnail.getAttributes().find("Type").getValueAsString(), L"ZelkThumbnailControl");
  EXPECT_EQ(thumbnail.getAttributes().find("RefreshFactor").getValueAsLong(), 5);
  const bool ke1 = std::wstring(GetParam()) == L"Ke1";
  EXPECT_EQ(property("TouchScreenThumbnail", "3").find("Constant").getValueAsLongArray(),
            ke1 ? (zelk::LongArray{0, 0, 1600, 525}) : (zelk::LongArray{0, 0, 800, 307}));
  // One window-handle attribute per screen bay, each found.
  const zelk::ItemReferenceArray& handles =
      property("TouchScreenThumbnail", "1").find("AttributeReferencesPerScreensBay").getValueAsItemReferenceArray();
  const graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host_);
  ASSERT_NE(screens, nullptr);
  ASSERT_GT(screens->bays().getCount(), 1u);
  EXPECT_EQ(handles.size(), screens->bays().getCount());
  EXPECT_TRUE(std::none_of(handles.begin(), handles.end(), [](const zelk::ItemReference& r) { return r.isNull(); }));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedControls, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
