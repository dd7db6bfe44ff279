#include "platform/window/window.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <utility>

#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "screen.h"

namespace plat::gui {

namespace {

const std::wstring className = L"ZelkScreenWindow";

std::intptr_t screenProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

std::mutex parcelLock;
std::vector<std::pair<std::uint32_t, std::uint32_t>> parcelRanges;

void discardScreenMessage(const Msg& msg) {
    {
        std::lock_guard guard(parcelLock);
        const bool owned = std::any_of(parcelRanges.begin(), parcelRanges.end(), [&](const auto& range) {
            return msg.message >= range.first && msg.message <= range.second;
        });
        if (!owned) return;
    }
    dropOwned(msg.wParam);
}

void registerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { registerClass({className, &screenProc, &discardScreenMessage}); });
}

draw::Rect clientRect(const ScreenWindow& w) { return {0, 0, w.bounds.width(), w.bounds.height()}; }

// A window's record, for its owner thread only: its geometry, picture and
// children are the owner's, unlocked. Another thread gets nothing (and a
// debug build stops there).
std::shared_ptr<ScreenWindow> ownedWindow(Hwnd hwnd) {
    if (hwnd == 0) return nullptr;
    const bool owner = windowThreadId(hwnd) == currentThreadId();
    assert(owner || !isWindow(hwnd));
    return owner ? Connection::find(hwnd) : nullptr;
}

// A docked window keeps its opacity but is drawn opaque in its parent.
draw::Surface compose(const ScreenWindow& w, bool topLevel = true) {
    draw::Surface out = w.surface.clone();
    {
        draw::DrawContext dc(out);
        for (Hwnd child : w.children) {
            auto c = Connection::find(child);
            if (!c || !c->style.visible) continue;
            draw::Surface picture = compose(*c, false);
            dc.blit(picture, {0, 0, picture.width(), picture.height()}, placedAt(*c));
        }
    }
    const bool layered = topLevel || w.parent == 0;
    if (!w.style.colourKey && (!w.style.opacity || !layered)) return out;
    const std::uint32_t key = w.style.colourKey ? 0xFF000000u | (draw::redOf(*w.style.colourKey) << 16) |
                                                      (draw::greenOf(*w.style.colourKey) << 8) |
                                                      draw::blueOf(*w.style.colourKey)
                                                : 0;
    const std::uint32_t alpha = layered ? w.style.opacity.value_or(255) : 255;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            if (w.style.colourKey && row[x] == key) {
                row[x] = 0;
                continue;
            }
            const std::uint32_t p = row[x];
            auto scale = [alpha](std::uint32_t c) { return c * alpha / 255; };
            row[x] = (scale(p >> 24) << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                     scale(p & 0xFF);
        }
    }
    out.markDirty();
    return out;
}

}  // namespace

struct WindowAccess {
    static std::intptr_t handle(Window& w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
        return w.handle(m, wp, lp);
    }
    static void attach(Window& w, Hwnd hwnd) { w.hwnd_ = hwnd; }
};

namespace {

std::intptr_t screenProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_CREATE && lParam != 0) {
        setWindowUserData(hwnd, lParam);
        WindowAccess::attach(*reinterpret_cast<Window*>(lParam), hwnd);
    }
    auto* w = reinterpret_cast<Window*>(windowUserData(hwnd));
    if (!w) return defWindowProc(hwnd, message, wParam, lParam);
    return WindowAccess::handle(*w, message, wParam, lParam);
}

}  // namespace

// ScreenWindow ------------------------------------------------------------

ScreenWindow::~ScreenWindow() {
    // Also when the owner thread ends without destroying its windows.
    if (hwnd != 0) registryRemove(hwnd);
    if (native != 0 && connection) connection->destroyNative(*this);
}

void ScreenWindow::destroyed(Hwnd self) {
    for (Hwnd child : std::vector<Hwnd>(children))
        if (windowThreadId(child) == currentThreadId()) destroyWindow(child);
    if (auto p = Connection::find(parent)) {
        std::erase(p->children, self);
        p->pictureChanged();
    }
    if (connection->active == self) connection->active = 0;
    registryRemove(self);
    if (connection->capture == self) {
        connection->capture = 0;
        connection->captureNative(nullptr);
    }
    connection->destroyNative(*this);
    connection->removed(self);
}

