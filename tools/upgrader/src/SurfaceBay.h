#pragma once

// What the upgrader reads from and writes to a surface bay, without the
// device: the bay's description text (address, revision numbers, kind and
// generation), the order of the bay list, the LED report that lights the
// Snapshot Control keys, the commands that clear a bay's firmware, and the
// input and service reports the bay's readers receive.
//
// Threads: no state; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace surfacebay {

enum class BayKind : std::int32_t { fader = 0, control = 1, ke1MainBay = 2, unknown = 3 };

// The kind as the upgrader shows it: "Dazedazo", "Rovudivado", "Ke1 Mainbay"
// or "Unknown!!".
const wchar_t* bayKindText(BayKind kind);

struct BayDescription {
  std::int32_t address = 0;
  std::int32_t majorRevision = 0;
  std::int32_t secondRevision = 0;
  std::int32_t thirdRevision = 0;  // the firmware version of fader and control bays
  std::int32_t fourthRevision = 0;
  std::int32_t generation = 0;  // 5 "Mirak", else 10 "Ke1", else 0
  BayKind kind = BayKind::unknown;
  std::wstring text;
};

// Reads the fields from a bay's description (names compared case-sensitively).
// "address " is followed by the address in two characters; "revision " by
// "MM.SS.TT" and, from the tenth character on, the fourth number. Each is a
// decimal number as far as it reads as one (leading blanks and a sign taken),
// 0 when the text is missing or too short; a number too large for 32 bits
// saturates. Kind: "rovudivado" control bay, else "dazedazo" fader bay, else
// "Ke1 main bay" main bay, else unknown.
BayDescription readBayDescription(std::wstring_view text);

// The firmware version a bay reports: its last status version for a Ke1
// main bay, its third revision number for every other kind.
std::int32_t bayFirmwareVersion(const BayDescription& bay, std::int32_t statusVersion);

// The indexes 0..size-1 of bays in opening order, sorted by address,
// ascending; bays with the same address keep their opening order.
std::vector<std::size_t> bayOrder(std::span<const std::int32_t> addresses);

// The output report that sets every LED of the bay dark or, with
// snapshotKeysLit, lights only the three Snapshot Control LEDs: 188 bytes for
// a Ke1 main bay (bits 584, 585, 586), 160 bytes for every other kind (bits
// 714, 718, 726). Bit n is bit n mod 8 of byte n div 8.
std::vector<std::uint8_t> snapshotLedReport(BayKind kind, bool snapshotKeysLit);

// The command that clears a bay's firmware before it is flashed (command 1,
// set boot mode): byte 3 for a Ke1 main bay; byte 0 for another bay whose
// second revision number is not 0; none for the others, whose firmware is
// cleared without a command.
std::optional<std::vector<std::uint8_t>> clearFirmwareCommand(const BayDescription& bay);

// The command that asks a Ke1 main bay for a status report.
std::vector<std::uint8_t> statusReportCommand();

// One record of an input report as handed to the listeners: the operation
// (1 buttons of kind 2, 2 kinds 1 and 5, 3 kind 3, 4 kind 4) and its two
// numbers, after the bay address.
struct InputRecord {
  int operation = 0;
  std::int32_t first = 0;
  std::int32_t second = 0;
  friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

constexpr std::size_t inputReportSize = 60;

// The records of a 60-byte input report in report order: 20 records of a
// kind byte and a 16-bit value, most significant byte first. Kind 0 and
// kinds above 5 give nothing; a report of any other length gives nothing.
// Kind 1: low 4 bits, remaining 12 bits. Kind 2: element (low 12 bits),
// state (high 4). Kind 3: second data byte, then the first. Kind 4: element
// (low 13 bits), state (high 3). Kind 5: high 6 bits, low 10 bits.
std::vector<InputRecord> readInputReport(std::span<const std::uint8_t> report);

// What a Ke1 main bay's service report asks for.
struct ServiceReport {
  enum class Kind { other, firmwareRequest, status } kind = Kind::other;
  std::int32_t statusVersion = 0;  // for a status report
};

// A report of type 0 and length 2 whose second byte is 2 asks for
// firmware; type 4 of length 60 is a status report with the version byte 59
// x 10000 + byte 58 x 100 + byte 57; anything else is passed over.
ServiceReport readServiceReport(std::span<const std::uint8_t> report);

}  // namespace surfacebay
