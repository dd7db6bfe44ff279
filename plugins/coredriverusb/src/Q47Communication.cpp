/*
 * Runs one Q47 link on a thread of its own, steered from the main thread. Activate, leave, reopen
 * and hibernate travel as thread messages, blocks to send as messages that own their data, and a
 * timer tick drives the link's regular work. The link reports through the Worker, which turns its
 * outlets into asynchronous status updates, data events and log entries. The main object and the
 * thread's lambda each hold the Worker by shared_ptr, so whichever lets go last frees it. Unless
 * the context says embedded, neither worker nor thread exists and the public calls have no link to
 * act on.
 */
#include "coredriverusb/Q47Communication.h"

#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "Trace.h"
#include "coredriver/OperatingSystemResourceException.h"
#include "coredriverusb/Q47Link.h"
#include "coredriverusb/SPICtrl.h"
#include "events/DataEvent.h"
#include "events/Events.h"
#include "messagelog/MessageLog.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "platform/waitable_timer.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace coredriverusb {

namespace {

using coredriver::OperatingSystemResourceExceptionImpl;

std::wstring widen(const char* text) { return std::wstring(text, text + std::strlen(text)); }

using Block = std::vector<std::uint8_t>;

}  // namespace

// Everything the link thread uses, shared with the thread so that a thread
// that does not end in time never works on freed memory.
class Q47Communication::Worker final : public events::DataEventSink, public Q47LinkOutlets {
 public:
  // Without a port source in the context the worker falls back to real serial ports.
  Worker(const Q47Context& context, const PortSettings& port, coredriver::CoreStatus& status)
      : settings_(port),
        ports_(context.ports ? context.ports : std::make_shared<SerialPortSource>()),
        sendEvent_(context.sendEvent),
        receiveEvent_(context.receiveEvent),
        status_(status),
        messages_(context.messages),
        options_(context.options),
        link(settings_, *ports_, *this) {
    // The first two events reset themselves, so one signal answers one wait. The stop event stays
    // set, because the loop, pause and stopping all have to see it, however late they look.
    ready = plat::Event::create(plat::Event::Reset::automatic, false);
    hibernated = plat::Event::create(plat::Event::Reset::automatic, false);
    stop = plat::Event::create(plat::Event::Reset::manual, false);
  }

  std::uint32_t run();

  // Data events: only bytes are sent; they reach the thread as a block.
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  // Copies the bytes into a block whose ownership goes with the message. The lock makes the check
  // of accepting_ and the post one step, so that no block can enter the queue after drain has
  // emptied it.
  void onData(const events::Data& data) override {
    auto block = std::make_unique<Block>(data.bytes);
    std::lock_guard<std::mutex> guard(postLock_);
    if (!accepting_) return;
    if (plat::postThreadOwned(threadId.load(), kSendBlock, block) != plat::PostResult::ok) {
      trace(L"Q47: a block to send was lost: the link thread takes no more messages");
    }
  }

  void setCommunication(std::int32_t address, std::int32_t flag) override { status_.setQ47CommunicationAsync(address, flag); }
  void setLinkState(std::int32_t address, std::int32_t state) override { status_.setQ47LinkStateAsync(address, state); }
  void frameReceived(const std::vector<std::uint8_t>& frame) override {
    if (receiveEvent_ != nullptr) zelk::FireAsync(receiveEvent_, events::Data{frame});
  }
  void error(const std::wstring& text) override { log(messagelog::kError, text); }
  void trace(const std::wstring& text) override { coredriverusb::trace(text); }
  // True when the whole period passed, false when stop was set before or during it, which tells
  // the link to give up its tries.
  bool pause(std::chrono::milliseconds period) override {
    return plat::waitForSingleObject(*stop, static_cast<std::uint32_t>(period.count())) == plat::WAIT_TIMEOUT;
  }
  // Posted rather than called: the link asks for this in the middle of flush, and the reopen must
  // run only after flush has returned.
  void requestReopen() override { plat::postThreadMessage(threadId.load(), kReopen, 0, 0); }
  bool stopping() const override { return stop->isSet(); }