void ScreenWindow::pictureChanged() {
    static std::atomic<std::uint64_t> stamps{0};
    pictureStamp = ++stamps;
}

void ScreenWindow::invalidate(const draw::Region& client) {
    // Any thread: the size is the owner's, so the region is cut to it when taken.
    std::lock_guard lock(invalidLock);
    invalid = invalid.united(client);
}

draw::Region ScreenWindow::takeInvalid() {
    std::lock_guard lock(invalidLock);
    return std::exchange(invalid, draw::Region{}).intersected(draw::Region::rect(clientRect(*this)));
}

// Window ------------------------------------------------------------------

Window::Window() = default;

Window::~Window() {
    if (!hwnd_ || !isWindow(hwnd_)) return;  // gone with its thread
    if (windowThreadId(hwnd_) == currentThreadId()) {
        destroyWindow(hwnd_);
        return;
    }
    // Not ours to destroy from here: detach and let the owner close it.
    setWindowUserData(hwnd_, 0);
    postMessage(hwnd_, WM_CLOSE, 0, 0);
}

bool Window::create(const WindowStyle& style, const std::wstring& title, const draw::Rect& bounds, Hwnd parent) {
    if (hwnd_) return false;
    registerOnce();
    auto connection = Connection::current();
    auto parentWindow = ownedWindow(parent);
    if (parent != 0 && !parentWindow) return false;
    auto w = std::make_shared<ScreenWindow>();
    w->connection = connection;
    w->style = style;
    w->title = title;
    w->bounds = bounds.normalised();
    w->parent = parent;
    w->surface = draw::Surface(w->bounds.width(), w->bounds.height());
    w->surface.fill(style.background);
    w->invalid = draw::Region::rect(clientRect(*w));
    style_ = style;
    const Hwnd hwnd = createWindow(className, reinterpret_cast<std::intptr_t>(this), w);
    if (!hwnd) {
        hwnd_ = 0;  // WM_CREATE named the handle before the procedure refused it
        return false;
    }
    hwnd_ = hwnd;
    w->hwnd = hwnd;
    if (parentWindow) parentWindow->children.push_back(hwnd);
    if (!connection->createNative(*w)) {
        destroyWindow(hwnd);
        return false;
    }
    connection->added(w);
    registryUpdate(*w);
    if (style.cursor != Cursor::Arrow) connection->cursorNative(*w);
    if (style.visible) connection->showNative(*w);
    connection->wake();
    return true;
}

void Window::destroy() {
    if (hwnd_) destroyWindow(hwnd_);
}

draw::Rect Window::bounds() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->bounds : draw::Rect{};
}

draw::Size Window::clientSize() const {
    const auto b = bounds();
    return {b.width(), b.height()};
}

void Window::move(const draw::Rect& bounds) {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    const auto [resized, moved] = relocate(*w, bounds);
    if (resized || moved) w->pictureChanged();
    const std::uintptr_t kind = w->state == ShowState::Maximised ? SIZE_MAXIMIZED : SIZE_RESTORED;
    const draw::Rect n = w->bounds;
    if (resized) sendMessage(hwnd_, WM_SIZE, kind, packPoint({n.width(), n.height()}));
    if (moved) sendMessage(hwnd_, WM_MOVE, 0, packPoint({n.left, n.top}));
}

std::pair<bool, bool> Window::relocate(ScreenWindow& window, const draw::Rect& bounds) {
    auto* w = &window;
    const draw::Rect n = bounds.normalised();
    const bool resized = n.width() != w->bounds.width() || n.height() != w->bounds.height();
    const bool moved = n.left != w->bounds.left || n.top != w->bounds.top;
    w->bounds = n;
    if (resized) {
        w->surface = draw::Surface(n.width(), n.height());
        w->surface.fill(w->style.background);
        w->invalidate(draw::Region::rect(clientRect(*w)));
    }
    w->connection->moveNative(*w);
    registryUpdate(*w);
    w->connection->wake();
    return {resized, moved};
}

