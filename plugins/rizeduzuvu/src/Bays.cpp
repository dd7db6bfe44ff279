/*
 * Runs the surface from detection to shutdown. start opens the bays, fills in those without
 * hardware, publishes them to the desk and status trees and then starts three threads, for input
 * reports, output and service reports. Output changes are handed to the writing thread through
 * runOnWriter, while elementChanged arms the timer that leads to a write pass. The threads walk
 * bays_ without a lock, so its entries must not change while they run. For the same reason a bay
 * is restarted, after it went away or after hibernation, between stopThreads and startThreads.
 */
#include "Bays.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <set>

#include "DeskMapping.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/Exception.h"

namespace rizeduzuvu {

namespace bayslist {

// Null as soon as one step of the path is missing, so callers test the result before use.
zelk::Attribute* statusAttribute(status::Status& root, const char* category, const char* parameter,
                                 const char* attribute) {
  status::Category* c = root.categories().lookup(category);
  status::Parameter* p = c != nullptr ? c->parameters().lookup(parameter) : nullptr;
  return p != nullptr ? p->getAttributes().lookup(attribute) : nullptr;
}

// An item without the attribute is left as it is; the attribute is not created.
void setIfPresent(zelk::GenericItem& item, const char* name, std::int32_t value) {
  if (zelk::Attribute* found = item.getAttributes().lookup(name))
    found->setValue(value);
}

void setIfPresent(zelk::GenericItem& item, const char* name, const std::wstring& value) {
  if (zelk::Attribute* found = item.getAttributes().lookup(name))
    found->setValue(value);
}

}  // namespace bayslist

using namespace bayslist;

// A hidden window of the main thread: the reading threads post it that a bay
// went away, and while one is away its timer has the manager look for it
// every period. Made and destroyed on the main thread.
class Bays::ArrivalWindow {
 public:
  ArrivalWindow(Bays& bays, std::chrono::milliseconds period) : bays_(bays), period_(period) {
    // The running number gives each object a window class name of its own, so a second one can
    // register while the first still exists.
    static std::atomic<unsigned> made{0};
    class_ = L"ZelkRizeDuzuvuArrivals" + std::to_wstring(++made);
    plat::registerClass({class_, &windowProc, nullptr});
    window_ = plat::createWindow(class_);
    // Until this is set, windowProc finds no object and passes messages to the default handler.
    if (window_ != 0) plat::setWindowUserData(window_, reinterpret_cast<std::intptr_t>(this));
  }
  ~ArrivalWindow() {
    if (window_ != 0) plat::destroyWindow(window_);
    plat::unregisterClass(class_);
  }
  ArrivalWindow(const ArrivalWindow&) = delete;
  ArrivalWindow& operator=(const ArrivalWindow&) = delete;

  // Any thread.
  void wentAway() {
    // Posted, not called: the search for a bay may restart the threads, and that joins the reading
    // thread this call comes from.
    if (window_ != 0) plat::postMessage(window_, kWentAway, 0, 0);
  }

 private:
  static constexpr std::uint32_t kWentAway = plat::WM_USER + 1;
  static constexpr std::uintptr_t kLookTimer = 1;

  static std::intptr_t windowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
    auto* self = reinterpret_cast<ArrivalWindow*>(plat::windowUserData(window));
    if (self != nullptr && message == kWentAway) {
      // One timer id serves however many bays are away, as each look goes through the whole list.
      plat::setTimer(window, kLookTimer, static_cast<std::uint32_t>(self->period_.count()));
      return 0;
    }
    if (self != nullptr && message == plat::WM_TIMER && wParam == kLookTimer) {
      // False means that no bay is away any more; the next kWentAway sets the timer again.
      if (!self->bays_.lookForReturnedBays()) plat::killTimer(window, kLookTimer);
      return 0;
    }
    return plat::defWindowProc(window, message, wParam, lParam);
  }

  Bays& bays_;
  std::chrono::milliseconds period_;
  std::wstring class_;
  plat::Hwnd window_ = 0;
};

Bays::Bays(std::wstring product, plat::surfaceusb::Driver& driver, Timing timing, Poster post)
    : product_(std::move(product)),
      timing_(std::move(timing)),
      post_(std::move(post)),
      links_{driver,
             timing_,
             post_,
             this,
             this,
             this,
             [this](std::function<void()> change) {
               runOnWriter(std::move(change)); }} {
  if (!links_.post)
    links_.post = [](std::int32_t, const std::wstring&) {};
  // Manual reset, because one set must end three threads and stay visible to each of them until
  // stopThreads resets it.
  stop_ = plat::Event::create(plat::Event::Reset::manual, false);
  writerReady_ = plat::Event::create(plat::Event::Reset::manual, false);
  // Automatic reset is enough here: runWriterChanges empties the whole queue, so several sets that
  // wake the thread once lose no change.
  writerChangesWaiting_ = plat::Event::create(plat::Event::Reset::automatic, false);
  // One timer for the manager's life: the threads come and go, the main
  // thread arms it at any time.
  writeTimer_ = plat::WaitableTimer::create();
}

