#pragma once

// One entry of the mappings file (a "FaderMap", "KnobMap", ... element) as
// the readers turn it into a record. Every kind reads the fields it carries;
// the others keep their defaults.

#include <cstdint>
#include <string>
#include <vector>

namespace xml {
class Node;
}

namespace maplogic {

// A knob's ticks per table step while the target's value lies in [from, to];
// from equal to to matches every value.
struct SensitivityRange {
  double from = 0;
  double to = 0;
  double sensitivity = 1;

  bool covers(double value) const { return from == to || (from <= value && value <= to); }
};

struct MapEntry {
  std::string name;  // without the text up to a first "*"
  std::string linkType;
  std::string function;  // "MixerParameter": "Function", "Parameter", "Attribute"
  std::string parameter;
  std::string attribute;
  std::string attributePath;  // read only without "MixerParameter"
  bool wildcard = false;
  bool hasMixerParameter = false;
  std::string table = "Gain";                                // LED ring, display, fader, motor, knob
  std::vector<SensitivityRange> ranges{SensitivityRange{}};  // knob
  std::int32_t value = 0;                                    // fader halo
  std::string update;                                        // VCA map
};

// The readers of the entry kinds. A missing required element ("Name",
// "LinkType", "Function" or "Attribute" inside "MixerParameter", "Update" of
// a VCA map) throws xml::NotFoundException.
struct MapEntryReader {
  // Button, LED and touch entries, and the base of the others.
  static MapEntry plain(const xml::Node& node);
  // LED ring, display, fader and motor entries: plain plus "Table".
  static MapEntry withTable(const xml::Node& node);
  // Knob entries: table and sensitivity ranges.
  static MapEntry knob(const xml::Node& node);
  // Fader-halo entries: the whole name, the link type and "Value".
  static MapEntry faderHalo(const xml::Node& node);
  // VCA map entries: plain plus "Update" inside "MixerParameter".
  static MapEntry vca(const xml::Node& node);
};

}  // namespace maplogic
