/*
 * Turns each posted message into an event on the main thread and, as a receiver of that same
 * event, writes it to the log file, the status list and an in-memory store. postMessage stamps and
 * traces on the calling thread, then fires at once on the main thread or goes through
 * queueForMain, from which drainWaiting fires later. start must come before messages can be
 * delivered or subscribed to, and stop undoes whatever part of start was reached. Two mutexes
 * divide the shared state: one for the store, one for the waiting queue with its drop counter and
 * request flag.
 */
#include "MessageLogImpl.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "MessageFormat.h"
#include "events/ZelkEvents.h"
#include "platform/text.h"
#include "platform/window.h"
#include "status/Status.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginService.h"

namespace messagelog {
namespace {

const char* const kEventName = "LogmessageEvent";

// The window that drains the other threads' messages on the main thread: a
// posted message asks for a batch, and a timer takes up what waits when that
// post could not be made (the main thread's queue was full).
const wchar_t* const kQueueWindowClass = L"ZelkMessageLogQueue";
constexpr std::uint32_t kDrainMessage = plat::WM_USER + 1;
constexpr std::uintptr_t kRetryTimer = 1;
constexpr std::uint32_t kRetryMs = 500;
// Messages fired per drain, so other work of the main thread goes on between.
constexpr std::size_t kDrainBatch = 100;

// Being subscribed lasts exactly as long as this object: the constructor adds it to the event and
// the destructor removes it. It owns neither the event nor the sink, so both must outlive it.
class MessageLogSubscriptionImpl final : public MessageLogSubscription, public events::DataEventSink {
 public:
  MessageLogSubscriptionImpl(events::DataEvent& event, LogmessageSink* sink, const LogmessageFilter& filter)
      : event_(event), sink_(sink), filter_(filter) {
    event_.addEventSink(this);
  }
  ~MessageLogSubscriptionImpl() override { event_.removeEventSink(this); }

  void onData(const events::LogmessageData& data) override {
    if (matches(filter_, data)) {
      // The sink sees a reference to a copy that ends with this call, so it must copy what it
      // wants to keep.
      const events::LogmessageData copy = data;
      sink_->onLogmessage(copy);
    }
  }
  void onData(const events::StringData&) override {}
  void onData(const events::Data&) override {}

 private:
  events::DataEvent& event_;
  LogmessageSink* sink_;
  const LogmessageFilter filter_;
};

std::int64_t secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Turns a missing plug-in into an exception, so the callers in start and bindStatus can chain
// calls on the result without a null check.
template <class Plugin>
Plugin& loadedPlugin(zelk::Plugins& host, const std::wstring& name) {
  auto* plugin = zelk::findPlugin<Plugin>(host, name);
  if (plugin == nullptr) {
    throw NotFoundExceptionImpl("the plug-in " + plat::toUtf8(name) + " is not loaded");
  }
  return *plugin;
}

}  // namespace

MessageLogImpl::~MessageLogImpl() { stop(); }

std::vector<events::LogmessageData> MessageLogImpl::getLogmessages(const LogmessageFilter& filter) {
  std::vector<events::LogmessageData> found;
  // Held until the return because the main thread may append in keep meanwhile. The caller gets
  // copies and needs no lock afterwards.
  std::lock_guard<std::mutex> lock(storeMutex_);
  for (const events::LogmessageData& message : store_) {
    if (matches(filter, message)) {
      found.push_back(message);
    }
  }
  // Categories in order, each in arrival order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.category < b.category; });
  return found;
}

std::unique_ptr<MessageLogSubscription> MessageLogImpl::subscribe(LogmessageSink* sink,
                                                                  const LogmessageFilter& filter) {
  // Null until start has created the event, so a subscription asked for earlier yields null, as
  // does a null sink.
  events::DataEvent* event = event_.load();
  if (event == nullptr || sink == nullptr) {
    return nullptr;
  }
  return std::make_unique<MessageLogSubscriptionImpl>(*event, sink, filter);
}

void MessageLogImpl::postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) {
  // The time is taken here, so a message that waits in the queue keeps the moment of its posting.
  events::LogmessageData message{category, type, text, secondsNow()};
  // Type 0 shares no bit with any mask and is never traced. The mask starts as -1, so until
  // bindStatus reads the attribute every other type is.
  if ((type & traceMask_.load()) != 0) {
    std::cerr << plat::toUtf8(traceLine(message)) << std::flush;
  }
  events::DataEvent* event = event_.load();
  if (event == nullptr) {
    return;
  }
  if (zelk::VerifyMainThread()) {
    event->fire(message);
  } else {
    queueForMain(std::move(message));
  }
}

