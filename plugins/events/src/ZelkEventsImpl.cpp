/*
 * Loads the configured events into the tree, starts the services that run on them, and connects
 * two inputs from outside: the typed macro commands and a path attribute in the status tree.
 * Loading comes first, because the later steps look up what it created. A write to the path
 * attribute arrives in attributeChanged, which toggles a watch on that directory and reports the
 * outcome in the result attribute. Stopping takes the connections down again.
 */
#include "ZelkEventsImpl.h"

#include "EventsConfiguration.h"
#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Search.h"

namespace {

const char* const testHookPath = "Status\\Categories\\Test\\Parameters\\add/remove directory change event\\Attributes\\";

zelk::Attribute& testHookAttribute(zelk::Plugins& host, const std::string& name) {
  zelk::Attribute* attribute = host.getAttribute(testHookPath + name);
  if (attribute == nullptr) {
    zelk::detail::throwNotFound(name);
  }
  return *attribute;
}

}  // namespace

bool ZelkEventsImpl::start(zelk::Plugins& host) {
  loadEventsConfiguration(xml::findXml(host), host.getValue(L"MainDirectory"), root_);
  // The lookup needs the loaded tree: without a "2s" timer, find ends start with
  // NotFoundException.
  root_.watches().start(root_.timerEvents().find("2s"));
  bindTestHook(host);
  addMacroCommands(host);
  return true;
}

// The macro recorder listens to these events; without the event there is
// nobody to tell.
void ZelkEventsImpl::addMacroCommands(zelk::Plugins& host) {
  const auto fireData = [this](const char* name) {
    if (events::DataEvent* event = root_.dataEvents().lookup(name)) {
      event->fire(events::StringData{L"Default"});
    }
  };
  commands_.add(host, L"MACROSTART", [fireData] { fireData("MacroStartRecording"); });
  commands_.add(host, L"MACROSTOP", [this] {
    if (events::StandardEvent* event = root_.standardEvents().lookup("MacroStopRecording")) {
      event->fire(nullptr);
    }
  });
  commands_.add(host, L"MACRORUN", [fireData] { fireData("MacroRun"); });
}

void ZelkEventsImpl::bindTestHook(zelk::Plugins& host) {
  subtreeAttribute_ = &testHookAttribute(host, "Watch subdirectories");
  resultAttribute_ = &testHookAttribute(host, "Result");
  pathAttribute_ = &testHookAttribute(host, "Path to directory");
  // Subscribing comes last, since attributeChanged uses the other two pointers as soon as a path
  // is written.
  pathAttribute_->addEventSink(this);
}

void ZelkEventsImpl::stop() {
  commands_.clear();
  root_.oneShots().unbind();
  // Null when the hook was never bound or an earlier stop already let go of it.
  if (pathAttribute_ != nullptr) {
    pathAttribute_->removeEventSink(this);
    pathAttribute_ = nullptr;
  }
  root_.watches().stop();
}

void ZelkEventsImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != pathAttribute_) {
    return;
  }
  const std::string path = plat::narrowLow8(attribute.getValueAsString());
  try {
    // An empty path toggles nothing but still clears the result.
    if (!path.empty()) {
      toggleWatch(path);
    }
    resultAttribute_->setValue(std::wstring());
  } catch (const events::InvalidDirectoryChangeException& error) {
    resultAttribute_->setValue(error.getMessage());
  }
}

void ZelkEventsImpl::toggleWatch(const std::string& path) {
  // The same path written twice makes a watch and then removes it.
  auto& watches = root_.directoryChangeEvents();
  if (watches.contains(path)) {
    events::DirectoryChangeEvent& watch = watches.get(path);
    watch.removeEventSink(this);
    watches.remove(&watch);
  } else {
    events::DirectoryChangeEvent* watch = watches.create(path, subtreeAttribute_->getValueAsLong() != 0);
    watch->addEventSink(this);
  }
}

ZELK_EXPORT_PLUGIN(ZelkEventsImpl)