  void log(std::int32_t type, const std::wstring& text) const {
    if (messages_) messages_(type, kMessageCategory, text);
  }

  // Filled in by the Q47Communication constructor once the thread exists; 0 until then.
  std::atomic<plat::ThreadId> threadId{0};
  // Set by the link thread in fail and read from the main thread through Q47Communication::failed,
  // hence atomic.
  std::atomic<bool> failed{false};
  std::shared_ptr<plat::Event> ready;
  std::shared_ptr<plat::Event> hibernated;
  std::shared_ptr<plat::Event> stop;

 private:
  void loop(plat::Waitable& ticker);
  bool handle(const plat::Msg& message);
  void fail(const std::wstring& text);
  void drain();

  const PortSettings settings_;
  std::shared_ptr<Q47PortSource> ports_;
  events::DataEvent* sendEvent_;
  events::DataEvent* receiveEvent_;
  coredriver::CoreStatus& status_;
  messagelog::MessagePoster messages_;
  Q47Options options_;
  std::mutex postLock_;
  bool accepting_ = true;

 public:
  // Constructed from settings_ and *ports_, so it has to be declared after them: members are built
  // in the order of declaration and destroyed in reverse.
  Q47Link link;
};

// Body of the link thread. The queue must exist and the sink be subscribed before ready is set,
// since the constructor waits for it and start may post at once afterwards. However the loop ends,
// the port is closed, the subscription is taken back and the queue is drained, in this order, so
// that blocks posted up to the last moment are freed too. The exit code is 1 after fail and 0
// otherwise.
std::uint32_t Q47Communication::Worker::run() {
  plat::ensureMessageQueue();
  if (sendEvent_ != nullptr) sendEvent_->addEventSinkAsync(this);
  ready->set();
  try {
    std::shared_ptr<plat::Waitable> ticker;
    if (options_.ticker) {
      ticker = options_.ticker();
    } else {
      // Each link has a timer of its own: links sharing one named timer would
      // re-arm it for each other and split its ticks between their threads.
      std::shared_ptr<plat::WaitableTimer> timer;
      try {
        timer = plat::WaitableTimer::create();
      } catch (const std::system_error& error) {
        throw OperatingSystemResourceExceptionImpl(L"Create WaitableTimer in Core Q47-Connection Thread", error.code().value());
      }
      if (!timer->set(std::chrono::milliseconds(options_.firstTickMs), options_.tickMs)) {
        throw OperatingSystemResourceExceptionImpl(L"Set WaitableTimer in Core Q47-Connection Thread", errno);
      }
      ticker = timer;
    }
    loop(*ticker);
  } catch (const zelk::Exception& e) {
    fail(e.getMessage());
  } catch (const std::exception& e) {
    fail(widen(e.what()));
  } catch (...) {
    fail(L"an unknown exception");
  }
  link.closePort();
  if (sendEvent_ != nullptr) sendEvent_->removeEventSinkAsync(this);
  drain();
  return failed ? 1 : 0;
}

// Called from the catch clauses of run. Communication goes to 0 together with the failed state, so
// that the status does not go on showing a live partner once the thread has gone.
void Q47Communication::Worker::fail(const std::wstring& text) {
  failed = true;
  log(messagelog::kError, L"Q47: the link of I/O-system address " + std::to_wstring(link.address()) +
                              L" stopped: " + text);
  setCommunication(link.address(), 0);
  setLinkState(link.address(), coredriver::CoreStatus::failed);
}

void Q47Communication::Worker::loop(plat::Waitable& ticker) {
  // The stop event ends the loop even when the leave message found the queue full.
  plat::Waitable* objects[] = {&ticker, stop.get()};
  for (;;) {
    const std::uint32_t woke = plat::msgWaitForMultipleObjects(objects, plat::INFINITE, plat::QS_ALLINPUT);
    if (woke == plat::WAIT_FAILED) throw OperatingSystemResourceExceptionImpl(L"Wait in Core Q47-Connection Thread", errno);
    plat::Msg message;
    // The queue is emptied before the tick is looked at, so commands go first: if a tick wakes the
    // thread while kDeactivate is queued, the loop returns without another tick.
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (!handle(message)) return;
    }
    if (stopping()) return;
    // WAIT_OBJECT_0 is the first entry of objects, the ticker. A wake by a message alone does no
    // tick, so traffic in the queue does not speed up the link's counters.
    if (woke == plat::WAIT_OBJECT_0) link.tick();
  }
}

