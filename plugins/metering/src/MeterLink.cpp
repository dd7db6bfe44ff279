/*
 * Connects a reading of the mixer with the meter attribute that shows it, and keeps the connection
 * for the life of the link. bind first runs the preBind hook, then resolves source and target by
 * name and subscribes to the source; bindStandAlone takes both ready-made. From then on each
 * change arrives in attributeChanged, which passes it to changed under a guard. Links with a
 * selectable source get it from bindSourceSelection, and switchSelection moves the subscription
 * when the selection changes. Subscriptions go through subscribe, whose list lets the destructor
 * take them all back.
 */
#include "MeterLink.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace metering {

// A steady clock does not jump when the system time is set. The 32-bit count wraps after about
// 49.7 days, so times should be compared by unsigned subtraction, which stays right across the
// wrap: 5 - 0xFFFFFFFB = 10 ms.
std::uint32_t SystemMeterClock::now() const {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

MeterLink::MeterLink(LinkConfiguration configuration, const LinkSettings& settings)
    : configuration_(std::move(configuration)), settings_(settings) {}

// The list holds plain pointers, so the attributes must outlive the link.
MeterLink::~MeterLink() {
  for (zelk::Attribute* attribute : subscribed_)
    attribute->removeEventSink(this);
}

// Does not look for duplicates: an attribute subscribed twice is listed twice, and one unsubscribe
// takes back one entry.
void MeterLink::subscribe(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  subscribed_.push_back(&attribute);
}

void MeterLink::unsubscribe(zelk::Attribute& attribute) {
  const auto found = std::find(subscribed_.begin(), subscribed_.end(), &attribute);
  if (found == subscribed_.end()) return;
  attribute.removeEventSink(this);
  subscribed_.erase(found);
}

// Gives false when the hook declines or the strip has no such meter. In the second case the source
// is already subscribed, and the destructor takes that back.
bool MeterLink::bind(const BindPlace& place) {
  if (!preBind(place)) return false;
  // A source set during preBind, such as a selected one, wins over the configured name.
  if (source_ == nullptr) source_ = &audioValue(place.functions, configuration_.function, configuration_.source);
  subscribe(*source_);
  target_ = meterAttribute(place.meters, configuration_.target);
  if (target_ == nullptr) return false;
  // The names serve only the lookup above, so a link is bound once. The configured name stays,
  // because the trace messages use it.
  configuration_.function.clear();
  configuration_.source.clear();
  return true;
}

void MeterLink::bindStandAlone(zelk::Attribute& source, zelk::Attribute& target) {
  source_ = &source;
  subscribe(source);
  target_ = &target;
}

bool MeterLink::preBind(const BindPlace&) { return true; }

void MeterLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // The busiest path of the plug-in: nothing is built for the guard unless it caught something.
  if (!zelk::runGuarded(L"Metering", L"a meter missed a change", [&] { changed(attribute); })) {
    plat::debugOutput(L"Metering: the meter was \"" + plat::fromUtf8(configuration_.name) + L"\"\n");
  }
}

// Without a selection path nothing changes, and bind uses the configured source. A path that leads
// to no attribute throws.
void MeterLink::bindSourceSelection(const BindPlace& place) {
  if (configuration_.selectionPath.empty()) return;
  selection_ = place.host != nullptr ? place.host->getAttribute(configuration_.selectionPath) : nullptr;
  if (selection_ == nullptr) {
    throw NotFoundExceptionImpl("no selection attribute '" + configuration_.selectionPath + "'");
  }
  configuration_.selectionPath.clear();
  // The two lists are read in step, so there must be a function for every parameter.
  for (std::size_t i = 0; i < configuration_.selectionParameters.size(); ++i) {
    selectable_.push_back(
        &audioValue(place.functions, configuration_.selectionFunctions[i], configuration_.selectionParameters[i]));
  }
  const std::int32_t chosen = selection_->getValueAsLong();
  // A stored selection outside the sources starts on the first one.
  const bool inside = chosen >= 0 && static_cast<std::size_t>(chosen) < selectable_.size();
  // With three sources, a stored 3 or -1 takes the first one. The source itself is not subscribed
  // here, only the selection; bind subscribes the source.
  if (!selectable_.empty()) source_ = selectable_[inside ? static_cast<std::size_t>(chosen) : 0];
  subscribe(*selection_);
}

// True means that the change was one of the selection and is dealt with, even if the source stays
// the same. False leaves the change to the caller as one of another attribute.
bool MeterLink::switchSelection(const zelk::Attribute& attribute) {
  if (&attribute != selection_) return false;
  const std::int32_t chosen = selection_->getValueAsLong();
  // Unlike at binding, a value outside the sources does not fall back to the first one; the
  // current source stays.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= selectable_.size()) {
    plat::debugOutput(L"Metering: the meter \"" + plat::fromUtf8(configuration_.name) + L"\" keeps its source: " +
                      L"no source " + std::to_wstring(chosen) + L"\n");
    return true;
  }
  zelk::Attribute* next = selectable_[static_cast<std::size_t>(chosen)];
  // Choosing the current source again must not subscribe it a second time.
  if (next != source_) {
    if (source_ != nullptr) unsubscribe(*source_);
    source_ = next;
    subscribe(*source_);
  }
  return true;
}

// A missing meter or attribute is an ordinary result here, reported as null, which bind turns into
// false.
zelk::Attribute* MeterLink::meterAttribute(virtualdesk::Meters& meters, const std::string& meter,
                                           const char* attribute) {
  virtualdesk::Meter* found = meters.lookup(meter);
  return found != nullptr ? found->getAttributes().lookup(attribute) : nullptr;
}

zelk::Attribute& MeterLink::audioValue(mixer::Functions& functions, const std::string& function,
                                       const std::string& parameter) {
  return functions.find(function).parameters().find(parameter).getAttributes().find("AudioValue");
}

// The table of the settings must be set before a value is converted; neither lookup checks it.
std::int32_t MeterLink::lowerIndex(double value) const { return settings_.table->getLowerIndex(value); }

std::int32_t MeterLink::upperIndex(double value) const { return settings_.table->getUpperIndex(value); }

}  // namespace metering
