// The Xlib back end: each owning thread has its own display connection, whose
// descriptor the thread's waits watch; events become posted messages.

#include <map>
#include <mutex>

#include "platform/key_listener.h"
#include "platform/text.h"
#include "screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace plat::gui {

namespace {

// Two presses of one button this close in time and place make a double click.
constexpr ::Time doubleClickMs = 500;
constexpr int doubleClickDistance = 4;

std::uint32_t virtualKey(KeySym ks) {
    if (ks >= XK_a && ks <= XK_z) return std::uint32_t('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return std::uint32_t('A' + (ks - XK_A));
    if (ks >= XK_0 && ks <= XK_9) return std::uint32_t('0' + (ks - XK_0));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return std::uint32_t('0' + (ks - XK_KP_0));
    switch (ks) {
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_BackSpace: return VK_BACK;
        case XK_Escape: return VK_ESCAPE;
        case XK_Tab: return VK_TAB;
        case XK_space: return VK_SPACE;
        case XK_Left: return VK_LEFT;
        case XK_Up: return VK_UP;
        case XK_Right: return VK_RIGHT;
        case XK_Down: return VK_DOWN;
        case XK_Delete: return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        default: return 0;
    }
}

std::uintptr_t mouseKeys(unsigned state) {
    std::uintptr_t keys = 0;
    if (state & Button1Mask) keys |= MK_LBUTTON;
    if (state & Button2Mask) keys |= MK_MBUTTON;
    if (state & Button3Mask) keys |= MK_RBUTTON;
    if (state & ShiftMask) keys |= MK_SHIFT;
    if (state & ControlMask) keys |= MK_CONTROL;
    return keys;
}

std::uintptr_t buttonKey(unsigned button) {
    return button == Button1 ? MK_LBUTTON : button == Button2 ? MK_MBUTTON : button == Button3 ? MK_RBUTTON : 0;
}

class XlibConnection final : public Connection {
public:
    explicit XlibConnection(Display* display)
        : display_(display), screen_(DefaultScreen(display)), root_(RootWindow(display, screen_)) {
        auto atom = [this](const char* name) { return XInternAtom(display_, name, False); };
        wmProtocols_ = atom("WM_PROTOCOLS");
        wmDelete_ = atom("WM_DELETE_WINDOW");
        netWmName_ = atom("_NET_WM_NAME");
        utf8_ = atom("UTF8_STRING");
        netWmState_ = atom("_NET_WM_STATE");
        netWmStateAbove_ = atom("_NET_WM_STATE_ABOVE");
        motifHints_ = atom("_MOTIF_WM_HINTS");
        opacity_ = atom("_NET_WM_WINDOW_OPACITY");
        wmState_ = atom("WM_STATE");
        edid_ = atom("EDID");
        connectorId_ = atom("CONNECTOR_ID");
        int errorBase = 0;
        if (XRRQueryExtension(display_, &randrEvents_, &errorBase))
            XRRSelectInput(display_, root_, RRScreenChangeNotifyMask);
        else
            randrEvents_ = -1;
        // The pointer over a window that hides it: a cursor of one see-through pixel.
        const char none = 0;
        Pixmap blank = XCreateBitmapFromData(display_, root_, &none, 1, 1);
        XColor black{};
        hidden_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
        XFreePixmap(display_, blank);
        arrow_ = XCreateFontCursor(display_, XC_left_ptr);
    }
    ~XlibConnection() override {
        XFreeCursor(display_, hidden_);
        XFreeCursor(display_, arrow_);
        XCloseDisplay(display_);
    }
    int fd() const { return ConnectionNumber(display_); }
    Backend kind() const override { return Backend::Xlib; }

    bool createNative(ScreenWindow& w) override;
    void destroyNative(ScreenWindow& w) override;
    void moveNative(ScreenWindow& w) override {
        const draw::Point at = placedAt(w);
        XMoveResizeWindow(display_, w.native, at.x, at.y, unsigned(std::max(w.bounds.width(), 1)),
                          unsigned(std::max(w.bounds.height(), 1)));
        XFlush(display_);
    }
    void showNative(ScreenWindow& w) override {
        // A top-level window comes to the front when shown; a child keeps its place among its siblings.
        if (w.style.visible && w.parent == 0)
            XMapRaised(display_, w.native);
        else if (w.style.visible)
            XMapWindow(display_, w.native);
        else
            XUnmapWindow(display_, w.native);
        XFlush(display_);
    }
    void reparentNative(ScreenWindow& w) override {
        auto parent = find(w.parent);
        const draw::Point at = placedAt(w);
        XReparentWindow(display_, w.native, parent ? parent->native : root_, at.x, at.y);
        XFlush(display_);
    }
    void titleNative(ScreenWindow& w) override {
        const std::string utf8 = toUtf8(w.title);
        XStoreName(display_, w.native, utf8.c_str());
        XChangeProperty(display_, w.native, netWmName_, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
        XFlush(display_);
    }
    void present(ScreenWindow& w, const draw::Region& client) override;
    void captureNative(ScreenWindow* w) override {
        if (w)
            XGrabPointer(display_, w->native, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
        else
            XUngrabPointer(display_, CurrentTime);
        XFlush(display_);
    }
    draw::Point screenOrigin(const ScreenWindow& w) override {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, w.native, root_, 0, 0, &x, &y, &child);
        return {x, y};
    }
    std::vector<DisplayInfo> displays() override;
    void cursorNative(ScreenWindow& w) override {
        XDefineCursor(display_, w.native, w.style.cursor == Cursor::Hidden ? hidden_ : arrow_);
        XFlush(display_);
    }
    void opacityNative(ScreenWindow& w) override {
        if (w.style.opacity) {
            const unsigned long value = 0x01010101ul * *w.style.opacity;
            XChangeProperty(display_, w.native, opacity_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        } else {
            XDeleteProperty(display_, w.native, opacity_);
        }
        XFlush(display_);
    }
    void raiseNative(ScreenWindow& w) override {
        XRaiseWindow(display_, w.native);
        XFlush(display_);
    }
    void activateNative(ScreenWindow& w) override {
        XRaiseWindow(display_, w.native);
        if (w.style.visible) XSetInputFocus(display_, w.native, RevertToParent, CurrentTime);
        XFlush(display_);
    }
    void minimiseNative(ScreenWindow& w) override {
        XIconifyWindow(display_, w.native, screen_);
        XFlush(display_);
    }
    std::vector<Monitor> monitors() override;

protected:
    void processEvents() override {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            translate(e);
        }
    }

private:
    void topLevelProperties(ScreenWindow& w);
    void applyColourKey(ScreenWindow& w);
    void translate(XEvent& e);
    void button(Hwnd hwnd, const XButtonEvent& e);
    void key(Hwnd hwnd, XKeyEvent& e);
    void configured(ScreenWindow& w, const XConfigureEvent& e);

    Display* display_;
    int screen_;
    ::Window root_;
    std::vector<std::uint8_t> outputProperty(RROutput output, Atom property);
    void stateChanged(ScreenWindow& w);

    Atom wmProtocols_, wmDelete_, netWmName_, utf8_, netWmState_, netWmStateAbove_, motifHints_, opacity_;
    Atom wmState_, edid_, connectorId_;
    int randrEvents_ = -1;
    ::Cursor hidden_ = 0, arrow_ = 0;
    std::map<::Window, Hwnd> byNative_;
    struct Press {
        ::Window window = 0;
        unsigned button = 0;
        ::Time time = 0;
        int x = 0, y = 0;
    } lastPress_;
};

unsigned long pixelOf(draw::Colour c) {
    return (unsigned long)(draw::redOf(c)) << 16 | (unsigned long)(draw::greenOf(c)) << 8 | draw::blueOf(c);
}

bool XlibConnection::createNative(ScreenWindow& w) {
    auto parent = find(w.parent);
    XSetWindowAttributes a{};
    a.background_pixel = pixelOf(w.style.background);
    a.bit_gravity = NorthWestGravity;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                   KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    const draw::Point at = placedAt(w);
    w.native = XCreateWindow(display_, parent ? parent->native : root_, at.x, at.y,
                             unsigned(std::max(w.bounds.width(), 1)), unsigned(std::max(w.bounds.height(), 1)), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask, &a);
    if (w.native == 0) return false;
    byNative_[w.native] = w.hwnd;
    if (!parent) topLevelProperties(w);
    XFlush(display_);
    return true;
}

void XlibConnection::topLevelProperties(ScreenWindow& w) {
    XSetWMProtocols(display_, w.native, &wmDelete_, 1);
    XWMHints input{};
    input.flags = InputHint;
    input.input = True;
    XSetWMHints(display_, w.native, &input);
    titleNative(w);
    // Where the caller put it, not where a window manager would like it.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = w.bounds.left;
    hints.y = w.bounds.top;
    XSetWMNormalHints(display_, w.native, &hints);
    if (w.style.frame != Frame::Caption) {
        const long motif[5] = {2, 0, 0, 0, 0};  // decorations: none
        XChangeProperty(display_, w.native, motifHints_, motifHints_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }
    if (w.style.topmost)
        XChangeProperty(display_, w.native, netWmState_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&netWmStateAbove_), 1);
    if (w.style.opacity) opacityNative(w);
}

void XlibConnection::destroyNative(ScreenWindow& w) {
    if (w.native == 0) return;
    byNative_.erase(w.native);
    XDestroyWindow(display_, w.native);
    XFlush(display_);
    w.native = 0;
}

void XlibConnection::present(ScreenWindow& w, const draw::Region& client) {
    if (w.native == 0) return;
    draw::Surface& s = w.surface;
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen_), unsigned(DefaultDepth(display_, screen_)),
                                 ZPixmap, 0, reinterpret_cast<char*>(s.row(0)), unsigned(s.width()),
                                 unsigned(s.height()), 32, s.stride());
    if (!image) return;
    for (const auto& r : client.rects())
        XPutImage(display_, w.native, DefaultGC(display_, screen_), image, r.left, r.top, r.left, r.top,
                  unsigned(r.width()), unsigned(r.height()));
    image->data = nullptr;  // the surface owns the pixels
    XDestroyImage(image);
    if (w.style.colourKey) applyColourKey(w);
    XFlush(display_);
}

// The colour key as a window shape: the runs of other pixels in each row.
void XlibConnection::applyColourKey(ScreenWindow& w) {
    const draw::Colour key = *w.style.colourKey;
    std::vector<XRectangle> runs;
    for (int y = 0; y < w.surface.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= w.surface.width(); ++x) {
            const bool keep = x < w.surface.width() && w.surface.pixel(x, y) != key;
            if (keep && start < 0) start = x;
            if (!keep && start >= 0) {
                runs.push_back({short(start), short(y), static_cast<unsigned short>(x - start), 1});
                start = -1;
            }
        }
    }
    XShapeCombineRectangles(display_, w.native, ShapeBounding, 0, 0, runs.data(), int(runs.size()), ShapeSet,
                            Unsorted);
}

