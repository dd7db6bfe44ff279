// The plug-in "SystemInformation": at start it writes what the console is
// into the status category "System Information" and starts the uptime, the
// mainboard readings and the drive updates; stop ends them. Main thread only.

#include <memory>

#include "ExternalDrives.h"
#include "MainboardInformation.h"
#include "SystemDescription.h"
#include "Uptime.h"
#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "platform/volumes.h"
#include "status/Status.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace systeminformation {

// Owns the running parts, which work from timer events of one plug-in and write attributes of the
// other. start creates them and stop destroys them; between the two only resume reaches in, to
// restart the uptime.
class ZelkSystemInformationImpl final
    : public zelk::PluginWithoutTree<ZelkSystemInformationImpl, ZelkSystemInformation> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({events::ZelkEvents::pluginName, status::ZelkStatus::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    status::Status* tree = status::findStatus(host);
    events::Events* events = events::findEvents(host);
    // Without either plug-in the start fails before anything is written or created.
    if (tree == nullptr || events == nullptr) {
      return false;
    }
    status::Category& information = tree->categories().find("System Information");
    // The description comes before the timer parts: if it throws, as for a capacity level that is
    // no number, none of them has been made.
    publishSystemDescription(host, information);

    uptime_ = std::make_unique<Uptime>(events->timerEvents().find("100ms"),
                                       information.parameters().find("Time").getAttributes().find("Uptime"),
                                       steadyMilliseconds());
    const plat::fs::MachinePaths machine = plat::fs::machinePaths();
    zelk::Attributes& board = information.parameters().find("Desk Mainboard").getAttributes();
    // Only one of the two mainboard objects is made and the other pointer stays null. The name
    // must match exactly.
    if (host.getSystemInformation().productName == L"Ke1") {
      mainboardKe1_ =
          std::make_unique<MainboardInformationKe1>(makeHwmonBoardKit(machine.sysRoot), events->timerEvents(), board);
    } else {
      mainboard_ =
          std::make_unique<MainboardInformation>(makeHwmonSensorKit(machine.sysRoot), events->timerEvents(), board);
    }
    drives_ = std::make_unique<ExternalDrives>(events->timerEvents().find("UpdateExternalDrives"),
                                               information.parameters().find("External Drives").getAttributes(),
                                               std::make_unique<MachineVolumes>(machine));
    return true;
  }

  void stop() override {
    // The parts go in the reverse order of their creation. Resetting a null pointer does nothing,
    // so stop can run again from the destructor.
    drives_.reset();
    mainboard_.reset();
    mainboardKe1_.reset();
    uptime_.reset();
  }

  void resume() override {
    // The pointer is null before start and after stop.
    if (uptime_) uptime_->restart();
  }

 private:
  friend class zelk::PluginSingleton<ZelkSystemInformationImpl>;
  // Ends the parts even when no stop came before.
  ~ZelkSystemInformationImpl() override { stop(); }

  std::unique_ptr<Uptime> uptime_;
  std::unique_ptr<MainboardInformation> mainboard_;
  std::unique_ptr<MainboardInformationKe1> mainboardKe1_;
  std::unique_ptr<ExternalDrives> drives_;
};

}  // namespace systeminformation

ZELK_EXPORT_PLUGIN(systeminformation::ZelkSystemInformationImpl)
