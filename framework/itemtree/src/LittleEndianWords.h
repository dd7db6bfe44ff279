#pragma once

// Reading bytes as little-endian 32-bit words, one byte at a time (any
// alignment, any byte order of the machine), for the byte-string hashes.

#include <cstddef>
#include <cstdint>

namespace zelk::bytewords {

// The first count bytes (at most four) as the low bytes of a word.
inline std::uint32_t partialWord(const std::uint8_t* k, std::size_t count) {
  std::uint32_t word = 0;
  for (std::size_t i = count < 4 ? count : 4; i-- > 0;) {
    word = word << 8 | k[i];
  }
  return word;
}

inline std::uint32_t littleEndianWord(const std::uint8_t* k) { return partialWord(k, 4); }

// The tail of fewer than twelve bytes (or exactly twelve) as its three
// words, zero where the tail ends.
struct TailWords {
  std::uint32_t first;
  std::uint32_t second;
  std::uint32_t third;
};

inline TailWords tailWords(const std::uint8_t* k, std::size_t left) {
  return {partialWord(k, left), left > 4 ? partialWord(k + 4, left - 4) : 0u,
          left > 8 ? partialWord(k + 8, left - 8) : 0u};
}

}  // namespace zelk::bytewords