std::vector<DisplayInfo> XlibConnection::displays() {
    std::vector<DisplayInfo> out;
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &count)) {
        for (int i = 0; i < count; ++i) {
            const auto& m = monitors[i];
            char* name = m.name ? XGetAtomName(display_, m.name) : nullptr;
            out.push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0, name ? fromUtf8(name) : L""});
            if (name) XFree(name);
        }
        XRRFreeMonitors(monitors);
    }
    if (out.empty())
        for (int i = 0; i < ScreenCount(display_); ++i)
            out.push_back({{0, 0, DisplayWidth(display_, i), DisplayHeight(display_, i)}, i == screen_,
                           L"screen-" + std::to_wstring(i)});
    std::stable_partition(out.begin(), out.end(), [](const DisplayInfo& d) { return d.primary; });
    return out;
}

std::vector<std::uint8_t> XlibConnection::outputProperty(RROutput output, Atom property) {
    std::vector<std::uint8_t> out;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XRRGetOutputProperty(display_, output, property, 0, 256, False, False, AnyPropertyType, &type, &format, &items,
                             &rest, &data) == Success &&
        data) {
        if (format == 8) out.assign(data, data + items);
        if (format == 32 && items > 0) {
            // 32-bit items come as longs; the value's bytes, low first.
            const long value = *reinterpret_cast<long*>(data);
            for (int i = 0; i < 4; ++i)
                out.push_back(std::uint8_t((unsigned long)(value) >> (8 * i)));
        }
    }
    if (data) XFree(data);
    return out;
}

