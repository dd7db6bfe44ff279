#pragma once

// The user-visible message log of the plug-in "MessageLog". Any plug-in posts
// a message with a type, a category (as a rule its module's name) and a text,
// from any thread. The log writes every message to Zelk.log in the folder
// Logfiles of the data folder, traces it to the developer output when its
// type is selected by the status attribute "Trace Message Types", lists the
// latest warnings, errors and informations in the status list "Messages"
// (category "System Information", parameter "MessageLog") and hands matching
// messages to subscribers, always on the main thread.
//
// Reach it with messagelog::findMessageLog(host).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/EventData.h"
#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace messagelog {

// Message types: single bits (NOTRACE aside), so a mask selects several.
enum MessageType : std::int32_t {
  kNoTrace = 0,
  kWarning = 1,
  kError = 2,
  kInfo = 4,
  kSysWarning = 8,
  kSysError = 16,
  kSysInfo = 32,
};

// The category that matches every category in a filter.
inline constexpr const wchar_t* kAllCategories = L"ALL_CATEGORIES";

// How many messages getLogmessages can return: the latest ones are kept.
inline constexpr std::size_t kKeptMessages = 1000;

// A message matches when the category is kAllCategories or equal to the
// message's, and its type shares a bit with the mask: -1 matches every type
// but NOTRACE, 0 matches nothing.
struct LogmessageFilter {
  std::wstring category;
  std::int32_t typeMask = -1;
};

// Receives the messages of a subscription on the main thread; the record
// lives only during the call.
class ZELK_EXPORT LogmessageSink {
 public:
  virtual void onLogmessage(const events::LogmessageData& message) = 0;

 protected:
  ~LogmessageSink() = default;
};

// Destroying it ends the subscription; destroy it on the main thread.
class ZELK_EXPORT MessageLogSubscription {
 public:
  virtual ~MessageLogSubscription() = default;
};

class ZELK_EXPORT MessageLog {
 public:
  // Copies of the kept messages that match: categories in order, each in
  // arrival order. The log keeps the latest messages only (a bounded store).
  virtual std::vector<events::LogmessageData> getLogmessages(const LogmessageFilter& filter) = 0;
  // From now on the sink receives every posted message that matches. The
  // sink must outlive the subscription. Main thread only.
  virtual std::unique_ptr<MessageLogSubscription> subscribe(LogmessageSink* sink, const LogmessageFilter& filter) = 0;
  // Posts from any thread; on the main thread the receivers have run when it
  // returns, from another they run later on the main thread. Before the
  // plug-in's start a message is only traced.
  virtual void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) = 0;
  // Forgets the kept messages and empties the status list; Zelk.log stays.
  virtual void clear() = 0;

 protected:
  ~MessageLog() = default;
};

// The plug-in "MessageLog". Depends on "Events" and "Status".
class ZELK_EXPORT ZelkMessageLog : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MessageLog";

  virtual MessageLog& messageLog() = 0;

 protected:
  ~ZelkMessageLog() override = default;
};

// The message log of the loaded plug-in "MessageLog"; null when it is not loaded.
inline MessageLog* findMessageLog(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkMessageLog>(host);
  return plugin != nullptr ? &plugin->messageLog() : nullptr;
}

}  // namespace messagelog
