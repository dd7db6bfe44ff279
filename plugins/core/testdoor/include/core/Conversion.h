#pragma once

// The arithmetic of a core parameter: the bit field it drives in a 32-bit
// parameter word, the conversion of an audio value into the field's core
// value, and the packing of a parameter collection into words. Nothing here
// allocates or looks a name up: a conversion costs one table lookup at most,
// so it can run inside every change of a mixer attribute. Pure functions; any
// thread may call them (the core model calls them on the main thread).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>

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

// One field of a parameter word. The field never crosses a word.
struct BitField {
  std::int32_t word = 0;
  std::int32_t shift = 0;  // position of the field's lowest bit, 0 to 31
  std::int32_t width = 0;  // 1 to 32
  std::uint32_t mask = 0;  // the field's bits within the word

  friend bool operator==(const BitField&, const BitField&) = default;
};

// The field's bits within its word: width 32 gives all bits, width 10 at
// shift 20 gives 0x3FF00000. A width of 0 or above 32 gives 0.
constexpr std::uint32_t fieldMask(std::int32_t shift, std::int32_t width) {
  if (width <= 0 || width > 32 || shift < 0 || shift > 31) return 0;
  return (0xFFFFFFFFu >> (32 - width)) << shift;
}

constexpr BitField makeBitField(std::int32_t word, std::int32_t shift, std::int32_t width) {
  return BitField{word, shift, width, fieldMask(shift, width)};
}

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

// The three ways a parameter collection is packed into words. In every form
// an empty collection takes no word, as the core drivers count the words they
// send: the word indexes of the model and of the link must agree.
enum class PackingForm {
  Plain,         // widths are not checked
  Mapping,       // a width above 32 throws
  SystemModule,  // a width above 32 throws
};

// Raised by the mapping and system-module forms for a width above 32.
class FieldTooWide : public std::runtime_error {
 public:
  FieldTooWide() : std::runtime_error("core par more than 32 bit") {}
};

// Packs `count` fields from `firstWord` in index order: a field that does not
// fit in the bits left of the current word starts the next word. `widthOf(i)`
// gives field i's width (read as unsigned), `bind(i, field)` receives its
// place; fields bound before a failing one keep their binding. Returns the
// next free word: the word after the last one used, or `firstWord` for none.
template <typename WidthOf, typename Bind>
std::int32_t packWords(std::int32_t firstWord, std::size_t count, PackingForm form, WidthOf widthOf, Bind bind) {
  if (count == 0) return firstWord;
  std::int32_t word = firstWord;
  std::uint32_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto width = static_cast<std::uint32_t>(widthOf(i));
    if (form != PackingForm::Plain && width > 32) throw FieldTooWide();
    if (used + width > 32) {
      ++word;
      used = 0;
    }
    bind(i, makeBitField(word, static_cast<std::int32_t>(used), static_cast<std::int32_t>(width)));
    used += width;
  }
  return word + 1;
}

}  // namespace core