// False when the thread is to leave its loop.
bool Q47Communication::Worker::handle(const plat::Msg& message) {
  if (message.hwnd != 0) {
    plat::dispatchMessage(message);  // asynchronous deliveries to this thread's sinks
    return true;
  }
  switch (message.message) {
    case kActivate: link.activate(); break;
    // Leaves the loop at once; whatever is queued behind this message is left to drain.
    case kDeactivate: link.deactivate(); return false;
    case kSendBlock:
      // The block is back in a unique_ptr before the link sees it, so it is freed even when send
      // drops it.
      if (std::unique_ptr<Block> block = plat::takeOwned<Block>(message.wParam)) link.send(std::move(*block));
      break;
    case kReopen: link.reopen(); break;
    case kPrepareHibernate:
      link.prepareHibernate();
      // Set only after the link has closed its port, because the main thread is waiting for
      // exactly that in prepareHibernate.
      hibernated->set();
      break;
    default: break;
  }
  return true;
}

// The blocks still queued are freed; deliveries to the sinks run (they find
// no subscription any more).
void Q47Communication::Worker::drain() {
  {
    std::lock_guard<std::mutex> guard(postLock_);
    // Cleared under the lock: an onData already holding it finishes its post, which the loop below
    // then finds, and a later one returns at its check.
    accepting_ = false;
  }
  plat::Msg message;
  while (plat::peekMessage(message, plat::PM_REMOVE)) {
    if (message.hwnd != 0) {
      plat::dispatchMessage(message);
    } else if (message.message == kSendBlock) {
      // The returned pointer is dropped on the spot, which frees the block.
      plat::takeOwned<Block>(message.wParam);
    }
  }
}

// Gathers from the status tree and the event registry what a link needs. The status member is not
// filled in here; the caller has to set it, since the constructor dereferences it on an embedded
// system.
Q47Context Q47Context::lookUp(const coredriver::StatusLookup& status, events::Events* events,
                              messagelog::MessagePoster messages) {
  Q47Context context;
  context.embedded = status("System Information", "OS Information", "Embedded").getValueAsLong() == 1;
  context.spiCommunication = &status("System Information", "Core", "SPI Communication");
  if (events != nullptr) {
    context.sendEvent = events->dataEvents().lookup("Q47DataSend");
    context.receiveEvent = events->dataEvents().lookup("Q47DataReceive");
  }
  context.messages = std::move(messages);
  return context;
}

// Returns only when the thread can take messages or has already ended. Outside an embedded system
// it returns early with worker_ null, which the other methods test before they touch the link.
Q47Communication::Q47Communication(const Q47Context& context, const PortSettings& port)
    : address_(port.ioQ47Address), status_(context.status), messages_(context.messages), options_(context.options) {
  if (!context.embedded) return;
  spiCommunication_ = context.spiCommunication;
  if (spiCommunication_ != nullptr) spiCommunication_->addEventSink(this);
  worker_ = std::make_shared<Worker>(context, port, *status_);
  try {
    // The lambda gets its own shared_ptr and not this, because the thread may outlive the
    // Q47Communication object.
    std::shared_ptr<Worker> worker = worker_;
    thread_ = plat::Thread::start(L"Q47 Thread", [worker] { return worker->run(); });
  } catch (const std::system_error& error) {
    // The destructor does not run for a constructor that throws, so the subscription is taken back
    // here.
    if (spiCommunication_ != nullptr) spiCommunication_->removeEventSink(this);
    spiCommunication_ = nullptr;
    worker_.reset();
    throw OperatingSystemResourceExceptionImpl(L"Create Q47 thread", error.code().value());
  }
  worker_->threadId = thread_->id();
  // The thread is ready, or ended before it could be: either way no wait for ever.
  plat::Waitable* objects[] = {worker_->ready.get(), thread_.get()};
  plat::waitForMultipleObjects(objects, plat::INFINITE);
}

