#pragma once

// The channel scope fields' map: its colours and 4 x 4 squares (on a
// 6-pixel pitch), shared by the field of every bay layout and Ke1's own.
// A square is green for a channel, bus or VCA in the scope, else in its
// kind's colour; a bus takes its type's (0 aux, 1 group, 2 matrix, any
// other or none: the channel grey).

#include <cstdint>
#include <vector>

#include "platform/draw/context.h"

namespace zelk::channelscope {

constexpr plat::draw::Colour kInScope = plat::draw::rgb(0x4C, 0xFF, 0x4C);
constexpr plat::draw::Colour kChannel = plat::draw::rgb(0x80, 0x80, 0x80);
constexpr plat::draw::Colour kAuxOrOff = plat::draw::rgb(0x80, 0x40, 0x00);  // COLORREF 0x004080
constexpr plat::draw::Colour kGroup = plat::draw::rgb(0x26, 0x80, 0x26);
constexpr plat::draw::Colour kMatrix = plat::draw::rgb(0x06, 0x80, 0x6A);     // COLORREF 0x6A8006
constexpr plat::draw::Colour kVcaFirst = plat::draw::rgb(0x41, 0x40, 0x80);   // COLORREF 0x804041
constexpr plat::draw::Colour kVcaSecond = plat::draw::rgb(0x65, 0x33, 0x80);  // COLORREF 0x803365
constexpr plat::draw::Colour kGround = plat::draw::rgb(0x59, 0x59, 0x59);

inline void Square(plat::draw::DrawContext& dc, const plat::draw::Point& at, plat::draw::Colour colour) {
  dc.fillRect({at.x, at.y, at.x + 4, at.y + 4}, colour);
}

// Bus b's square: in the scope (a selection of 1), else its type's colour.
inline plat::draw::Colour BusColour(const std::vector<std::int32_t>& buses, const std::vector<std::int32_t>& types,
                                    std::size_t b) {
  if (b < buses.size() && buses[b] == 1) return kInScope;
  if (b >= types.size()) return kChannel;
  const std::int32_t type = types[b];
  return type == 0 ? kAuxOrOff : type == 1 ? kGroup : type == 2 ? kMatrix : kChannel;
}

// VCA v's square (the first eight, then the second eight).
inline plat::draw::Colour VcaColour(const std::vector<std::int32_t>& vcas, std::size_t v) {
  if (v < vcas.size() && vcas[v] == 1) return kInScope;
  return v < 8 ? kVcaFirst : kVcaSecond;
}

}  // namespace zelk::channelscope