std::vector<Monitor> XlibConnection::monitors() {
    std::vector<Monitor> out;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources) return out;
    const RROutput primary = XRRGetOutputPrimary(display_, root_);
    for (int i = 0; i < resources->noutput; ++i) {
        const RROutput id = resources->outputs[i];
        XRROutputInfo* info = XRRGetOutputInfo(display_, resources, id);
        if (!info) continue;
        if (info->connection == RR_Connected) {
            Monitor m;
            m.name = fromUtf8(std::string(info->name, std::size_t(info->nameLen)));
            if (info->crtc != 0)
                if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, info->crtc)) {
                    m.bounds = {crtc->x, crtc->y, crtc->x + int(crtc->width), crtc->y + int(crtc->height)};
                    m.attached = crtc->width > 0 && crtc->height > 0;
                    XRRFreeCrtcInfo(crtc);
                }
            m.primary = id == primary;
            const auto connector = outputProperty(id, connectorId_);
            m.connectorId = std::uint32_t(id);
            if (connector.size() == 4)
                m.connectorId = std::uint32_t(connector[0]) | std::uint32_t(connector[1]) << 8 |
                                std::uint32_t(connector[2]) << 16 | std::uint32_t(connector[3]) << 24;
            m.edid = outputProperty(id, edid_);
            out.push_back(std::move(m));
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    return out;
}

