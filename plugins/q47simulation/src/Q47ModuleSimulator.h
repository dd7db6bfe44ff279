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

#include "q47simulation/Q47SimulationService.h"

namespace q47simulation {

// The cards a file lists for one module: the card slots when it has "Cards"
// (a slot it does not list is empty), the GPIO slot when it has "GPIO".
struct Q47ModuleCards {
  bool hasCards = false;
  std::array<Q47SimulatedCard, 12> cards{};
  bool hasGpio = false;
  Q47SimulatedCard gpio{};
};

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
  void send(const std::vector<std::uint8_t>& frame) const;

  std::uint8_t module_;
  const Q47CardDescriptions& descriptions_;
  const Q47ReplySink& sink_;
  std::array<Q47SimulatedCard, 12> current_{};
  std::array<Q47SimulatedCard, 12> previous_{};
  Q47SimulatedCard gpio_{};
  Q47SimulatedCard previousGpio_{};
};

}  // namespace q47simulation
