#pragma once

// The bytes the link exchanges: the discovery query and the fixed-position
// reading of a receiver's answer, the SSC request texts, and the decoding of
// what the receivers send back into sink calls. No sockets here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Devices.h"
#include "sennheiserlink/SennheiserLink.h"

namespace sennheiser {

inline constexpr std::uint16_t kMdnsPort = 5353;
inline constexpr std::size_t kMaxAnswerBytes = 512;
inline constexpr std::size_t kMaxRequestBytes = 1024;
inline constexpr std::size_t kMaxSscAnswerBytes = 4096;

// The 33-byte PTR question for "_ssc._udp.local".
std::vector<std::uint8_t> discoveryQuery();
// The text before the last '.' and ".255"; empty without a '.'.
std::string broadcastAddress(const std::string& localAddress);

// An answer of the service from an EM6000 (at least 46 bytes).
bool matchAnswer(std::span<const std::uint8_t> answer);

// The fields of an accepted answer, or empty when a field lies beyond its
// end or the pointer record's length is below 2.
struct AnswerFields {
  std::string domainName, additionalName, txtVersion, model, identifier, ipAddress;
  std::int32_t port = 0;
};
std::optional<AnswerFields> parseAnswer(std::span<const std::uint8_t> answer);

// Request texts. Receiver 0 is "rx1", any other "rx2"; output 0 "out1", any other "out2".
std::string queryName(std::uint32_t receiver);
std::string queryOutputLevel(std::uint32_t output);
std::string queryBattery(std::uint32_t receiver);
std::string queryCarrier(std::uint32_t receiver);
std::string queryGain(std::uint32_t receiver);
std::string queryActiveWarnings(std::uint32_t receiver);
std::string identifyRequest(std::uint32_t receiver);
std::string setOutputLevelRequest(std::uint32_t output, std::int32_t level);
std::string subscribeMeters();
std::string subscribeBattery(std::uint32_t receiver);
std::string subscribeGain(std::uint32_t receiver);
std::string subscribeActiveWarnings(std::uint32_t receiver);
// The nineteen datagrams a device gets when found and at every refresh.
std::vector<std::string> refreshRequests();

struct BatteryState {
  std::uint32_t bars = 0;
  std::uint32_t minutes = 0;
  std::string percentText = "-";
  std::string timeText = "-:--";
};
BatteryState parseBatteryText(const std::string& text);

// One answer of a known device turned into sink calls; anything else
// (invalid JSON, other members, "osc") makes no call.
void decodeAnswer(const std::string& deviceKey, const std::string& text, ISennheiserLinkEvents& sink);

// A device text fit for a trace line: control bytes become '.'.
std::string printable(const std::string& text);

}  // namespace sennheiser
