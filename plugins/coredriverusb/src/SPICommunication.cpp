/*
 * Keeps the SPI link to the core going from a control thread. On each timer tick the thread builds
 * a frame from the latest words, switches and selectors, exchanges it with the device and passes
 * the answer to the meter and system status. The main thread steers it with messages, and leaves
 * attribute changes as a value and a changed flag for the next frame. Failures are counted, and
 * past the limits the thread posts itself a reset, which opens the device again and loads the
 * firmware if needed. Hibernate and resume wait on events until the thread has done its part.
 * Outside an embedded system no thread is made.
 */
#include "coredriverusb/SPICommunication.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "Trace.h"
#include "coredriver/OperatingSystemResourceException.h"
#include "coredriverusb/AnswerDispatch.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/waitable_timer.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Exception.h"

namespace coredriverusb {

namespace {

using namespace std::chrono_literals;

// Both limits are compared with >, so the sixth time-out and the twenty-first failed block trip
// them.
constexpr std::int32_t kTimeoutLimit = 5;
constexpr std::int32_t kBlockTransferFailLimit = 20;

std::wstring narrowText(const char* text) {
  std::wstring wide;
  // The step through unsigned char keeps bytes above 0x7F from turning into negative values.
  for (const char* c = text; *c != '\0'; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return wide;
}

void setAsync(zelk::Attribute* attribute, std::int32_t value) {
  // A null attribute is skipped, so a counter can run without anything to show it.
  if (attribute != nullptr) zelk::SetAsyncLong(attribute, value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Waits that stop cuts short

void SPICommunication::InterruptibleTiming::wait(std::chrono::nanoseconds period) {
  // Checked before and after the wait, so that a long device sequence unwinds to threadMain as
  // soon as stop is asked for. With the system's timing, waits of 1 ms or more sleep on wake_,
  // which interrupt can set; shorter waits and other timings go to inner_.
  if (interrupted_) throw StopRequested{};
  if (&inner_ == &Timing::system() && period >= 1ms) {
    plat::waitForSingleObject(*wake_, static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(period).count()));
  } else {
    inner_.wait(period);
  }
  if (interrupted_) throw StopRequested{};
}

void SPICommunication::InterruptibleTiming::interrupt() {
  // The flag goes first: a thread woken by the event must find it set.
  interrupted_ = true;
  wake_->set();
}

// ---------------------------------------------------------------------------
// Construction, main thread

SPICommunication::SPICommunication(SpiLinkEnvironment environment, const PortSettings& port)
    : env_(std::move(environment)), port_(port), timing_(*env_.timing) {
  // Room taken once, so that filling the buffer in each exchange does not allocate for frames up
  // to this size.
  receive_.reserve(kFrameBufferBytes + 1);
  const coredriver::StatusLookup& lookup = env_.lookup;
  firmware_ = std::make_unique<FirmwareDownload>(lookup, static_cast<std::int32_t>(env_.dspRanges.size()),
                                                 env_.mainDirectory, port_, timing_, env_.poster);
  traceChanges_ = std::make_unique<coredriver::TraceCoreChanges>(
      lookup("System Information", "Core", "Display Service Changes"));
  systemStatus_ = std::make_unique<SystemStatus>(lookup);
  meterStatus_ = std::make_unique<MeterStatus>(lookup, *env_.coreRoot, *env_.meterValue, env_.dspRanges);

  embedded_ = lookup("System Information", "OS Information", "Embedded").getValueAsLong() == 1;
  // The helpers above exist in any case, but no attribute is bound and no thread is started.
  if (!embedded_) return;

  try {
    bindAttributes();
    createThread();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the sinks added so far are
    // removed here.
    leaveAttributes();
    throw;
  }
}

SPICommunication::~SPICommunication() {
  if (!stopped_) stop();
  leaveAttributes();
}

// Turns a failed lookup into null, so that bindAttributes can leave out switches and selectors
// this system does not have.
zelk::Attribute* SPICommunication::optionalStatus(const std::string& parameter) {
  try {
    return &env_.lookup("Core", parameter, "Value");
  } catch (const zelk::Exception&) {
    return nullptr;
  }
}

// A failed lookup of a required status throws, and the constructor then undoes the binding. For
// that, each attribute that gets this sink is also entered in watched_.
void SPICommunication::bindAttributes() {
  const auto status = [this](const std::string& name) -> zelk::Attribute& {
    return env_.lookup("Core", "Parameter Communication", name);
  };
  sendCoreStatus_ = &status("SendCoreStatus");
  shutdownMode_ = &status("ShutdownMode");
  hibernateMode_ = &status("HibernateMode");
  restartCount_ = &status("RestartCoreCount");
  fpgaReadFail_ = &status("FPGA Read Fail");
  dspReadFail_ = &status("DSP Read Fail");
  timeoutCount_ = &status("TimeoutCount");
  blockTransferFailCount_ = &status("BlockTransferFailCount");
  crcFailCount_ = &status("CRCFailCount");
  blockTransferRate_ = &status("BlockTransferRate");
  blockTransferTime_ = &status("BlockTransferTime");

  // Start values are read by hand; later ones arrive through attributeChanged.
  sending_ = sendCoreStatus_->getValueAsLong() == 1;
  shutdownValue_ = shutdownMode_->getValueAsLong();
  sendCoreStatus_->addEventSink(this);
  watched_.push_back(sendCoreStatus_);
  shutdownMode_->addEventSink(this);
  watched_.push_back(shutdownMode_);
  hibernateMode_->setValue(std::wstring(L"Disabled"));

  zelk::Attributes& root = env_.coreRoot->getAttributes();
  comThreadStatus_ = &root.find("ComThreadStatus");
  const auto command = [&](const char* name) {
    zelk::Attribute* attribute = root.lookup(name);
    // The command attributes are created with 0 when the root lacks them, so there is something to
    // subscribe to.
    if (attribute == nullptr) attribute = &root.add(name, std::int32_t{0});
    attribute->addEventSink(this);
    watched_.push_back(attribute);
    return attribute;
  };
  downloadSetupFiles_ = command("DownloadSetupFiles");
  copyDataToDisk_ = command("CopyDataToDisk");
  restartCore_ = command("RestartCore");

  watchSwitch(FrameBuilder::kQ47Reconfig, env_.lookup("Core", "Q47 Reconfig", "Value"));
  // watchSwitch flags a switch as changed, which would put it into the first frame. For this one
  // the flag is taken back, so it goes into a frame only after its attribute has changed.
  switchValue_[FrameBuilder::kQ47Reconfig] = 0;
  switchChanged_[FrameBuilder::kQ47Reconfig] = false;
  watchSwitch(FrameBuilder::kAudioMute, env_.lookup("Core", "Audio Mute", "Value"));
  if (zelk::Attribute* value = optionalStatus("AES SFC Bypass")) watchSwitch(FrameBuilder::kAesSfcBypass, *value);
  if (zelk::Attribute* value = optionalStatus("DanteMadiSelector")) watchSwitch(FrameBuilder::kDanteMadiSelector, *value);
  if (zelk::Attribute* value = optionalStatus("SampleRateSelector")) watchSelector(FrameBuilder::kSampleRate, *value);
  if (zelk::Attribute* value = optionalStatus("DanteSampleRateSelector")) {
    watchSelector(FrameBuilder::kDanteSampleRate, *value);
  }
  if (zelk::Attribute* value = optionalStatus("DanteMasterSlaveSelector")) {
    watchSelector(FrameBuilder::kDanteMasterSlave, *value);
  }
  subscribed_ = true;
}

// The first frame carries 0 for the switch, whatever the attribute holds at this moment; the
// attribute's value is taken over when it next changes.
void SPICommunication::watchSwitch(FrameBuilder::Switch which, zelk::Attribute& value) {
  flagSwitch(which, 0);
  switchAttributes_[which] = &value;
  value.addEventSink(this);
  watched_.push_back(&value);
}

void SPICommunication::watchSelector(FrameBuilder::Selector which, zelk::Attribute& value) {
  selectorValue_[which] = 0;
  selectorChanged_[which] = true;
  selectorAttributes_[which] = &value;
  value.addEventSink(this);
  watched_.push_back(&value);
}

// The value is stored before the flag. buildFrame clears the flag before it reads the value, so a
// change that falls in between is either already in this frame or flagged for the next one.
void SPICommunication::flagSwitch(FrameBuilder::Switch which, std::int32_t value) {
  switchValue_[which] = value;
  switchChanged_[which] = true;
}

void SPICommunication::leaveAttributes() {
  for (zelk::Attribute* attribute : watched_) attribute->removeEventSink(this);
  // Emptied, so that a second call has nothing left to remove.
  watched_.clear();
  subscribed_ = false;
}

// The events have to exist before the thread starts, because threadMain and its message handlers
// set them without a check.
void SPICommunication::createThread() {
  device_ = std::make_unique<SPICtrl>(*env_.driver, timing_, env_.poster);
  try {
    prepared_ = plat::Event::create(plat::Event::Reset::automatic, false);
    ready_ = plat::Event::create(plat::Event::Reset::automatic, false, L"SPIConnectionThread ready");
    resetDone_ = plat::Event::create(plat::Event::Reset::automatic, false);
    thread_ = plat::Thread::start(L"Core SPI Control Thread", [this] { return threadMain(); });
  } catch (const std::system_error& error) {
    throw coredriver::OperatingSystemResourceExceptionImpl(L"Create SPIConnectionThread thread", error.code().value());
  }
  // The thread sets it once its queue exists, or when it ends before.
  plat::Waitable* waits[] = {ready_.get(), thread_.get()};
  plat::waitForMultipleObjects(waits, plat::INFINITE);
}

// Tries a full queue up to 100 times, 10 ms apart, so the caller may be held for about 1 s. A
// thread that has gone ends the tries at once.
bool SPICommunication::postToThread(std::uint32_t message, std::uintptr_t wParam) {
  if (threadEnded()) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const plat::PostResult result = plat::postThreadMessage(thread_->id(), message, wParam, 0);
    if (result == plat::PostResult::ok) return true;
    trace(L"SPI: Post message " + std::to_wstring(message) + L" failed with : " +
          std::to_wstring(static_cast<int>(result)));
    if (result == plat::PostResult::gone) return false;
    plat::waitForSingleObject(*thread_, 10);
  }
  return false;
}

// True says only that the message was queued; whether the device opened shows later in the SPI
// state.
bool SPICommunication::start() {
  if (!embedded_) return false;
  return postToThread(kStartMessage);
}

bool SPICommunication::stop() {
  stopped_ = true;
  if (!embedded_ || !thread_) return true;
  if (thread_->hasEnded()) return true;
  // Comes before the message: a thread deep in a device wait would not read its queue, but leaves
  // that wait by StopRequested.
  timing_.interrupt();
  postToThread(kStopMessage);
  if (thread_->join(env_.stopWaitMs)) return true;
  // Second try with a message that ends the loop without touching the device first; threadMain
  // closes it afterwards. Both joins together may take twice stopWaitMs.
  postToThread(kEndMessage);
  if (thread_->join(env_.stopWaitMs)) return true;
  if (env_.poster) {
    env_.poster(messagelog::kSysError, kMessageCategory,
                L"SPI: the control thread did not end within " + std::to_wstring(2 * env_.stopWaitMs / 1000) + L" s.");
  }
  return false;
}

void SPICommunication::prepareHibernate(std::int32_t phase) {
  if (!embedded_ || phase != 2) return;
  // Set before the message is posted, so that exchanges and escalation cease even while the
  // message still waits in the queue.
  hibernate_ = kPrepared;
  trace(L"SPI: Prepare Hibernate...");
  if (postToThread(kPrepareHibernateMessage) &&
      plat::waitForSingleObject(*prepared_, env_.hibernateWaitMs) == plat::WAIT_OBJECT_0) {
    return;
  }
  const std::wstring text = L"SPI: prepareHibernate failed with timeout";
  if (env_.poster) env_.poster(messagelog::kSysWarning, kMessageCategory, text);
  trace(text);
}

void SPICommunication::resume() {
  if (!embedded_) return;
  hibernate_ = kResuming;
  // After a resume nothing is sent until "SendCoreStatus" becomes 1 or "ShutdownMode" becomes 0.
  sending_ = false;
  // Each handled reset sets this event, so an earlier one may have left it signalled and would end
  // the wait below at once.
  resetDone_->reset();
  if (postToThread(kResumeMessage)) plat::waitForSingleObject(*resetDone_, env_.hibernateWaitMs);
}

void SPICommunication::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  const bool isLong = attribute.getType() == zelk::kTypeLong;
  // An attribute that is not a long counts as 0.
  const std::int32_t value = isLong ? attribute.getValueAsLong() : 0;
  if (&attribute == sendCoreStatus_) {
    sending_ = value == 1;
    trace(sending_ ? L"SPI: SendCoreStatusEnabled = true" : L"SPI: SendCoreStatusEnabled = false");
  } else if (&attribute == shutdownMode_) {
    shutdownValue_ = value;
    if (value == 0) {
      sending_ = true;
      flagSwitch(FrameBuilder::kAudioMute, 1);
    } else if (value == 1) {
      sending_ = false;
    }
  } else if (&attribute == downloadSetupFiles_) {
    // wParam 1 forces the firmware download. The 0 sent for "RestartCore" below loads it only if
    // the device does not have it.
    postToThread(kResetMessage, 1);
  } else if (&attribute == copyDataToDisk_) {
    postToThread(kDumpMessage);
  } else if (&attribute == restartCore_) {
    // Only 1 acts, so setting the attribute back to 0 does not restart the core again.
    if (value == 1) postToThread(kResetMessage, 0);
  } else {
    for (std::size_t i = 0; i < switchAttributes_.size(); ++i) {
      // Switches are brought down to 0 or 1, so a value of 5 is sent as 1; selectors below keep
      // their value.
      if (&attribute == switchAttributes_[i]) flagSwitch(static_cast<FrameBuilder::Switch>(i), value != 0 ? 1 : 0);
    }
    for (std::size_t i = 0; i < selectorAttributes_.size(); ++i) {
      if (&attribute == selectorAttributes_[i]) {
        selectorValue_[i] = value;
        selectorChanged_[i] = true;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The control thread

std::uint32_t SPICommunication::threadMain() {
  // The queue has to exist before ready_ is set: the constructor returns on that event, and start
  // may post right away.
  plat::ensureMessageQueue();
  if (env_.words != nullptr) env_.words->adoptConsumer();
  ready_->set();
  try {
    ticker_ = createTimer();
    rateStamp_ = timing_.now();
    running_ = false;
    runLoop();
  } catch (const StopRequested&) {
    // Stop cut a wait short; the loop ends as it would on the stop message.
    setSpiState(coredriver::CoreStatus::stopped);
  } catch (const zelk::Exception& e) {
    failed_ = true;
    setSpiState(coredriver::CoreStatus::failed);
    message(L"SPI: the control thread stopped: " + e.getMessage());
  } catch (const std::exception& e) {
    failed_ = true;
    setSpiState(coredriver::CoreStatus::failed);
    message(L"SPI: the control thread stopped: " + narrowText(e.what()));
  }
  try {
    closeDevice();
  } catch (...) {
    failed_ = true;
  }
  if (ticker_) {
    if (auto* timer = dynamic_cast<plat::WaitableTimer*>(ticker_.get())) timer->cancel();
    ticker_.reset();
  }
  ready_->reset();
  return failed_ ? 1 : 0;
}

// Used at thread start and again after a resume. The old timer is cancelled and released before
// another is made under the same name.
std::shared_ptr<plat::Waitable> SPICommunication::createTimer() {
  if (env_.ticker) return env_.ticker();
  if (ticker_) {
    if (auto* timer = dynamic_cast<plat::WaitableTimer*>(ticker_.get())) timer->cancel();
    ticker_.reset();
  }
  std::shared_ptr<plat::WaitableTimer> timer;
  try {
    timer = plat::WaitableTimer::create(L"Core SPI-Connection Timeout");
  } catch (const std::system_error& error) {
    throw coredriver::OperatingSystemResourceExceptionImpl(L"Create WaitableTimer in Core SPI-Connection thread",
                                               error.code().value());
  }
  // First tick after 2 ms, then one every 20 ms, which allows about 50 exchanges a second.
  if (!timer->set(std::chrono::milliseconds(2), 20)) {
    throw coredriver::OperatingSystemResourceExceptionImpl(L"Set WaitableTimer in Core SPIConnectionThread", errno);
  }
  return timer;
}

// Messages are handled before the tick, so a stop or reset takes effect before another frame goes
// out. A wake by a message alone does no exchange.
void SPICommunication::runLoop() {
  for (;;) {
    plat::Waitable* waits[] = {ticker_.get()};
    const std::uint32_t woke = plat::msgWaitForMultipleObjects(waits, plat::INFINITE, plat::QS_ALLINPUT);
    plat::Msg next;
    while (plat::peekMessage(next, plat::PM_REMOVE)) {
      if (!handleMessage(next)) return;
    }
    if (woke != plat::WAIT_OBJECT_0) continue;
    // Every change made since the last tick goes into the image before it goes out.
    if (env_.words != nullptr) env_.words->take();
    if (running_) {
      cycle();
    } else if (sending_ && hibernate_ != kPrepared) {
      // Sending is wanted but the link is not running, for instance because the device would not
      // open. Each tick then counts as a time-out, so that escalate posts a reset in the end and
      // the opening is tried again.
      setCounter(timeouts_, timeoutCount_, timeouts_ + 1);
      escalate();
    }
    if (env_.tickDone) env_.tickDone();
  }
}

bool SPICommunication::handleMessage(const plat::Msg& message) {
  if (message.hwnd != 0) {
    plat::dispatchMessage(message);
    return true;
  }
  switch (message.message) {
    case kStartMessage:
      trace(L"SPI: Start Core Communication");
      setAsync(comThreadStatus_, 1);
      // The start message forces the firmware download, even if the device already has it.
      running_ = startCommunication(true);
      return true;
    case kStopMessage:
      trace(L"SPI: Stop Core Communication");
      setSpiState(coredriver::CoreStatus::stopped);
      closeDevice();
      return false;
    case kEndMessage:
      return false;
    case kResetMessage:
      trace(L"SPI: Reset Core Communication");
      running_ = startCommunication(message.wParam == 1);
      // Set even if the start failed, since resume on the main thread waits for the attempt, not
      // for its success.
      resetDone_->set();
      return true;
    case kDumpMessage:
      dumpFrame();
      return true;
    case kPrepareHibernateMessage:
      onPrepareHibernate();
      // Stays false until a reset message succeeds; after a resume, onResume posts that message
      // itself.
      running_ = false;
      return true;
    case kResumeMessage:
      onResume();
      running_ = false;
      return true;
    default:
      plat::dispatchMessage(message);
      return true;
  }
}

bool SPICommunication::startCommunication(bool force) {
  // A reset still queued when hibernation began must not open the device again.
  if (hibernate_ == kPrepared) return false;
  setCounter(restarts_, restartCount_, restarts_ + 1);
  meterStatus_->publishSilence();
  setSpiState(coredriver::CoreStatus::stopped);
  resetLinkCounters(true);
  flagSwitch(FrameBuilder::kAudioMute, 0);
  // The first answer after opening is accepted by checkAnswer without being read.
  dropNextAnswer_ = true;
  fpgaReadFails_ = 0;

  const std::int32_t opened = device_->openDevice(port_.serialNumber);
  if (opened == 0) {
    trace(L"SPI: Opened Device successfully");
    if (force || !firmware_->isFirmwareLoaded(*device_)) {
      if (!firmware_->download(*device_)) {
        setSpiState(coredriver::CoreStatus::failed);
        return false;
      }
    }
    setSpiState(coredriver::CoreStatus::started);
    device_->setDataInOutClockFrequency(port_.spiClockDivisor);
    std::int32_t resuming = kResuming;
    // Moves on only from kResuming, so that a kPrepared set by the main thread in the meantime is
    // not overwritten.
    if (hibernate_.compare_exchange_strong(resuming, kResumed)) {
      zelk::SetAsyncString(hibernateMode_, L"Resumed");
    }
    return true;
  }
  setSpiState(coredriver::CoreStatus::failed);
  if (opened == plat::ftdi::kDeviceNotFound) {
    message(L"SPI: USB Error, FTDI device not present, Error code: " + std::to_wstring(opened));
  } else {
    trace(L"SPI: Start message failed, QUILLON is not connected !");
  }
  return false;
}

void SPICommunication::buildFrame() {
  for (std::size_t i = 0; i < switchChanged_.size(); ++i) {
    if (switchChanged_[i].exchange(false)) builder_.setSwitch(static_cast<FrameBuilder::Switch>(i), switchValue_[i]);
  }
  for (std::size_t i = 0; i < selectorChanged_.size(); ++i) {
    if (selectorChanged_[i].exchange(false)) {
      builder_.setSelector(static_cast<FrameBuilder::Selector>(i), selectorValue_[i]);
    }
  }
  if (env_.words != nullptr) builder_.buildFrame(env_.words->image(), env_.dspRanges);
}

void SPICommunication::cycle() {
  // kResuming holds the exchanges back as well, until startCommunication has opened the device and
  // moved on to kResumed.
  if (shutdownValue_ == 1 || !sending_ || hibernate_ == kPrepared || hibernate_ == kResuming) return;
  buildFrame();
  exchange();
  const auto now = timing_.now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - rateStamp_).count();
  if (elapsed >= 1000) {
    // Scaled by the time that really passed: 49 good exchanges in 1020 ms give 49000 / 1020 = 48 a
    // second.
    setAsync(blockTransferRate_, static_cast<std::int32_t>(goodExchanges_ * 1000LL / elapsed));
    setAsync(blockTransferTime_, lastExchangeMs_);
    goodExchanges_ = 0;
    rateStamp_ = now;
  }
}

void SPICommunication::exchange() {
  const std::size_t n = builder_.exchangeLength();
  // Zeroed each time, so that a short answer is not filled up with bytes of the one before.
  receive_.assign(n, 0);
  const auto begin = timing_.now();
  std::size_t received = 0;
  // A closed device or an empty frame counts as a failed write without a call to the driver.
  const std::int32_t result = device_->isOpen() && builder_.frameLength() > 0
                                  ? device_->transfer(builder_.data(), receive_.data(), n, received)
                                  : kWriteFailed;
  if (result != 0) {
    setSpiState(coredriver::CoreStatus::failed);
    timeoutStep();
  } else if (checkAnswer(received)) {
    setSpiState(coredriver::CoreStatus::started);
    ++goodExchanges_;
    resetLinkCounters();
  } else {
    // An answer that came but was bad counts as a failed block and as a time-out; a transfer that
    // failed outright counts as a time-out only.
    setCounter(blockTransferFails_, blockTransferFailCount_, blockTransferFails_ + 1);
    timeoutStep();
  }
  lastExchangeMs_ =
      static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(timing_.now() - begin).count());
}

bool SPICommunication::checkAnswer(std::size_t received) {
  if (dropNextAnswer_) {
    dropNextAnswer_ = false;
    return true;
  }
  const std::span<const std::uint8_t> bytes(receive_.data(), std::min(received, receive_.size()));
  const ReceivedFrame frame = readDeviceHeaders(bytes, builder_.blocksSent());
  // Counted before the validity check, so the CRC failures of a rejected frame show up too.
  if (frame.crcFailures > 0) setCounter(crcFails_, crcFailCount_, crcFails_ + frame.crcFailures);
  if (!frame.valid) {
    setCounter(fpgaReadFails_, fpgaReadFail_, fpgaReadFails_ + 1);
    return false;
  }
  const AnswerOutcome outcome = dispatchAnswer(frame, bytes, *meterStatus_, *systemStatus_);
  if (outcome.dspReadFail) {
    setCounter(dspReadFails_, dspReadFail_, dspReadFails_ + 1);
    return false;
  }
  return true;
}

void SPICommunication::timeoutStep() {
  if (!sending_ || hibernate_ == kPrepared) return;
  setCounter(timeouts_, timeoutCount_, timeouts_ + 1);
  escalate();
}

// Six time-outs make one failed block, and the twenty-first failed block posts a reset. Transfers
// that fail outright therefore reset after 6 * 21 = 126 ticks, about 2.5 s at 20 ms. Bad answers
// count in both places and get there after 18 in a row: 18 of their own and 3 from time-outs.
void SPICommunication::escalate() {
  if (!sending_ || hibernate_ == kPrepared) return;
  if (timeouts_ > kTimeoutLimit) {
    setSpiState(coredriver::CoreStatus::failed);
    setCounter(timeouts_, timeoutCount_, 0);
    setCounter(blockTransferFails_, blockTransferFailCount_, blockTransferFails_ + 1);
  }
  if (blockTransferFails_ > kBlockTransferFailLimit) {
    setSpiState(coredriver::CoreStatus::failed);
    // Posted, so that the reset runs from the message loop and not inside the exchange that led to
    // it.
    postToThread(kResetMessage, 0);
    // Without this the next failing tick would find the limit still exceeded and post another
    // reset.
    resetLinkCounters();
    trace(L"SPI: Try to reset SPI after communication error...");
  }
}

void SPICommunication::onPrepareHibernate() {
  setSpiState(coredriver::CoreStatus::stopped);
  hibernate_ = kPrepared;
  zelk::SetAsyncString(hibernateMode_, L"Prepared");
  clearCounters();
  resetLinkCounters(true);
  meterStatus_->publishSilence();
  closeDevice();
  // Last on purpose: prepareHibernate returns on this event, and by then the device must be
  // closed.
  prepared_->set();
}

void SPICommunication::onResume() {
  hibernate_ = kResuming;
  zelk::SetAsyncString(hibernateMode_, L"Resuming...");
  clearCounters();
  ticker_ = createTimer();
  env_.settings->resetDevice(*env_.driver, timing_, port_.productId, port_.serialNumber);
  // The opening is left to a message of its own. Its handler calls startCommunication, which turns
  // kResuming into kResumed on success, and then sets resetDone_, for which resume is waiting.
  postToThread(kResetMessage, 0);
}

// Runs on the control thread, the one that also builds and exchanges frames, so the buffer cannot
// change while it is written out.
void SPICommunication::dumpFrame() {
  buildFrame();
  const std::wstring folder = env_.dumpFolder.empty() ? std::wstring() : env_.dumpFolder + L"\\";
  // Failing to write it is not reported: the dump is a developer's look at one frame.
  static_cast<void>(plat::fs::writeFileAtomically(
      plat::fs::pathToCreate(folder + L"SPIDump.bin"),
      std::string_view(reinterpret_cast<const char*>(builder_.data()), builder_.frameLength())));
}

// Forced, so that the attributes are written even where the counter is already 0.
void SPICommunication::clearCounters() {
  setCounter(restarts_, restartCount_, 0, true);
  setCounter(fpgaReadFails_, fpgaReadFail_, 0, true);
  setCounter(dspReadFails_, dspReadFail_, 0, true);
  setCounter(crcFails_, crcFailCount_, 0, true);
}

void SPICommunication::resetLinkCounters(bool force) {
  setCounter(timeouts_, timeoutCount_, 0, force);
  setCounter(blockTransferFails_, blockTransferFailCount_, 0, force);
}

void SPICommunication::setCounter(std::int32_t& counter, zelk::Attribute* attribute, std::int32_t value, bool force) {
  // The attribute mirrors the counter: an equal value need not travel (each good frame clears both counters).
  if (counter == value && !force) return;
  counter = value;
  setAsync(attribute, value);
}

void SPICommunication::setSpiState(std::int32_t state) { env_.status->setSpiStateAsync(state); }

void SPICommunication::message(const std::wstring& text) {
  trace(text);
  if (env_.poster) env_.poster(messagelog::kSysWarning, kMessageCategory, text);
}

void SPICommunication::closeDevice() {
  // Reached twice on a normal stop, from the stop message and from threadMain; the check makes the
  // second call do nothing.
  if (device_ && device_->isOpen()) device_->closeDevice();
}

}  // namespace coredriverusb
