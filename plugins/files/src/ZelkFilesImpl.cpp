#include "ZelkFilesImpl.h"

#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "status/Status.h"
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
  return zelk::needsPlugins(
      {messagelog::ZelkMessageLog::pluginName, status::ZelkStatus::pluginName, events::ZelkEvents::pluginName});
}

bool ZelkFilesImpl::start(zelk::Plugins& host) {
  const MessagePoster poster = posterProvider_ ? posterProvider_(host) : MessagePoster();
  events::Events* service = events::findEvents(host);
  if (status::findStatus(host) == nullptr || service == nullptr) {
    return false;
  }
  zelk::Attribute& progress = statusValue(host, "Progress");
  zelk::Attribute& operation = statusValue(host, "File Operation");
  fileOperation_ = &service->dataEvents().find("FileOperation");
  fileOperation_->addEventSink(&files_);
  events::TimerEvents& timers = service->timerEvents();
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

ZELK_EXPORT_PLUGIN(ZelkFilesImpl)
