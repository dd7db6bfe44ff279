#pragma once

// The SPI link to the DSP core of the USB consoles: the thread "Core SPI
// Control Thread" opens the FTDI channel and downloads the core firmware,
// takes the parameter changes from the link's ring into the word image and
// exchanges one frame of the whole image every 20 ms while communication
// runs, hands
// the answers to the meter and system status, counts failures into the
// status attributes and escalates repeated failures to a reset, and follows
// the console's hibernation.
//
// On a system whose status "Embedded" is not 1 (a PC) the link stays inert:
// no thread, no attributes, no frames; start() returns false.
//
// Threads: built, started, stopped, hibernated and destroyed on the main
// thread, where the attribute reactions run too (and the driver's table
// feeds the ring). The control thread alone touches the channel, the frames
// and the word image; it changes the trees only through the asynchronous setters. An
// exception on the control thread is logged, marks the link failed and ends
// the thread; stop never waits for ever: every wait of the firmware download
// and the channel's set-up is cut short by it.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "coredriver/CoreStatus.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Words.h"
#include "coredriverusb/CoreSettings.h"
#include "coredriverusb/FirmwareDownload.h"
#include "coredriverusb/MeterStatus.h"
#include "coredriverusb/SPICtrl.h"
#include "coredriverusb/SpiFrame.h"
#include "coredriverusb/SystemStatus.h"
#include "coredriverusb/Timing.h"
#include "messagelog/MessagePoster.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/thread.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace coredriverusb {

// Everything the link reaches outside itself. The plug-in fills it from the
// host; the tests fill it with their own tree, simulated core and clock.
struct SpiLinkEnvironment {
  // Status attributes by category, parameter and name (throws when missing).
  coredriver::StatusLookup lookup;
  // The core root: "ComThreadStatus" (must exist), the command attributes
  // the link adds, "MeterTest".
  zelk::GenericItem* coreRoot = nullptr;
  // The core's "MeterValue".
  zelk::Attribute* meterValue = nullptr;
  // The link's word image and the ring the driver's table feeds it by; the
  // control thread takes the changes at every tick. Outlives the link.
  coredriver::LinkWords* words = nullptr;
  // The DSP word and meter ranges of the first board (the table's).
  std::vector<coredriver::DspWordRange> dspRanges;
  // The driver's core settings and the core links' status; both outlive the link.
  CoreSettings* settings = nullptr;
  coredriver::CoreStatus* status = nullptr;
  plat::ftdi::Driver* driver = nullptr;
  // Waits of the channel's set-up, the firmware download and the device
  // reset, and the clock of the rate and the exchange time.
  Timing* timing = &Timing::system();
  std::wstring mainDirectory;
  // Messages for the user (category "ZelkCoreDriverUSB"); empty drops them.
  messagelog::MessagePoster poster;
  // The thread's tick: null gives the waitable timer "Core SPI-Connection
  // Timeout", first due after 2 ms, then every 20 ms. A test hands in an
  // event it sets itself. Called on the control thread at its start and at
  // every resume.
  std::function<std::shared_ptr<plat::Waitable>()> ticker;
  // Called on the control thread when it has handled a tick (tests wait for it).
  std::function<void()> tickDone;
  // How long stop waits for the thread, twice (after the stop message and
  // after the end message), and how long preparing and resuming wait.
  std::uint32_t stopWaitMs = 5000;
  std::uint32_t hibernateWaitMs = 10000;
  // Where "SPIDump.bin" goes; empty: the process's working folder.
  std::wstring dumpFolder;
};

class SPICommunication final : public zelk::AttributeEventSink {
 public:
  // Thread messages of the control thread.
  static constexpr std::uint32_t kStartMessage = 1204;
  static constexpr std::uint32_t kStopMessage = 1205;
  static constexpr std::uint32_t kEndMessage = 1206;
  static constexpr std::uint32_t kResetMessage = 1207;
  static constexpr std::uint32_t kDumpMessage = 1210;
  static constexpr std::uint32_t kPrepareHibernateMessage = 1211;
  static constexpr std::uint32_t kResumeMessage = 1212;

  enum HibernateState : std::int32_t { kDisabled = 0, kPrepared = 1, kResumed = 2, kResuming = 3 };

  // Reads "Embedded" and, on an embedded system, binds and watches the
  // attributes, adds the core root's commands and starts the control
  // thread (waiting for its queue). The lookup's exception for a missing
  // attribute; OperatingSystemResourceException when no thread can be had.
  SPICommunication(SpiLinkEnvironment environment, const PortSettings& port);
  // Stops first when stop was not called; leaves every watched attribute.
  ~SPICommunication();
  SPICommunication(const SPICommunication&) = delete;
  SPICommunication& operator=(const SPICommunication&) = delete;

  bool embedded() const { return embedded_; }
  // Asks the thread to start communication (open, firmware, frames); false
  // on a system that is not embedded or when the thread is gone.
  bool start();
  // Asks the thread to stop and end, and waits for it within the bound.
  // False when it did not end: the link must then be left alive.
  bool stop();
  // Phase 2: the thread closes the channel and silences the meters; waits
  // for it at most hibernateWaitMs (SYSWARNING on time-out).
  void prepareHibernate(std::int32_t phase);
  // The thread resets the channel's device and starts again; waits for it
  // at most hibernateWaitMs. Sending stays off until "SendCoreStatus"
  // becomes 1 again or "ShutdownMode" 0.
  void resume();