Q47Communication::~Q47Communication() {
  // stopped_ is set even by a stop that timed out, so the destructor does not wait a second time
  // for the same thread.
  if (!stopped_) stop();
  if (spiCommunication_ != nullptr) spiCommunication_->removeEventSink(this);
  // A thread that would not end keeps the worker; its handle is let go
  // rather than waited on for ever.
  if (thread_ && !thread_->hasEnded()) static_cast<void>(thread_.release());
}

bool Q47Communication::post(std::uint32_t message) {
  return worker_ && plat::postThreadMessage(thread_->id(), message, 0, 0) == plat::PostResult::ok;
}

void Q47Communication::start() {
  mainThread_.check("the Q47 link started off the main thread");
  if (!worker_) return;
  // A full queue empties within ticks; the tries are bounded all the same.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (post(kActivate)) return;
    if (thread_->hasEnded()) break;
    // Waiting on the thread instead of sleeping ends the pause early if the thread ends. 500 tries
    // of 10 ms make about 5 s at most.
    plat::waitForSingleObject(*thread_, 10);
  }
  worker_->log(messagelog::kError, L"Q47: the link of I/O-system address " + std::to_wstring(address_) +
                                       L" could not be started: its thread takes no messages\n");
}

// The event is set before the message is posted, so that a pause or a flush in progress gives up
// and the loop ends even if the message cannot be queued. True means that the thread has ended or
// never existed. False means that it still ran after stopWaitMs; thread_ is then kept for hasEnded
// and the destructor.
bool Q47Communication::stop() {
  mainThread_.check("the Q47 link stopped off the main thread");
  stopped_ = true;
  if (!worker_ || !thread_) return true;
  worker_->stop->set();
  post(kDeactivate);
  if (thread_->join(options_.stopWaitMs)) {
    thread_.reset();
    return true;
  }
  worker_->log(messagelog::kSysError, L"Q47: the link thread of I/O-system address " + std::to_wstring(address_) +
                                          L" did not end within " + std::to_wstring(options_.stopWaitMs) + L" ms\n");
  return false;
}

// Acts in phase 2 only and blocks the main thread until the port is closed, for hibernateWaitMs at
// most. If the post fails the wait is skipped, since nobody would set the event.
void Q47Communication::prepareHibernate(std::int32_t phase) {
  mainThread_.check("the Q47 link hibernated off the main thread");
  if (phase != 2 || !worker_) return;
  trace(L"Q47: Prepare to Hibernate ");
  if (!post(kPrepareHibernate) ||
      plat::waitForSingleObject(*worker_->hibernated, options_.hibernateWaitMs) != plat::WAIT_OBJECT_0) {
    worker_->log(messagelog::kSysWarning, L"Q47: prepareHibernate failed with timeout\n");
  }
}

// Clears the hibernating flag and the counters directly, without a message, and opens nothing. The
// port comes back when "SPI Communication" turns to "Started" and kReopen is posted; a reopen
// handled before this call would have returned at once.
void Q47Communication::resume() {
  mainThread_.check("the Q47 link resumed off the main thread");
  trace(L"Q47: Resume from hibernate ");
  if (worker_) worker_->link.resume();
}

void Q47Communication::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  mainThread_.check("\"SPI Communication\" heard off the main thread");
  if (!worker_ || &attribute != spiCommunication_) return;
  if (attribute.getValueAsString() == L"Started") {
    // Must come before the post: it clears errorReported_, from which reopen chooses between
    // showing stopped and failed.
    worker_->link.spiStarted();
    post(kReopen);
    return;
  }
  worker_->link.spiStopped();
  // This runs on the main thread, so the status is set directly; the link thread goes through the
  // asynchronous setters.
  status_->setQ47Communication(address_, 0);
  status_->setQ47LinkState(address_, coredriver::CoreStatus::stopped);
}

bool Q47Communication::failed() const { return worker_ && worker_->failed; }

// Also true when there is no thread at all: outside an embedded system, or after stop has joined
// it.
bool Q47Communication::hasEnded() const { return !thread_ || thread_->hasEnded(); }

}  // namespace coredriverusb