void MessageLogImpl::queueForMain(events::LogmessageData message) {
  const plat::Hwnd window = queueWindow_.load();
  if (window == 0) {
    return;  // not started, or stopped: only traced
  }
  {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    // At the limit the new message is lost, not the oldest; drainWaiting reports the count later.
    if (waiting_.size() >= kWaitingLimit) {
      ++dropped_;
      return;
    }
    waiting_.push_back(std::move(message));
    // A drain is already requested and will find this message, so no second post is made.
    if (drainAsked_) {
      return;
    }
    drainAsked_ = true;
  }
  // Posted after the lock is released, so a drain on the main thread can take the mutex at once.
  if (plat::postMessage(window, kDrainMessage, 0, 0) != plat::PostResult::ok) {
    // The timer takes it up.
    std::lock_guard<std::mutex> lock(waitingMutex_);
    drainAsked_ = false;
  }
}

void MessageLogImpl::drainWaiting() {
  std::vector<events::LogmessageData> batch;
  std::uint64_t dropped = 0;
  bool more = false;
  {
    // Messages are moved out under the lock and fired after it, because a listener that posts from
    // another thread, or a slow one, must not meet a held queue.
    std::lock_guard<std::mutex> lock(waitingMutex_);
    while (!waiting_.empty() && batch.size() < kDrainBatch) {
      batch.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    // The drop count is taken only by the drain that empties the queue, so a long flood gives one
    // line at its end instead of one per batch.
    if (waiting_.empty()) {
      dropped = dropped_;
      dropped_ = 0;
    }
    more = !waiting_.empty();
    // The flag stays set while messages remain, as this drain asks for the next one itself. With
    // 250 waiting, the batches are 100, 100 and 50, and the last clears the flag.
    drainAsked_ = more;
  }
  if (more && plat::postMessage(queueWindow_.load(), kDrainMessage, 0, 0) != plat::PostResult::ok) {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    drainAsked_ = false;
  }
  events::DataEvent* event = event_.load();
  if (event == nullptr) {
    return;
  }
  for (const events::LogmessageData& message : batch) {
    event->fire(message);
  }
  if (dropped != 0) {
    // Already on the main thread, so this fires directly and does not enter the queue it reports
    // on.
    postMessage(kSysError, L"MessageLog",
                std::to_wstring(dropped) + L" messages of other threads were dropped: the message log's queue of " +
                    std::to_wstring(kWaitingLimit) + L" was full");
  }
}

std::intptr_t MessageLogImpl::queueWindowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                              std::intptr_t lParam) {
  if (message != kDrainMessage && message != plat::WM_TIMER) {
    return plat::defWindowProc(window, message, wParam, lParam);
  }
  // The user data is set only after the window exists, so a null here means there is no log to
  // drain yet.
  if (auto* log = reinterpret_cast<MessageLogImpl*>(plat::windowUserData(window))) {
    log->drainWaiting();
  }
  return 0;
}

void MessageLogImpl::openQueueWindow() {
  plat::registerClass(plat::WindowClass{kQueueWindowClass, &MessageLogImpl::queueWindowProc, nullptr});
  const plat::Hwnd window = plat::createWindow(kQueueWindowClass);
  // Without a window queueWindow_ stays 0, and messages of other threads are only traced.
  if (window == 0) {
    return;
  }
  plat::setWindowUserData(window, reinterpret_cast<std::intptr_t>(this));
  plat::setTimer(window, kRetryTimer, kRetryMs);
  // Published last: from here on other threads may post to the window, which by now knows its log
  // and has its timer.
  queueWindow_ = window;
}

void MessageLogImpl::closeQueueWindow() {
  // Zeroing the handle first makes queueForMain turn away later messages before the window goes.
  // What still waits is discarded below, not delivered.
  const plat::Hwnd window = queueWindow_.exchange(0);
  if (window != 0) {
    plat::destroyWindow(window);
  }
  plat::unregisterClass(kQueueWindowClass);
  std::lock_guard<std::mutex> lock(waitingMutex_);
  waiting_.clear();
  dropped_ = 0;
  drainAsked_ = false;
}

void MessageLogImpl::clear() {
  {
    // The lock ends before the attributes are set, since a listener of theirs could call
    // getLogmessages and this mutex cannot be locked twice by one thread. Zelk.log keeps its
    // lines.
    std::lock_guard<std::mutex> lock(storeMutex_);
    store_.clear();
  }
  if (messages_ != nullptr) {
    messages_->setValue(zelk::StringList());
    unreadMessages_->setValue(0);
  }
}

void MessageLogImpl::start(zelk::Plugins& host) {
  host_ = &host;
  // The session before keeps its record as Zelk.log.1.
  logFile_.open(host.getValue(L"DataDirectory"), L"Zelk.log", 0, LogFile::Earlier::keep);
  events::DataEvents& dataEvents =
      loadedPlugin<events::ZelkEvents>(host, events::ZelkEvents::pluginName).events().dataEvents();
  dataEvents.create(kEventName);
  event_ = &dataEvents.find(kEventName);
  // Binds the attributes before the log joins the event, so onData never runs with the list found
  // but its counters not. If this throws, receiving_ is still false and stop will not remove a
  // sink that was never added.
  bindStatus(host);
  event_.load()->addEventSink(this);
  receiving_ = true;
  openQueueWindow();
  zelk::SetAsyncFailureReporter(&MessageLogImpl::reportAsyncFailure, this);
}

