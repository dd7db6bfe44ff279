#include "SurfaceBay.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace surfacebay {
namespace {

// A decimal number at the start of the text, as far as it reads as one.
std::int32_t decimalAt(std::wstring_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
  std::int64_t number = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    number = std::min<std::int64_t>(number * 10 + (text[at] - L'0'), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(negative ? -number : number);
}

// The characters from..from+count of the text, as far as it has them.
std::wstring_view part(std::wstring_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::wstring_view();
}

bool contains(std::wstring_view text, std::wstring_view word) { return text.find(word) != std::wstring_view::npos; }

void setBit(std::vector<std::uint8_t>& report, std::size_t bit) {
  report[bit / 8] = static_cast<std::uint8_t>(report[bit / 8] | 1u << (bit % 8));
}

}  // namespace

const wchar_t* bayKindText(BayKind kind) {
  switch (kind) {
    case BayKind::fader:
      return L"Dazedazo";
    case BayKind::control:
      return L"Rovudivado";
    case BayKind::ke1MainBay:
      return L"Ke1 Mainbay";
    case BayKind::unknown:
      break;
  }
  return L"Unknown!!";
}

BayDescription readBayDescription(std::wstring_view text) {
  BayDescription bay;
  bay.text = text;
  constexpr std::wstring_view addressWord = L"address ";
  constexpr std::wstring_view revisionWord = L"revision ";
  if (const auto at = text.find(addressWord); at != std::wstring_view::npos)
    bay.address = decimalAt(part(text, at + addressWord.size(), 2));
  if (const auto at = text.find(revisionWord); at != std::wstring_view::npos) {
    const std::wstring_view revision = text.substr(at + revisionWord.size());
    bay.majorRevision = decimalAt(part(revision, 0, 2));
    bay.secondRevision = decimalAt(part(revision, 3, 2));
    bay.thirdRevision = decimalAt(part(revision, 6, 2));
    if (revision.size() >= 10) bay.fourthRevision = decimalAt(revision.substr(9));
  }
  if (contains(text, L"rovudivado"))
    bay.kind = BayKind::control;
  else if (contains(text, L"dazedazo"))
    bay.kind = BayKind::fader;
  else if (contains(text, L"Ke1 main bay"))
    bay.kind = BayKind::ke1MainBay;
  if (contains(text, L"Mirak"))
    bay.generation = 5;
  else if (contains(text, L"Ke1"))
    bay.generation = 10;
  return bay;
}

std::int32_t bayFirmwareVersion(const BayDescription& bay, std::int32_t statusVersion) {
  return bay.kind == BayKind::ke1MainBay ? statusVersion : bay.thirdRevision;
}

std::vector<std::size_t> bayOrder(std::span<const std::int32_t> addresses) {
  std::vector<std::size_t> order(addresses.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return addresses[a] < addresses[b]; });
  return order;
}

std::vector<std::uint8_t> snapshotLedReport(BayKind kind, bool snapshotKeysLit) {
  const bool mainBay = kind == BayKind::ke1MainBay;
  std::vector<std::uint8_t> report(mainBay ? 188 : 160, 0);
  if (snapshotKeysLit) {
    constexpr std::size_t mainBayBits[] = {584, 585, 586};
    constexpr std::size_t otherBits[] = {714, 718, 726};
    for (const std::size_t bit : mainBay ? std::span<const std::size_t>(mainBayBits) : std::span(otherBits))
      setBit(report, bit);
  }
  return report;
}

std::optional<std::vector<std::uint8_t>> clearFirmwareCommand(const BayDescription& bay) {
  constexpr std::uint8_t setBootMode = 1;
  if (bay.kind == BayKind::ke1MainBay) return std::vector<std::uint8_t>{setBootMode, 3};
  if (bay.secondRevision != 0) return std::vector<std::uint8_t>{setBootMode, 0};
  return std::nullopt;
}

std::vector<std::uint8_t> statusReportCommand() { return {9}; }

std::vector<InputRecord> readInputReport(std::span<const std::uint8_t> report) {
  std::vector<InputRecord> records;
  if (report.size() != inputReportSize) return records;
  for (std::size_t at = 0; at < report.size(); at += 3) {
    const std::uint8_t high = report[at + 1];
    const std::uint8_t low = report[at + 2];
    const std::int32_t value = high << 8 | low;
    switch (report[at]) {
      case 1:
        records.push_back({2, value & 0xF, value >> 4});
        break;
      case 2:
        records.push_back({1, value & 0xFFF, value >> 12});
        break;
      case 3:
        records.push_back({3, low, high});
        break;
      case 4:
        records.push_back({4, value & 0x1FFF, value >> 13});
        break;
      case 5:
        records.push_back({2, value >> 10, value & 0x3FF});
        break;
      default:
        break;
    }
  }
  return records;
}

ServiceReport readServiceReport(std::span<const std::uint8_t> report) {
  ServiceReport result;
  if (report.size() == 2 && report[0] == 0 && report[1] == 2) {
    result.kind = ServiceReport::Kind::firmwareRequest;
  } else if (report.size() == 60 && report[0] == 4) {
    result.kind = ServiceReport::Kind::status;
    result.statusVersion = report[59] * 10000 + report[58] * 100 + report[57];
  }
  return result;
}

}  // namespace surfacebay
