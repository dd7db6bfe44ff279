#pragma once

// The table step of an attribute, shared by map logic's knobs and the
// channel grouping's relative moves of link partners: the attribute (long,
// double, or a string holding a table text) moves k entries through the
// table from the entry of its current value, clamped to the table's ends,
// and is set, also when it stays on its entry. Nothing is kept beyond the
// ends. Gives the change: entries for an "Index" table, else the value
// difference (1 for a string on another table).

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace maplogic {

inline std::int32_t clampTableIndex(std::int32_t index, const tables::Table& table) {
  return std::min(std::max(index, table.getMinIndex()), table.getMaxIndex());
}

inline double stepThroughTable(zelk::Attribute& target, const tables::Table& table, std::int32_t k) {
  const bool byIndex = table.isIncrementIndex();
  switch (target.getType()) {
    case zelk::kTypeLong: {
      const std::int32_t old = target.getValueAsLong();
      const std::int32_t i = table.getIndex(old);
      const std::int32_t j = clampTableIndex(i + k, table);
      const std::int32_t value = table.getValueAsLong(static_cast<std::uint32_t>(j));
      target.setValue(value);
      return byIndex ? j - i : static_cast<double>(value) - old;
    }
    case zelk::kTypeDouble: {
      const double old = target.getValueAsDouble();
      const std::int32_t i = table.getIndex(old);
      const std::int32_t j = clampTableIndex(i + k, table);
      const double value = table.getValueAsDouble(static_cast<std::uint32_t>(j));
      target.setValue(value);
      return byIndex ? j - i : value - old;
    }
    default: {
      const std::int32_t i = table.getIndexOfStringValue(plat::toUtf8(target.getValueAsString()));
      const std::int32_t j = clampTableIndex(i + k, table);
      target.setValue(plat::fromUtf8(table.getStringValueAt(static_cast<std::uint32_t>(j))));
      return byIndex ? j - i : 1;
    }
  }
}

}  // namespace maplogic
