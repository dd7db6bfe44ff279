/*
 * Decides which display a bay's window belongs on and waits until enough displays are connected.
 * mapBaysToDisplays turns each monitor of the provider into a text key, from its EDID or its
 * connector number, looks that key up in the tables of the console model and enters bay number and
 * device name into the caller's table. waitForDisplays works separately from it, on the attached
 * monitors sorted from left to right. No result is kept between calls, so each call reads the
 * provider's monitors afresh.
 */
#include "guiview/BayDisplays.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <sstream>

#include "GuiTrace.h"

namespace guiview {

using guimodel::traceGui;

namespace {

// The identifiers of the panels built into the bays, per model, as the panel
// tables give them (see README: they must be measured again on a console of
// this system).
struct IdentifierTable {
  // The models sharing one set of identifiers. A model belongs in one table, since lookup goes no
  // further than the first that lists it.
  std::vector<std::wstring> models;
  // Keyed by exactly the text that edidSerial or hex makes: lower case, no prefix, no padding.
  // Several keys may lead to the same bay.
  std::map<std::wstring, std::int32_t> bays;
};

// A key is four bytes written one after the other without padding: the bytes 0, 0, 0, 0x11 give
// "0", "0", "0", "11", hence "00011".
const std::vector<IdentifierTable>& edidTables() {
  static const std::vector<IdentifierTable> tables = {
      {{L"Ta6r", L"Ke7k"}, {{L"00011", 1}, {L"00012", 2}, {L"00013", 3}, {L"00014", 5}}},
      {{L"Ze4v", L"Ke5k"}, {{L"00011", 1}, {L"00012", 2}, {L"00013", 4}}},
      {{L"Ru2r"}, {{L"00014", 5}}},
  };
  return tables;
}

// These keys are whole connector numbers in hexadecimal, so connector 0x52000 is found as "52000".
// The models here must be the ones mappingMethodFor names, or their table is not consulted.
const std::vector<IdentifierTable>& outputTables() {
  static const std::vector<IdentifierTable> tables = {
      {{L"Ke3k"}, {{L"52000", 1}, {L"52001", 2}, {L"52002", 4}, {L"40f04", 3}, {L"4070400", 3}, {L"40f0400", 3}}},
      {{L"De2d"}, {{L"52000", 1}, {L"52001", 3}, {L"40f04", 2}, {L"4070400", 2}, {L"40f0400", 2}}},
      {{L"Ke1k"}, {{L"52000", 1}, {L"40f04", 2}, {L"4070400", 2}, {L"40f0400", 2}}},
  };
  return tables;
}

// The first table listing the model decides: a key missing there is a miss, with no look at later
// tables. On a miss `bay` is left untouched, so the callers set it to -1 beforehand.
bool lookup(const std::vector<IdentifierTable>& tables, const std::wstring& model, const std::wstring& key,
            std::int32_t& bay) {
  for (const IdentifierTable& table : tables) {
    if (std::find(table.models.begin(), table.models.end(), model) == table.models.end()) continue;
    const auto it = table.bays.find(key);
    if (it == table.bays.end()) return false;
    bay = it->second;
    return true;
  }
  return false;
}

std::wstring hex(std::uint32_t value) {
  std::wostringstream text;
  text << std::hex << value;
  return text.str();
}

// Walks back over the digits at the end, so "DISPLAY12" gives 12. A name without trailing digits
// gives 0, and so does a number too large for std::stoi, which throws.
std::int32_t trailingNumber(const std::wstring& name) {
  std::size_t start = name.size();
  while (start > 0 && std::iswdigit(name[start - 1]))
    --start;
  if (start == name.size()) return 0;
  try {
    return std::stoi(name.substr(start));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// A model not named here, even an unknown one, goes by its EDID.
MappingMethod mappingMethodFor(const std::wstring& model) {
  return model == L"Ke1k" || model == L"De2d" || model == L"Ke3k" ? MappingMethod::OutputIdentifier
                                                                  : MappingMethod::EdidSerial;
}

// Bytes 12 to 15 hold the EDID's serial number, lowest byte first, so they are read backwards.
// Padding them to two digits would make the keys of edidTables unmatchable. Data too short to hold
// byte 15 gives no serial.
std::optional<std::wstring> edidSerial(const std::vector<std::uint8_t>& edid) {
  if (edid.size() < 16) return std::nullopt;
  return hex(edid[15]) + hex(edid[14]) + hex(edid[13]) + hex(edid[12]);
}

BayDisplays::BayDisplays(plat::gui::DisplayProvider& provider, std::wstring model, messagelog::MessagePoster post,
                         Sleep sleep)
    : provider_(provider), model_(std::move(model)), post_(std::move(post)), sleep_(std::move(sleep)) {}

std::vector<MonitorInfo> BayDisplays::enumerateMonitors() const {
  std::vector<MonitorInfo> out;
  for (const plat::gui::Monitor& m : provider_.monitors())
    if (m.attached) out.push_back({trailingNumber(m.name), m.primary, m.bounds, m.name});
  // Stable, so monitors with the same left edge stay in the provider's order.
  std::stable_sort(out.begin(), out.end(),
                   [](const MonitorInfo& a, const MonitorInfo& b) { return a.rect.left < b.rect.left; });
  return out;
}

// Both edges count as inside. At x = 1920, between a monitor ending there and one starting there,
// the first in the list wins, which is the left one after enumerateMonitors.
std::optional<MonitorInfo> BayDisplays::findMonitorAt(const std::vector<MonitorInfo>& monitors, std::int32_t x) {
  for (const MonitorInfo& m : monitors)
    if (m.rect.left <= x && x <= m.rect.right) return m;
  return std::nullopt;
}

bool BayDisplays::lookupEdidSerial(const std::wstring& serial, std::int32_t& bay) const {
  bay = -1;
  return lookup(edidTables(), model_, serial, bay);
}

bool BayDisplays::lookupOutputId(const std::wstring& identifier, std::int32_t& bay) const {
  bay = -1;
  return lookup(outputTables(), model_, identifier, bay);
}

// mapBaysToDisplays takes this as the control bay's number. For the models that go by EDID it is a
// number their table leaves out, as that bay is found by its place; for the others it is in the
// table. An unknown model gives -1, which never reaches the caller's table.
std::int32_t BayDisplays::rovudivadoNumber() const {
  if (model_ == L"Ru2r" || model_ == L"Ta6r" || model_ == L"Ke7k") return 4;
  if (model_ == L"Ke3k" || model_ == L"Ze4v" || model_ == L"Ke5k") return 3;
  if (model_ == L"Ke1k" || model_ == L"De2d") return 2;
  return -1;
}

void BayDisplays::mapBaysToDisplays(MappingMethod method, BayDisplayTable& table) const {
  // Keyed by serial, so a later monitor with the same serial replaces the earlier one.
  std::map<std::wstring, DisplayAssignment> stored;
  const std::int32_t controlBay = rovudivadoNumber();
  bool controlBayAssigned = false;
  std::optional<DisplayAssignment> freeDisplay;
  // On this system every output carries at most one monitor: the provider's list.
  for (const plat::gui::Monitor& monitor : provider_.monitors()) {
    DisplayAssignment a;
    a.deviceName = monitor.name;
    const bool placed = monitor.attached;
    if (placed) {
      a.x = monitor.bounds.left;
      a.y = monitor.bounds.top;
    }
    if (method == MappingMethod::EdidSerial) {
      std::int32_t bay = -1;
      if (const auto serial = edidSerial(monitor.edid)) {
        traceGui(L"   EDID SerialNumber = '" + *serial + L"'");
        if (lookupEdidSerial(*serial, bay)) {
          a.serial = *serial;
          a.bay = bay;
          a.assigned = true;
          stored[a.serial] = a;
        }
      }
      // The panel at the desktop's left edge is the control bay's, whatever its EDID says.
      if (placed && a.x == 0) {
        // Overrides a bay the serial may just have given; the key is unchanged then, so the entry
        // above is replaced and not doubled. An output that is not attached has no place read and
        // must not count as the left edge.
        a.bay = controlBay;
        a.assigned = true;
        stored[a.serial] = a;
        controlBayAssigned = true;
      }
      continue;
    }
    // Without a connector number there is no key to look up, and the output cannot serve as the
    // free display either.
    if (monitor.connectorId == 0) {
      traceGui(L"Could not create monitor mapping !");
      continue;
    }
    a.serial = hex(monitor.connectorId);
    std::int32_t bay = -1;
    if (lookupOutputId(a.serial, bay)) {
      a.bay = bay;
      a.assigned = true;
      stored[a.serial] = a;
      const bool control = bay == controlBay;
      if (control) controlBayAssigned = true;
      traceGui(L"Assign bay" + std::to_wstring(bay) + L" to Display SerialNumber : " + a.serial +
               (control ? L" <- control bay" : L""));
    } else if (!freeDisplay) {
      traceGui(L"Bay not found for Display SerialNumber: " + a.serial + L" , is a free display!");
      // The first display with an unknown identifier is kept as a stand-by for the control bay;
      // later ones are passed over.
      freeDisplay = a;
    }
  }
  // Can apply to the connector method alone, since the EDID branch sets no free display. It has to
  // wait until the loop is done, as a later monitor may still be the control bay's own.
  if (!controlBayAssigned && freeDisplay && !freeDisplay->serial.empty()) {
    freeDisplay->bay = controlBay;
    freeDisplay->assigned = true;
    stored[freeDisplay->serial] = *freeDisplay;
    traceGui(L"Control bay assigned to free display: " + freeDisplay->serial);
  }
  traceGui(L"*** DISPLAY ORDER ***");
  traceGui(std::wstring(73, L'-'));
  for (const auto& [serial, a] : stored) {
    if (!a.assigned) continue;
    traceGui(L"Bay = " + std::to_wstring(a.bay) + L"    SerialNo = " + serial + L" " + L"    " + a.deviceName + L" " +
             L"    POS = " + std::to_wstring(a.x) + L"," + std::to_wstring(a.y) + L" ");
    traceGui(std::wstring(72, L'-'));
    // Drops the -1 of an unknown model. emplace keeps an entry that is already there, so of two
    // displays for one bay the one with the lower key in text order wins.
    if (a.bay > 0) table.emplace(a.bay, a.deviceName);
  }
}

// Looks once and then up to ten times more, 2000 ms apart, so about 20 s at most. Returns what it
// found even if that is too few; the caller has to cope with fewer monitors than bays.
std::vector<MonitorInfo> BayDisplays::waitForDisplays(std::size_t bayWindows) const {
  std::vector<MonitorInfo> monitors = enumerateMonitors();
  // Each count is told once: a count that does not change between the
  // looks says nothing new.
  std::optional<std::size_t> told;
  for (int attempt = 0; attempt < 10 && monitors.size() < bayWindows; ++attempt) {
    // An empty `told` differs from any count, so the first shortage is told. Counts of 1, 1, 2 for
    // three bays give two messages in these looks.
    if (told != monitors.size())
      inform(L"EnumDisplayDevices: only " + std::to_wstring(monitors.size()) + L" connected displays found\n");
    told = monitors.size();
    if (sleep_) sleep_(std::chrono::milliseconds(2000));
    monitors = enumerateMonitors();
  }
  if (monitors.size() < bayWindows)
    inform(L"There are not enough displays (" + std::to_wstring(monitors.size()) +
           L") available to display all bays (" + std::to_wstring(bayWindows) + L")\n");
  return monitors;
}

void BayDisplays::inform(const std::wstring& text) const {
  if (post_) post_(messagelog::kInfo, L"Gui", text);
}

}  // namespace guiview
