/*
 * Publishes the core's clock state as status attributes. The constructor looks the attributes up
 * once and keeps pointers to the clock ones; later each clock block is reduced to one 32-bit word,
 * decoded and written to them. The bound flag is set last, so an object built with an empty lookup
 * ignores blocks instead of following null pointers.
 */
#include "coredriverusb/SystemStatus.h"

namespace coredriverusb {

SystemStatus::SystemStatus(const coredriver::StatusLookup& lookup) {
  if (!lookup) return;
  const std::string info = "System Information";
  // Only addresses are kept, so the attributes must outlive this object.
  sampleRate_ = &lookup(info, "Core", "Sample Rate");
  clockSyncSource_ = &lookup(info, "Core", "Clock Sync Source");
  wordClockConnected_ = &lookup(info, "Core", "Word Clock Connected");
  wordClockSampleRate_ = &lookup(info, "Core", "Word Clock Sample Rate");
  danteSetAsMaster_ = &lookup(info, "Core", "Dante Set As Master");
  danteClockSampleRate_ = &lookup(info, "Core", "Dante Clock Sample Rate");
  zelk::Attribute& types = lookup(info, "Core", "Card Types");
  zelk::Attribute& states = lookup(info, "Core", "Card States");
  zelk::Attribute& revisions = lookup(info, "Core", "Card Revisions");
  zelk::Attribute& count = lookup("Core", "FX Card", "Count");

  sampleRate_->setValue(std::int32_t{1});
  types.setValue(zelk::StringArray{L"DSP"});
  states.setValue(zelk::StringArray{L"ok"});
  revisions.setValue(zelk::LongArray{1});
  count.setValue(std::int32_t{1});
  bound_ = true;
}

SystemStatus::ClockStatus SystemStatus::decode(std::uint32_t word) {
  const auto bits = [word](int from, std::uint32_t mask) { return static_cast<std::int32_t>((word >> from) & mask); };
  // Each field is shifted down before it is masked: 0x00010122 gives 1, 1, 1, 0, 1, 0.
  return {bits(1, 0x3), bits(5, 0x7), bits(8, 0x1), bits(13, 0x7), bits(16, 0x1), bits(21, 0x7)};
}

void SystemStatus::onStatusBlock(const BlockRecord& record, std::span<const std::uint8_t> received) {
  if (record.kind != kClockBlock || !bound_) return;
  const auto data = blockData(record, received);
  const std::size_t words = data.size() / 4;
  // The last whole word counts: 10 bytes hold two words, so bytes 4 to 7 are read. Under four
  // bytes, zeros are published.
  const std::uint32_t word = words == 0 ? 0 : getWord(data.data() + 4 * (words - 1));
  const ClockStatus status = decode(word);
  clockSyncSource_->setValueAsync(status.clockSyncSource);
  sampleRate_->setValueAsync(status.sampleRate);
  wordClockConnected_->setValueAsync(status.wordClockConnected);
  wordClockSampleRate_->setValueAsync(status.wordClockSampleRate);
  danteSetAsMaster_->setValueAsync(status.danteSetAsMaster);
  danteClockSampleRate_->setValueAsync(status.danteClockSampleRate);
}

}  // namespace coredriverusb
