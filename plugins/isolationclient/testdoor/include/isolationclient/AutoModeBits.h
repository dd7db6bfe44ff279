#pragma once

// The isolation "AutoMode" of an isolation channel, group, parameter group,
// parameter or effect as a set of 32 bits. The client uses two of them, the
// isolation kinds:
//
//   bit 0  selective isolation, by a group, parameter-group or effect key
//   bit 1  isolation by the channel's Iso key or the isolation selection
//
// An AutoModeBits reads the attribute once, when made; each change writes the
// whole set back through the attribute's long setter (whose listeners then
// hear it). Make a new one to read the attribute again.

#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"

namespace isolationclient {

// The isolation kinds: the bit each sets.
inline constexpr std::size_t kSelective = 0;
inline constexpr std::size_t kIsoKey = 1;

class AutoModeBits {
 public:
  explicit AutoModeBits(zelk::Attribute& attribute)
      : attribute_(attribute), bits_(static_cast<std::uint32_t>(attribute.getValueAsLong())) {}

  bool test(std::size_t bit) const { return bits_.test(checked(bit)); }
  bool any() const { return bits_.any(); }
  std::int32_t value() const { return static_cast<std::int32_t>(bits_.to_ulong()); }

  void set(std::size_t bit) {
    bits_.set(checked(bit));
    write();
  }
  void clear(std::size_t bit) {
    bits_.reset(checked(bit));
    write();
  }
  void clearAll() {
    bits_.reset();
    write();
  }
  // Bit `from` is copied into bit `to` and cleared; one write.
  void move(std::size_t from, std::size_t to) {
    const bool was = bits_.test(checked(from));
    bits_.set(checked(to), was);
    bits_.reset(from);
    write();
  }

 private:
  // A bit number of 32 or more is a programming error.
  static std::size_t checked(std::size_t bit) {
    assert(bit < 32 && "invalid bitset<N> position");
    if (bit >= 32) throw ExceptionImpl<zelk::Exception>(L"invalid bitset<N> position");
    return bit;
  }
  void write() { attribute_.setValue(value()); }

  zelk::Attribute& attribute_;
  std::bitset<32> bits_;
};

// Moves bit `from` of the attribute's set to bit `to` when it is set.
inline void moveWhenSet(zelk::Attribute& attribute, std::size_t from, std::size_t to) {
  AutoModeBits bits(attribute);
  if (bits.test(from)) bits.move(from, to);
}

}  // namespace isolationclient
