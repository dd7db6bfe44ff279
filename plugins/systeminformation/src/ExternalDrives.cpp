/*
 * Scans the volumes that a VolumeSource reports and publishes the removable ones as status
 * attributes. A timer event and a change of the period attribute both lead to the same scan, which
 * collects its results in local lists and writes them out at the end. The object is registered as
 * a sink from constructor to destructor, so the timer and the attributes must outlive it.
 */
#include "ExternalDrives.h"

#include "events/TimerEvent.h"
#include "zelk/HandlerGuard.h"

namespace systeminformation {

namespace drives {
constexpr std::uint64_t kSmallestVolume = 536870912;  // 512 MiB
constexpr std::int32_t kDailyMs = 86400000;
constexpr wchar_t kUpdatePackage[] = L"V*_Update_Console.7z";
}  // namespace drives

ExternalDrives::ExternalDrives(events::TimerEvent& timer, zelk::Attributes& attributes,
                               std::unique_ptr<VolumeSource> volumes)
    : timer_(timer),
      updateTime_(attributes.find("Update Time")),
      count_(attributes.find("Count")),
      volumeNames_(attributes.find("Volume Names")),
      labels_(attributes.find("Labels")),
      freeSizes_(attributes.find("Free Sizes")),
      hasUpdatePackage_(attributes.find("Has Update Package")),
      volumes_(std::move(volumes)) {
  timer_.addEventSink(this);
  updateTime_.addEventSink(this);
}

ExternalDrives::~ExternalDrives() {
  updateTime_.removeEventSink(this);
  timer_.removeEventSink(this);
}

void ExternalDrives::onEvent(events::EventSink*) {
  zelk::runGuarded(L"SystemInformation", L"the drives were not updated", [this] { update(); });
}

void ExternalDrives::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != &updateTime_) {
    return;
  }
  zelk::runGuarded(L"SystemInformation", L"\"Update Time\" was not taken", [this] {
    const std::int32_t period = updateTime_.getValueAsLong();
    if (period > 0) {
      // The scan comes first, so if it throws, the timer keeps its old period.
      update();
      timer_.setPeriod(period);
    } else {
      // Zero or a negative value falls back to one scan a day, and nothing is scanned now.
      timer_.setPeriod(drives::kDailyMs);
    }
  });
}

void ExternalDrives::update() {
  zelk::StringArray names;
  zelk::StringArray labels;
  zelk::LongArray freeSizes;
  bool updatePackage = false;
  for (const std::wstring& root : volumes_->roots()) {
    if (!volumes_->isRemovable(root)) {
      continue;
    }
    const std::optional<VolumeSize> size = volumes_->size(root);
    // A volume whose size can't be read is skipped; one of exactly 512 MiB is kept.
    if (!size || size->totalBytes < drives::kSmallestVolume) {
      continue;
    }
    // The three lists grow together, so one index means the same volume in each.
    names.push_back(root);
    labels.push_back(volumes_->label(root));
    // Whole MiB, rounded down: 1572864 free bytes give 1.
    freeSizes.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(size->freeBytes >> 20)));
    updatePackage = volumes_->holdsFile(root, drives::kUpdatePackage) || updatePackage;
  }
  count_.setValue(static_cast<std::int32_t>(names.size()));
  volumeNames_.setValue(names);
  labels_.setValue(labels);
  freeSizes_.setValue(freeSizes);
  hasUpdatePackage_.setValue(updatePackage ? 1 : 0);
}

}  // namespace systeminformation
