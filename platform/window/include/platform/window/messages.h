#pragma once

// The window messages of on-screen windows beyond the platform's own
// vocabulary (platform/messages.h), their parameter packing, and the
// virtual-key codes of the keys the system's typed commands use.

#include <cstdint>

#include "platform/draw/types.h"
#include "platform/messages.h"

namespace plat::gui {

inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;           // wParam: SIZE_*, lParam: packed client width and height
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;       // wParam: WA_*, lParam: the window losing or gaining it
inline constexpr std::uint32_t WM_DEVMODECHANGE = 0x001B;  // to each thread with windows: the displays changed
inline constexpr std::uint32_t WM_DISPLAYCHANGE = 0x007E;  // to each top-level window: the displays changed
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;  // wParam: 1 shown, 0 hidden
inline constexpr std::uint32_t WM_COMMAND = 0x0111;     // wParam: control id | notification << 16, lParam: control
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;  // wParam high word: signed delta, 120 a notch
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;

// The kind of size change in WM_SIZE.
inline constexpr std::uintptr_t SIZE_RESTORED = 0;
inline constexpr std::uintptr_t SIZE_MINIMIZED = 1;
inline constexpr std::uintptr_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE's wParam.
inline constexpr std::uintptr_t WA_INACTIVE = 0;
inline constexpr std::uintptr_t WA_ACTIVE = 1;

// Key state in the wParam of mouse messages.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

inline constexpr int WHEEL_DELTA = 120;

// Button notification in WM_COMMAND.
inline constexpr std::uint32_t BN_CLICKED = 0;

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_DELETE = 0x2E;

// Two signed 16-bit coordinates in one parameter, x in the low word.
constexpr std::intptr_t packPoint(draw::Point p) {
    return std::intptr_t((std::uint32_t(std::uint16_t(p.x)) | (std::uint32_t(std::uint16_t(p.y)) << 16)));
}
constexpr draw::Point unpackPoint(std::intptr_t lParam) {
    return {std::int16_t(std::uint16_t(lParam & 0xFFFF)), std::int16_t(std::uint16_t((lParam >> 16) & 0xFFFF))};
}
constexpr std::uintptr_t packWords(std::uint16_t low, std::uint16_t high) {
    return std::uintptr_t(low) | (std::uintptr_t(high) << 16);
}
constexpr int wheelDelta(std::uintptr_t wParam) { return std::int16_t(std::uint16_t((wParam >> 16) & 0xFFFF)); }

}  // namespace plat::gui
