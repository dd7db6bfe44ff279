// "StripLogic" on every model with every plug-in of the program folder and
// the shipped system tree: it starts after the surface driver, the default
// mode's banks are applied (every physical strip shows the strip the content
// gives it), and on Ke7k a bank switch, a temporary layer and a strip lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

std::wstring programFolder() { return plat::fromUtf8(std::getenv("ZELK_OUT_DIR")); }

// What the content gives each model at start: its fader bays, the strips of
// a fader bay and of the control bay's channel section, its VCAs, and the
// mode the start chooses.
struct ModelTable {
  const wchar_t* name;
  int faderBays;
  int strips;
  int vcas;
  const wchar_t* mode;
};

const ModelTable kModels[] = {
    {L"Ke1", 1, 16, 8, L"Default"},  {L"Ke1k", 1, 8, 16, L"Default"}, {L"Ta2", 4, 8, 16, L"Default"},
    {L"Ru2r", 4, 8, 16, L"Default"}, {L"De2d", 2, 8, 16, L"Default"}, {L"Ke3k", 3, 8, 16, L"Default"},
    {L"Zo4", 3, 8, 16, L"Default"},  {L"Ze4v", 3, 8, 16, L"Reduced Channel Count"},
    {L"Ke5k", 3, 8, 16, L"Default"}, {L"Di6", 4, 8, 16, L"Default"},  {L"Ta6r", 4, 8, 16, L"Default"},
    {L"Ke7k", 4, 8, 16, L"Default"},
};

void PrintTo(const ModelTable& model, std::ostream* out) { *out << plat::toUtf8(model.name); }

std::string shown(const physicaldesk::Strip& strip) {
  const zelk::GenericItem* item = strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
  return item != nullptr ? item->getName() : std::string();
}

class StripLogicModels : public testing::TestWithParam<ModelTable> {
 protected:
  void SetUp() override { host_ = zelktest::startedHost(programFolder(), GetParam().name, scratch_.path() / "appdata"); }
  void TearDown() override { host_->stop([] { zelktest::pumpMessages(); }); }

  physicaldesk::PhysicalDesk& physical() {
    return dynamic_cast<physicaldesk::ZelkPhysicalDesk&>(*host_->getPlugin(L"PhysicalDesk")).physicalDesk();
  }

  zelktest::ScratchFolder scratch_{"striplogic"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_P(StripLogicModels, StartsAfterTheSurfaceAndShowsTheDefaultBanks) {
  const ModelTable& model = GetParam();
  ASSERT_NE(host_->getPlugin(L"StripLogic"), nullptr);
  const std::vector<std::wstring> order = host_->plugins().getLoadedPlugins();
  const auto at = [&order](const wchar_t* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_LT(at(L"RizeDuzuvu"), at(L"StripLogic"));

  auto& logic = dynamic_cast<striplogic::ZelkStripLogic&>(*host_->getPlugin(L"StripLogic")).stripLogic();
  EXPECT_EQ(logic.getAttributes().find("Current Mode").getValueAsString(), model.mode);

  // Every physical strip against the content's table: the fader bays show
  // the inputs from 1 on, bay after bay; the control bay the VCAs, the
  // masters and the monitor.
  physicaldesk::Bays& bays = physical().bays();
  int faderBay = 0;
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    physicaldesk::Bay& bay = bays.getAt(b);
    SCOPED_TRACE(bay.getName());
    const bool control = bay.getName() == "Rovudivado 1";
    EXPECT_EQ(bay.getAttributes().find("AssignedVirtualBay").getValueAsItemReference().getItem()->getName(),
              bay.getName());
    for (std::size_t s = 0; s < bay.strips().getCount(); ++s) {
      const int n = static_cast<int>(s);
      std::string expected;
      if (!control)
        expected = std::to_string(faderBay * model.strips + n + 1);
      else if (n < model.strips)
        expected = n < model.vcas ? std::to_string(n + 1) + " VCA" : "";
      else if (n < model.strips + 3)
        expected = n == model.strips ? "Mix L" : n == model.strips + 1 ? "Mix R" : "Mix C";
      else
        expected = "Monitor";
      EXPECT_EQ(shown(bay.strips().getAt(s)), expected) << bay.strips().getAt(s).getName();
    }
    if (!control)
      ++faderBay;
  }
  EXPECT_EQ(faderBay, model.faderBays);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StripLogicModels, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<ModelTable>& info) { return plat::toUtf8(info.param.name); });

// On Ke7k (four fader bays of eight strips): the fader-bay bank switch, a
// temporary layer on the control bay, and a locked strip that stays.
class StripLogicKe7k : public testing::Test {
 protected:
  void SetUp() override { host_ = zelktest::startedHost(programFolder(), L"Ke7k", scratch_.path() / "appdata"); }
  void TearDown() override { host_->stop([] { zelktest::pumpMessages(); }); }
  zelk::Attribute& status(const char* category, const char* parameter, const char* attribute = "Value") {
    return status::findStatus(host_->plugins())
        ->categories()
        .find(category)
        .parameters()
        .find(parameter)
        .getAttributes()
        .find(attribute);
  }
  physicaldesk::Bay& bay(const std::string& name) {
    return physicaldesk::findPhysicalDesk(host_->plugins())->bays().find(name);
  }
  zelk::GenericItem& group(const std::string& name) {
    striplogic::StripLogic& logic = *striplogic::findStripLogic(host_->plugins());
    return logic.modes().find("Default").getCollection(0).find(name);
  }

