#pragma once

// The bay manager: finds the bays at start, adds bays without hardware for
// the expected ones that are missing, creates their desk bays through the
// tree factory, has the desk mapping applied, publishes the bays in the
// status tree, follows the status values that steer the surface, keeps the
// desk event log, runs the driver threads "DeskRead", "DeskServiceIn" and
// "DeskWrite" and handles hibernation.
//
// Threads: start, the followed attributes, hibernation and the end run on
// the main thread. The threads read the flags below without a lock (atomics).

#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BayTypes.h"
#include "SurfaceBay.h"
#include "platform/event.h"
#include "platform/thread.h"
#include "platform/waitable_timer.h"
#include "zelk/Attribute.h"

namespace events {
class TimerEvent;
}
namespace physicaldesk {
class Bays;
}
namespace virtualdesk {
class Bays;
}
namespace treefactory {
class TreeFactory;
}
namespace status {
class Status;
}
namespace xml {
class Xml;
}

namespace rizeduzuvu {

class Bays final : public BayStateSink, public EventLogSink, public WriteElementEventSink, public zelk::AttributeEventSink {
 public:
  struct Services {
    physicaldesk::Bays& physical;
    virtualdesk::Bays& virtualBays;
    treefactory::TreeFactory& factory;
    xml::Xml& xml;
    status::Status& status;
    events::TimerEvent* scrollTimer = nullptr;  // "DisplayScrollUpdate"
  };

  Bays(std::wstring product, plat::surfaceusb::Driver& driver, Timing timing, Poster post);
  ~Bays();
  Bays(const Bays&) = delete;
  Bays& operator=(const Bays&) = delete;

  // The start sequence; false when a desk mapping file could not be opened.
  bool start(Services& services, const std::wstring& mainDirectory);
  void prepareHibernate(std::int32_t phase);
  void resume();
  // Once every plug-in has started: "Write Update Time" from -1 to 0, so
  // the images reach the bays (also after a resume).
  void releaseWriteTime();

  SurfaceBay* bayAt(int index) const;
  SurfaceBay* findBayById(int id) const;
  const std::vector<std::unique_ptr<SurfaceBay>>& bays() const { return bays_; }
  bool threadsRunning() const { return writeThread_ != nullptr; }

  void bayStateChanged() override;
  void bayWentAway() override;
  void logRecord(std::uint8_t bayId, std::uint8_t kind, std::uint16_t value) override;
  void elementChanged() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Runs an image change on the writing thread, in order with the attribute
  // changes it receives; at once while the thread does not run.
  void runOnWriter(std::function<void()> change);

 private:
  void follow(zelk::Attribute*& slot, const char* category, const char* parameter, const char* attribute);
  void unfollowAll();
  // Main thread, every period while a bay is away: a bay that is back is
  // restarted (the threads stopped meanwhile) and given every image again.
  // False once no bay is away.
  bool lookForReturnedBays();
  void restartReturned(SurfaceBay& bay);
  void createDeskBays(Services& services);
  void publishPhysicalBays(physicaldesk::Bays& physical);
  void publishStates(bool async);
  void publishTypes();
  void openEventLog();
  void writeBayList();
  void startThreads();
  void stopThreads();
  void writePass();
  // What a reading thread waits on, kept from one report to the next.
  struct ReportWaits {
    std::vector<plat::Waitable*> waits;
    std::vector<SurfaceBay*> readers;
  };
  // The next bay with a report of the code waiting; null once stopped, and
  // null with *timedOut set when none came within limitMs.
  SurfaceBay* nextReport(std::uint32_t code, ReportWaits& kept, std::uint32_t limitMs = plat::INFINITE,
                         bool* timedOut = nullptr);
  // How long the reading thread may wait before a bay's summary of held-back
  // fault records is due (INFINITE while none waits).
  std::uint32_t untilSummaryDue() const;
  std::uint32_t deskRead();
  std::uint32_t deskServiceIn();
  std::uint32_t deskWrite();
  void runWriterChanges();
  bool joinThread(std::unique_ptr<plat::Thread>& thread);

  class ArrivalWindow;

  std::wstring product_;
  Timing timing_;
  Poster post_;
  BayLinks links_;
  std::vector<std::unique_ptr<SurfaceBay>> bays_;
  std::vector<SurfaceBay*> baysByKind_;
  status::Status* status_ = nullptr;

  // Followed status attributes (null when the status tree lacks them).
  zelk::Attribute* eventLogging_ = nullptr;
  zelk::Attribute* lockDesk_ = nullptr;
  zelk::Attribute* writeUpdateTimeAttribute_ = nullptr;
  zelk::Attribute* emulationEnabledAttribute_ = nullptr;
  zelk::Attribute* emulationBayIndexAttribute_ = nullptr;
  zelk::Attribute* blackout_ = nullptr;
  // Published.
  zelk::Attribute* bayTypes_ = nullptr;
  zelk::Attribute* bayRevisions_ = nullptr;
  zelk::Attribute* bayStates_ = nullptr;
  zelk::Attribute* deskStatus_ = nullptr;

  std::atomic<std::int32_t> writeUpdateTime_{-1};
  std::atomic<bool> emulationEnabled_{false};
  std::atomic<std::int32_t> emulationBayIndex_{-1};
  std::atomic<bool> fullRefreshPending_{false};
  std::atomic<std::int32_t> emulationOutputBayIndex_{-1};
  std::atomic<bool> writeTimerArmed_{false};

  // Event log.
  std::mutex eventLogLock_;
  std::ofstream eventLog_;
  std::atomic<bool> eventLogEnabled_{false};
  std::chrono::steady_clock::time_point startTick_;

  // Threads.
  std::shared_ptr<plat::Event> stop_;
  std::shared_ptr<plat::Event> writerReady_;
  std::shared_ptr<plat::Event> writerChangesWaiting_;
  std::shared_ptr<plat::WaitableTimer> writeTimer_;
  std::unique_ptr<plat::Thread> readThread_;
  std::unique_ptr<plat::Thread> writeThread_;
  std::unique_ptr<plat::Thread> serviceInThread_;
  std::mutex writerChangesLock_;
  std::deque<std::function<void()>> writerChanges_;
  std::atomic<bool> writerRunning_{false};

  // Hears of bays that went away and looks for them (main thread).
  std::unique_ptr<ArrivalWindow> arrivals_;
};

}  // namespace rizeduzuvu