// The order matters. Without the window no timer can restart the threads, and without the sinks no
// status change arrives; the bays go after the threads, which work on plain pointers to them.
Bays::~Bays() {
  arrivals_.reset();
  unfollowAll();
  timing_.pause(std::chrono::milliseconds(100));
  stopThreads();
  bays_.clear();
  std::lock_guard<std::mutex> hold(eventLogLock_);
  if (eventLog_.is_open())
    eventLog_.close();
}

// The index is a position, not a bay id. On a Ke1 it counts the kinds of one bay: with two kinds,
// indexes 0 and 1 both give the same object. Null for an index out of range.
SurfaceBay* Bays::bayAt(int index) const {
  if (index < 0)
    return nullptr;
  if (product_ == L"Ke1")
    return static_cast<std::size_t>(index) < baysByKind_.size() ? baysByKind_[index] : nullptr;
  return static_cast<std::size_t>(index) < bays_.size() ? bays_[index].get() : nullptr;
}

SurfaceBay* Bays::findBayById(int id) const {
  for (const auto& bay : bays_)
    if (bay->descriptorId == id)
      return bay.get();
  return nullptr;
}

// The slot keeps the attribute's address, by which attributeChanged later tells the attributes
// apart. It stays null if the status tree lacks the attribute.
void Bays::follow(zelk::Attribute*& slot, const char* category, const char* parameter, const char* attribute) {
  slot = status_ != nullptr ? statusAttribute(*status_, category, parameter, attribute) : nullptr;
  if (slot != nullptr)
    slot->addEventSink(this);
}

void Bays::unfollowAll() {
  for (zelk::Attribute** slot : {&writeUpdateTimeAttribute_, &lockDesk_, &eventLogging_, &emulationEnabledAttribute_,
                                 &emulationBayIndexAttribute_, &blackout_}) {
    if (*slot != nullptr)
      (*slot)->removeEventSink(this);
    *slot = nullptr;
  }
}

// False if the mapping could not be applied: the states are published even then, but neither the
// arrival window nor a thread has been started.
bool Bays::start(Services& services, const std::wstring& mainDirectory) {
  startTick_ = std::chrono::steady_clock::now();
  status_ = &services.status;
  bayTypes_ = statusAttribute(*status_, "System Information", "Desk", "Bay Types");
  bayRevisions_ = statusAttribute(*status_, "System Information", "Desk", "Bay Revisions");
  bayStates_ = statusAttribute(*status_, "System Information", "Desk", "Bay States");
  deskStatus_ = statusAttribute(*status_, "System Information", "Desk", "Status");

  // The sink reports later changes, so the value already standing is applied by a direct call.
  // This comes before writeBayList, which needs the log open.
  follow(eventLogging_, "Desk", "Enable Desk Event Logging", "Value");
  if (eventLogging_ != nullptr)
    attributeChanged(*eventLogging_, *eventLogging_);

  // Detection on ports 0 to 14; the first bay of an id wins.
  std::set<int> expected;
  for (int id = 1; id <= expectedBayCount(product_); ++id)
    expected.insert(id);
  std::set<int> seen;
  std::set<int> duplicates;
  bool controlFound = false;
  auto add = [this](std::unique_ptr<SurfaceBay> bay) {
    // Has one entry per kind, each pointing to the bay added last. bayAt and publishStates use
    // this list for Ke1 alone.
    baysByKind_.assign(bay->kinds.size(), bay.get());
    bays_.push_back(std::move(bay));
  };
  for (int port = 0; port <= 14; ++port) {
    auto bay = std::make_unique<SurfaceBay>(product_, links_);
    if (!bay->open(port))
      continue;
    // Example for De2d, which expects 1 to 3: ports that deliver the ids 1, 2 and 2 leave seen {1,
    // 2}, duplicates {2} and expected {3}. The second bay 2 is dropped when this round ends, and
    // bay 3 is added without hardware below.
    const int id = bay->descriptorId;
    if (seen.count(id) != 0) {
      duplicates.insert(id);
      continue;
    }
    expected.erase(id);
    seen.insert(id);
    if (bay->hasKind(kRovudivado) || bay->hasKind(kRovudivadoKe1))
      controlFound = true;
    add(std::move(bay));
  }
  // Bays without hardware for the expected ids left: the control bay first.
  auto addWithoutHardware = [&](int id) {
    // The id is taken by value because callers pass the set's first element, which this erase
    // destroys. The erase also brings the loop over the remaining ids to its end.
    expected.erase(id);
    auto bay = std::make_unique<SurfaceBay>(product_, links_);
    DeskMapping::setKindsWithoutHardware(*bay, static_cast<std::uint8_t>(id), !duplicates.empty(), controlFound);
    add(std::move(bay));
  };
  if (!controlFound && !expected.empty())
    addWithoutHardware(expected.count(controlBayId(product_)) != 0 ? controlBayId(product_) : *expected.begin());
  while (!expected.empty())
    addWithoutHardware(*expected.begin());
  // From here on a bay's position is its index for bayAt, the emulation and the physical desk.
  // Whatever uses positions must therefore come after the sort.
  std::stable_sort(bays_.begin(), bays_.end(),
                   [](const auto& a, const auto& b) { return a->descriptorId < b->descriptorId; });

  publishTypes();
  writeBayList();
  createDeskBays(services);
  // The output bay for the emulation is the first connected one with faders, in id order.
  for (std::size_t i = 0; i < bays_.size(); ++i) {
    if (bays_[i]->hasFaderKind() && bays_[i]->state.load() == kConnected) {
      emulationOutputBayIndex_ = static_cast<std::int32_t>(i);
      break;
    }
  }

  DeskMapping mapping(services.xml, mainDirectory, product_, post_, services.scrollTimer);
  if (!mapping.apply(bays_, services.physical)) {
    publishStates(false);
    return false;
  }
  mapping.readIgnoreLock(bays_);
  follow(lockDesk_, "Desk", "Lock Desk", "Value");
  if (lockDesk_ != nullptr)
    attributeChanged(*lockDesk_, *lockDesk_);
  follow(writeUpdateTimeAttribute_, "Desk", "Write Update Time", "Value");
  if (writeUpdateTimeAttribute_ != nullptr)
    attributeChanged(*writeUpdateTimeAttribute_, *writeUpdateTimeAttribute_);
  follow(emulationEnabledAttribute_, "Gui", "DisplayMode", "EmulationEnabled");
  follow(emulationBayIndexAttribute_, "Gui", "DisplayMode", "EmulationBayIndex");
  follow(blackout_, "Desk", "Blackout", "Active");

  // Made before the threads start, because the reading thread uses this pointer in bayWentAway.
  arrivals_ = std::make_unique<ArrivalWindow>(*this, timing_.arrivalPeriod);
  writerReady_->reset();
  startThreads();
  // The wait has a limit, so a writing thread that hangs costs a message and not the start.
  if (!writerReady_->isSet() &&
      plat::waitForSingleObject(*writerReady_, static_cast<std::uint32_t>(timing_.threadLimit.count())) !=
          plat::WAIT_OBJECT_0)
    post_(messagelog::kSysError, L"The surface's writing thread did not get ready");
  publishPhysicalBays(services.physical);
  publishStates(false);
  return true;
}

