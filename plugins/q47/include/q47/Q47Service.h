#pragma once

// The receive parser without the plug-in, for benchmarks and tools that link
// the plug-in's code (target zelk_code_Q47): bytes in, the count of the
// modules' messages it finds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace q47 {

class Q47MessageCounter {
 public:
  Q47MessageCounter();
  ~Q47MessageCounter();
  Q47MessageCounter(const Q47MessageCounter&) = delete;
  Q47MessageCounter& operator=(const Q47MessageCounter&) = delete;

  // Feeds the bytes (a frame may go on in the next call); the messages found
  // so far.
  std::size_t feed(std::span<const std::uint8_t> bytes);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace q47
