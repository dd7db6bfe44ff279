#pragma once

// The arithmetic of a core parameter: the bit field it drives in a 32-bit
// parameter word (its packing is in core/WordLayout.h) and the conversion of
// an audio value into the field's core value. Nothing here
// allocates or looks a name up: a conversion costs one table lookup at most,
// so it can run inside every change of a mixer attribute. Pure functions; any
// thread may call them (the core model calls them on the main thread).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>

#include "core/WordLayout.h"

namespace core {

// The part of a value table a conversion reads. The core plug-in hands in the
// Tables service's table; tests hand in their own.
class ValueTable {
 public:
  virtual ~ValueTable() = default;
  // Index of the entry nearest to the value; below the first entry gives the
  // first index, above the last entry the last index.
  virtual std::int32_t getIndex(std::int32_t value) const = 0;
  virtual std::int32_t getIndex(const double& value) const = 0;
  // The entry's value; an index outside the table raises the table's error.
  virtual std::int32_t getValueAsLong(std::uint32_t index) const = 0;
  virtual const double& getValueAsDouble(std::uint32_t index) const = 0;
  // The table's maximum index (its configured one, else its last); -1 for a
  // table that cannot tell. The panners read it.
  virtual std::int32_t getMaxIndex() const { return -1; }
};

// Value-type code of a source attribute, as recorded when a parameter binds.
enum class SourceType : std::int32_t { NotBound = 0, Long = 1, Double = 2 };

// The IEEE-754 single-precision bit pattern of the value rounded to a float,
// read as a 32-bit integer.
std::int32_t floatBits(double value);

// What one conversion writes: the new core value, and the parameter's own
// "AudioValue" (a long, or a double when a double source converts without a
// table). The conversion's order of writes is the caller's.
struct Converted {
  std::int32_t coreValue = 0;
  std::variant<std::int32_t, double> audioValue;
  // True when "AudioValue" is written before "CoreValue" (double sources).
  bool audioFirst = false;
};

// Raised when a parameter converts before it was bound.
class NotInitialized : public std::runtime_error {
 public:
  NotInitialized() : std::runtime_error("Core Parameter not initialized") {}
};

// A long audio value: the value itself, or the nearest table index.
Converted convertLong(std::int32_t value, const ValueTable* table);
// A double audio value: the nearest table index, or the value kept as the
// audio value and its float bit pattern as the core value.
Converted convertDouble(double value, const ValueTable* table);

// Converts by the source type recorded at binding: NotBound throws
// NotInitialized; any other unknown code converts nothing. `readLong` and
// `readDouble` read the source only for the type that needs it.
template <typename ReadLong, typename ReadDouble>
std::optional<Converted> convert(std::int32_t sourceType, const ValueTable* table, ReadLong readLong,
                                 ReadDouble readDouble) {
  switch (static_cast<SourceType>(sourceType)) {
    case SourceType::NotBound:
      throw NotInitialized();
    case SourceType::Long:
      return convertLong(readLong(), table);
    case SourceType::Double:
      return convertDouble(readDouble(), table);
  }
  return std::nullopt;
}

}  // namespace core
