/*
 * Publishes the state of the core's links as status attributes and derives one overall status from
 * them: 1, 0 or -1. init binds the attributes, writes their starting values and begins to listen;
 * the setters turn state numbers into texts or flags and write them, and attributeChanged
 * recomputes the overall status when a watched attribute reports a change. The shared members are
 * guarded by lock_, which must be recursive, since init holds it while unsubscribe takes it again.
 */
#include "coredriver/CoreStatus.h"

#include <algorithm>

namespace coredriver {

CoreStatus::~CoreStatus() { unsubscribe(); }

const wchar_t* CoreStatus::stateText(std::int32_t state) {
  switch (state) {
    case stopped: return L"Stopped";
    case started: return L"Started";
    case failed: return L"Failed";
    default: return L"Uninitialized";
  }
}

void CoreStatus::init(const StatusLookup& lookup) {
  std::lock_guard guard(lock_);
  // Must run before bound_ is replaced, as it removes the sink from the attributes bound by an
  // earlier init.
  unsubscribe();
  const std::string info = "System Information";
  lookup("Core", "FX Card", "Count").setValue(std::int32_t{1});
  Bound bound;
  bound.status = &lookup(info, "Core", "Status");
  zelk::Attribute& types = lookup(info, "Core", "Card Types");
  zelk::Attribute& states = lookup(info, "Core", "Card States");
  zelk::Attribute& revisions = lookup(info, "Core", "Card Revisions");
  bound.spi = &lookup(info, "Core", "SPI Communication");
  bound.q47 = &lookup(info, "Core", "Q47 Communication");
  bound.q47Int = &lookup(info, "Core", "Q47Int Communication");
  bound.q47Service = &lookup(info, "Core", "Q47Service");
  bound.q47BackService = &lookup(info, "Core", "Q47BackService");
  bound.q47Ext = &lookup(info, "Core", "Q47Ext Communication");
  bound_ = bound;

  communication_.fill(0);
  bound_.status->setValue(std::int32_t{-1});
  types.setValue(zelk::StringArray{L"DSP"});
  states.setValue(zelk::StringArray{L"ok"});
  revisions.setValue(zelk::LongArray{1});
  const std::wstring initial = stateText(uninitialized);
  bound_.spi->setValue(initial);
  bound_.q47->setValue(flags());
  bound_.q47Int->setValue(initial);
  bound_.q47Service->setValue(initial);
  bound_.q47BackService->setValue(initial);
  bound_.q47Ext->setValue(initial);

  // Listening begins after the starting values are written, so those writes do not reach
  // attributeChanged.
  for (zelk::Attribute* watched : {bound_.spi, bound_.q47, bound_.q47Int, bound_.q47Ext}) watched->addEventSink(this);
  subscribed_ = true;
}

void CoreStatus::unsubscribe() {
  std::lock_guard guard(lock_);
  // Lets the destructor run without an earlier init, when there is no attribute to leave.
  if (!subscribed_) return;
  for (zelk::Attribute* watched : {bound_.spi, bound_.q47, bound_.q47Int, bound_.q47Ext}) watched->removeEventSink(this);
  subscribed_ = false;
}

bool CoreStatus::setSpi(std::int32_t state) {
  // A repeated state writes nothing. A new one is remembered even while no attribute is bound; the
  // false returned then only keeps the caller from using a null pointer.
  if (state == spiState_) return false;
  spiState_ = state;
  return bound_.spi != nullptr;
}

void CoreStatus::setSpiState(std::int32_t state) {
  std::lock_guard guard(lock_);
  if (setSpi(state)) bound_.spi->setValue(std::wstring(stateText(state)));
}

void CoreStatus::setSpiStateAsync(std::int32_t state) {
  std::lock_guard guard(lock_);
  if (setSpi(state)) bound_.spi->setValueAsync(std::wstring(stateText(state)));
}

std::int32_t CoreStatus::spiState() const {
  std::lock_guard guard(lock_);
  return spiState_;
}

bool CoreStatus::storeFlag(std::int32_t address, std::int32_t value) {
  if (address < 0 || address >= static_cast<std::int32_t>(kAddresses)) return false;
  // A flag counts only while SPI is started: value 1 is stored as 1 in that state and as 0 in any
  // other.
  communication_[static_cast<std::size_t>(address)] = spiState_ == started ? value : 0;
  return bound_.q47 != nullptr;
}

zelk::LongArray CoreStatus::flags() const { return zelk::LongArray(communication_.begin(), communication_.end()); }

void CoreStatus::setQ47Communication(std::int32_t address, std::int32_t value) {
  std::lock_guard guard(lock_);
  if (storeFlag(address, value)) bound_.q47->setValue(flags());
}

void CoreStatus::setQ47CommunicationAsync(std::int32_t address, std::int32_t value) {
  std::lock_guard guard(lock_);
  if (storeFlag(address, value)) bound_.q47->setValueAsync(flags());
}

void CoreStatus::setQ47LinkState(std::int32_t address, std::int32_t state) {
  std::lock_guard guard(lock_);
  // init binds all the pointers together, so this one check covers the attributes written below
  // too.
  if (bound_.q47Ext == nullptr) return;
  const std::wstring text = stateText(state);
  // Address 0 sets three attributes to the same text; any other address sets only q47Ext.
  if (address != 0) {
    bound_.q47Ext->setValue(text);
    return;
  }
  bound_.q47Int->setValue(text);
  bound_.q47Service->setValue(text);
  bound_.q47BackService->setValue(text);
}

void CoreStatus::setQ47LinkStateAsync(std::int32_t address, std::int32_t state) {
  std::lock_guard guard(lock_);
  if (bound_.q47Ext == nullptr) return;
  const std::wstring text = stateText(state);
  if (address != 0) {
    bound_.q47Ext->setValueAsync(text);
    return;
  }
  bound_.q47Int->setValueAsync(text);
  bound_.q47Service->setValueAsync(text);
  bound_.q47BackService->setValueAsync(text);
}

void CoreStatus::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  std::lock_guard guard(lock_);
  if (&attribute == bound_.q47) {
    const zelk::LongArray& values = attribute.getValueAsLongArray();
    // Clearing first makes entries missing from a shorter array 0; values beyond kAddresses are
    // ignored.
    communication_.fill(0);
    std::copy_n(values.begin(), std::min(values.size(), kAddresses), communication_.begin());
  }
  computeStatus();
}

void CoreStatus::computeStatus() {
  const std::wstring startedText = stateText(started);
  const std::wstring failedText = stateText(failed);
  const zelk::Attribute* links[] = {bound_.spi, bound_.q47Int, bound_.q47Ext};
  std::int32_t status = -1;
  // The first rule that fits decides. With no flag at 1 the status is 0, whatever the links say.
  // With a flag at 1, three links at "Started" give 1, and one at "Failed" gives 0. If two are
  // "Started" and the third is still "Uninitialized", no rule fits and -1 stays.
  if (std::none_of(communication_.begin(), communication_.end(), [](std::int32_t flag) { return flag == 1; })) {
    status = 0;
  } else if (std::all_of(std::begin(links), std::end(links),
                         [&](const zelk::Attribute* link) { return link->getValueAsString() == startedText; })) {
    status = 1;
  } else if (std::any_of(std::begin(links), std::end(links),
                         [&](const zelk::Attribute* link) { return link->getValueAsString() == failedText; })) {
    status = 0;
  }
  // The status attribute is not among the watched ones, so this write does not lead back here.
  bound_.status->setValue(status);
}

}  // namespace coredriver
