#pragma once

// The simulation behind the service: the card descriptions, the seven module
// simulators, the files it reads and writes, and the hash of the last
// document applied or saved.
//
// Threads: the caller's (the main thread); no locks.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Q47ModuleSimulator.h"
#include "messagelog/MessagePoster.h"
#include "status/Status.h"
#include "xml/Xml.h"

namespace q47simulation {

struct Q47SimulationRoots {
  status::Status* status = nullptr;  // null: no module counts as connected, nothing is saved
  xml::Xml* xml = nullptr;
  Q47ReplySink sink;                 // fires "Q47DataReceive"; empty: replies are built and dropped
  messagelog::MessagePoster poster;  // empty: nothing posted
  std::wstring mainDirectory;
  std::wstring productName;
};

// Whether a file made for that product may be applied on the console.
bool q47ProductCompatible(const std::wstring& console, const std::wstring& file);

// The cards of a "Frame" for module n (its "Cards" and "GPIO"); a card the
// console cannot take (slot outside 0..11, type beyond one byte, more
// channels than a status reply carries, a missing or malformed value) is
// left out with a trace.
Q47ModuleCards q47ReadModuleCards(const xml::Node& frame, std::uint8_t module, const Q47CardDescriptions& descriptions);

// The card descriptions of a "Cards" document; a bad entry is left out with a trace.
Q47CardDescriptions q47ReadCardDescriptions(const xml::Node& cards);

class Q47SimulationEngine {
 public:
  // Reads "system\q47simulation\Q47Cards.xml" under the main folder (a
  // missing file leaves every type undescribed, traced). Sends nothing.
  explicit Q47SimulationEngine(Q47SimulationRoots roots);
  Q47SimulationEngine(const Q47SimulationEngine&) = delete;
  Q47SimulationEngine& operator=(const Q47SimulationEngine&) = delete;

  void saveFrames(const std::wstring& path);
  void loadFrames(const std::wstring& path);
  void reloadFrames(const std::wstring& path);

  const std::wstring& defaultPath() const { return defaultPath_; }
  const Q47CardDescriptions& descriptions() const { return descriptions_; }

 private:
  std::unique_ptr<xml::Document> open(const std::wstring& path, bool productTest);
  void apply(const xml::Document& document);
  zelk::Attributes* moduleItem(std::uint8_t module) const;
  void post(const std::wstring& text) const;

  Q47SimulationRoots roots_;
  Q47CardDescriptions descriptions_;
  std::wstring defaultPath_;
  std::uint32_t lastHash_ = 0;
  std::array<std::unique_ptr<Q47ModuleSimulator>, 7> modules_;
};

}  // namespace q47simulation
