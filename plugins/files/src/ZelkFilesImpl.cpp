#include "ZelkFilesImpl.h"

#include "events/ZelkEvents.h"
#include "zelk/PluginService.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace {

zelk::Attribute& statusValue(zelk::Plugins& host, const std::string& parameter) {
  const std::string path = "Status\\Categories\\Files\\Parameters\\" + parameter + "\\Attributes\\Value";
  zelk::Attribute* attribute = host.getAttribute(path);
  if (attribute == nullptr) {
    throw NotFoundExceptionImpl("find() '" + path + "' not found");
  }
  return *attribute;
}

}  // namespace

PluginDependencies ZelkFilesImpl::dependencies() {
  PluginDependencies description;
  for (const wchar_t* name : {L"MessageLog", L"Status", L"Events"}) {
    description.dependencies.insert(PluginDependency(name));
  }
  return description;
}

bool ZelkFilesImpl::start(zelk::Plugins& host) {
  const MessagePoster poster = posterProvider_ ? posterProvider_(host) : MessagePoster();
  auto* eventsPlugin = zelk::findPlugin<events::ZelkEvents>(host, L"Events");
  if (host.getPlugin(L"Status") == nullptr || eventsPlugin == nullptr) {
    return false;
  }
  zelk::Attribute& progress = statusValue(host, "Progress");
  zelk::Attribute& operation = statusValue(host, "File Operation");
  events::Events& service = eventsPlugin->events();
  fileOperation_ = &service.dataEvents().find("FileOperation");
  fileOperation_->addEventSink(&files_);
  events::TimerEvents& timers = service.timerEvents();
  ticks_ = timers.contains("2500ms") ? &timers.find("2500ms") : timers.create("2500ms", 2500);

  FilesImpl::Bindings bindings;
  bindings.worker.progress = &progress;
  bindings.worker.operation = &operation;
  bindings.worker.post = poster;
  events::DataEvent* completion = fileOperation_;
  bindings.worker.complete = [completion](const std::wstring& text) { completion->fireAsync(events::StringData{text}); };
  events::TimerEvent* ticks = ticks_;
  FilesImpl* files = &files_;
  bindings.ticks = [ticks, files](bool on) {
    if (on) {
      ticks->addEventSink(files);
    } else {
      ticks->removeEventSink(files);
    }
  };
  files_.start(std::move(bindings));
  return true;
}

void ZelkFilesImpl::stop() {
  if (fileOperation_ != nullptr) {
    fileOperation_->removeEventSink(&files_);
    fileOperation_ = nullptr;
  }
  files_.stop();
  ticks_ = nullptr;
}

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkFilesImpl>::handOut(plugin);
}
