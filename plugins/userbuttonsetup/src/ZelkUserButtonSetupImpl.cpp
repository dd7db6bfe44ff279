// The plug-in object of "UserButtonSetup": it owns the dialogues from start
// to stop. It reads the mixer, the physical desk and the status, its strong
// dependencies.

#include <memory>

#include "UserButtonSetupImpl.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "userbuttonsetup/ZelkUserButtonSetup.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PluginObject.h"

namespace userbuttonsetup {

// Owns the dialogues through one pointer that is null whenever the plug-in is not running. start
// fills it, stop empties it, and bound() asks it.
class ZelkUserButtonSetupImpl final : public zelk::PluginWithoutTree<ZelkUserButtonSetupImpl, ZelkUserButtonSetup>,
                                      public UserButtonSetupView {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins(
        {mixer::ZelkMixer::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName, status::ZelkStatus::pluginName});
  }

  // The mixer and the desk are required: without either, the start answers false before anything
  // is built. The status is passed on even when null.
  bool start(zelk::Plugins& host) override {
    mixer::Mixer* mixer = mixer::findMixer(host);
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host);
    if (mixer == nullptr || desk == nullptr) return false;
    return zelk::runGuarded(pluginName, L"the setup dialogues cannot start", [&] {
      // If the constructor throws, the assignment never happens and setup_ keeps its former value,
      // which is null on a first start.
      setup_ = std::make_unique<UserButtonSetupImpl>(*mixer, *desk, status::findStatus(host));
    });
  }

  void stop() override { setup_.reset(); }

  // The null check comes first, so the question may be asked before a start or after a stop.
  bool bound() const override { return setup_ != nullptr && setup_->bound(); }

 private:
  friend class zelk::PluginSingleton<ZelkUserButtonSetupImpl>;
  ZelkUserButtonSetupImpl() = default;
  ~ZelkUserButtonSetupImpl() override = default;

  std::unique_ptr<UserButtonSetupImpl> setup_;
};

}  // namespace userbuttonsetup

ZELK_EXPORT_PLUGIN(userbuttonsetup::ZelkUserButtonSetupImpl)