// Control and fader bays are numbered separately across the whole list. Kinds in the order
// kDazedazo, kDazedazo, kRovudivado become "Dazedazo 1", "Dazedazo 2" and "Rovudivado 1", with the
// indexes 0, 1 and 0.
void Bays::createDeskBays(Services& services) {
  int control = 1;
  int fader = 1;
  for (const auto& bay : bays_) {
    for (const int kind : bay->kinds) {
      const bool isControl = kind == kRovudivado || kind == kRovudivadoKe1;
      std::wstring name;
      std::int32_t index = 0;
      // This kind has a fixed name and index 0 and does not advance the control counter.
      if (kind == kRovudivadoKe1) {
        name = L"Rovudivado 1";
      } else {
        const int counter = isControl ? control : fader;
        name = std::wstring(isControl ? L"Rovudivado " : L"Dazedazo ") + std::to_wstring(counter);
        index = counter - 1;
        (isControl ? control : fader) += 1;
      }
      const std::wstring type = bayTypeOf(kind);
      services.factory.createPhysicalBay(name, type);
      services.factory.createVirtualBay(name, type);
      if (physicaldesk::Bay* physical = services.physical.lookup(plat::toUtf8(name))) {
        setIfPresent(*physical, "Bay Type", type);
        // The attribute's name is built from the type, for example "Dazedazo Index" or
        // "DazedazoKe1 Index".
        setIfPresent(*physical, (plat::toUtf8(type) + " Index").c_str(), index);
      }
      if (virtualdesk::Bay* desk = services.virtualBays.lookup(plat::toUtf8(name)))
        setIfPresent(*desk, "Bay Type", type);
    }
  }
}

// Both lists get one entry per kind, so they stay equally long; a bay with two kinds shows its
// revision twice.
void Bays::publishTypes() {
  zelk::StringArray types;
  zelk::StringArray revisions;
  for (const auto& bay : bays_) {
    for (const int kind : bay->kinds) {
      types.push_back(kind == kRovudivado || kind == kRovudivadoKe1 ? L"MASTER BAY"
                      : kind == kDazedazo || kind == kDazedazoKe1   ? L"INPUT BAY"
                                                                    : L"UNKNOWN BAY");
      revisions.push_back(bay->revisionText());
    }
  }
  if (bayTypes_ != nullptr)
    bayTypes_->setValue(types);
  if (bayRevisions_ != nullptr)
    bayRevisions_->setValue(revisions);
}

