#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "events/DataEvent.h"
#include "events/EventSinks.h"
#include "logfile/LogFile.h"
#include "messagelog/MessageLog.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace messagelog {

// The log's service: the receiver of the data event "LogmessageEvent" and the
// listener of its status attributes. Created with the plug-in; start binds
// the event, the status attributes and Zelk.log. Everything but postMessage
// and getLogmessages belongs to the main thread.
//
// The messages of other threads wait in the log's own queue for the main
// thread, which a window of the log's drains a batch at a time: one message
// of the main thread's queue at most stands for them, so a thread that posts
// without end leaves the crossings of every other thread alone. The queue
// holds at most kWaitingLimit; what comes beyond is dropped, counted and said
// so in one line.
class MessageLogImpl final : public MessageLog, public events::DataEventSink, public zelk::AttributeEventSink {
 public:
  static constexpr std::size_t kWaitingLimit = 1000;

  MessageLogImpl() = default;
  MessageLogImpl(const MessageLogImpl&) = delete;
  MessageLogImpl& operator=(const MessageLogImpl&) = delete;
  ~MessageLogImpl();

  std::vector<events::LogmessageData> getLogmessages(const LogmessageFilter& filter) override;
  std::unique_ptr<MessageLogSubscription> subscribe(LogmessageSink* sink, const LogmessageFilter& filter) override;
  void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) override;
  void clear() override;

  // Opens Zelk.log, creates the event and binds the status attributes.
  // zelk::NotFoundException when "Events" or "Status" is not loaded or a
  // status name is missing; what was bound stays bound until stop.
  void start(zelk::Plugins& host);
  // Lets go of the attributes and the event and closes the log file.
  void stop();
  void closeLogFile() { logFile_.close(); }
  // Opens Zelk.log again, emptied, as at start.
  void reopenLogFile();

  void onData(const events::LogmessageData& data) override;
  void onData(const events::StringData&) override {}
  void onData(const events::Data&) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // Crossings between threads refused by the asynchronous attribute library
  // (its queue of waiting messages was full); called on the main thread.
  static void reportAsyncFailure(void* log, const std::wstring& text);
  void bindStatus(zelk::Plugins& host);
  void list(const events::LogmessageData& message);
  void keep(const events::LogmessageData& message);
  void subscribeTo(zelk::Attribute* attribute);
  // Another thread's message into the queue; the window is told when it was
  // not told already.
  void queueForMain(events::LogmessageData message);
  // On the main thread: fires a batch of the waiting messages.
  void drainWaiting();
  void openQueueWindow();
  void closeQueueWindow();
  static std::intptr_t queueWindowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam);

  zelk::Plugins* host_ = nullptr;
  std::atomic<events::DataEvent*> event_{nullptr};
  bool receiving_ = false;
  std::mutex storeMutex_;
  std::deque<events::LogmessageData> store_;
  zelk::Attribute* messages_ = nullptr;
  zelk::Attribute* unreadMessages_ = nullptr;
  zelk::Attribute* maxIndex_ = nullptr;
  zelk::Attribute* traceMessageTypes_ = nullptr;
  std::atomic<std::int32_t> traceMask_{-1};
  zelk::Attribute* testType_ = nullptr;
  zelk::Attribute* testCategory_ = nullptr;
  zelk::Attribute* testMessage_ = nullptr;
  zelk::Attribute* throwType_ = nullptr;
  // The attributes subscribed to, in subscription order.
  std::vector<zelk::Attribute*> subscribed_;
  LogFile logFile_;
  // The other threads' messages on their way to the main thread.
  std::mutex waitingMutex_;
  std::deque<events::LogmessageData> waiting_;
  std::uint64_t dropped_ = 0;
  bool drainAsked_ = false;
  std::atomic<plat::Hwnd> queueWindow_{0};
};

}  // namespace messagelog
