// The plug-in object "StaticAutomation": at its start it builds the show
// folders (SnapshotPool), the snapshot control, which recalls the
// configuration and through it the last show, the cue list control,
// the cue list page and the preview mode; the cue list control is handed
// to the snapshot control; it offers the show service
// staticautomation::StaticAutomation. Its stop deletes them in reverse, and
// the snapshot control's end stores the configuration. Main thread only.

#include <memory>
#include <string>

#include "clipboard/Clipboard.h"
#include "cuelist/CueList.h"
#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "gpio/GPIO.h"
#include "graphicalui/GraphicalUI.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "q47/ZelkQ47.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/CueListScreen.h"
#include "staticautomation/PreviewMode.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/SnapshotControlImpl.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

// Plug-ins of devices and links that come later: started first when they
// are there.
constexpr wchar_t kLumnet[] = L"Lumnet";
constexpr wchar_t kMidi[] = L"MIDI";
// The outside plug-in that times the plug-ins where it is loaded; nothing
// here is timed.
constexpr wchar_t kPerformanceCounter[] = L"PerformanceCounter";

}  // namespace

// The service: every operation goes to the snapshot control, which exists
// between a successful start and the stop; before and after, nothing is done
// and there is no cue list control.
class StaticAutomationImpl final : public StaticAutomation {
 public:
  bool start(zelk::Plugins& host) {
    snapshots::Snapshots* engine = snapshots::findSnapshots(host);
    xml::Xml* xml = xml::findXml(host);
    events::Events* events = events::findEvents(host);
    q47simulation::Q47Simulation* simulation = q47simulation::findQ47Simulation(host);
    if (engine == nullptr || xml == nullptr || cuelist::findCueList(host) == nullptr ||
        virtualdesk::findVirtualDesk(host) == nullptr || events == nullptr || simulation == nullptr ||
        gpio::findGPIO(host) == nullptr) {
      messagelog::reportFailedStart(host, ZelkStaticAutomation::pluginName, L"a plug-in it needs is not loaded");
      return false;
    }
    pool_ = std::make_unique<SnapshotPool>(host, *xml);
    SnapshotControlParts parts;
    parts.pool = pool_.get();
    parts.engine = engine;
    parts.events = events;
    parts.simulation = simulation;
    parts.xml = xml;
    parts.post = messagelog::posterFor(host);
    control_ = std::make_unique<SnapshotControlImpl>(host, parts);
    CueListControlParts cueParts;
    cueParts.cueList = cuelist::findCueList(host);
    cueParts.events = events;
    cueParts.snapshots = control_.get();
    cueParts.gpio = gpio::findGPIO(host);
    cueParts.post = parts.post;
    cueList_ = std::make_unique<CueListControlImpl>(host, cueParts);
    screen_ = std::make_unique<CueListScreen>(host, *events, *cueList_, *control_);
    preview_ = std::make_unique<PreviewMode>(host, *cueList_, *engine);
    control_->setCueListControl(cueList_.get());
    return true;
  }

  void stop() {
    preview_.reset();
    screen_.reset();
    if (control_) control_->setCueListControl(nullptr);
    cueList_.reset();
    control_.reset();
    pool_.reset();
  }

  SnapshotControlImpl* control() { return control_.get(); }

  CueListControl* cueListControl() override { return cueList_.get(); }
  void saveShowAs(const std::wstring& folder) override {
    if (control_) control_->saveShowAs(folder);
  }
  void renameShow(const std::wstring& oldFolder, const std::wstring& newFolder) override {
    if (control_) control_->renameShow(oldFolder, newFolder);
  }
  void forgetShow(const std::wstring& folder) override {
    if (control_) control_->forgetShow(folder);
  }
  void saveShow(const std::wstring& folder) override {
    if (control_) control_->saveShow(folder);
  }
  void saveCurrentShow() override {
    if (control_) control_->saveCurrentShow();
  }
  void resumeHibernate() override {
    if (control_) control_->resumeHibernate();
  }
  void prepareHibernate(std::int32_t phase) override {
    if (control_) control_->prepareHibernate(phase);
  }
  SnapshotControl& snapshotControl() override {
    if (!control_) throw NotFoundExceptionImpl("the static automation is not started");
    return *control_;
  }

 private:
  std::unique_ptr<SnapshotPool> pool_;
  std::unique_ptr<SnapshotControlImpl> control_;
  std::unique_ptr<CueListControlImpl> cueList_;
  std::unique_ptr<CueListScreen> screen_;
  std::unique_ptr<PreviewMode> preview_;
};

class ZelkStaticAutomationImpl final : public zelk::PluginWithoutTree<ZelkStaticAutomationImpl, ZelkStaticAutomation> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {messagelog::ZelkMessageLog::pluginName, snapshots::ZelkSnapshots::pluginName, status::ZelkStatus::pluginName,
         virtualdesk::ZelkVirtualDesk::pluginName, xml::ZelkXml::pluginName, cuelist::ZelkCueList::pluginName,
         events::ZelkEvents::pluginName, graphicalui::ZelkGraphicalUI::pluginName, q47::ZelkQ47::pluginName,
         q47simulation::ZelkQ47Simulation::pluginName, mixer::ZelkMixer::pluginName,
         clipboard::ZelkClipboard::pluginName, gpio::ZelkGPIO::pluginName, isolation::ZelkIsolation::pluginName,
         files::ZelkFiles::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName});
    zelk::needsPluginsWeakly(description, {kLumnet, kMidi, kPerformanceCounter});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    const bool started = messagelog::reportedStart(host, pluginName, [&] { return service_.start(host); });
    if (!started) service_.stop();
    return started;
  }

  void stop() override { service_.stop(); }

  void resume() override { service_.resumeHibernate(); }
  void prepareHibernate(std::int32_t phase) override { service_.prepareHibernate(phase); }

  StaticAutomation& staticAutomation() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkStaticAutomationImpl>;
  ZelkStaticAutomationImpl() = default;
  ~ZelkStaticAutomationImpl() override = default;

  StaticAutomationImpl service_;
};

}  // namespace staticautomation

ZELK_EXPORT_PLUGIN(staticautomation::ZelkStaticAutomationImpl)
