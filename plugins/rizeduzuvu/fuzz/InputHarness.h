#pragma once

// The surface bays' input from outside: descriptor texts (UTF-16 bytes of up
// to 200 bytes) and input reports of twenty records, decoded into element
// tables whose elements only count what reaches them. The first byte picks
// the reader. Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "SurfaceBay.h"
#include "SurfaceDevices.h"

namespace rizeduzuvufuzz {

class CountingElement : public rizeduzuvu::DeskReadElement {
 public:
  CountingElement() : DeskReadElement(nullptr) {}
  void process(std::int32_t payload) override { total += payload; }
  std::int64_t total = 0;
};

inline void readInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return;
  static rizeduzuvu::NoSurface driver;
  static rizeduzuvu::Timing timing;
  static rizeduzuvu::BayLinks links{driver,  timing,  [](std::int32_t, const std::wstring&) {},      nullptr,
                                    nullptr, nullptr, [](std::function<void()> change) { change(); }};
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  rizeduzuvu::SurfaceBay bay(data[0] & 1 ? L"Ke3k" : L"Ke1", links);
  if (data[0] & 2) {
    bay.parseDescriptor(rizeduzuvu::descriptorText(input.first(std::min<std::size_t>(input.size(), 200))), bay.product);
    (void)bay.revisionText();
    return;
  }
  for (std::int16_t id = 0; id < 16; ++id) {
    bay.input.buttons[id] = std::make_unique<CountingElement>();
    bay.input.faders[id] = std::make_unique<CountingElement>();
    bay.input.encoders[id] = std::make_unique<CountingElement>();
  }
  bay.lock.locked = (data[0] & 4) != 0;
  bay.lock.ignoreLock.insert(3);
  for (std::size_t at = 0; at + 60 <= input.size(); at += 60)
    bay.handleReport(input.subspan(at, 60), nullptr);
  bay.handleReport(input.first(std::min<std::size_t>(input.size(), 59)), nullptr);
}

}  // namespace rizeduzuvufuzz