  // The attribute reactions (main thread).
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // An exception ended the control thread.
  bool failed() const { return failed_; }
  bool threadEnded() const { return !thread_ || thread_->hasEnded(); }
  plat::ThreadId threadId() const { return thread_ ? thread_->id() : 0; }
  std::int32_t hibernateState() const { return hibernate_; }
  bool sending() const { return sending_; }

 private:
  class StopRequested {};
  // The environment's timing, cut short (StopRequested) once stop is asked.
  class InterruptibleTiming final : public Timing {
   public:
    explicit InterruptibleTiming(Timing& inner) : inner_(inner) {}
    void wait(std::chrono::nanoseconds period) override;
    std::chrono::steady_clock::time_point now() override { return inner_.now(); }
    void interrupt();

   private:
    Timing& inner_;
    std::atomic<bool> interrupted_{false};
    std::shared_ptr<plat::Event> wake_ = plat::Event::create(plat::Event::Reset::manual, false);
  };

  // Construction and the main thread.
  void bindAttributes();
  void watchSwitch(FrameBuilder::Switch which, zelk::Attribute& value);
  void watchSelector(FrameBuilder::Selector which, zelk::Attribute& value);
  zelk::Attribute* optionalStatus(const std::string& parameter);
  void createThread();
  bool postToThread(std::uint32_t message, std::uintptr_t wParam = 0);
  void flagSwitch(FrameBuilder::Switch which, std::int32_t value);
  void leaveAttributes();

  // The control thread.
  std::uint32_t threadMain();
  void runLoop();
  std::shared_ptr<plat::Waitable> createTimer();
  bool handleMessage(const plat::Msg& message);
  bool startCommunication(bool force);
  void cycle();
  void exchange();
  bool checkAnswer(std::size_t received);
  void timeoutStep();
  void escalate();
  void onPrepareHibernate();
  void onResume();
  void dumpFrame();
  void buildFrame();
  void clearCounters();
  void resetLinkCounters(bool force = false);
  void setCounter(std::int32_t& counter, zelk::Attribute* attribute, std::int32_t value, bool force = false);
  void setSpiState(std::int32_t state);
  void message(const std::wstring& text);
  void closeDevice();

  SpiLinkEnvironment env_;
  const PortSettings& port_;
  InterruptibleTiming timing_;
  bool embedded_ = false;
  std::atomic<bool> failed_{false};

  std::unique_ptr<FirmwareDownload> firmware_;
  std::unique_ptr<coredriver::TraceCoreChanges> traceChanges_;
  std::unique_ptr<SystemStatus> systemStatus_;
  std::unique_ptr<MeterStatus> meterStatus_;
  std::unique_ptr<SPICtrl> device_;
  FrameBuilder builder_;
  std::vector<std::uint8_t> receive_;

  // Status and core root attributes (not owned).
  zelk::Attribute* sendCoreStatus_ = nullptr;
  zelk::Attribute* shutdownMode_ = nullptr;
  zelk::Attribute* hibernateMode_ = nullptr;
  zelk::Attribute* restartCount_ = nullptr;
  zelk::Attribute* fpgaReadFail_ = nullptr;
  zelk::Attribute* dspReadFail_ = nullptr;
  zelk::Attribute* timeoutCount_ = nullptr;
  zelk::Attribute* blockTransferFailCount_ = nullptr;
  zelk::Attribute* crcFailCount_ = nullptr;
  zelk::Attribute* blockTransferRate_ = nullptr;
  zelk::Attribute* blockTransferTime_ = nullptr;
  zelk::Attribute* comThreadStatus_ = nullptr;
  zelk::Attribute* downloadSetupFiles_ = nullptr;
  zelk::Attribute* copyDataToDisk_ = nullptr;
  zelk::Attribute* restartCore_ = nullptr;
  std::vector<zelk::Attribute*> watched_;
  std::array<zelk::Attribute*, FrameBuilder::kSwitchCount> switchAttributes_{};
  std::array<zelk::Attribute*, FrameBuilder::kSelectorCount> selectorAttributes_{};
  bool subscribed_ = false;

  // Written by the main thread, read by the control thread.
  std::atomic<bool> sending_{false};
  std::atomic<std::int32_t> shutdownValue_{-1};
  std::atomic<std::int32_t> hibernate_{kDisabled};
  std::array<std::atomic<bool>, FrameBuilder::kSwitchCount> switchChanged_{};
  std::array<std::atomic<std::int32_t>, FrameBuilder::kSwitchCount> switchValue_{};
  std::array<std::atomic<bool>, FrameBuilder::kSelectorCount> selectorChanged_{};
  std::array<std::atomic<std::int32_t>, FrameBuilder::kSelectorCount> selectorValue_{};

  // The control thread's own.
  bool running_ = false;
  bool dropNextAnswer_ = true;
  std::int32_t timeouts_ = 0;
  std::int32_t blockTransferFails_ = 0;
  std::int32_t restarts_ = 0;
  std::int32_t fpgaReadFails_ = 0;
  std::int32_t dspReadFails_ = 0;
  std::int32_t crcFails_ = 0;
  std::int32_t goodExchanges_ = 0;
  std::int32_t lastExchangeMs_ = 0;
  std::chrono::steady_clock::time_point rateStamp_{};
  std::shared_ptr<plat::Waitable> ticker_;

  std::shared_ptr<plat::Event> ready_;
  std::shared_ptr<plat::Event> prepared_;
  std::shared_ptr<plat::Event> resetDone_;
  std::unique_ptr<plat::Thread> thread_;
  bool stopped_ = false;
};

}  // namespace coredriverusb