void Bays::publishPhysicalBays(physicaldesk::Bays& physical) {
  for (std::size_t i = 0; i < physical.getCount(); ++i) {
    SurfaceBay* bay = bayAt(static_cast<int>(i));
    if (bay == nullptr)
      continue;
    physicaldesk::Bay& item = physical.getAt(i);
    // On a Ke1 the positions share one device and thus one descriptor id, so the position plus one
    // stands in for it.
    setIfPresent(item, "USB ID", product_ == L"Ke1" ? static_cast<std::int32_t>(i + 1) : bay->descriptorId);
    setIfPresent(item, "Product Descriptor", bay->deskType);
    if (const wchar_t* text = stateBayText(bay->state.load()))
      setIfPresent(item, "Status", std::wstring(text));
  }
}

// The desk's code is 1 while the states counted are connected or ok, -1 if one is not connected,
// and 0 for any other state. A 0 is final: ok, not connected, failed, not connected gives 1, -1,
// 0, 0.
void Bays::publishStates(bool async) {
  const std::size_t count = product_ == L"Ke1" ? baysByKind_.size() : bays_.size();
  zelk::StringArray texts(count, L"unknown");
  std::int32_t code = 1;
  // On these two models the positions 0 to 2 keep the text "unknown" and do not count for the
  // code.
  const std::size_t first = product_ == L"Ta2" || product_ == L"Ru2r" ? 3 : 0;
  for (std::size_t i = first; i < count; ++i) {
    const SurfaceBay* bay = bayAt(static_cast<int>(i));
    const int state = bay != nullptr ? bay->state.load() : kNotSet;
    texts[i] = stateListText(state);
    if (state == kNotConnected) {
      if (code == 1)
        code = -1;
    } else if (state != kConnected && state != kOk) {
      code = 0;
    }
  }
  // Off the main thread the values go through the asynchronous setters instead of being set
  // directly.
  if (async) {
    if (bayStates_ != nullptr)
      zelk::SetAsyncStringArray(bayStates_, texts);
    if (deskStatus_ != nullptr)
      zelk::SetAsyncLong(deskStatus_, code);
  } else {
    if (bayStates_ != nullptr)
      bayStates_->setValue(texts);
    if (deskStatus_ != nullptr)
      deskStatus_->setValue(code);
  }
}

// May run on a driver thread, so the thread is checked at each call.
void Bays::bayStateChanged() { publishStates(!zelk::VerifyMainThread()); }

void Bays::bayWentAway() {
  if (arrivals_) arrivals_->wentAway();
}

// The result tells the window's timer whether to go on. A failed look counts as still away, so the
// bay is tried again in the next period.
bool Bays::lookForReturnedBays() {
  bool away = false;
  for (const auto& bay : bays_) {
    if (!bay->away()) continue;
    try {
      if (bay->isBack())
        restartReturned(*bay);
      else
        away = true;
    } catch (const std::exception& error) {
      away = true;
      trace(L"RizeDuzuvu: looking for a bay that went away failed: " + plat::fromUtf8(error.what()));
    }
  }
  return away;
}

void Bays::restartReturned(SurfaceBay& bay) {
  // The threads are stopped for one bay, because they wait on the devices of the others and of
  // this one in a single call.
  stopThreads();
  bay.restart();
  startThreads();
  if (plat::waitForSingleObject(*writerReady_, static_cast<std::uint32_t>(timing_.threadLimit.count())) !=
      plat::WAIT_OBJECT_0)
    post_(messagelog::kSysError, L"The surface's writing thread did not get ready after a bay came back");
  // The bay lost what it showed: it gets every image as it stands.
  SurfaceBay* target = &bay;
  runOnWriter([target] { target->writeList.sendAll(*target); });
  publishStates(false);
  if (!bay.away()) post_(messagelog::kInfo, L"bay " + std::to_wstring(bay.descriptorId) + L" is back and read again");
}

