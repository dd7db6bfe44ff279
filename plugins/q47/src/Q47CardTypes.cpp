/*
 * Serves the card type table, a constant array included from Q47CardTable.inc, and looks rows up
 * by code.
 */
#include "Q47CardTypes.h"

#include <algorithm>

namespace q47 {

namespace {

constexpr Q47CardType kQ47CardTypeRows[] = {
#include "Q47CardTable.inc"
};

}  // namespace

std::span<const Q47CardType> q47CardTypes() { return kQ47CardTypeRows; }

const Q47CardType* findQ47CardType(std::uint8_t code) {
  const auto rows = q47CardTypes();
  // Needs rows in ascending code order; a gap yields the next higher row, hence the equality test.
  const auto found = std::lower_bound(rows.begin(), rows.end(), code,
                                      [](const Q47CardType& row, std::uint8_t c) { return row.code < c; });
  return found != rows.end() && found->code == code ? &*found : nullptr;
}

}  // namespace q47
