#pragma once

// How a plug-in binds the message log in its start: through the host, by the
// plug-in's interface only.

#include <cstdint>
#include <functional>
#include <string>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "zelk/Exception.h"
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

// A plug-in's start that failed, told as one SYSERROR in the plug-in's
// category: "The start failed: " and the reason (for a damaged configuration
// file its path and the line or element at fault, as its reader says). Only
// traced when the log is not loaded.
inline void reportFailedStart(zelk::Plugins& host, const std::wstring& plugin, const std::wstring& reason) {
  const std::wstring text = L"The start failed: " + reason;
  if (MessageLog* log = findMessageLog(host)) {
    log->postMessage(kSysError, plugin, text);
  } else {
    plat::debugOutput(plugin + L": " + text + L"\n");
  }
}

// A reader's fault in a file as a message names it: the fault's text when
// it names the file already (the XML service's load does), else the path,
// ": " and the text.
inline std::wstring faultInFile(const std::wstring& path, const std::wstring& what) {
  return what.find(path) != std::wstring::npos ? what : path + L": " + what;
}

// Runs a plug-in's start (a callable that tells whether it started): what
// escapes it is told as above with the exception's text, and the start fails.
// A start that fails without throwing tells its own reason.
template <class Start>
bool reportedStart(zelk::Plugins& host, const std::wstring& plugin, Start&& start) {
  try {
    return start();
  } catch (...) {
    reportFailedStart(host, plugin, zelk::currentExceptionText());
    return false;
  }
}

}  // namespace messagelog