// The window manager iconified or mapped a top-level window again.
void XlibConnection::stateChanged(ScreenWindow& w) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w.native, wmState_, 0, 2, False, wmState_, &type, &format, &items, &rest, &data) !=
            Success ||
        !data) {
        return;
    }
    const long state = items > 0 ? *reinterpret_cast<long*>(data) : 0;
    XFree(data);
    constexpr long iconic = 3;
    if (state == iconic && w.state != ShowState::Minimised) {
        if (w.state == ShowState::Normal) w.restored = w.bounds;
        w.state = ShowState::Minimised;
        registryUpdate(w);
        postMessage(w.hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if (state != iconic && w.state == ShowState::Minimised) {
        w.state = ShowState::Normal;
        registryUpdate(w);
        postMessage(w.hwnd, WM_SIZE, SIZE_RESTORED, packPoint({w.bounds.width(), w.bounds.height()}));
    }
}

void XlibConnection::translate(XEvent& e) {
    if (randrEvents_ >= 0 && e.type == randrEvents_ + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&e);
        displaysChanged();
        return;
    }
    auto it = byNative_.find(e.xany.window);
    if (it == byNative_.end()) return;
    const Hwnd hwnd = it->second;
    auto w = find(hwnd);
    if (!w) return;
    switch (e.type) {
        case Expose:
            // The window keeps its picture: show it again without repainting.
            present(*w, draw::Region::rect(
                            {e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height}));
            break;
        case ButtonPress:
        case ButtonRelease: button(hwnd, e.xbutton); break;
        case MotionNotify:
            postMessage(hwnd, WM_MOUSEMOVE, mouseKeys(e.xmotion.state), packPoint({e.xmotion.x, e.xmotion.y}));
            break;
        case KeyPress:
        case KeyRelease: key(hwnd, e.xkey); break;
        case ConfigureNotify: configured(*w, e.xconfigure); break;
        case FocusIn:
            if (w->parent == 0 && e.xfocus.mode == NotifyNormal) activated(hwnd);
            break;
        case FocusOut:
            if (w->parent == 0 && e.xfocus.mode == NotifyNormal && active == hwnd) activated(0);
            break;
        case PropertyNotify:
            if (e.xproperty.atom == wmState_ && w->parent == 0) stateChanged(*w);
            break;
        case ClientMessage:
            if (e.xclient.message_type == wmProtocols_ && Atom(e.xclient.data.l[0]) == wmDelete_)
                postMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        default: break;
    }
}

