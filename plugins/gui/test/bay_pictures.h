// What the host tests on the shipped trees read of a bay window's picture
// and set in the trees: the library a control type is drawn by, the pixels
// of a colour in a rectangle, whether two pictures agree in one, the window's
// picture once a condition holds, and an attribute set by its path.

#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "guicontrols/GuiControls.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "zelk/Exception.h"
#include "zelktest/message_pump.h"

namespace guitest {

// The library a control type is drawn by (its "Type"); empty for a type the
// definitions lack.
inline std::wstring libraryOf(zelk::Plugins& host, const std::wstring& type) {
  guicontrols::GuiControls* definitions = guicontrols::findGuiControls(host);
  const guicontrols::ControlType* found =
      definitions != nullptr ? definitions->controlTypes().lookup(plat::toUtf8(type)) : nullptr;
  return found != nullptr ? found->getAttributes().find("Type").getValueAsString() : L"";
}

// A pixel's colour as Surface::pixel gives it, from its pre-multiplied word.
inline plat::draw::Colour colourOf(std::uint32_t word) {
  const std::uint32_t a = word >> 24;
  if (a == 0) return 0;
  const auto un = [a](std::uint32_t c) { return std::uint8_t((c * 255 + a / 2) / a); };
  return plat::draw::rgb(un((word >> 16) & 0xFF), un((word >> 8) & 0xFF), un(word & 0xFF));
}

// Calls see with the colour of each pixel of the rectangle (0 outside the
// picture, as Surface::pixel gives). Each row's words are looked up once: a
// road's polls look at millions of pixels, and Surface::pixel looks the row
// up again at every call.
template <class See>
void eachPixel(const plat::draw::Surface& picture, const plat::draw::Rect& rect, See&& see) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* row = y >= 0 && y < picture.height() ? picture.row(y) : nullptr;
    for (int x = rect.left; x < rect.right; ++x)
      see(row != nullptr && x >= 0 && x < picture.width() ? colourOf(row[x]) : plat::draw::Colour{0});
  }
}

// How many pixels of the rectangle pass.
template <class Pass>
int countPixels(const plat::draw::Surface& picture, const plat::draw::Rect& rect, Pass&& pass) {
  int count = 0;
  eachPixel(picture, rect, [&](plat::draw::Colour c) { count += pass(c) ? 1 : 0; });
  return count;
}

inline int pixelsOf(const plat::draw::Surface& picture, const plat::draw::Rect& rect, plat::draw::Colour colour) {
  return countPixels(picture, rect, [colour](plat::draw::Colour c) { return c == colour; });
}

inline bool same(const plat::draw::Surface& a, const plat::draw::Surface& b, const plat::draw::Rect& rect) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    const bool inA = y >= 0 && y < a.height(), inB = y >= 0 && y < b.height();
    const std::uint32_t* rowA = inA ? a.row(y) : nullptr;
    const std::uint32_t* rowB = inB ? b.row(y) : nullptr;
    for (int x = rect.left; x < rect.right; ++x) {
      const bool hasA = inA && x >= 0 && x < a.width(), hasB = inB && x >= 0 && x < b.width();
      if (hasA && hasB && rowA[x] == rowB[x]) continue;
      if ((hasA ? colourOf(rowA[x]) : 0) != (hasB ? colourOf(rowB[x]) : 0)) return false;
    }
  }
  return true;
}

// The window's picture once the condition holds of it (or the last one
// taken when it never does, within a generous deadline).
inline plat::draw::Surface pictureWhen(plat::Hwnd window,
                                       const std::function<bool(const plat::draw::Surface&)>& holds) {
  // A picture a tenth of a second: the bay paints in that time, and taking
  // and reading one at every pass of the message loop kept a core busy for
  // the whole wait.
  std::optional<plat::draw::Surface> picture;
  auto next = std::chrono::steady_clock::now();
  zelktest::pumpUntil(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (picture && now < next) return false;
        next = now + std::chrono::milliseconds(100);
        picture = plat::gui::snapshotOf(window);
        return picture && holds(*picture);
      },
      std::chrono::seconds(20));
  if (!picture) throw std::runtime_error("no picture of the bay");
  return std::move(*picture);
}

// Sets the attribute of the path; a failure of the test when it is not
// there or refuses the value.
template <class T>
void setAttribute(zelk::Plugins& host, const std::string& path, const T& value) {
  zelk::Attribute* found = host.getAttribute(path);
  ASSERT_NE(found, nullptr) << path;
  try {
    found->setValue(value);
  } catch (const zelk::Exception& e) {
    ADD_FAILURE() << path << ": " << plat::toUtf8(e.getMessage());
  } catch (const std::exception&) {
    ADD_FAILURE() << path << ": not of the value's type";
  }
}

}  // namespace guitest