void Window::show(bool visible) {
    auto w = ownedWindow(hwnd_);
    if (!w || w->style.visible == visible) return;
    w->style.visible = style_.visible = visible;
    w->pictureChanged();
    w->connection->showNative(*w);
    // Shown, a top-level window comes to the front.
    if (visible && w->parent == 0) registryRaise(hwnd_);
    registryUpdate(*w);
    sendMessage(hwnd_, WM_SHOWWINDOW, visible ? 1 : 0, 0);
    if (visible) w->connection->wake();
}

bool Window::visible() const {
    auto w = ownedWindow(hwnd_);
    return w && w->style.visible;
}

void Window::setTitle(const std::wstring& title) {
    if (auto w = ownedWindow(hwnd_)) {
        w->title = title;
        w->connection->titleNative(*w);
    }
}

std::wstring Window::title() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->title : std::wstring{};
}

void Window::setParent(Hwnd parent, draw::Point at) {
    auto w = ownedWindow(hwnd_);
    auto newParent = ownedWindow(parent);
    if (!w || (parent != 0 && !newParent) || parent == hwnd_) return;
    if (auto old = Connection::find(w->parent)) {
        std::erase(old->children, hwnd_);
        old->pictureChanged();
    }
    w->parent = parent;
    if (newParent) newParent->children.push_back(hwnd_);
    w->pictureChanged();
    w->bounds = w->bounds.offset(at.x - w->bounds.left, at.y - w->bounds.top);
    w->connection->reparentNative(*w);
    registryRaise(hwnd_);
    registryUpdate(*w);
    w->connection->wake();
}

Hwnd Window::parent() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->parent : 0;
}

draw::Point Window::clientToScreen(draw::Point p) const {
    auto w = ownedWindow(hwnd_);
    if (!w) return p;
    const draw::Point origin = w->connection->screenOrigin(*w);
    return {origin.x + p.x, origin.y + p.y};
}

void Window::invalidate() { invalidateWindow(hwnd_); }

void Window::invalidate(const draw::Rect& client) { invalidateWindow(hwnd_, &client); }

void Window::update() {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    bool pending;
    {
        std::lock_guard lock(w->invalidLock);
        pending = !w->invalid.empty();
    }
    if (pending) sendMessage(hwnd_, WM_PAINT, 0, 0);
}

void Window::setCapture() {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    const Hwnd old = std::exchange(w->connection->capture, hwnd_);
    if (old != 0 && old != hwnd_) sendMessage(old, WM_CAPTURECHANGED, 0, std::intptr_t(hwnd_));
    w->connection->captureNative(w.get());
}

void Window::releaseCapture() {
    auto w = ownedWindow(hwnd_);
    if (!w || w->connection->capture != hwnd_) return;
    w->connection->capture = 0;
    w->connection->captureNative(nullptr);
    sendMessage(hwnd_, WM_CAPTURECHANGED, 0, 0);
}

void Window::drawNow(const draw::Region& clip, const std::function<draw::Region(draw::DrawContext&)>& draw) {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    const draw::Region area = clip.intersected(draw::Region::rect(clientRect(*w)));
    if (area.empty()) return;
    draw::Region changed;
    {
        draw::DrawContext dc(w->surface);
        dc.selectClip(&area);
        changed = draw(dc).intersected(area);
    }
    if (changed.empty()) return;
    w->pictureChanged();
    w->connection->present(*w, changed);
}

void Window::setCursor(Cursor cursor) {
    auto w = ownedWindow(hwnd_);
    if (!w || w->style.cursor == cursor) return;
    w->style.cursor = style_.cursor = cursor;
    w->connection->cursorNative(*w);
}

Cursor Window::cursor() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->style.cursor : Cursor::Arrow;
}

void Window::setOpacity(std::optional<std::uint8_t> alpha) {
    auto w = ownedWindow(hwnd_);
    if (!w || w->style.opacity == alpha) return;
    w->style.opacity = style_.opacity = alpha;
    w->connection->opacityNative(*w);
    w->connection->wake();
}