void Bays::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const std::int32_t value = attribute.getValueAsLong();
    // Attributes are told apart by address. A slot that is null, for want of its attribute, never
    // matches.
    if (&attribute == eventLogging_) {
      eventLogEnabled_ = value == 1;
      if (eventLogEnabled_)
        openEventLog();
    } else if (&attribute == lockDesk_) {
      for (const auto& bay : bays_)
        bay->lock.locked = value != 0;
    } else if (&attribute == writeUpdateTimeAttribute_) {
      const std::int32_t old = writeUpdateTime_.exchange(value);
      // Leaving -1 starts the write that was held back. Going to 0 while a longer period runs cuts
      // that short: the flag must be cleared first, or elementChanged would return without setting
      // the timer.
      if ((old == -1 && value != -1) || (value == 0 && writeTimerArmed_.load())) {
        writeTimerArmed_ = false;
        elementChanged();
      }
    } else if (&attribute == emulationEnabledAttribute_) {
      emulationEnabled_ = value == 1;
    } else if (&attribute == emulationBayIndexAttribute_) {
      // An index without a bay, or with a bay that has no faders, leaves the earlier choice in
      // force. After a valid one the receiving device still shows another image, hence the full
      // refresh.
      SurfaceBay* bay = bayAt(value);
      if (bay != nullptr && bay->hasFaderKind()) {
        emulationBayIndex_ = value;
        fullRefreshPending_ = true;
        elementChanged();
      }
    } else if (&attribute == blackout_) {
      if (product_ == L"Ke1")
        return;
      const bool active = value != 0;
      // The change itself is made on the writing thread if that runs. Clearing the flag below lets
      // elementChanged set the timer anew even if a write was already due.
      for (auto bay = bays_.rbegin(); bay != bays_.rend(); ++bay) {
        SurfaceBay* target = bay->get();
        runOnWriter([target, active] { target->writeList.setBlackout(active, active); });
      }
      writeTimerArmed_ = false;
      elementChanged();
    }
  } catch (const std::exception& error) {
    // Failures end here in a trace line, so they do not reach the code that set the attribute.
    trace(L"RizeDuzuvu: a status change was not applied: " + plat::fromUtf8(error.what()));
  } catch (const zelk::Exception& error) {
    trace(L"RizeDuzuvu: a status change was not applied: " + error.getMessage());
  }
}

// Many changes share one write: the first sets the flag and the timer, the others find the flag
// set and return, until writePass clears it. A period of -1 holds writes back; the changes stay
// marked in the write lists.
void Bays::elementChanged() {
  const std::int32_t period = writeUpdateTime_.load();
  if (period == -1 || writeTimerArmed_.exchange(true))
    return;
  // The period is in milliseconds, the timer in microseconds: 20 becomes 20000, and 0 becomes 1,
  // so the span is never zero.
  writeTimer_->set(std::max(std::chrono::microseconds(1), std::chrono::microseconds(period) * 1000), 0);
}

// Setting 0 comes back through attributeChanged, which then starts the held-back write. Any other
// period stays untouched.
void Bays::releaseWriteTime() {
  if (writeUpdateTimeAttribute_ != nullptr && writeUpdateTimeAttribute_->getValueAsLong() == -1)
    writeUpdateTimeAttribute_->setValue(std::int32_t{0});
}

// Event log ---------------------------------------------------------------

void Bays::openEventLog() {
  std::lock_guard<std::mutex> hold(eventLogLock_);
  // Switching logging on again while the file is open goes on in the same file.
  if (eventLog_.is_open())
    return;
  std::wstring root = L"c:\\";
  // Creating a file is the test for a writable d: drive; without one the log goes to c:.
  if (plat::fs::createFile(L"d:\\check.exists", false)) {
    (void)plat::fs::deleteFile(L"d:\\check.exists");
    root = L"d:\\";
  }
  (void)plat::fs::createFolders(root + L"exceptions");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  wchar_t name[80];
  // Month and year need their offsets, as the C library counts months from 0 and years from 1900.
  // Numbers have no leading zeros (9:07 becomes 9.7), and a second opening within the same minute
  // overwrites the file.
  std::swprintf(name, 80, L"exceptions\\events %d.%d.%d %d.%d.txt", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  eventLog_.open(plat::toUtf8(plat::fs::pathToCreate(root + name)), std::ios::out | std::ios::trunc);
}

// The bay id is written once and each kind ends its line, so the second kind of a bay starts a
// line without "Bay". Nothing is written unless logging is on and the file open.
void Bays::writeBayList() {
  std::lock_guard<std::mutex> hold(eventLogLock_);
  if (!eventLogEnabled_ || !eventLog_.is_open())
    return;
  for (const auto& bay : bays_) {
    eventLog_ << "Bay " << int{bay->descriptorId};
    for (const int kind : bay->kinds) {
      eventLog_ << (kind == kRovudivado || kind == kRovudivadoKe1 ? " - Rovudivado" : " - Dazedazo");
      if (bay->deskType.empty())
        eventLog_ << " (virtual bay)\n";
      else
        eventLog_ << " - Desktype: " << plat::toUtf8(bay->deskType)
                  << " - Revision: " << plat::toUtf8(bay->revisionText()) << "\n";
    }
  }
  eventLog_.flush();
}

void Bays::logRecord(std::uint8_t bayId, std::uint8_t kind, std::uint16_t v) {
  // Tested before the lock is taken, so the reading thread does not wait for it while logging is
  // off.
  if (!eventLogEnabled_)
    return;
  std::lock_guard<std::mutex> hold(eventLogLock_);
  if (!eventLog_.is_open())
    return;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTick_).count();
  eventLog_ << elapsed << ' ' << int{bayId};
  std::int32_t button = 0;
  switch (kind) {
    // Number in the low 4 bits, value in the upper 12: 0x1234 is logged as "f 4 291".
    case 1:
      eventLog_ << " f " << (v & 0xF) << ' ' << (v >> 4);
      break;
    case 2:
      // Number in the low 12 bits, state in the top 4: 0x1005 is button 5 with state 1. A state
      // that valueOfState does not accept leaves the value blank.
      eventLog_ << " b " << (v & 0xFFF) << ' ';
      if (DeskReadElementButton::valueOfState(v >> 12, button))
        eventLog_ << button;
      break;
    case 3:
      // The high byte is signed: 0xFF02 is logged as "k 2 -1".
      eventLog_ << " k " << (v & 0xFF) << ' ' << int{static_cast<std::int8_t>(v >> 8)};
      break;
    case 4:
      // As kind 2, but with 13 bits for the number and 3 for the state, so here button 5 with
      // state 1 is 0x2005.
      eventLog_ << " b " << (v & 0x1FFF) << ' ';
      if (DeskReadElementButton::valueOfState(v >> 13, button))
        eventLog_ << button;
      break;
    case 5:
      // The other way round than kind 1, number on top and 10 bits of value: 0x0BFF is logged as
      // "f 2 1023".
      eventLog_ << " f " << (v >> 10) << ' ' << (v & 0x3FF);
      break;
    default:
      break;
  }
  eventLog_ << '\n';
  // Flushed after each record, so the lines written so far are in the file even if the program
  // ends abruptly.
  eventLog_.flush();
}

