#pragma once

// Which display is built into which bay. Every bay of a console has its
// own touch-screen panel on one output of the console computer; the panels
// carry fixed identifiers (an EDID serial number programmed per bay
// position, or the connector of the output they hang on), which the running
// model's tables turn into bay numbers (counted from 1). The result is the
// bay display table: bay number to display name. Runs on the GUI thread,
// before any bay window exists.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "messagelog/MessagePoster.h"
#include "platform/draw/types.h"
#include "platform/window/display_provider.h"

namespace guiview {

// One display attached to the desktop.
struct MonitorInfo {
  std::int32_t displayNumber = 0;  // the number at the end of the display's name (0 when none)
  bool primary = false;
  plat::draw::Rect rect;
  std::wstring name;
};

// One monitor found by the mapping.
struct DisplayAssignment {
  std::wstring serial;      // the identifier found (EDID serial or connector text)
  std::wstring deviceName;  // the output's name
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t bay = -1;
  bool assigned = false;
};

using BayDisplayTable = std::map<std::int32_t, std::wstring>;

enum class MappingMethod : std::int32_t { EdidSerial = 1, OutputIdentifier = 2 };

// The output-identifier method for Ke1k, De2d and Ke3k, the EDID method for every other model.
MappingMethod mappingMethodFor(const std::wstring& model);

// The EDID's serial number text: bytes 15, 14, 13 and 12 each in lower-case
// hexadecimal without leading zeros (serial 0x11 gives "00011"); none for
// fewer than 16 bytes.
std::optional<std::wstring> edidSerial(const std::vector<std::uint8_t>& edid);

class BayDisplays {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;

  // post receives the user-visible messages (category "Gui", INFO); may be empty.
  BayDisplays(plat::gui::DisplayProvider& provider, std::wstring model, messagelog::MessagePoster post, Sleep sleep);

  // The attached displays, sorted by left edge.
  std::vector<MonitorInfo> enumerateMonitors() const;
  static std::optional<MonitorInfo> findMonitorAt(const std::vector<MonitorInfo>& monitors, std::int32_t x);
  // Adds the bays found to the table (a bay number keeps its first display).
  void mapBaysToDisplays(MappingMethod method, BayDisplayTable& table) const;
  // The bay number of the identifier in the running model's table.
  bool lookupEdidSerial(const std::wstring& serial, std::int32_t& bay) const;
  bool lookupOutputId(const std::wstring& identifier, std::int32_t& bay) const;
  // The control bay's number of the running model, -1 when none.
  std::int32_t rovudivadoNumber() const;
  // Waits, at most ten times 2 s, until there are as many displays as bay
  // windows, telling the message log each time and once more when there are
  // still too few; the displays found last.
  std::vector<MonitorInfo> waitForDisplays(std::size_t bayWindows) const;

 private:
  void inform(const std::wstring& text) const;

  plat::gui::DisplayProvider& provider_;
  std::wstring model_;
  messagelog::MessagePoster post_;
  Sleep sleep_;
};

}  // namespace guiview