std::optional<std::uint8_t> Window::opacity() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->style.opacity : std::nullopt;
}

void Window::bringToTop() {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    if (auto p = Connection::find(w->parent)) {
        std::erase(p->children, hwnd_);
        p->children.push_back(hwnd_);
        invalidateWindow(w->parent);
    }
    registryRaise(hwnd_);
    w->connection->raiseNative(*w);
}

void Window::activate() {
    auto w = ownedWindow(hwnd_);
    if (!w || w->parent != 0 || w->connection->active == hwnd_) return;
    registryRaise(hwnd_);
    w->connection->activateNative(*w);
    w->connection->activated(hwnd_);
}

namespace {

// The display holding most of the rectangle's middle, else the primary one.
draw::Rect displayOf(Connection& c, const draw::Rect& r) {
    const auto all = c.displays();
    const draw::Point middle{r.left + r.width() / 2, r.top + r.height() / 2};
    for (const auto& d : all)
        if (middle.x >= d.bounds.left && middle.x < d.bounds.right && middle.y >= d.bounds.top &&
            middle.y < d.bounds.bottom)
            return d.bounds;
    return all.empty() ? r : all.front().bounds;
}

}  // namespace

void Window::minimise() {
    auto w = ownedWindow(hwnd_);
    if (!w || w->parent != 0 || w->state == ShowState::Minimised) return;
    if (w->state == ShowState::Normal) w->restored = w->bounds;
    w->state = ShowState::Minimised;
    w->connection->minimiseNative(*w);
    registryUpdate(*w);
    if (w->connection->active == hwnd_) w->connection->activated(0);
    sendMessage(hwnd_, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Window::maximise() {
    auto w = ownedWindow(hwnd_);
    if (!w || w->parent != 0 || w->state == ShowState::Maximised) return;
    if (w->state == ShowState::Normal) w->restored = w->bounds;
    const draw::Rect full = displayOf(*w->connection, w->restored);
    w->state = ShowState::Maximised;
    w->connection->showNative(*w);
    relocate(*w, full);
    sendMessage(hwnd_, WM_SIZE, SIZE_MAXIMIZED, packPoint({full.width(), full.height()}));
}

void Window::restore() {
    auto w = ownedWindow(hwnd_);
    if (!w || w->parent != 0 || w->state == ShowState::Normal) return;
    w->state = ShowState::Normal;
    w->connection->showNative(*w);
    relocate(*w, w->restored);
    sendMessage(hwnd_, WM_SIZE, SIZE_RESTORED, packPoint({w->bounds.width(), w->bounds.height()}));
}

ShowState Window::showState() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->state : ShowState::Normal;
}

void Window::askToClose() {
    if (hwnd_) postMessage(hwnd_, WM_CLOSE, 0, 0);
}

void Window::setScrollOffset(draw::Point offset) {
    auto w = ownedWindow(hwnd_);
    if (!w || (w->scroll.x == offset.x && w->scroll.y == offset.y)) return;
    w->scroll = offset;
    registryUpdate(*w);
    for (Hwnd child : w->children)
        if (auto c = Connection::find(child)) w->connection->moveNative(*c);
    invalidateWindow(hwnd_);
}

draw::Point Window::scrollOffset() const {
    auto w = ownedWindow(hwnd_);
    return w ? w->scroll : draw::Point{};
}

draw::Surface Window::snapshot() const {
    auto w = ownedWindow(hwnd_);
    return w ? compose(*w) : draw::Surface(1, 1);
}

bool Window::writePng(const std::filesystem::path& file) const { return writeWindowPng(hwnd_, file); }

namespace {
std::uint64_t lastPictureChange(const ScreenWindow& w) {
    std::uint64_t stamp = w.pictureStamp;
    for (Hwnd child : w.children)
        if (auto c = Connection::find(child)) stamp = std::max(stamp, lastPictureChange(*c));
    return stamp;
}
}  // namespace

std::uint64_t Window::paintCount() const {
    auto w = ownedWindow(hwnd_);
    return w ? lastPictureChange(*w) : 0;
}

Window* Window::fromHandle(Hwnd hwnd) {
    if (windowThreadId(hwnd) != currentThreadId() || !Connection::find(hwnd)) return nullptr;
    return reinterpret_cast<Window*>(windowUserData(hwnd));
}

std::intptr_t Window::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    return defWindowProc(hwnd_, message, wParam, lParam);
}