  zelktest::ScratchFolder scratch_{"striplogic_ke7k"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(StripLogicKe7k, BankSwitchTemporaryLayerAndStripLock) {
  ASSERT_NE(striplogic::findStripLogic(host_->plugins()), nullptr);
  status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
  for (int b = 0; b < 4; ++b)
    for (int s = 0; s < 8; ++s)
      EXPECT_EQ(shown(bay("Dazedazo " + std::to_string(b + 1)).strips().getAt(s)), std::to_string(33 + b * 8 + s));
  EXPECT_EQ(group("Dazedazo Switchable Channels And Busses Layout").getAttributes().find("Current Bank").getValueAsString(),
            L"Dazedazo B");

  // A temporary layer is pushed onto the control bay's channel strips and popped.
  zelk::Attribute& layer = virtualdesk::findVirtualDesk(host_->plugins())
                               ->bays()
                               .find("Rovudivado 1")
                               .getAttributes()
                               .find("TemporaryLayer");
  zelk::Attribute& fixed = group("Fixed").getAttributes().find("Current Bank");
  layer.setValue(std::wstring(L"9-16"));
  EXPECT_EQ(fixed.getValueAsString(), L"Temporary Layer 9-16");
  EXPECT_EQ(shown(bay("Rovudivado 1").strips().find("Strip 1")), "9");
  zelk::GenericItem& lockBay = striplogic::findStripLogic(host_->plugins())->getCollection(1).find("Rovudivado 1");
  EXPECT_EQ(lockBay.getAttributes().find("TempBayActive").getValueAsString(), L"Temporary Layer 9-16");
  layer.setValue(std::wstring());
  EXPECT_EQ(fixed.getValueAsString(), L"Fixed");
  EXPECT_EQ(lockBay.getAttributes().find("TempBayActive").getValueAsString(), L"");

  // A locked strip stays on its channel through the next bank switch.
  virtualdesk::Strip& lockStrip =
      virtualdesk::findVirtualDesk(host_->plugins())->bays().find("Dazedazo 1").strips().find("Strip 1");
  lockStrip.buttons().find("StripLock").getAttributes().find("Value").setValue(std::int32_t{1});
  EXPECT_EQ(lockStrip.leds().find("StripLock").getAttributes().find("Value").getValueAsLong(), 1);
  status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo C"));
  EXPECT_EQ(shown(bay("Dazedazo 1").strips().find("Strip 1")), "33");
  EXPECT_EQ(shown(bay("Dazedazo 1").strips().find("Strip 2")), "66");
}

}  // namespace
