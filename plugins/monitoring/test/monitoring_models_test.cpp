// The monitoring plug-in on every shipped model with every plug-in of the
// program folder (checks of the program models_test, zelktest/model_checks.h):
// it starts, the control bay carries every studio's selector buttons, and
// pressing "MonitorA LCR" then "MonitorA C" selects "LCR+C", whose pool
// points feed MonitorA's sources; the output-solo-group page has the model's
// keys. What a check changes it puts back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace monitoring_models {

class MonitoringChecks {
 public:
  explicit MonitoringChecks(const zelktest::StartedModel& model) : host_(&model.host()), model_(model.model()) {}

  void setUp() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"Monitoring"), nullptr) << "the plug-in did not start";
    mixer_ = mixer::findMixer(host);
    patch_ = patch::findPatch(host);
    desk_ = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(patch_, nullptr);
    ASSERT_NE(desk_, nullptr);
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getAttributes().find("Bay Type").getValueAsString().find(L"Rovudivado") !=
          std::wstring::npos)
        controlBays_.push_back(&desk_->bays().getAt(i));
    ASSERT_FALSE(controlBays_.empty());
  }

  // Every control bay has the buttons of every studio's selectors and the
  // monitoring page's keys; its screen "Monitoring" the source names.
  void everyControlBayHasItsStudios() {
    const std::vector<std::string> buttons = {"MonitorA LCR",
                                              "MonitorA C",
                                              "MonitorA USER A",
                                              "MonitorA USER B",
                                              "MonitorB LR",
                                              "MonitorB C",
                                              "MonitorB USER A",
                                              "MonitorB USER B",
                                              "MonitorHP LR",
                                              "MonitorHP C",
                                              "MonitorHP USER A",
                                              "MonitorHP USER B",
                                              "Monitoring IN Solo PFL",
                                              "Monitoring Setup",
                                              "Monitoring OUT Solo AFL"};
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(screens, nullptr);
    for (virtualdesk::Bay* bay : controlBays_) {
      for (const std::string& button : buttons)
        EXPECT_NE(bay->buttons().lookup(button), nullptr) << bay->getName() << ": " << button;
      std::size_t position = 0;
      for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
        if (&desk_->bays().getAt(i) == bay) position = i;
      zelk::Attributes& page = screens->bays().getAt(position).screens().find("Monitoring").getAttributes();
      for (const char* studio : {"MonitorASourceNames", "MonitorBSourceNames", "MonitorHPSourceNames"})
        EXPECT_EQ(page.find(studio).getValueAsStringArray().size(), 4U) << studio;
    }
  }

  // "LCR" then "C" selects 3 ("LCR+C"): MonitorA's sources take the pool
  // entry's points; pressing both again empties the selection and the
  // sources.
  void lcrThenCentreFeedsMonitorAFromTheirEntry() {
    virtualdesk::Bay& bay = *controlBays_.front();
    mixer::Parameters& monitorA = mixer_->channels().find("Monitor").functions().find("MonitorA").parameters();
    zelk::Attribute& selection = monitorA.find("Source Selection").getAttributes().find("AudioValue");
    const std::int32_t before = selection.getValueAsLong();
    std::vector<zelk::ItemReference> sourcesBefore;
    for (const char* side : {"Source L", "Source R", "Source C"})
      sourcesBefore.push_back(monitorA.find(side).getAttributes().find("Value").getValueAsItemReference());
    selection.setValue(std::int32_t{0});
    press(bay, "MonitorA LCR");
    press(bay, "MonitorA C");
    EXPECT_EQ(selection.getValueAsLong(), 3);
    patch::PatchPoolEntry& entry = patch_->patchPools()->find("Monitor Sources").entries().find("LCR+C");
    for (const char* side : {"L", "R", "C"})
      EXPECT_EQ(monitorA.find(std::string("Source ") + side).getAttributes().find("Value").getValueAsItemReference(),
                entry.patchPoints().get(side).getAttributes().find("PatchPoint").getValueAsItemReference())
          << side;
    press(bay, "MonitorA C");
    press(bay, "MonitorA LCR");
    EXPECT_EQ(selection.getValueAsLong(), 0);
    for (const char* side : {"Source L", "Source R", "Source C"})
      EXPECT_TRUE(monitorA.find(side).getAttributes().find("Value").getValueAsItemReference().isNull()) << side;
    selection.setValue(before);
    int i = 0;
    for (const char* side : {"Source L", "Source R", "Source C"})
      monitorA.find(side).getAttributes().find("Value").setValue(sourcesBefore[i++]);
  }

  // "OUTPUTSOLO MonitorA": 24 keys on Ke1k, De2d and Ke3k, one per bus on
  // the Ke1, half the buses elsewhere; a key stands for its bus and, outside
  // the Ke1, the bus at the same place of the second half.
  void theOutputSoloGroupPageHasTheModelsKeys() {
    virtualdesk::Bay& bay = *controlBays_.front();
    std::size_t buses = 0;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      buses += mixer_->channels().getAt(i).getAttributes().find("Type").getValueAsString() == L"Bus" ? 1 : 0;
    const bool ke1 = model_ == L"Ke1";
    const bool small = model_ == L"Ke1k" || model_ == L"De2d" || model_ == L"Ke3k";
    const std::size_t keys = small ? 24 : ke1 ? buses : buses / 2;
    zelk::Attribute& group = mixer_->channels()
                                 .find("Monitor")
                                 .functions()
                                 .find("MonitorA")
                                 .parameters()
                                 .find("OUT Solo Group")
                                 .getAttributes()
                                 .find("AudioValue");
    zelk::Attribute& mode = bay.getAttributes().find("SelectedMonitorMode");
    const zelk::LongArray before = group.getValueAsLongArray();
    const std::wstring modeBefore = mode.getValueAsString();
    group.setValue(zelk::LongArray(before.size(), 0));
    mode.setValue(std::wstring(L"OUTPUTSOLO MonitorA"));
    press(bay, "K" + std::to_string(keys) + " 80");
    zelk::LongArray expected(group.getValueAsLongArray().size(), 0);
    expected[keys - 1] = 1;
    if (!ke1) expected[buses / 2 + keys - 1] = 1;
    EXPECT_EQ(group.getValueAsLongArray(), expected) << "the last key";
    if (bay.buttons().lookup("K" + std::to_string(keys + 1) + " 80") != nullptr) {
      press(bay, "K" + std::to_string(keys + 1) + " 80");
      EXPECT_EQ(group.getValueAsLongArray(), expected) << "no key after the last";
    }
    mode.setValue(modeBefore);
    group.setValue(before);
  }

 private:
  static void press(virtualdesk::Bay& bay, const std::string& button) {
    zelk::Attribute& value = bay.buttons().find(button).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }

  // The started model lives only while the checks are made.
  zelkhost::InProcessHost* host_;
  std::wstring model_;
  mixer::Mixer* mixer_ = nullptr;
  patch::Patch* patch_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  std::vector<virtualdesk::Bay*> controlBays_;
};

const zelktest::ModelChecks<MonitoringChecks> kMonitoringChecks{
    "Monitoring",
    {
        {"EveryControlBayHasItsStudios", &MonitoringChecks::everyControlBayHasItsStudios},
        {"LcrThenCentreFeedsMonitorAFromTheirEntry", &MonitoringChecks::lcrThenCentreFeedsMonitorAFromTheirEntry},
        {"TheOutputSoloGroupPageHasTheModelsKeys", &MonitoringChecks::theOutputSoloGroupPageHasTheModelsKeys},
    }};

}  // namespace monitoring_models