// Hibernation -------------------------------------------------------------

void Bays::prepareHibernate(std::int32_t phase) {
  trace(L"Bays: Prepare to Hibernate\n");
  // Other phases leave threads, devices and log as they are.
  if (phase != 2)
    return;
  // The threads end before the devices go, so no thread reads a closed one.
  stopThreads();
  for (const auto& bay : bays_)
    if (bay->hasDevice)
      bay->closeHandles();
  timing_.pause(std::chrono::milliseconds(1000));
  std::lock_guard<std::mutex> hold(eventLogLock_);
  if (eventLog_.is_open())
    eventLog_.close();
}

void Bays::resume() {
  trace(L"Bays: Resume from hibernate\n");
  // Also right when no thread runs: joinThread takes an empty pointer as ended.
  stopThreads();
  writerReady_->reset();
  for (const auto& bay : bays_)
    if (bay->hasDevice)
      bay->restart();
  startThreads();
  if (plat::waitForSingleObject(*writerReady_, static_cast<std::uint32_t>(timing_.threadLimit.count())) !=
      plat::WAIT_OBJECT_0)
    post_(messagelog::kSysError, L"The surface's writing thread did not get ready after the resume");
  for (const auto& bay : bays_) {
    if (!bay->hasDevice)
      continue;
    // The update time is set to -1 so that no timed write starts while this bay is being reset.
    // Putting the remembered value back starts the write, unless that value was -1 itself.
    const std::int32_t remembered =
        writeUpdateTimeAttribute_ != nullptr ? writeUpdateTimeAttribute_->getValueAsLong() : -1;
    if (writeUpdateTimeAttribute_ != nullptr)
      writeUpdateTimeAttribute_->setValue(std::int32_t{-1});
    // The lock is held on a Ke1 while it is set up again; after the last pause it goes back to
    // what "Lock Desk" says, or to unlocked without that attribute.
    if (bay->deskType == L"Ke1") {
      bay->lock.locked = true;
      bay->sendLedReset();
    }
    SurfaceBay* target = bay.get();
    runOnWriter([target] {
      target->writeList.resetAll();
      // The casts bring the pointers to one type for the list. A bay may lack some of these
      // elements, so each pointer is tested.
      for (DeskWriteElement* leds :
           {static_cast<DeskWriteElement*>(target->leds160), static_cast<DeskWriteElement*>(target->leds188),
            static_cast<DeskWriteElement*>(target->leds256), static_cast<DeskWriteElement*>(target->displays),
            static_cast<DeskWriteElement*>(target->meters)})
        if (leds != nullptr)
          leds->setBlackout(false, false);
      for (DeskWriteElementFaders* faders : {target->faders, static_cast<DeskWriteElementFaders*>(target->extFaders)})
        if (faders != nullptr)
          faders->offsetPositions(0);
    });
    if (writeUpdateTimeAttribute_ != nullptr)
      writeUpdateTimeAttribute_->setValue(remembered);
    timing_.pause(std::chrono::milliseconds(100));
  }
  timing_.pause(std::chrono::milliseconds(500));
  for (const auto& bay : bays_)
    if (bay->hasDevice && bay->deskType == L"Ke1")
      bay->lock.locked = lockDesk_ != nullptr && lockDesk_->getValueAsLong() != 0;
  publishStates(false);
}

// Threads -----------------------------------------------------------------

