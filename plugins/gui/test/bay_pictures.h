// What the host tests on the shipped trees read of a bay window's picture
// and set in the trees: the library a control type is drawn by, the pixels
// of a colour in a rectangle, whether two pictures agree in one, the window's
// picture once a condition holds, and an attribute set by its path.

#pragma once

#include <chrono>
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

inline int pixelsOf(const plat::draw::Surface& picture, const plat::draw::Rect& rect, plat::draw::Colour colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      count += picture.pixel(x, y) == colour;
  return count;
}

inline bool same(const plat::draw::Surface& a, const plat::draw::Surface& b, const plat::draw::Rect& rect) {
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// The window's picture once the condition holds of it (or the last one
// taken when it never does, within a generous deadline).
inline plat::draw::Surface pictureWhen(plat::Hwnd window,
                                       const std::function<bool(const plat::draw::Surface&)>& holds) {
  std::optional<plat::draw::Surface> picture;
  zelktest::pumpUntil(
      [&] {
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
