#include "MeterEncoder.h"

#include <utility>

#include "UDPClient.h"

namespace meterbridge {

namespace {

void putWord(Datagram& datagram, std::size_t slot, std::uint32_t word) {
  std::uint8_t* at = datagram.data() + slot * 4;
  at[0] = static_cast<std::uint8_t>(word);
  at[1] = static_cast<std::uint8_t>(word >> 8);
  at[2] = static_cast<std::uint8_t>(word >> 16);
  at[3] = static_cast<std::uint8_t>(word >> 24);
}

std::size_t putGroup(const Meters& meters, MeterGroup group, std::int32_t slots, Datagram& datagram, std::size_t slot) {
  for (std::int32_t index = 0; index < slots; ++index, ++slot) {
    const MonoMeterChannel* channel = meters.channel(group, index);
    putWord(datagram, slot, channel != nullptr ? channel->word() : kUnmappedWord);
  }
  return slot;
}

}  // namespace

void encodeMeters(const Meters& meters, Datagram& datagram) {
  std::size_t slot = putGroup(meters, MeterGroup::inputs, kInputSlots, datagram, 0);
  slot = putGroup(meters, MeterGroup::buses, kBusSlots, datagram, slot);
  slot = putGroup(meters, MeterGroup::masters, kMasterSlots, datagram, slot);
  for (; slot < kDatagramWords; ++slot)
    putWord(datagram, slot, kPadWord);
}

void encodeBlank(Datagram& datagram) {
  for (std::size_t slot = 0; slot < kDatagramWords; ++slot)
    putWord(datagram, slot, kPadWord);
}

void MeterEncoder::init(std::shared_ptr<const Meters> meters) {
  plat::CriticalSection::Lock hold(lock_);
  meters_ = std::move(meters);
}

bool MeterEncoder::sendMeters(UDPClient& client) {
  plat::CriticalSection::Lock hold(lock_);
  if (!meters_) return false;
  encodeMeters(*meters_, buffer_);
  return client.send(buffer_.data(), buffer_.size());
}

bool MeterEncoder::sendBlank(UDPClient& client) {
  plat::CriticalSection::Lock hold(lock_);
  encodeBlank(buffer_);
  return client.send(buffer_.data(), buffer_.size());
}

void MeterEncoder::clear() {
  plat::CriticalSection::Lock hold(lock_);
  buffer_.fill(0);
}

}  // namespace meterbridge