void MessageLogImpl::reportAsyncFailure(void* log, const std::wstring& text) {
  static_cast<MessageLogImpl*>(log)->postMessage(kSysError, L"ZelkAsyncAttributes", text);
}

void MessageLogImpl::bindStatus(zelk::Plugins& host) {
  status::Categories& categories =
      loadedPlugin<status::ZelkStatus>(host, status::ZelkStatus::pluginName).status().categories();
  zelk::Attributes& log = categories.find("System Information").parameters().find("MessageLog").getAttributes();
  messages_ = &log.find("Messages");
  unreadMessages_ = &log.find("Unread Messages");
  maxIndex_ = &log.find("Max Index");
  traceMessageTypes_ = &log.find("Trace Message Types");
  // Read once by hand, because attributeChanged only hears of later changes.
  traceMask_ = traceMessageTypes_->getValueAsLong();
  subscribeTo(traceMessageTypes_);
  status::Parameters& test = categories.find("Test").parameters();
  zelk::Attributes& create = test.find("create log message").getAttributes();
  testCategory_ = &create.find("Category");
  testMessage_ = &create.find("Message");
  testType_ = &create.find("Type");
  subscribeTo(testType_);
  // Looked up in every build, so a configuration without this name fails the start even where
  // nothing subscribes to it.
  throwType_ = &test.find("throw exception").getAttributes().find("Type");
#ifdef ZELK_TEST_HOOKS
  subscribeTo(throwType_);
#endif
}

void MessageLogImpl::subscribeTo(zelk::Attribute* attribute) {
  attribute->addEventSink(this);
  // Noted after the sink was added, so stop removes it from just those attributes that took it,
  // even after a start that broke off.
  subscribed_.push_back(attribute);
}

void MessageLogImpl::stop() {
  // First, since the reporter holds a pointer to this object and would post into a log being taken
  // down. The destructor runs stop again; the emptied list and receiving_ keep that pass from
  // removing a sink twice.
  zelk::SetAsyncFailureReporter(nullptr, nullptr);
  closeQueueWindow();
  for (auto attribute = subscribed_.rbegin(); attribute != subscribed_.rend(); ++attribute) {
    (*attribute)->removeEventSink(this);
  }
  subscribed_.clear();
  if (receiving_) {
    event_.load()->removeEventSink(this);
    receiving_ = false;
  }
  logFile_.close();
}

void MessageLogImpl::reopenLogFile() {
  logFile_.close();
  // Null until start has run; then there is no data directory to ask for and the file just stays
  // closed.
  if (host_ != nullptr) {
    logFile_.open(host_->getValue(L"DataDirectory"), L"Zelk.log", 0);
  }
}

void MessageLogImpl::onData(const events::LogmessageData& data) {
  const events::LogmessageData message = data;
  // The file is closed during hibernation, while the list and the store go on receiving.
  if (logFile_.isOpen()) {
    logFile_.writeLine(fileLine(message));
  }
  if (isListed(message.type) && messages_ != nullptr) {
    list(message);
  }
  keep(message);
}

// The oldest entry gives way once the list holds "Max Index" entries; a
// lowered maximum shortens the list by one entry per new message.
void MessageLogImpl::list(const events::LogmessageData& message) {
  const zelk::StringList& listed = messages_->getValueAsStringList();
  // The signed comparison keeps a negative maximum from turning into a huge one. The empty check
  // covers a maximum of 0 or less: nothing is popped from an empty list, and the newest message is
  // still shown.
  if (!listed.empty() && static_cast<std::int64_t>(listed.size()) >= maxIndex_->getValueAsLong()) {
    messages_->popFront();
  }
  messages_->pushBack(listRecord(message), false);
  // Counts arrivals, not entries: after five errors with a maximum of 3 the list holds three and
  // this says 5.
  unreadMessages_->setValue(unreadMessages_->getValueAsLong() + 1);
}

void MessageLogImpl::keep(const events::LogmessageData& message) {
  std::lock_guard<std::mutex> lock(storeMutex_);
  if (store_.size() >= kKeptMessages) {
    store_.pop_front();
  }
  store_.push_back(message);
}

void MessageLogImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == traceMessageTypes_) {
    traceMask_ = attribute.getValueAsLong();
  } else if (&attribute == testType_) {
    const std::int32_t type = attribute.getValueAsLong();
    // Setting the type is what posts, so category and text must be set before it. Zero and
    // negative values post nothing.
    if (type > 0) {
      postMessage(type, testCategory_->getValueAsString(), testMessage_->getValueAsString());
    }
  } else if (&attribute == throwType_ && attribute.getValueAsLong() != 5) {
    // Only builds with test hooks subscribe to it: it lets a test see how a
    // failing listener reaches the code that set the attribute. The value 5
    // is kept apart and does nothing here.
    throw NotFoundExceptionImpl("Test exception.");
  }
}

}  // namespace messagelog
