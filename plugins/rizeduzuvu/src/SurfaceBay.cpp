/*
 * Runs the link to one surface bay. A descriptor text gives the bay its identity, reports read
 * from the device are split into records that go to the input tables or the fault messages, and
 * images are sent out through the same device. Errors meet in one shared state: a refused read or
 * a failed send sets it to failed, and a later success sets it back to ok. Reading and sending
 * each have their own stop, and restart lifts both after finding the bay's port by its id.
 */
#include "SurfaceBay.h"

#include <array>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <sstream>
#include <system_error>

#include "messagelog/MessageLog.h"
#include "platform/text.h"

namespace rizeduzuvu {

namespace usb = plat::surfaceusb;

std::wstring descriptorText(std::span<const std::uint8_t> buffer) {
  std::size_t units = 0;
  // Both bytes of a unit must lie inside the buffer, so an odd last byte is left out. A unit ends
  // the text only when both its bytes are zero, as one zero byte is normal for plain letters.
  while (units < 100 && 2 * units + 1 < buffer.size() && (buffer[2 * units] != 0 || buffer[2 * units + 1] != 0))
    ++units;
  return plat::fromUtf16LeBytes(buffer.data(), 2 * units);
}

namespace baylimits {

// A bay's fault records that post their messages, each second; what comes
// beyond is summed up once every summary period.
constexpr std::uint32_t kFaultRecordsPerSecond = 2;
constexpr std::chrono::seconds kSummaryPeriod{10};
// The status record's fault flags (gateware, flash write, flash test).
constexpr std::uint16_t kFaultFlags = 0x0114;

}  // namespace baylimits

// links is kept by reference and must outlive the bay. Traces of dropped reports are held to one a
// second, apart from the limit on fault messages.
SurfaceBay::SurfaceBay(std::wstring productName, BayLinks& links)
    : product(std::move(productName)),
      writeList(links.writes),
      links_(links),
      faultMessages_(baylimits::kFaultRecordsPerSecond, baylimits::kSummaryPeriod),
      dropTraces_(1, baylimits::kSummaryPeriod) {}

SurfaceBay::~SurfaceBay() = default;

namespace baydescriptor {

// The unsigned decimal number at the start of text (0 without digits).
std::uint32_t leadingNumber(const std::wstring& text, std::size_t at) {
  std::uint32_t value = 0;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
    value = value * 10 + (text[at++] - L'0');
  return value;
}

}  // namespace baydescriptor

bool SurfaceBay::parseDescriptor(const std::wstring& text, const std::wstring& productName) {
  // Without a space the whole text becomes the desk type, since substr takes npos as "to the end".
  deskType = text.substr(0, text.find(L' '));
  const std::size_t address = text.find(L"address ");
  if (address == std::wstring::npos)
    return false;
  // Only the low eight bits count, so "address 258" gives id 2; portHolds masks in the same way,
  // so that the two compare equal.
  descriptorId = static_cast<std::uint8_t>(baydescriptor::leadingNumber(text, address + 8) & 0xFF);
  const std::size_t at = text.find(L"revision ");
  const std::wstring tail = at == std::wstring::npos ? std::wstring() : text.substr(at + 9);
  // The tail holds eight characters of revision, one separator, then the protocol number. For
  // "1.02.003 7" the revision is "1.02.003", the number is 7 and "7" is added to the desk type.
  revision = tail.substr(0, 8);
  protocolNumber = -1;
  if (tail.size() > 9) {
    wchar_t* end = nullptr;
    const long number = std::wcstol(tail.c_str() + 9, &end, 10);
    // When wcstol moves past no digit, end stays at the start and the number stays -1, which
    // revisionText takes as "none".
    if (end != tail.c_str() + 9)
      protocolNumber = static_cast<std::int32_t>(number);
    if (protocolNumber > 0)
      deskType += tail.substr(9);
  } else if (productName == L"Ke3k") {
    deskType += L"1";
    trace(L"-- RizeDuzuvu::initialze bay " + std::to_wstring(descriptorId) + L" KE3k proto override to type: " +
          deskType);
  }
  bool found = false;
  if (text.find(L"dazedazo") != std::wstring::npos) {
    kinds.push_back(kDazedazo);
    ke1Main = false;
    found = true;
  }
  if (text.find(L"rovudivado") != std::wstring::npos) {
    kinds.push_back(kRovudivado);
    ke1Main = false;
    found = true;
  }
  if (text.find(L"Ke1 main bay") != std::wstring::npos) {
    kinds.push_back(kDazedazoKe1);
    // A main bay that reports address 0 is known as bay 1 from here on.
    if (descriptorId == 0)
      descriptorId = 1;
    kinds.push_back(kRovudivadoKe1);
    ke1Main = true;
    found = true;
  }
  return found;
}

// Shows the number only when one was read: "1.02.003 (7)", or just "1.02.003" while it is -1. A
// protocol number of 0 is shown too, although it adds nothing to the desk type.
std::wstring SurfaceBay::revisionText() const {
  if (protocolNumber >= 0)
    return revision + L" (" + std::to_wstring(protocolNumber) + L")";
  return revision;
}

bool SurfaceBay::hasKind(int kind) const {
  for (const int k : kinds)
    if (k == kind)
      return true;
  return false;
}

void SurfaceBay::setState(int next, bool tell) {
  // The new state is stored before the sink is called, so a sink that reads the state back sees
  // the new value.
  state.store(next);
  if (tell && links_.states != nullptr)
    links_.states->bayStateChanged();
}

bool SurfaceBay::open(int port) {
  device_ = links_.driver.open(port);
  if (!device_)
    return false;
  hasDevice = true;
  portId = static_cast<std::uint8_t>(port);
  // The port number stands in as the id until the descriptor is parsed, and it is also the id
  // traced for a bay whose descriptor cannot be read.
  descriptorId = static_cast<std::uint8_t>(port);
  state.store(kConnected);
  inputActive_ = true;
  serviceInActive_ = true;
  trace(L"-- Found Tacusb driver on usb port " + std::to_wstring(port));
  // False here does not undo the open: the device stays held and the state stays connected.
  return readDescriptor();
}

bool SurfaceBay::readDescriptor() {
  std::vector<std::uint8_t> buffer(200, 0);
  std::size_t received = 0;
  if (!device_ || device_->control(usb::kDescription, {}, buffer, &received, links_.timing.descriptorLimit) != 0)
    return false;
  return parseDescriptor(descriptorText(std::span<const std::uint8_t>(buffer.data(), received)), product);
}

namespace baydescriptor {

// Whether the device at the port answers a descriptor with the id.
bool portHolds(usb::Driver& driver, int port, std::uint8_t id, const Timing& timing, bool quiet) {
  std::unique_ptr<usb::Device> device = driver.open(port);
  if (!device) return false;
  if (!quiet) trace(L"-- RizeDuzuvu: Found bay at PortID: " + std::to_wstring(port));
  std::vector<std::uint8_t> buffer(200, 0);
  std::size_t received = 0;
  const int result = device->control(usb::kDescription, {}, buffer, &received, timing.descriptorLimit);
  if (result != 0) {
    if (result != ETIMEDOUT && !quiet)
      trace(L"-- RizeDuzuvu: Could not retrieve bay descriptor id from PortID: " + std::to_wstring(port));
    return false;
  }
  const std::wstring text = descriptorText(std::span<const std::uint8_t>(buffer.data(), received));
  const std::size_t address = text.find(L"address ");
  return address != std::wstring::npos && (leadingNumber(text, address + 8) & 0xFF) == id;
}

}  // namespace baydescriptor

// Takes the lowest port that answers with the id, and leaves port unchanged when none does.
bool SurfaceBay::findPort(int& port, bool quiet) {
  for (int p = 0; p <= 15; ++p) {
    if (!baydescriptor::portHolds(links_.driver, p, descriptorId, links_.timing, quiet)) continue;
    if (!quiet)
      trace(L"-- RizeDuzuvu: Retrived bay (IOCTL_TACUSB_GET_BAY_ID) DescriptorId: " + std::to_wstring(descriptorId) +
            L" at PortID: " + std::to_wstring(p));
    port = p;
    return true;
  }
  return false;
}

bool SurfaceBay::isBack() {
  int port = 0;
  // The last known port is asked first, so the full scan of 16 ports runs only when the bay is not
  // found there.
  return baydescriptor::portHolds(links_.driver, portId, descriptorId, links_.timing, true) || findPort(port, true);
}

void SurfaceBay::restart() {
  const std::wstring name = std::to_wstring(descriptorId) + L" Type: " + deskType;
  trace(L"-- RizeDuzuvu: Restart bay " + name);
  int port = 0;
  // The search goes by id and not by the old port number, since the bay may have been plugged in
  // elsewhere; portId is updated below once the open succeeds.
  if (!findPort(port)) {
    setState(kNotConnected, false);
    trace(L"-- RizeDuzuvu: Bay " + name + L" could not be restarted");
    return;
  }
  // The old handle is closed before the port is opened for good, so this bay does not hold two
  // devices at once.
  device_.reset();
  device_ = links_.driver.open(port);
  if (!device_) {
    trace(L"-- RizeDuzuvu: Could not get new handles for bay " + name + L" at Restart");
    return;
  }
  portId = static_cast<std::uint8_t>(port);
  // A reopened bay starts afresh: earlier send failures and a refused read
  // do not keep it dark.
  sendFailures_ = 0;
  inputActive_ = true;
  serviceInActive_ = true;
  // Clearing this lets the next loss of the device be announced again.
  away_ = false;
  setState(kConnected, true);
  trace(L"-- Restart Tacusb driver on usb port " + std::to_wstring(port));
}

// Without a device this does nothing, so a second call tells the sink nothing. The id is kept, and
// restart needs it to find the bay again.
void SurfaceBay::closeHandles() {
  if (!device_)
    return;
  trace(L"-- RizeDuzuvu: close handles on bay " + std::to_wstring(descriptorId));
  device_.reset();
  setState(kNotConnected, true);
}

bool SurfaceBay::readInput(SurfaceBay* target, plat::Waitable& stop) {
  if (!device_ || !inputActive_)
    return false;
  // On the stack: a report costs the heap nothing but the sets it posts.
  std::array<std::uint8_t, 60> report{};
  std::size_t received = 0;
  const int result = device_->readReport(usb::kInputReport, report, &received, stop);
  // A cancelled read comes from the stop signal and is no fault: the channel stays active and the
  // state is left as it was.
  if (result == ECANCELED)
    return true;
  // A report longer than the buffer is no report of this protocol: dropped
  // whole, as a shorter one is, and the next one read.
  if (result == EMSGSIZE || (result == 0 && received != report.size())) {
    dropReport(received);
    return true;
  }
  if (result != 0) return channelRefused(inputActive_, L"input reports", result);
  handleReport(std::span<const std::uint8_t>(report.data(), received), target);
  // One good report ends a failed state. The check comes first so that the sink is told of the
  // change and not of each report.
  if (state.load() == kFailed)
    setState(kOk, true);
  return true;
}

// The content of a service report is not used; its arrival only shows that the device answers,
// which ends a failed state as in readInput.
bool SurfaceBay::readServiceIn(plat::Waitable& stop) {
  if (!device_ || !serviceInActive_)
    return false;
  std::array<std::uint8_t, 64> report{};
  std::size_t received = 0;
  const int result = device_->readReport(usb::kServiceReport, report, &received, stop);
  // A longer report is no service report: dropped, as its content is not read.
  if (result == ECANCELED || result == EMSGSIZE) return true;
  if (result != 0) return channelRefused(serviceInActive_, L"service reports", result);
  if (state.load() == kFailed)
    setState(kOk, true);
  return true;
}

bool SurfaceBay::channelRefused(std::atomic<bool>& active, const wchar_t* channel, int error) {
  // The flag belongs to the channel that was refused, so the other one goes on until its own read
  // is refused.
  active = false;
  setState(kFailed, true);
  std::wstring meaning = plat::fromUtf8(std::generic_category().message(error));
  // The system's message follows a colon in the middle of a sentence, hence the small first
  // letter.
  if (!meaning.empty()) meaning[0] = static_cast<wchar_t>(std::towlower(meaning[0]));
  const std::wstring bay = L"bay " + std::to_wstring(descriptorId);
  if (error == ENODEV) {
    // Both channels learn it; the bay is told of once.
    if (!away_.exchange(true)) {
      links_.post(messagelog::kSysError, bay + L" went away: " + meaning + L"; it is read again when it comes back");
      if (links_.states != nullptr) links_.states->bayWentAway();
    }
    return false;
  }
  links_.post(messagelog::kSysError,
              bay + L" cannot be read (its " + channel + L"): " + meaning + L"; it is read again after a resume");
  return false;
}

void SurfaceBay::handleReport(std::span<const std::uint8_t> report, SurfaceBay* target) {
  if (report.size() != 60)
    return;
  // Only the input tables come from the target. The lock, the fault flags and the id written to
  // the event log remain those of the bay that was read.
  SurfaceBay& into = target != nullptr ? *target : *this;
  for (std::size_t at = 0; at < 60; at += 3) {
    const std::uint8_t kind = report[at];
    // The high byte comes first: the record 3, 0x01, 0x2C is kind 3 with value 0x012C, which is
    // 300.
    const auto value = static_cast<std::uint16_t>((report[at + 1] << 8) | report[at + 2]);
    if (links_.eventLog != nullptr)
      links_.eventLog->logRecord(descriptorId, kind, value);
    // Kinds outside 1 to 6 reach the event log, when there is one, and are otherwise passed over.
    if (kind >= 1 && kind <= 5) {
      if (decodeInputRecord(kind, value, lock, into.input) == RecordOutcome::nudgeMotorFaders)
        nudgeMotorFaders(into);
    } else if (kind == 6) {
      statusRecord(value);
    }
  }
}

// A fault the bay keeps reporting is told once: only flags set anew post
// their messages, and no more than a few records' worth a second.
void SurfaceBay::statusRecord(std::uint16_t value) {
  const std::uint16_t flags = value & baylimits::kFaultFlags;
  // With 0x0010 remembered and 0x0115 received, the flags are 0x0114 and raised is 0x0104, so two
  // messages are posted and the gateware one is not repeated.
  const std::uint16_t raised = flags & static_cast<std::uint16_t>(~faultFlags_);
  // Stored even when the message is held back, so such a fault is only counted and not posted
  // later. A flag that clears and comes back counts as new.
  faultFlags_ = flags;
  // admit runs only when a flag is new, so records that merely repeat a fault are not counted as
  // held back. They still serve to post a summary that has come due.
  if (raised == 0 || !faultMessages_.admit(links_.timing.now())) {
    flushSummaries(links_.timing.now());
    return;
  }
  const std::wstring bay = L"Bay Id " + std::to_wstring(descriptorId);
  if (raised & 0x0010) links_.post(messagelog::kError, bay + L" : Failed to load FPGA Gateware !");
  if (raised & 0x0004) links_.post(messagelog::kError, bay + L" : Failed to erase or write FLASH !");
  if (raised & 0x0100) links_.post(messagelog::kError, bay + L" : Flash Test failed !");
}

void SurfaceBay::flushSummaries(std::chrono::steady_clock::time_point now) {
  // takeSummary gives 0 until the period has passed, so calling this often posts nothing early.
  if (const std::uint64_t held = faultMessages_.takeSummary(now))
    links_.post(messagelog::kError, L"bay " + std::to_wstring(descriptorId) + L": " + groupedCount(held) +
                                        L" fault records in " +
                                        std::to_wstring(faultMessages_.summaryPeriod().count()) + L" s");
}

// due is written only when the result is true.
bool SurfaceBay::summaryWaits(std::chrono::steady_clock::time_point* due) const {
  if (!faultMessages_.summaryWaits()) return false;
  *due = faultMessages_.summaryDue();
  return true;
}

void SurfaceBay::dropReport(std::size_t length) {
  const std::uint64_t dropped = ++droppedReports_;
  // The trace carries the running total, so drops that went untraced still show in the next one.
  // That is why the throttle's own summary is taken and thrown away.
  if (dropTraces_.admit(links_.timing.now()))
    trace(L"RizeDuzuvu: bay " + std::to_wstring(descriptorId) + L": an input report of " + std::to_wstring(length) +
          L" bytes dropped (" + groupedCount(dropped) + L" so far)");
  (void)dropTraces_.takeSummary(links_.timing.now());
}

// Shifts the fader positions by one and back again, which leaves them as they were. The pause
// blocks the calling thread between the two changes, and the lambdas hold the writer pointer by
// value because they may run on another thread.
void SurfaceBay::nudgeMotorFaders(SurfaceBay& target) {
  DeskWriteElementExtFaders* writer = target.extFaders;
  if (writer == nullptr)
    return;
  links_.onWriter([writer] { writer->offsetPositions(1); });
  links_.timing.pause(links_.timing.nudgePause);
  links_.onWriter([writer] { writer->offsetPositions(0); });
}

void SurfaceBay::sendFailed(const std::wstring& message) {
  setState(kFailed, true);
  links_.post(messagelog::kSysError, message + L"\n");
  // Compared with == and not >=, so the bay is declared failed once, on the second failure.
  if (++sendFailures_ == 2)
    links_.post(messagelog::kError, L"Bay Id " + std::to_wstring(descriptorId) + L" failed !\n");
}

void SurfaceBay::send(std::uint32_t code, const std::vector<std::uint8_t>& image) {
  // At two failures the device is no longer tried, so no success can clear the count here; restart
  // does that.
  if (sendFailures_.load() >= 2 || !device_)
    return;
  std::size_t received = 0;
  const int result = device_->control(code, image, {}, &received, links_.timing.sendLimit);
  if (result == 0) {
    if (state.load() == kFailed) {
      setState(kOk, true);
      sendFailures_ = 0;
    }
  } else if (result == ETIMEDOUT) {
    sendFailed(L"Sending USB message failed - timeout on ERROR_IO_PENDING !");
  } else {
    wchar_t text[120];
    std::swprintf(text, 120, L"Sending USB message failed ! Error 0x%X IO Control Code:%X",
                  static_cast<unsigned>(result), static_cast<unsigned>(code));
    sendFailed(text);
  }
}

// Goes out even after two failed sends, and its result is ignored, so it changes neither the state
// nor the failure count.
void SurfaceBay::sendLedReset() {
  if (!device_)
    return;
  const std::uint8_t reset[1] = {0};
  std::size_t received = 0;
  device_->control(usb::kOutputReport, reset, {}, &received, links_.timing.sendLimit);
}

}  // namespace rizeduzuvu
