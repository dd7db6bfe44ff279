/*
 * Runs the services of the TCP core link on a thread of their own and sums their states into one
 * status value. The constructor sets up the status and the services on the calling thread, starts
 * the link thread and waits until that thread can take messages; start then posts a message, while
 * stop sets an event. The thread's loop waits on a timer, the stop event, the services' sockets
 * and its message queue together, and drains the messages before it ticks. Service states come
 * back through attributes, whose changes make TcpCoreStatus compute the overall value again.
 */
#include "CoreConnection.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "TcpServices.h"
#include "coredriver/OperatingSystemResourceException.h"
#include "messagelog/MessageLog.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/waitable_timer.h"
#include "platform/window.h"

namespace coredrivertcp {

// ---------------------------------------------------------------------------
// Overall status

std::int32_t overallCoreStatus(std::int32_t mode, const std::vector<std::wstring>& serviceStates) {
  // Mode 0 wins over whatever the services say. Otherwise "Failed" beside "Started" gives 0,
  // "Uninitialized" beside "Started" gives -1, and an empty list counts as all started and gives
  // 1.
  if (mode == 0) return -1;
  bool allStarted = true;
  bool anyFailed = false;
  for (const std::wstring& state : serviceStates) {
    allStarted = allStarted && state == L"Started";
    anyFailed = anyFailed || state == L"Failed";
  }
  if (allStarted) return 1;
  return anyFailed ? 0 : -1;
}

TcpCoreStatus::TcpCoreStatus(LinkContext& context, const std::vector<std::string>& serviceNames)
    : status_(context.coreStatus("Status")), mode_(context.status("Offline Editor", "Status", "Mode")) {
  status_.setValue(std::int32_t{-1});
  for (const std::string& name : serviceNames) {
    services_.push_back(&context.coreStatus(name));
    services_.back()->setValue(std::wstring(L"Uninitialized"));
  }
  // Listening begins only after each service's text is written, so these first writes do not set
  // off a computation over a half-filled list.
  for (zelk::Attribute* service : services_) service->addEventSink(this);
  mode_.addEventSink(this);
}

TcpCoreStatus::~TcpCoreStatus() {
  mode_.removeEventSink(this);
  for (zelk::Attribute* service : services_) service->removeEventSink(this);
}

// Which attribute changed does not matter: the value is worked out anew from the mode and the
// current states. The object does not listen to the status it writes, so the write does not lead
// back here.
void TcpCoreStatus::attributeChanged(zelk::Attribute&, const zelk::Attribute&) { compute(); }

void TcpCoreStatus::compute() {
  std::vector<std::wstring> states;
  for (const zelk::Attribute* service : services_) states.push_back(service->getValueAsString());
  status_.setValue(overallCoreStatus(mode_.getValueAsLong(), states));
}

// ---------------------------------------------------------------------------
// Connection

CoreConnection::CoreConnection(LinkContext& context, zelk::Attribute* threadStatus, ConnectionOptions options)
    : context_(context),
      threadStatus_(threadStatus),
      options_(std::move(options)),
      link_(context.settings.coreAddress) {
  // The order fixes each service's index, which service() takes and by which the options name
  // their ports.
  services_.push_back(std::make_unique<UdpSystemStatusService>(context));
  services_.push_back(std::make_unique<SystemStatusService>(context));
  services_.push_back(std::make_unique<DownloadService>(context));
  services_.push_back(std::make_unique<MeterService>(context));
  services_.push_back(std::make_unique<ParameterService>(context));
  services_.push_back(std::make_unique<Q47BackService>(context));
  services_.push_back(std::make_unique<Q47Service>(context));
  std::vector<std::string> names;
  for (const auto& service : services_) {
    names.emplace_back(service->name());
    context_.bindServiceAttribute(*service);
    link_.add(*service);
  }
  // Built before the thread exists, so that "Uninitialized" cannot overwrite a state the running
  // services have already reported.
  status_ = std::make_unique<TcpCoreStatus>(context, names);
  // Ports are set after the services were added, because they go by index, and before the thread
  // starts to use the link.
  for (const auto& [index, port] : options_.ports) link_.setPort(index, port);
  link_.setLocalDatagramPort(options_.localDatagramPort);

  try {
    // Unnamed: a named event is shared by every connection of the process.
    ready_ = plat::Event::create(plat::Event::Reset::automatic, false);
    // Manual reset: once set, the request stays visible to whichever wait looks at it next.
    stopRequest_ = plat::Event::create(plat::Event::Reset::manual, false);
    thread_ = plat::Thread::start(L"Core Control Thread", [this] { return run(); });
  } catch (const std::system_error& error) {
    throw coredriver::OperatingSystemResourceExceptionImpl(L"Create CoreConnection thread", error.code().value());
  }
  // run signals this as soon as its message queue exists, before it initialises the services. A
  // start posted right after construction therefore finds a queue. The wait also uses the signal
  // up, since the event resets itself.
  plat::waitForSingleObject(*ready_, plat::INFINITE);
}

CoreConnection::~CoreConnection() {
  if (!stopped_) stop();
}

bool CoreConnection::post(std::uint32_t message) {
  // The queue exists once the thread is ready; a full one gets a few more tries.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const plat::PostResult result = plat::postThreadMessage(thread_->id(), message, 0, 0);
    if (result == plat::PostResult::ok) return true;
    if (result != plat::PostResult::queueFull) return false;
    context_.trace(L"Post message " + std::to_wstring(message) + L" failed: the queue is full\n");
    // A pause rather than a wait for readiness: the constructor has already used up the signal, so
    // this runs out after 10 ms. With 100 attempts a full queue is given about one second.
    plat::waitForSingleObject(*ready_, 10);
  }
  return false;
}

