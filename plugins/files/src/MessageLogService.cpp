// Where the plug-in finds the message log: the plug-in "MessageLog" through
// the host, by its interface only. Both of the service's threads post to it;
// the worker has ended before this plug-in stops, and this plug-in stops
// before the message log.

#include "ZelkFilesImpl.h"
#include "messagelog/MessageLog.h"

ZelkFilesImpl::PosterProvider ZelkFilesImpl::defaultPosterProvider() {
  return [](zelk::Plugins& host) -> MessagePoster {
    auto* plugin = dynamic_cast<messagelog::ZelkMessageLog*>(host.getPlugin(L"MessageLog"));
    if (plugin == nullptr) {
      return {};
    }
    messagelog::MessageLog* log = &plugin->messageLog();
    return [log](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      log->postMessage(type, category, text);
    };
  };
}