void Bays::runOnWriter(std::function<void()> change) {
  // With no writing thread the change is made at once on the caller's thread. Otherwise it is
  // queued, and the caller goes on before it has been made.
  if (!writerRunning_.load()) {
    change();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(writerChangesLock_);
    writerChanges_.push_back(std::move(change));
  }
  writerChangesWaiting_->set();
}

// Each change runs outside the lock, so it may call runOnWriter itself without a deadlock. Changes
// run in the order they were queued, and one that fails does not stop the next.
void Bays::runWriterChanges() {
  for (;;) {
    std::function<void()> change;
    {
      std::lock_guard<std::mutex> hold(writerChangesLock_);
      if (writerChanges_.empty())
        return;
      change = std::move(writerChanges_.front());
      writerChanges_.pop_front();
    }
    try {
      change();
    } catch (const std::exception& error) {
      trace(L"RizeDuzuvu: an output change failed: " + plat::fromUtf8(error.what()));
    }
  }
}

void Bays::startThreads() {
  // Must come before the threads start, or they would see the old stop signal and end at once.
  stop_->reset();
  readThread_ = plat::Thread::start(L"DeskRead", [this] { return deskRead(); });
  trace(L"-- DeskRead Thread id: " + std::to_wstring(readThread_->id()));
  writeThread_ = plat::Thread::start(L"DeskWrite", [this] { return deskWrite(); });
  trace(L"-- DeskWrite Thread id: " + std::to_wstring(writeThread_->id()));
  serviceInThread_ = plat::Thread::start(L"DeskServiceIn", [this] { return deskServiceIn(); });
  trace(L"-- DeskServiceIn Thread id: " + std::to_wstring(serviceInThread_->id()));
}

// True if the thread has ended or there was none; false if it still runs after the limit.
bool Bays::joinThread(std::unique_ptr<plat::Thread>& thread) {
  if (!thread)
    return true;
  if (!thread->join(static_cast<std::uint32_t>(timing_.threadLimit.count()))) {
    post_(messagelog::kSysError, L"The surface thread " + thread->name() + L" did not end within " +
                                     std::to_wstring(timing_.threadLimit.count()) + L" ms");
    // Left running rather than waited for without end.
    (void)thread.release();
    return false;
  }
  thread.reset();
  return true;
}

void Bays::stopThreads() {
  stop_->set();
  // The threads are joined one after another, each with its own limit, so with 10000 ms the caller
  // may be held for up to 30 seconds.
  joinThread(readThread_);
  // The write lists pass to this thread only once the writing thread has ended, as until then that
  // one may still use them.
  if (joinThread(writeThread_))
    for (const auto& bay : bays_)
      bay->writeList.takeOver();
  joinThread(serviceInThread_);
  stop_->reset();
  writerReady_->reset();
}

// Waits for the next report of the given kind and returns its bay, or null on stop or timeout,
// which timedOut tells apart. The lists are rebuilt each round because bays start and stop
// reading; the caller keeps the vectors so their memory is reused.
SurfaceBay* Bays::nextReport(std::uint32_t code, ReportWaits& kept, std::uint32_t limitMs, bool* timedOut) {
  std::vector<plat::Waitable*>& waits = kept.waits;
  std::vector<SurfaceBay*>& readers = kept.readers;
  for (;;) {
    waits.assign(1, stop_.get());
    readers.clear();
    for (const auto& bay : bays_) {
      const bool reading =
          code == plat::surfaceusb::kServiceReport ? bay->ke1Main && bay->serviceInActive() : bay->inputActive();
      if (bay->hasDevice && reading && bay->device() != nullptr) {
        waits.push_back(&bay->device()->reportReady(code));
        readers.push_back(bay.get());
      }
    }
    const std::uint32_t woke = plat::waitForMultipleObjects(waits, limitMs);
    if (woke == plat::WAIT_OBJECT_0)
      return nullptr;
    // The stop event takes place 0, so the readers are shifted by one: waking at place 2 means
    // readers[1].
    if (woke > plat::WAIT_OBJECT_0 && woke < plat::WAIT_OBJECT_0 + waits.size())
      return readers[woke - plat::WAIT_OBJECT_0 - 1];
    if (woke == plat::WAIT_TIMEOUT && timedOut != nullptr) {
      *timedOut = true;
      return nullptr;
    }
    // A failed wait: try again unless stopped.
    if (plat::waitForSingleObject(*stop_, 10) == plat::WAIT_OBJECT_0)
      return nullptr;
  }
}

// The time left is rounded up so that the wait does not end before the summary is due: 2.3 ms
// becomes 3. An overdue one gives 1, and without a waiting summary there is no limit.
std::uint32_t Bays::untilSummaryDue() const {
  const auto now = timing_.now();
  std::uint32_t limit = plat::INFINITE;
  for (const auto& bay : bays_) {
    std::chrono::steady_clock::time_point due;
    if (!bay->summaryWaits(&due)) continue;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    limit = std::min<std::uint32_t>(limit, static_cast<std::uint32_t>(std::max<std::int64_t>(left, 1)));
  }
  return limit;
}