void CoreConnection::start() {
  if (!post(kStartServicesMessage)) {
    context_.post(messagelog::kSysError, L"The core services could not be started: the core link's thread takes no messages.");
  }
}

bool CoreConnection::stop() {
  // Set before the outcome is known, so the destructor does not go through the waits again after a
  // stop that failed.
  stopped_ = true;
  if (!thread_ || thread_->hasEnded()) return true;
  // Not a queued message: the queue may be full of parameter records (a
  // whole table's worth after a start), and the stop must not wait behind
  // them or be refused by them.
  stopRequest_->set();
  if (thread_->join(options_.stopWaitMs)) return true;
  // Second try for a thread that did not react to the event: the message makes the loop leave
  // without stopping the services first. With the default of 5000 ms for each join, stop takes
  // about 10 s at the longest before it gives up, apart from retries of the post.
  post(kLeaveLoopMessage);
  if (thread_->join(options_.stopWaitMs)) return true;
  context_.post(messagelog::kSysError, L"The core link's thread did not end within " +
                                           std::to_wstring(2 * options_.stopWaitMs / 1000) + L" s.");
  return false;
}

std::uint32_t CoreConnection::run() {
  plat::ensureMessageQueue();
  ready_->set();
  try {
    link_.initializeAll();
    std::shared_ptr<plat::WaitableTimer> timer;
    try {
      timer = plat::WaitableTimer::create(L"CoreConnection Timeout");
    } catch (const std::system_error& error) {
      throw coredriver::OperatingSystemResourceExceptionImpl(L"Create WaitableTimer in CoreConnection thread", error.code().value());
    }
    // The first tick comes after 2 ms, the following ones at the interval from the options.
    if (!timer->set(std::chrono::milliseconds(2), options_.tickMs)) {
      throw coredriver::OperatingSystemResourceExceptionImpl(L"Set WaitableTimer in CoreConnection thread", errno);
    }
    loop(*timer);
    timer->cancel();
    // Changes still queued go into the image (their records are freed), other deliveries run.
    plat::Msg message;
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (!link_.dispatchThreadMessage(message) && message.hwnd != 0) plat::dispatchMessage(message);
    }
  } catch (const zelk::Exception& e) {
    context_.post(messagelog::kSysError, L"The core link stopped: " + e.getMessage());
  } catch (const std::exception& e) {
    context_.post(messagelog::kSysError, L"The core link stopped: " + plat::fromUtf8(e.what()));
  }
  ready_->reset();
  // Reached after a normal end and after a caught exception alike, so deinitialize must also cope
  // with a service whose initialisation was cut short.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->deinitialize();
  return 0;
}

