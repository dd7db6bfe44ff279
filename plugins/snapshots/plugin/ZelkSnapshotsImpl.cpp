// The plug-in object "Snapshots": at its start it makes the snapshot engine
// (one level per automation tree, the file worker, the one-second timer) and
// offers it as the service snapshots::Snapshots; its stop lets the worker
// finish what was asked of it and deletes the engine, whose level caches
// write their list files. Main thread only.

#include <memory>
#include <string>

#include "automation/Automation.h"
#include "cuelist/CueList.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "hashlookup/HashLookup.h"
#include "io/IO.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "mirakmatrix/ZelkMirakMatrix.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "snapshots/FileAsync.h"
#include "snapshots/Snapshots.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"
#include "zelk/SelfTest.h"

namespace snapshots {

namespace {

// The outside plug-in that times the table walks where it is loaded; none of
// it is timed here.
constexpr wchar_t kPerformanceCounter[] = L"PerformanceCounter";

std::wstring settingsPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\snapshots\\Snapshots.xml";
}

// "Identity" or "State" of "UA Info"\"UA Device"; a status tree without them
// ends the start.
zelk::Attribute* uaDevice(status::Status& root, const char* attribute) {
  return &root.categories().find("UA Info").parameters().find("UA Device").getAttributes().find(attribute);
}

}  // namespace

// The service: every operation goes to the engine, which exists between a
// successful start and the stop; before and after, nothing is done.
class SnapshotsImpl final : public Snapshots {
 public:
  void attach(FileAsync* engine) { engine_ = engine; }

  bool exists(const std::wstring& path) override { return engine_ != nullptr && engine_->exists(path); }
  bool isCached(const std::string& level, const std::wstring& path) override {
    return engine_ != nullptr && engine_->isCached(level, path);
  }
  void apply(const std::string& level, const std::wstring& path, bool isUA) override {
    if (engine_ != nullptr) engine_->apply(level, path, isUA);
  }
  void make(const std::string& level, const std::wstring& path, bool readable, bool isUA) override {
    if (engine_ != nullptr) engine_->make(level, path, readable, isUA);
  }
  void update(const std::string& level, const std::wstring& path, bool isUA) override {
    if (engine_ != nullptr) engine_->update(level, path, isUA);
  }
  void undo(const std::string& level) override {
    if (engine_ != nullptr) engine_->undo(level);
  }
  void renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath) override {
    if (engine_ != nullptr) engine_->renameCached(level, oldPath, newPath);
  }
  void removeCached(const std::string& level, const std::wstring& path) override {
    if (engine_ != nullptr) engine_->removeCached(level, path);
  }
  void dumpCached(const std::string& level, const std::wstring& path) override {
    if (engine_ != nullptr) engine_->dumpCached(level, path);
  }
  void addEventSink(SnapshotsEventSink* sink) override {
    if (engine_ != nullptr) engine_->addEventSink(sink);
  }
  void removeEventSink(SnapshotsEventSink* sink) override {
    if (engine_ != nullptr) engine_->removeEventSink(sink);
  }
  void makeShort(const std::string& level, const std::wstring& path) override {
    if (engine_ != nullptr) engine_->makeShort(level, path);
  }
  void updateShort(const std::string& level, const std::wstring& path) override { makeShort(level, path); }
  void setUAThread(std::uint32_t threadId) override {
    if (engine_ != nullptr) engine_->setUAThread(threadId);
  }
  void connectUA(const std::wstring& address, const std::wstring& text) override {
    if (engine_ != nullptr) engine_->connectUA(address, text);
  }
  void setUAEnabled(bool enabled) override {
    if (engine_ != nullptr) engine_->setUAEnabled(enabled);
  }
  void setUAIdentity(const std::wstring& identity) override {
    if (engine_ != nullptr) engine_->setUAIdentity(identity);
  }
  void disconnectUA(const std::wstring& address, const std::wstring& text) override {
    if (engine_ != nullptr) engine_->disconnectUA(address, text);
  }
  bool waitForWrites(std::uint32_t milliseconds) override {
    return engine_ == nullptr || engine_->waitForWrites(milliseconds);
  }

 private:
  FileAsync* engine_ = nullptr;
};

class ZelkSnapshotsImpl final : public zelk::PluginWithoutTree<ZelkSnapshotsImpl, ZelkSnapshots>, public SnapshotsView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {xml::ZelkXml::pluginName, events::ZelkEvents::pluginName, messagelog::ZelkMessageLog::pluginName,
         hashlookup::ZelkHashLookup::pluginName, automation::ZelkAutomation::pluginName});
    // The plug-ins whose attributes the automation trees wrap start first.
    zelk::needsPluginsWeakly(description, {kPerformanceCounter, mixer::ZelkMixer::pluginName,
                                           status::ZelkStatus::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
                                           patch::ZelkPatch::pluginName, mirakmatrix::ZelkMirakMatrix::pluginName,
                                           io::ZelkIO::pluginName, striplogic::ZelkStripLogic::pluginName,
                                           cuelist::ZelkCueList::pluginName, isolation::ZelkIsolation::pluginName});
    return description;
  }

  // False after a SYSERROR "Snapshots" when a service, Snapshots.xml or a
  // status attribute it needs is missing, or the file worker does not start.
  bool start(zelk::Plugins& host) override {
    return messagelog::reportedStart(host, pluginName, [&] {
      hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host);
      events::Events* events = events::findEvents(host);
      automation::Automation* automation = automation::findAutomation(host);
      xml::Xml* xml = xml::findXml(host);
      if (lookups == nullptr || events == nullptr || automation == nullptr || xml == nullptr) {
        messagelog::reportFailedStart(host, pluginName, L"a plug-in it needs is not loaded");
        return false;
      }
      EngineParts parts;
      parts.mainDirectory = host.getValue(L"MainDirectory");
      for (std::size_t i = 0; i < automation->trees().getCount(); ++i) {
        automation::AutomationTree& tree = automation->trees().getAt(i);
        parts.trees.push_back({tree.getName(), &tree.shortTable(), &tree.longTable()});
      }
      parts.lookups = lookups;
      parts.events = events;
      parts.post = messagelog::posterFor(host);
      status::Status* status = status::findStatus(host);
      parts.status = findLevelStatus(status);
      if (status != nullptr) {
        parts.uaIdentity = uaDevice(*status, "Identity");
        parts.uaState = uaDevice(*status, "State");
      }
      const std::unique_ptr<xml::Document> settings = xml->createDocument();
      settings->load(settingsPath(parts.mainDirectory));
      auto engine = std::make_unique<FileAsync>(std::move(parts), *settings);
      if (!engine->start()) return false;
      engine_ = std::move(engine);
      service_.attach(engine_.get());
      return true;
    });
  }

  void stop() override {
    service_.attach(nullptr);
    engine_.reset();
  }

  void selfTest(zelk::SelfTest& output, zelk::Plugins&) override {
    output.beginPlugin(pluginName);
    output.endPlugin();
  }

  Snapshots& snapshots() override { return service_; }

  std::vector<LevelSummary> levels() const override {
    return engine_ ? engine_->levels() : std::vector<LevelSummary>{};
  }

 private:
  friend class zelk::PluginSingleton<ZelkSnapshotsImpl>;
  ZelkSnapshotsImpl() = default;
  ~ZelkSnapshotsImpl() override = default;

  SnapshotsImpl service_;
  std::unique_ptr<FileAsync> engine_;
};

}  // namespace snapshots

ZELK_EXPORT_PLUGIN(snapshots::ZelkSnapshotsImpl)
