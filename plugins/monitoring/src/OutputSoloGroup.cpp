/*
 * Keeps a studio's group array at the model's size and derives a flag from it. The constructor
 * resolves three attributes, subscribes to the two inputs and runs update once; later events of
 * either input run the same update. update brings the array to size first and then reads it back,
 * so the flag is worked out on the stored elements.
 */
#include "OutputSoloGroup.h"

#include <cstdint>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace monitoring {

namespace {

// The bus number of a bus channel name ("12 Bus" gives 12); 0 for any other.
std::size_t busNumber(const std::wstring& channel) {
  const std::size_t end = channel.find(L" Bus");
  if (end == std::wstring::npos || end == 0) return 0;
  std::size_t number = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (channel[i] < L'0' || channel[i] > L'9') return 0;
    number = number * 10 + static_cast<std::size_t>(channel[i] - L'0');
    // This limit ends the loop long before the number could overflow; no group is that large, so
    // giving 0 loses nothing.
    if (number > 100000) return 0;
  }
  return number;
}

}  // namespace

OutputSoloGroup::OutputSoloGroup(const std::string& studio, zelk::Plugins& host) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  status::Status* status = status::findStatus(host);
  if (mixer == nullptr || status == nullptr) return;
  const std::wstring product = host.getSystemInformation().productName;
  ke1_ = product == L"Ke1";
  groupSize_ = ke1_ ? 24 : product == L"Ke1M2" ? 48 : 64;
  try {
    firstActive_ =
        &status->categories().find("Solo").parameters().find("First Active Output Solo").getAttributes().find("Value");
    mixer::Parameters& parameters = mixer->channels().find("Monitor").functions().find(studio).parameters();
    group_ = &parameters.find("OUT Solo Group").getAttributes().find("AudioValue");
    fromGroupActive_ = &parameters.find("OUT Solo From Group Active").getAttributes().find("AudioValue");
  } catch (const zelk::NotFoundException&) {
    // The first lookups may have succeeded; without this the destructor would unsubscribe from
    // attributes that were never subscribed to.
    firstActive_ = group_ = fromGroupActive_ = nullptr;
    return;
  }
  firstActive_->addEventSink(this);
  group_->addEventSink(this);
  update();
}

OutputSoloGroup::~OutputSoloGroup() { unsubscribe(); }

void OutputSoloGroup::unsubscribe() {
  if (firstActive_ != nullptr) firstActive_->removeEventSink(this);
  if (group_ != nullptr) group_->removeEventSink(this);
}

void OutputSoloGroup::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"Monitoring", L"an output solo group was not brought up to date", [&] { update(); });
}

void OutputSoloGroup::update() {
  zelk::LongArray group = group_->getValueAsLongArray();
  // Only a wrong size leads to a write. With 24 elements on a model of 64, indexes 24 to 63 are
  // filled with 0, then 0 to 31 are copied to 32 to 63: a 1 for bus 3 (index 2) also appears at
  // index 34, bus 35.
  if (group.size() != groupSize_) {
    group.resize(groupSize_, 0);
    if (!ke1_)
      for (std::size_t i = 0; i < groupSize_ / 2; ++i)
        group[groupSize_ / 2 + i] = group[i];
    group_->setValue(group);
  }
  // The first active output solo counts only when it is a bus of the group;
  // a number of 0 or beyond the group is none.
  const std::size_t bus = busNumber(firstActive_->getValueAsString());
  const zelk::LongArray& now = group_->getValueAsLongArray();
  // Buses count from 1 and elements from 0, so "12 Bus" reads now[11].
  const bool active = bus >= 1 && bus <= now.size() && now[bus - 1] == 1;
  fromGroupActive_->setValue(std::int32_t{active ? 1 : 0});
}

}  // namespace monitoring
