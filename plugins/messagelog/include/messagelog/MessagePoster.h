#pragma once

// How a plug-in binds the message log in its start: through the host, by the
// plug-in's interface only.

#include <cstdint>
#include <functional>
#include <string>

#include "messagelog/MessageLog.h"
#include "zelk/PluginService.h"

namespace messagelog {

// Posts one message (type, category, text); callable from any thread.
using MessagePoster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

// A poster to that log; empty when it is not loaded. It holds the log by
// address, so the plug-in that keeps it must stop posting before the message
// log stops, as its dependency on "MessageLog" orders it.
inline MessagePoster posterFor(zelk::Plugins& host) {
  MessageLog* log = findMessageLog(host);
  if (log == nullptr) {
    return {};
  }
  return [log](std::int32_t type, const std::wstring& category, const std::wstring& text) {
    log->postMessage(type, category, text);
  };
}

}  // namespace messagelog
