// The plug-in object of "CoreDriverUSB". Its start builds the driver and
// its links; a message to its own window, which the main loop runs once
// every plug-in's start has returned, lets the frames go to the core.

#include <chrono>
#include <cstdlib>

#include "CoreDriverImpl.h"
#include "busassign/ZelkBusAssign.h"
#include "core/Core.h"
#include "coredriver/DriverStart.h"
#include "coredriverusb/CoreDriverUSB.h"
#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "platform/event.h"
#include "platform/ftdi_libftdi.h"
#include "platform/ftdi_socket.h"
#include "status/Status.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "tables/Tables.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/AfterAllStarts.h"
#include "zelk/PluginObject.h"

namespace coredriverusb {

namespace {

constexpr wchar_t kWindowClass[] = L"ZelkCoreDriverUSBStarted";
// Stop, prepare-hibernation and resume give the links' hardware a second after forwarding.
constexpr std::uint32_t kSettleMs = 1000;

}  // namespace

class ZelkCoreDriverUSBImpl final : public zelk::PluginWithoutTree<ZelkCoreDriverUSBImpl, ZelkCoreDriverUSB> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record =
        zelk::needsPlugins({xml::ZelkXml::pluginName, tables::ZelkTables::pluginName, core::ZelkCore::pluginName,
                            treefactory::ZelkTreeFactory::pluginName, busassign::ZelkBusAssign::pluginName,
                            messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName,
                            status::ZelkStatus::pluginName, files::ZelkFiles::pluginName});
    zelk::needsPluginsWeakly(record, {systeminformation::ZelkSystemInformation::pluginName});
    record.products = {L"Ke1", L"Ke1k", L"De2d", L"Ke3k"};
    return record;
  }

  // False, with the reason in the message log, when the core, the status
  // tree or the core settings are missing or the links cannot be made.
  bool start(zelk::Plugins& host) override {
    poster_ = messagelog::posterFor(host);
    return coredriver::startDriver(
        driver_, afterAllStarts_, kWindowClass,
        [&] {
          core::Core* core = core::findCore(host);
          status::Status* status = status::findStatus(host);
          xml::Xml* xml = xml::findXml(host);
          if (core == nullptr || status == nullptr || xml == nullptr) {
            log(L"The core driver cannot start: the plug-in \"Core\", \"Status\" or \"Xml\" is not loaded.");
            return false;
          }
          if (!core->isInitialised()) core->initialise(host);

          SpiLinkEnvironment environment;
          environment.lookup = [status](const std::string& category, const std::string& parameter,
                                        const std::string& name) -> zelk::Attribute& {
            return status->categories().find(category).parameters().find(parameter).getAttributes().find(name);
          };
          environment.coreRoot = core;
          environment.meterValue = core->meterStatus().getAttributes().lookup("MeterValue");
          environment.mainDirectory = host.getValue(L"MainDirectory");
          environment.poster = poster_;
          environment.driver = ftdiDriver(environment);

          driver_ = std::make_unique<CoreDriverImpl>(*core, environment, *xml, events::findEvents(host));
          driver_->start();
          return true;
        },
        [this](const std::wstring& text) { log(text); });
  }

  void stop() override {
    afterAllStarts_.close();
    if (!driver_) return;
    driver_->stop();
    settle();
  }

  void prepareHibernate(std::int32_t phase) override {
    if (!driver_) return;
    driver_->prepareHibernate(phase);
    settle();
  }

  void resume() override {
    if (!driver_) return;
    driver_->resume();
    driver_->releaseSendSwitch();
    settle();
  }

 private:
  friend class zelk::PluginSingleton<ZelkCoreDriverUSBImpl>;
  ZelkCoreDriverUSBImpl() = default;
  ~ZelkCoreDriverUSBImpl() override {
    afterAllStarts_.close();
    driver_.reset();
  }

  // libftdi1, or the simulated core's socket that ZELK_FTDI_SIMULATOR names;
  // a console that runs on the simulated core counts as embedded.
  plat::ftdi::Driver* ftdiDriver(SpiLinkEnvironment& environment) {
    const char* socket = std::getenv("ZELK_FTDI_SIMULATOR");
    if (socket != nullptr && *socket != '\0') {
      ftdi_ = plat::ftdi::createSocketDriver(socket);
      environment.lookup("System Information", "OS Information", "Embedded").setValue(std::int32_t{1});
    } else {
      ftdi_ = plat::ftdi::createLibftdiDriver();
    }
    return ftdi_.get();
  }

  static void settle() {
    auto never = plat::Event::create(plat::Event::Reset::manual, false);
    plat::waitForSingleObject(*never, kSettleMs);
  }

  void log(const std::wstring& text) {
    if (poster_) poster_(messagelog::kError, kMessageCategory, text);
  }

  messagelog::MessagePoster poster_;
  std::unique_ptr<plat::ftdi::Driver> ftdi_;
  std::unique_ptr<CoreDriverImpl> driver_;
  zelk::AfterAllStarts afterAllStarts_;
};

}  // namespace coredriverusb

ZELK_EXPORT_PLUGIN(coredriverusb::ZelkCoreDriverUSBImpl)
