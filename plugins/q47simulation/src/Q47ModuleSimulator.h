#pragma once

// The simulated modules of the I/O system: each holds the cards of its twelve
// card slots and its GPIO slot, and sends, when told to, the replies a real
// module gives when the console asks for its state: the channel allocation
// (command field of slot 13), then a fumble and a status reply for each slot
// 0..12. A module that loses its cards reports itself gone.
//
// Threads: the caller's; no locks.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace q47simulation {

// What the simulation knows of a card type ("Q47Cards.xml").
struct Q47CardDescription {
  std::uint8_t type = 0;
  bool eights = false;  // counts channels in units of eight, else of two
  std::uint8_t commandLength = 0;
  std::uint8_t statusLength = 0;
};

using Q47CardDescriptions = std::map<std::uint8_t, Q47CardDescription>;

// The description of a type; all zero for a type not described.
const Q47CardDescription& q47DescriptionOf(const Q47CardDescriptions& descriptions, std::uint8_t type);

// Channels in the card's units (eights or pairs).
constexpr std::int32_t q47ChannelUnits(std::int32_t channels, bool eights) {
  return eights ? channels / 8 : channels / 2;
}

// A status reply carries the units of each direction in four bits.
constexpr std::int32_t kQ47MaxUnits = 15;

struct Q47SimulatedCard {
  std::uint8_t type = 0;  // 0: the slot is empty
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
  bool hasChannels() const { return inputs > 0 || outputs > 0; }
  bool operator==(const Q47SimulatedCard&) const = default;
};

// The cards a file lists for one module: the card slots when it has "Cards"
// (a slot it does not list is empty), the GPIO slot when it has "GPIO".
struct Q47ModuleCards {
  bool hasCards = false;
  std::array<Q47SimulatedCard, 12> cards{};
  bool hasGpio = false;
  Q47SimulatedCard gpio{};
};

// Takes every reply frame, whole.
using Q47ReplySink = std::function<void(const std::vector<std::uint8_t>&)>;

// A frame of the module with these data bytes (the parameter code first),
// each masked to seven bits, closed by its checksum.
std::vector<std::uint8_t> q47ReplyFrame(std::uint8_t module, std::span<const std::uint8_t> data);

// The status bytes of a slot holding the card (before their nibble split).
std::vector<std::uint8_t> q47SlotStatus(const Q47SimulatedCard& card, const Q47CardDescription& description);

// The 16 bytes of the channel allocation of a module's twelve card slots:
// the input word and the output word, most significant byte first.
std::vector<std::uint8_t> q47ChannelAllocation(const std::array<Q47SimulatedCard, 12>& cards,
                                               const Q47CardDescriptions& descriptions);

class Q47ModuleSimulator {
 public:
  // Both arguments outlive the simulator.
  Q47ModuleSimulator(std::uint8_t module, const Q47CardDescriptions& descriptions, const Q47ReplySink& sink);

  // Applies the module's cards from a file, or (null) its absence from the
  // file; each updated slot keeps its card before the update as the previous one.
  void update(const Q47ModuleCards* cards);

  std::uint8_t module() const { return module_; }
  const Q47SimulatedCard& card(std::size_t slot) const { return slot < 12 ? current_[slot] : gpio_; }

 private:
  void sendAll() const;
  void send(std::initializer_list<std::uint8_t> head, std::span<const std::uint8_t> payload = {}) const;

  std::uint8_t module_;
  const Q47CardDescriptions& descriptions_;
  const Q47ReplySink& sink_;
  std::array<Q47SimulatedCard, 12> current_{};
  std::array<Q47SimulatedCard, 12> previous_{};
  Q47SimulatedCard gpio_{};
  Q47SimulatedCard previousGpio_{};
};

}  // namespace q47simulation