void Window::onPaint(draw::DrawContext& dc, const draw::Rect& invalid) { dc.fillRect(invalid, style_.background); }

// Asks a window for its picture (snapshotOf); wParam: the std::optional<draw::Surface> to fill.
constexpr std::uint32_t kSnapshotMessage = 0x0317;

std::intptr_t Window::handle(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == kSnapshotMessage && wParam != 0) {
        reinterpret_cast<std::optional<draw::Surface>*>(wParam)->emplace(snapshot());
        return 1;
    }
    if (message != WM_DESTROY) return onMessage(message, wParam, lParam);
    const Hwnd self = hwnd_;
    const std::intptr_t answer = onMessage(message, wParam, lParam);
    setWindowUserData(self, 0);
    hwnd_ = 0;
    onFinalMessage();  // may delete this
    return answer;
}

void Window::paint() {
    auto w = ownedWindow(hwnd_);
    if (!w) return;
    const draw::Region invalid = w->takeInvalid();
    if (invalid.empty()) return;
    {
        draw::DrawContext dc(w->surface);
        dc.selectClip(&invalid);
        onPaint(dc, invalid.bounds());
    }
    w->pictureChanged();
    w->connection->present(*w, invalid);
}

// Free functions ------------------------------------------------------------

bool invalidateWindow(Hwnd hwnd, const draw::Rect* client) {
    auto w = Connection::find(hwnd);
    if (!w) return false;
    w->invalidate(client ? draw::Region::rect(*client) : draw::Region::rect({0, 0, 1 << 20, 1 << 20}));
    w->connection->wake();
    return true;
}

void updateWindows() {
    if (auto c = Connection::currentIfAny()) c->paintPending();
}

Hwnd captureWindow() {
    auto c = Connection::currentIfAny();
    return c ? c->capture : 0;
}

draw::Point placedAt(const ScreenWindow& w) {
    draw::Point p{w.bounds.left, w.bounds.top};
    if (auto parent = Connection::find(w.parent)) {
        p.x -= parent->scroll.x;
        p.y -= parent->scroll.y;
    }
    return p;
}

void Connection::activated(Hwnd hwnd) {
    const Hwnd old = std::exchange(active, hwnd);
    if (old == hwnd) return;
    if (old != 0) sendMessage(old, WM_ACTIVATE, WA_INACTIVE, std::intptr_t(hwnd));
    if (hwnd != 0) sendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, std::intptr_t(old));
}

void Connection::displaysChanged() {
    for (Hwnd hwnd : windows_)
        if (auto w = find(hwnd); w && w->parent == 0) postMessage(hwnd, WM_DISPLAYCHANGE, 0, 0);
    postThreadMessage(currentThreadId(), WM_DEVMODECHANGE, 0, 0);
}

void ownParcelsOf(std::uint32_t first, std::uint32_t last) {
    std::lock_guard guard(parcelLock);
    if (std::find(parcelRanges.begin(), parcelRanges.end(), std::pair{first, last}) == parcelRanges.end())
        parcelRanges.emplace_back(first, last);
}

std::optional<draw::Surface> snapshotOf(Hwnd hwnd) {
    std::optional<draw::Surface> picture;
    sendMessage(hwnd, kSnapshotMessage, reinterpret_cast<std::uintptr_t>(&picture), 0);
    return picture;
}

bool writeWindowPng(Hwnd hwnd, const std::filesystem::path& file) {
    auto w = Connection::find(hwnd);
    if (!w || windowThreadId(hwnd) != currentThreadId()) return false;
    return compose(*w).writePng(file);
}

}  // namespace plat::gui