std::uint32_t Bays::deskRead() {
  ReportWaits kept;
  for (;;) {
    bool timedOut = false;
    SurfaceBay* bay = nextReport(plat::surfaceusb::kInputReport, kept, untilSummaryDue(), &timedOut);
    if (timedOut) {
      // The bays have gone quiet: what they held back is told now.
      for (const auto& each : bays_)
        each->flushSummaries(timing_.now());
      continue;
    }
    if (bay == nullptr) break;
    // While the emulation is on, input from a bay with faders is read on behalf of the chosen bay;
    // null means no redirection.
    SurfaceBay* target = nullptr;
    if (emulationEnabled_.load() && emulationBayIndex_.load() != -1 && bay->hasFaderKind())
      target = bayAt(emulationBayIndex_.load());
    try {
      bay->readInput(target, *stop_);
    } catch (const std::exception& error) {
      trace(L"RizeDuzuvu: an input report failed: " + plat::fromUtf8(error.what()));
    }
  }
  return 0;
}

std::uint32_t Bays::deskServiceIn() {
  ReportWaits kept;
  while (SurfaceBay* bay = nextReport(plat::surfaceusb::kServiceReport, kept))
    bay->readServiceIn(*stop_);
  return 0;
}

// Sends what has changed, from the last bay to the first. The emulated bay is the exception: its
// image goes to the output bay's device and not to its own.
void Bays::writePass() {
  const std::int32_t emulated = emulationBayIndex_.load();
  const std::int32_t output = emulationOutputBayIndex_.load();
  SurfaceBay* emulatedBay = emulationEnabled_.load() && emulated != -1 ? bayAt(emulated) : nullptr;
  for (auto it = bays_.rbegin(); it != bays_.rend(); ++it) {
    SurfaceBay* bay = it->get();
    if (bay == emulatedBay && bay->hasFaderKind() && output != -1) {
      SurfaceBay* receiver = bayAt(output);
      if (receiver != nullptr && receiver->hasDevice) {
        // The exchange makes the full refresh happen once. Without a receiving device the request
        // stays pending for a later pass.
        if (fullRefreshPending_.exchange(false))
          bay->writeList.sendAll(*receiver);
        else
          bay->writeList.sendChanged(*receiver);
      }
      continue;
    }
    if (bay->hasDevice)
      bay->writeList.sendChanged(*bay);
  }
  writeTimerArmed_ = false;
}

std::uint32_t Bays::deskWrite() {
  // The queue must exist before the subscriptions below, since the loop dispatches messages posted
  // to this thread.
  plat::ensureMessageQueue();
  for (const auto& bay : bays_) {
    bay->writeList.takeOver();
    bay->writeList.subscribeAll();
  }
  // A write armed while no thread ran is made again below, for this thread.
  writeTimer_->cancel();
  writeTimerArmed_ = false;
  // Set after the lists belong to this thread; from here on runOnWriter queues instead of running
  // changes on the caller's thread.
  writerRunning_ = true;
  writerReady_->set();
  // Changes made before the thread ran wait for their first pass.
  for (const auto& bay : bays_)
    if (bay->writeList.hasChanged())
      elementChanged();
  // The places decide what woke means below: 0 stop, 1 timer, 2 queued changes. A posted message
  // gives a higher number and just leads back to the top of the loop.
  plat::Waitable* waits[] = {stop_.get(), writeTimer_.get(), writerChangesWaiting_.get()};
  for (;;) {
    plat::Msg message{};
    // Emptied before each wait, because the wait wakes for newly posted messages, not for ones
    // already seen.
    while (plat::peekMessage(message, plat::PM_REMOVE))
      plat::dispatchMessage(message);
    const std::uint32_t woke = plat::msgWaitForMultipleObjects(waits, plat::INFINITE, plat::QS_ALLPOSTMESSAGE);
    try {
      if (woke == plat::WAIT_OBJECT_0) {
        // On stop the queued changes are still made and sent, so the devices get the last state
        // before the thread ends.
        runWriterChanges();
        for (const auto& bay : bays_)
          if (bay->hasDevice)
            bay->writeList.sendChanged(*bay);
        break;
      }
      if (woke == plat::WAIT_OBJECT_0 + 1)
        writePass();
      if (woke == plat::WAIT_OBJECT_0 + 2)
        runWriterChanges();
    } catch (const std::exception& error) {
      trace(L"RizeDuzuvu: a write pass failed: " + plat::fromUtf8(error.what()));
    }
  }
  writerRunning_ = false;
  // Takes up what was queued after the run at the stop signal; with the flag down, later changes
  // run on their caller's thread.
  runWriterChanges();
  for (const auto& bay : bays_)
    bay->writeList.unsubscribeAll();
  writeTimer_->cancel();
  return 0;
}

}  // namespace rizeduzuvu
