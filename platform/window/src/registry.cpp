// The window registry: a copy of every window's geometry, visibility and
// stacking under one lock, so that any thread can ask where a window is or
// which window lies at a point. The owner thread keeps it current.

#include <map>
#include <mutex>

#include "screen.h"

namespace plat::gui {

namespace {

struct Entry {
    Hwnd parent = 0;
    draw::Rect bounds;  // in the parent's client area, unscrolled
    draw::Point scroll;
    bool visible = false;
    bool headless = false;
    std::uint64_t stack = 0;  // higher is above its siblings
};

std::mutex lock;
std::map<Hwnd, Entry> entries;
std::uint64_t nextStack = 0;

// The screen position of a window's client origin; false when a window on
// the way is unknown. Under the lock.
bool originOf(Hwnd hwnd, draw::Point& origin) {
    origin = {0, 0};
    for (Hwnd at = hwnd; at != 0;) {
        auto it = entries.find(at);
        if (it == entries.end()) return false;
        origin.x += it->second.bounds.left;
        origin.y += it->second.bounds.top;
        at = it->second.parent;
        if (at != 0) {
            auto p = entries.find(at);
            if (p == entries.end()) return false;
            origin.x -= p->second.scroll.x;
            origin.y -= p->second.scroll.y;
        }
    }
    return true;
}

// The topmost visible child of parent (0: top-level) whose rectangle holds p
// (in the parent's client coordinates, scrolled); 0 when none. Under the lock.
Hwnd topmostAt(Hwnd parent, draw::Point p, draw::Point scroll) {
    Hwnd best = 0;
    std::uint64_t bestStack = 0;
    for (const auto& [hwnd, e] : entries) {
        if (e.parent != parent || !e.visible) continue;
        const draw::Rect r = e.bounds.offset(-scroll.x, -scroll.y);
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
        if (best == 0 || e.stack > bestStack) {
            best = hwnd;
            bestStack = e.stack;
        }
    }
    return best;
}

}  // namespace

void registryUpdate(const ScreenWindow& w) {
    std::lock_guard guard(lock);
    auto [it, added] = entries.try_emplace(w.hwnd);
    Entry& e = it->second;
    if (added) e.stack = ++nextStack;
    e.parent = w.parent;
    e.bounds = w.bounds;
    e.scroll = w.scroll;
    e.visible = w.style.visible && w.state != ShowState::Minimised;
    e.headless = w.connection && w.connection->kind() == Backend::Headless;
}

void registryRaise(Hwnd hwnd) {
    std::lock_guard guard(lock);
    if (auto it = entries.find(hwnd); it != entries.end()) it->second.stack = ++nextStack;
}

void registryRemove(Hwnd hwnd) {
    std::lock_guard guard(lock);
    entries.erase(hwnd);
}

std::vector<Hwnd> registryHeadlessTopLevels() {
    std::lock_guard guard(lock);
    std::vector<Hwnd> out;
    for (const auto& [hwnd, e] : entries)
        if (e.parent == 0 && e.headless) out.push_back(hwnd);
    return out;
}

Hwnd windowFromPoint(draw::Point screen) {
    std::lock_guard guard(lock);
    Hwnd found = topmostAt(0, screen, {0, 0});
    draw::Point p = screen;
    for (Hwnd at = found; at != 0;) {
        const Entry& e = entries.at(at);
        p = {p.x - e.bounds.left, p.y - e.bounds.top};
        // p is now in at's client coordinates; its children lie scrolled.
        at = topmostAt(at, p, e.scroll);
        if (at != 0) {
            // Children's bounds are unscrolled: work on in at's own terms.
            p = {p.x + e.scroll.x, p.y + e.scroll.y};
            found = at;
        }
    }
    return found;
}

std::optional<draw::Point> screenToClient(Hwnd hwnd, draw::Point screen) {
    std::lock_guard guard(lock);
    draw::Point origin;
    if (!originOf(hwnd, origin)) return std::nullopt;
    return draw::Point{screen.x - origin.x, screen.y - origin.y};
}

std::optional<draw::Rect> screenRect(Hwnd hwnd) {
    std::lock_guard guard(lock);
    draw::Point origin;
    if (!originOf(hwnd, origin)) return std::nullopt;
    const draw::Rect& b = entries.at(hwnd).bounds;
    return draw::Rect{origin.x, origin.y, origin.x + b.width(), origin.y + b.height()};
}

}  // namespace plat::gui