void CoreConnection::stopServices(bool started) {
  context_.trace(L"Stop Core Services.\n");
  // Without a start there is nothing to stop, and the count of active services is still 0.
  if (!started) return;
  for (const auto& service : services_) service->stop();
  active_ = 0;
  context_.trace(L"Active core connection services : 0\n");
}

void CoreConnection::loop(plat::Waitable& timer) {
  bool started = false;
  bool leave = false;
  std::vector<plat::DescriptorWait> sockets;
  std::vector<plat::Waitable*> objects;
  while (!leave) {
    // Rebuilt in each round, because what a service wants from its socket changes as it connects,
    // sends and receives. A service wanting both directions gets two entries.
    sockets.clear();
    for (const auto& service : services_) {
      if (service->wantsReadable()) sockets.emplace_back(service->socketFd(), plat::WaitDirection::readable);
      if (service->wantsWritable()) sockets.emplace_back(service->socketFd(), plat::WaitDirection::writable);
    }
    // The order matters: the results below are compared with position 0 for the timer and position
    // 1 for the stop event.
    objects.assign({&timer, stopRequest_.get()});
    // Pointers are taken only once the list is complete; adding to it could move the entries and
    // leave earlier pointers dangling.
    for (auto& wait : sockets) objects.push_back(&wait);
    const std::uint32_t woke = plat::msgWaitForMultipleObjects(objects, plat::INFINITE, plat::QS_ALLINPUT);
    // The wait names one cause only, so the stop event is also polled with a zero timeout. A stop
    // that arrives together with a tick or a message is then seen in the same round.
    if (woke == plat::WAIT_OBJECT_0 + 1 || plat::waitForSingleObject(*stopRequest_, 0) == plat::WAIT_OBJECT_0) {
      // Records still queued are applied and freed after the loop.
      stopServices(started);
      break;
    }

    plat::Msg message;
    while (!leave && plat::peekMessage(message, plat::PM_REMOVE)) {
      if (link_.dispatchThreadMessage(message)) continue;
      if (message.hwnd != 0) {
        plat::dispatchMessage(message);  // asynchronous deliveries to this thread
        continue;
      }
      switch (message.message) {
        case kStartServicesMessage:
          // A repeated start message is ignored; this break leaves only the switch.
          if (started) break;
          context_.trace(L"Start Core Services.\n");
          started = true;
          link_.startServices();
          active_ = static_cast<std::uint32_t>(services_.size());
          context_.trace(L"Active core connection services : " + std::to_wstring(active_) + L"\n");
          // Written last, through the status writer because the tree belongs to the main thread.
          // CoreDriverImpl listens to this attribute and starts the parameter table on it.
          if (threadStatus_ != nullptr) context_.writer().set(*threadStatus_, 1);
          break;
        case kStopServicesMessage:
          stopServices(started);
          leave = true;
          break;
        case kLeaveLoopMessage: leave = true; break;
        default: break;
      }
    }
    // Keeps the tick and the socket handling away from services that were just stopped.
    if (leave) break;
    if (woke == plat::WAIT_OBJECT_0) {
      // The changes are taken at every tick, whatever state the parameter
      // service is in, so the ring never fills while the core is away.
      if (context_.words) context_.words->take();
      link_.tick();
    }
    // Runs in each round, whatever ended the wait, so socket events do not have to be matched to
    // the object that woke the thread.
    for (const auto& service : services_) service->handleNetworkEvents();
  }
}

}  // namespace coredrivertcp