void XlibConnection::button(Hwnd hwnd, const XButtonEvent& e) {
    const bool press = e.type == ButtonPress;
    if (e.button == Button4 || e.button == Button5) {
        if (press) {
            const int delta = e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            postMessage(hwnd, WM_MOUSEWHEEL, packWords(std::uint16_t(mouseKeys(e.state)), std::uint16_t(delta)),
                        packPoint({e.x_root, e.y_root}));
        }
        return;
    }
    const std::uint32_t base = e.button == Button1 ? WM_LBUTTONDOWN : e.button == Button3 ? WM_RBUTTONDOWN
                               : e.button == Button2                ? WM_MBUTTONDOWN
                                                                    : 0;
    if (base == 0) return;
    std::uintptr_t keys = mouseKeys(e.state);
    keys = press ? keys | buttonKey(e.button) : keys & ~buttonKey(e.button);
    std::uint32_t message = press ? base : base + 1;
    if (press && base != WM_MBUTTONDOWN) {
        const bool twice = lastPress_.window == e.window && lastPress_.button == e.button &&
                           e.time - lastPress_.time <= doubleClickMs &&
                           std::abs(e.x - lastPress_.x) <= doubleClickDistance &&
                           std::abs(e.y - lastPress_.y) <= doubleClickDistance;
        if (twice) {
            message = base + 2;
            lastPress_ = {};
        } else {
            lastPress_ = {e.window, e.button, e.time, e.x, e.y};
        }
    }
    postMessage(hwnd, message, keys, packPoint({e.x, e.y}));
}

void XlibConnection::key(Hwnd hwnd, XKeyEvent& e) {
    char text[8] = {};
    KeySym ks = 0;
    const int length = XLookupString(&e, text, sizeof text, &ks, nullptr);
    const std::uint32_t vk = virtualKey(ks);
    const bool press = e.type == KeyPress;
    if (vk) {
        reportTypedKey(press, vk);
        postMessage(hwnd, press ? WM_KEYDOWN : WM_KEYUP, vk, 1);
    }
    // Latin-1 characters of the key, for windows that read typed text.
    if (press && length == 1) postMessage(hwnd, WM_CHAR, std::uint8_t(text[0]), 1);
}

void XlibConnection::configured(ScreenWindow& w, const XConfigureEvent& e) {
    if (w.parent != 0 || (e.width == w.bounds.width() && e.height == w.bounds.height())) return;
    // The window manager or the user resized a top-level window.
    w.bounds.right = w.bounds.left + e.width;
    w.bounds.bottom = w.bounds.top + e.height;
    w.surface = draw::Surface(e.width, e.height);
    w.surface.fill(w.style.background);
    w.invalidate(draw::Region::rect({0, 0, e.width, e.height}));
    registryUpdate(w);
    postMessage(w.hwnd, WM_SIZE, w.state == ShowState::Maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                packPoint({e.width, e.height}));
    wake();
}

}  // namespace

std::shared_ptr<Connection> makeXlibConnection() {
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    // Pictures go to the server as 32-bit pixels of a true-colour visual;
    // any other server is treated as no server.
    const int screen = DefaultScreen(display);
    int formats = 0;
    bool thirtyTwoBits = false;
    if (XPixmapFormatValues* list = XListPixmapFormats(display, &formats)) {
        for (int i = 0; i < formats; ++i)
            if (list[i].depth == DefaultDepth(display, screen)) thirtyTwoBits = list[i].bits_per_pixel == 32;
        XFree(list);
    }
    if (!thirtyTwoBits || DefaultVisual(display, screen)->c_class != TrueColor) {
        XCloseDisplay(display);
        return nullptr;
    }
    auto connection = std::make_shared<XlibConnection>(display);
    connection->start(connection->fd());
    return connection;
}

}  // namespace plat::gui
