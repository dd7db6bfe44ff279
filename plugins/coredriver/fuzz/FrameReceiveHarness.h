#pragma once

// The receive path of the core link under arbitrary bytes: the stream is cut
// into reads of varying size and assembled into messages under two payload
// limits. Every message handed on must be well formed and within its limit,
// and the reader never takes more bytes than the stream holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "coredriver/Framing.h"

namespace coredriverfuzz {

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline void receiveStream(const std::uint8_t* data, std::size_t size, std::uint32_t limit) {
  coredriver::FrameReader reader(limit);
  std::size_t offset = 0;
  std::uint32_t seed = static_cast<std::uint32_t>(size) * 2654435761U + limit;
  std::size_t messageBytes = 0;
  while (true) {
    seed = seed * 1103515245U + 12345U;
    const std::size_t cut = 1 + (seed >> 16) % 13;
    const auto step = reader.readOnce([&](std::span<std::uint8_t> room) {
      const std::size_t n = std::min({room.size(), size - offset, cut});
      std::copy_n(data + offset, n, room.begin());
      offset += n;
      return plat::IoResult{n, 0};
    });
    check(offset <= size);
    using Step = coredriver::FrameReader::Step;
    if (step == Step::closed || step == Step::badHeader) break;
    check(step != Step::readError && step != Step::wouldBlock);
    if (step == Step::message) {
      const auto& header = reader.header();
      check(header.zero == 0 && coredriver::isServiceId(header.service) && header.length <= limit);
      check(reader.payload().size() == header.length);
      messageBytes += coredriver::kHeaderSize + header.length;
      check(messageBytes <= offset);
    }
  }
}

inline void receiveAll(const std::uint8_t* data, std::size_t size) {
  receiveStream(data, size, 1U << 20);
  receiveStream(data, size, 64);
}

}  // namespace coredriverfuzz
