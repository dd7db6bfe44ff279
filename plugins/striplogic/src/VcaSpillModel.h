#pragma once

// What the VCA spill needs to know of a console model: how many channels a
// page holds and which bank button shows which page, the bay mappings of the
// spill bank the channels fill, where the control bay sits among the
// physical bays, and which strip-lock bay belongs to each physical bay.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace striplogic {

struct VcaSpillModel {
  static constexpr std::size_t kNoBay = static_cast<std::size_t>(-1);
  static constexpr std::size_t kPhysicalBays = 5;

  // Channels per page; 0 on a model without spill pages (the Ke1).
  std::int32_t pageSize = 0;
  // The bank names of the pages, in page order; the first is the page a
  // spill starts on.
  std::vector<std::wstring> pages;
  // The spill bank's bay mappings ("1" to "4") the channels fill, in order;
  // each is filled from its strip mapping "8" down to "1".
  std::vector<std::string> fill;
  // The physical bay index whose `F` presses count as presses on the VCA
  // bay, and the control bay whose `F` LEDs follow the spilled VCAs
  // (kNoBay: none).
  std::size_t vcaBay = kNoBay;
  std::size_t controlBay = kNoBay;
  // The strip-lock bay that goes with each physical bay index, empty for none.
  std::string lockBays[kPhysicalBays];

  // The table of a model by its product name; an unknown name gets no pages.
  static VcaSpillModel of(const std::wstring& model);
};

}  // namespace striplogic
