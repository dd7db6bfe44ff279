// The touch pages in a host on the shipped Di6 tree, with the screens'
// double standing in as the plug-in "GraphicalUI": the surface driver makes
// the model's bays, and Patch makes an insert page per bay and the tie-line
// page of the control bay, reachable through the bays' buttons; a patch page
// per bay patches the selected strip's input to a local port.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/IO.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/AttributeImpl.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

class PagesInHost : public testing::Test {
 protected:
  void SetUp() override {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    // One screens' bay per bay the surface driver will make.
    for (int i = 0; i < 8; ++i)
      screens_.addBay();
    host_.add(screens_);
    // The surface driver makes the bays before strip logic and Patch start,
    // as the host's order of extending plug-ins has it.
    std::vector<zelk::Plugin*> first;
    for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk",
                                L"PhysicalDesk", L"ControlMapping", L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu"})
      first.push_back(module(name));
    started_ = host_.startInHostOrder(first);
    for (const std::wstring& name : host_.startInHostOrder({module(L"StripLogic"), module(L"Patch")}))
      started_.push_back(name);
  }
  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  void TearDown() override { host_.releaseAll(); }

  virtualdesk::Bays& bays() { return virtualdesk::findVirtualDesk(host_)->bays(); }
  std::size_t bayIndex(const std::string& name) {
    for (std::size_t i = 0; i < bays().getCount(); ++i) {
      if (bays().getAt(i).getName() == name) return i;
    }
    ADD_FAILURE() << "no bay " << name;
    return 0;
  }
  void press(std::size_t bay, const std::string& button) {
    zelk::Attribute& value = bays().getAt(bay).buttons().find(button).getAttributes().find("Value");
    value.setValue(1);
    value.setValue(0);
  }
  zelk::Attribute& bayAttribute(std::size_t bay, const char* name) {
    return bays().getAt(bay).getAttributes().find(name);
  }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble screens_;
  std::vector<std::wstring> started_;
};

TEST_F(PagesInHost, PatchMakesTheInsertPagesAndTheTielinePageOfTheModelsBays) {
  ASSERT_EQ(started_.size(), 15u);
  ASSERT_EQ(started_.back(), L"Patch");
  ASSERT_GE(bays().getCount(), 2u);
  ASSERT_LE(bays().getCount(), screens_.bays().getCount());
  const std::size_t inserts = patch::findPatch(host_)->patchPools()->find("Insert Pool").entries().getCount();
  for (std::size_t i = 0; i < bays().getCount(); ++i) {
    EXPECT_EQ(screens_.screenAttribute(i, "Insert", "Labels").getValueAsStringArray().size(), inserts)
        << bays().getAt(i).getName();
  }
  const std::size_t control = bayIndex("Rovudivado 1");
  EXPECT_EQ(screens_.screenAttribute(control, "Tielines", "Labels").getValueAsStringArray().size(), 128u);

  // The control bay's tie-line buttons select a tie line's side.
  press(control, "Tielines Page 9-16");
  press(control, "Tieline Edit Input 1");
  const zelk::GenericItem* selected = bayAttribute(control, "SelectedPatchPoint L").getValueAsItemReference().getItem();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->getName(), "Input");

  // On the insert page, strip 3 selected, a select button gives channel 3
  // that insert.
  virtualdesk::Strip* strip = virtualdesk::findVirtualDesk(host_)->strips().lookup("3");
  ASSERT_NE(strip, nullptr);
  bayAttribute(control, "TouchTopLeftMode").setValue(std::wstring(L"Insert"));
  bayAttribute(control, "SelectedVirtualStrip").setValue(static_cast<const zelk::GenericItem&>(*strip).getReference());
  press(control, "Insert Select 2");
  EXPECT_EQ(mixer::findMixer(host_)
                ->channels()
                .find("3")
                .functions()
                .find("Insert")
                .parameters()
                .find("Config")
                .getAttributes()
                .find("CurrentExtended")
                .getValueAsLong(),
            2);
  EXPECT_EQ(screens_.screenAttribute(control, "Insert", "Current Selection").getValueAsLong(), 1);
}

TEST_F(PagesInHost, APatchPagePerBayPatchesTheSelectedStripsInputToALocalPort) {
  // A microphone card in the first local slot: ports "MIC|1" to "MIC|8".
  AttributesImpl<1> coreIds;
  std::vector<zelk::Attribute*> ids;
  for (std::int32_t i = 0; i < 8; ++i)
    ids.push_back(&coreIds.add("Core Id", std::int32_t{40 + i}));
  io::IO* io = io::findIO(host_);
  ASSERT_NE(io, nullptr);
  ASSERT_NE(io->addCard("HQ MIC", 0, 0, ids, {}, {}, 0, false), nullptr);
  const zelk::ItemReference strip =
      static_cast<const zelk::GenericItem&>(virtualdesk::findVirtualDesk(host_)->strips().find("3")).getReference();

  // Every bay's page follows its own selection.
  for (std::size_t i = 0; i < bays().getCount(); ++i) {
    bayAttribute(i, "CurrentPatchMode").setValue(std::wstring(L"Input1"));
    bayAttribute(i, "SelectedVirtualStrip").setValue(strip);
    EXPECT_EQ(screens_.screenAttribute(i, "Patch", "Menu Names").getValueAsStringArray(),
              (zelk::StringArray{L"Local", L"StageBox", L"MADI"}))
        << bays().getAt(i).getName();
  }

  // On the control bay the menu and a slot patch input 3 to the second port.
  const std::size_t control = bayIndex("Rovudivado 1");
  press(control, "Menu1");
  const zelk::StringArray names = screens_.screenAttribute(control, "Patch", "Patch Names").getValueAsStringArray();
  const auto port = std::find(names.begin(), names.end(), L"MIC|2");
  ASSERT_NE(port, names.end());
  const auto slot = static_cast<std::int32_t>(port - names.begin());
  press(control, "K" + std::to_string(slot + 1) + " 80");
  patch::Patch& patch = *patch::findPatch(host_);
  const zelk::GenericItem* source = patch.patchPointTypes()
                                        .get("Input1")
                                        .patchPoints()
                                        .get("3")
                                        .getAttributes()
                                        .find("Connect")
                                        .getValueAsItemReference()
                                        .getItem();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->getName(), "IP:LOC:MIC:A02");
  EXPECT_EQ(screens_.screenAttribute(control, "Patch", "Selected Patches").getValueAsLongArray(),
            zelk::LongArray{slot});
  EXPECT_EQ(screens_.screenAttribute(control, "Patch", "Active LR Patch").getValueAsLong(), -1);
  io->removeCard("HQ MIC", 0, 0);
}

}  // namespace
