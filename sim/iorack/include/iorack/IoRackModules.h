#pragma once

// The I/O modules of a simulated rack as the console's I/O-system plug-in
// sees them: the local I/O unit (address 0) and stage boxes (1..6), each
// with its cards, answering every request the console sends (module type,
// wellness, the channel allocation of fields 13 and 14, fumble, slot and
// front-panel status) and keeping the command fields the console sets.
// The bytes may arrive in any chunks; the answers come back whole. A GPIO
// card's input contacts start open; command() closes and opens them.
//
// Threads: one at a time; no locks.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "q47simulation/Q47SimulationService.h"

namespace iorack {

struct IoRackModule {
  std::uint8_t moduleType = 24;
  std::array<q47simulation::Q47SimulatedCard, 13> slots{};  // 12: the GPIO slot
  std::uint8_t frontFlags = 0x01;                           // running
  std::uint8_t fan = 0x00;
  std::uint8_t wellnessFlags = 0x00;
  // The GPIO card's closed input contacts, the first contact at 0.
  std::vector<bool> closedInputs;
};

// The model's name as the configuration tree spells it ("ke3k" -> "Ke3k");
// empty for no model of the family.
std::string rackModelName(const std::string& word);

// The configuration tree beside the running program (<its folder>/system).
std::wstring rackSystemFolder();

class IoRackModules {
 public:
  IoRackModules() = default;
  IoRackModules(std::map<std::uint8_t, IoRackModule> modules, q47simulation::Q47CardDescriptions descriptions);

  // The default card set of a model as the configuration tree ships it
  // (system/q47simulation): its local unit and at most `stageboxes` stage
  // boxes of its own, then further stage boxes like its first one (or, where
  // it has none, a box of eight microphone inputs) until there are that
  // many; a negative count keeps the model's own stage boxes. Throws std::runtime_error naming a file that cannot be read.
  static IoRackModules fromSystem(const std::wstring& systemFolder, const std::string& model, int stageboxes);

  // Takes the console's bytes; the answers to the requests they complete.
  std::vector<std::uint8_t> take(std::span<const std::uint8_t> bytes);
  // A command line of the rack's operator: "gpi MODULE INDEX 0|1" opens (0)
  // or closes (1) input contact INDEX (from 1) of the GPIO card of module
  // MODULE. The card's slot status then goes out unasked, before the answers
  // of the next take, as a module tells a moved contact. False, with the
  // reason, for another line or a module, card or contact that is not there.
  bool command(const std::string& line, std::string& error);

  std::map<std::uint8_t, IoRackModule>& modules() { return modules_; }
  const q47simulation::Q47CardDescriptions& descriptions() const { return descriptions_; }
  // The command fields the console set, per module and slot, the last one kept.
  std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> commandFields;
  std::size_t framesTaken = 0;

 private:
  void answer(const std::vector<std::uint8_t>& frame, std::vector<std::uint8_t>& out);
  static void gpiStatus(const IoRackModule& module, std::size_t length, std::vector<std::uint8_t>& status);
  std::vector<std::uint8_t> slotStatusFrame(std::uint8_t address, const IoRackModule& module, std::uint8_t slot) const;

  std::map<std::uint8_t, IoRackModule> modules_;
  q47simulation::Q47CardDescriptions descriptions_;
  std::vector<std::uint8_t> current_;
  std::vector<std::uint8_t> unsolicited_;
};

}  // namespace iorack
