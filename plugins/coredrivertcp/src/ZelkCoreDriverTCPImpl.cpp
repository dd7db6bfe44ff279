// The plug-in object of "CoreDriverTCP". Its start builds the driver; a
// message to its own window, which the main loop runs once every plug-in's
// start has returned, lets the parameter words go to the core.

#include "CoreDriverImpl.h"
#include "busassign/ZelkBusAssign.h"
#include "core/Core.h"
#include "coredriver/DriverStart.h"
#include "coredrivertcp/CoreDriverTCP.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "network/Network.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/AfterAllStarts.h"
#include "zelk/PluginObject.h"

namespace coredrivertcp {

namespace {

constexpr wchar_t kWindowClass[] = L"ZelkCoreDriverTCPStarted";

}  // namespace

class ZelkCoreDriverTCPImpl final : public zelk::PluginWithoutTree<ZelkCoreDriverTCPImpl, ZelkCoreDriverTCP> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record = zelk::needsPlugins(
        {mixer::ZelkMixer::pluginName, xml::ZelkXml::pluginName, tables::ZelkTables::pluginName,
         core::ZelkCore::pluginName, treefactory::ZelkTreeFactory::pluginName, busassign::ZelkBusAssign::pluginName,
         messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName, status::ZelkStatus::pluginName,
         network::ZelkNetwork::pluginName});
    record.products = {L"Ta2", L"Ru2r", L"Zo4", L"Ze4v", L"Ke5k", L"Di6", L"Ta6r", L"Ke7k"};
    return record;
  }

  // False, with the reason in the message log, when the core, the status
  // tree or the hardware settings are missing or the link cannot start.
  bool start(zelk::Plugins& host) override {
    poster_ = messagelog::posterFor(host);
    return coredriver::startDriver(
        driver_, afterAllStarts_, kWindowClass,
        [&] {
          core::Core* core = core::findCore(host);
          if (core == nullptr) {
            log(L"The core driver cannot start: the plug-in \"Core\" is not loaded.");
            return false;
          }
          if (!core->isInitialised()) core->initialise(host);
          driver_ = std::make_unique<CoreDriverImpl>(host, *core, poster_);
          return true;
        },
        [this](const std::wstring& text) { log(text); });
  }

  void stop() override {
    afterAllStarts_.close();
    if (driver_) driver_->stop();
  }

  void resume() override {
    if (driver_) driver_->releaseSendSwitch();
  }

 private:
  friend class zelk::PluginSingleton<ZelkCoreDriverTCPImpl>;
  ZelkCoreDriverTCPImpl() = default;
  ~ZelkCoreDriverTCPImpl() override {
    afterAllStarts_.close();
    driver_.reset();
  }

  void log(const std::wstring& text) {
    if (poster_) poster_(messagelog::kError, L"Core", text);
  }

  messagelog::MessagePoster poster_;
  std::unique_ptr<CoreDriverImpl> driver_;
  zelk::AfterAllStarts afterAllStarts_;
};

}  // namespace coredrivertcp

ZELK_EXPORT_PLUGIN(coredrivertcp::ZelkCoreDriverTCPImpl)
