#pragma once

// The three readers of what receivers send, as the fuzzers and their replay
// test drive them: the mDNS answer, an SSC answer (JSON) and the battery text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Protocol.h"
#include "recording_sink.h"

namespace sennheiserfuzz {

// As discovery does: only an answer that matches is read for its fields.
inline bool readDiscoveryAnswer(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> answer(data, size);
  return sennheiser::matchAnswer(answer) && sennheiser::parseAnswer(answer).has_value();
}

// The calls the answer makes.
inline std::size_t decodeSscAnswer(const std::uint8_t* data, std::size_t size) {
  sennheisertest::RecordingSink sink;
  sennheiser::decodeAnswer("k", std::string(reinterpret_cast<const char*>(data), size), sink);
  return sink.lines().size();
}

inline sennheiser::BatteryState readBatteryText(const std::uint8_t* data, std::size_t size) {
  return sennheiser::parseBatteryText(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace sennheiserfuzz
