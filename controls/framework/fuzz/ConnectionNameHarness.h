#pragma once

// Connection names and inserted-effect names of any content: the input's
// first byte says whether the name is a send-side one, the next four give the
// card selector and the next two the box; the rest is the name, two bytes a
// character. The name is laid out and drawn, split and read as a dynamic-EQ
// unit; the lines never hold more than the name and a parsed unit is always
// named. Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "zelk/ConnectionName.h"

namespace connectionnamefuzz {

// The name of the input's bytes from the seventh on.
inline std::wstring nameOf(const std::uint8_t* data, std::size_t size) {
  std::wstring name;
  for (std::size_t at = 7; at + 1 < size; at += 2)
    name.push_back(wchar_t(data[at] | (data[at + 1] << 8)));
  return name;
}

// Lays out and reads one name; false when a result does not hold.
inline bool drive(const std::wstring& name, std::int32_t selector, bool sendSide, int width, int height) {
  struct Canvas {
    plat::draw::Surface surface{96, 96};
    plat::draw::DrawContext dc{surface};
    Canvas() { dc.selectFont(plat::draw::Font(L"Arial", -12, 400)); }
  };
  static Canvas canvas;
  zelk::DrawConnectionName(canvas.dc, name, 2, 2, width, height, selector, sendSide);
  const zelk::ConnectionLines lines = zelk::SplitConnectionName(name, selector, sendSide);
  if (lines.split && lines.upper.size() + lines.lower.size() >= name.size()) return false;
  const zelk::DynamicEqUnit unit = zelk::ParseDynamicEqUnit(name);
  if (unit.parsed && !unit.named) return false;
  return !unit.valid() || (unit.named && unit.slot >= 0 && unit.slot < 16);
}

inline bool drive(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return true;
  std::int32_t selector = 0;
  std::memcpy(&selector, data + 1, sizeof selector);
  return drive(nameOf(data, size), selector, (data[0] & 1) != 0, data[5] % 97, data[6] % 97);
}

}  // namespace connectionnamefuzz
