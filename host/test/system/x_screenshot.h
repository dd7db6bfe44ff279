#pragma once

// Finds a top-level window of an X server by the start of its title and
// takes its picture, so a test can look at another program's window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <string>

#include "platform/draw/surface.h"

namespace hosttest {

inline Window findWindowTitled(Display* display, Window parent, const std::string& prefix) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::string(name).rfind(prefix, 0) == 0) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) {
            found = findWindowTitled(display, children[i], prefix);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The picture of the first viewable window whose title starts with prefix.
inline std::optional<plat::draw::Surface> screenshotOfWindow(const std::string& display, const std::string& prefix) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return std::nullopt;
    }
    std::optional<plat::draw::Surface> picture;
    const Window window = findWindowTitled(connection, DefaultRootWindow(connection), prefix);
    XWindowAttributes attributes{};
    if (window != 0 && XGetWindowAttributes(connection, window, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            picture.emplace(attributes.width, attributes.height);
            for (int y = 0; y < attributes.height; ++y) {
                for (int x = 0; x < attributes.width; ++x) {
                    picture->row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
                }
            }
            picture->markDirty();
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return picture;
}

}  // namespace hosttest

// Xlib defines common words as macros; a file compiled after this header in
// the same unit (a unity batch) must not see them.
#undef Bool
#undef False
#undef None
#undef Status
#undef True
