// The talkback page in a host of the test's own on the shipped Di6 trees,
// with the touch screens' double standing in for "GraphicalUI" and a
// stand-in for "Labels" (the page reads no label): a bus-assignment mode
// makes "K5 80" the key of bus 5, and its press shows on the double's screen
// "BusSelection".

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

class TalkbackPageWithDouble : public testing::Test {
 protected:
  void SetUp() override {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.add(screens_);
    host_.add(labels_);
    // The surface driver makes the bays that strip logic, and the patch after
    // it, look up.
    for (const auto& group : {std::vector<const wchar_t*>{L"Xml", L"Status", L"Events", L"MessageLog", L"Tables",
                                                          L"Mixer", L"VirtualDesk", L"PhysicalDesk", L"ControlMapping",
                                                          L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu"},
                              std::vector<const wchar_t*>{L"StripLogic"},
                              std::vector<const wchar_t*>{L"Patch", L"BusAssign", L"Talkback"}}) {
      std::vector<zelk::Plugin*> modules;
      for (const wchar_t* name : group)
        modules.push_back(zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin());
      for (const std::wstring& name : host_.startInHostOrder(modules))
        started_.push_back(name);
    }
  }
  void TearDown() override { host_.releaseAll(); }

  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_.getAttribute(path);
    if (found == nullptr) throw std::runtime_error("nothing at " + path);
    return *found;
  }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble screens_{8};
  zelktest::PluginStub<> labels_{L"Labels"};
  std::vector<std::wstring> started_;
};

TEST_F(TalkbackPageWithDouble, APresetPageMakesK5TheKeyOfBus5AndShowsItsPress) {
  std::wstring started;
  for (const std::wstring& name : started_)
    started += name + L" ";
  ASSERT_NE(host_.getPlugin(L"Talkback"), nullptr) << "the plug-in did not start; started: " << started;
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host_);
  ASSERT_NE(desk, nullptr);
  std::size_t control = desk->bays().getCount();
  for (std::size_t i = 0; i < desk->bays().getCount(); ++i)
    if (desk->bays().getAt(i).getName() == "Rovudivado 1") control = i;
  ASSERT_LT(control, desk->bays().getCount());
  const std::string bay = "VirtualDesk\\Bays\\Rovudivado 1\\";
  zelk::Attribute& preset = at("Mixer\\SystemModules\\Talkback\\Parameters\\Preset1 Selection\\Attributes\\AudioValue");
  zelk::Attribute& shown = screens_.screenAttribute(control, "BusSelection", "Current Selection");
  preset.setValue(zelk::LongArray(67, 0));
  at(bay + "Attributes\\SelectedTalkbackMode").setValue(std::wstring(L"TALK PRESET1 BUS ASSIGN"));
  ASSERT_EQ(shown.getValueAsLongArray().size(), 32U + 3U);
  zelk::Attribute& k5 = at(bay + "Buttons\\K5 80\\Attributes\\Value");
  k5.setValue(std::int32_t{1});
  k5.setValue(std::int32_t{0});
  EXPECT_EQ(preset.getValueAsLongArray()[4], 1);
  EXPECT_EQ(shown.getValueAsLongArray()[4], 1);
  zelk::LongArray others = shown.getValueAsLongArray();
  others[4] = 0;
  EXPECT_EQ(others, zelk::LongArray(35, 0)) << "only bus 5's key is on";
}

}  // namespace
