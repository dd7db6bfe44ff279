#include "HandBack.h"

#include <algorithm>

#include "platform/owned_post.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace lumnetlibrary {

namespace {
// What one posted message carries: an owned post (platform/owned_post.h).
struct Holder final : plat::Parcel {
    explicit Holder(std::shared_ptr<HandBack::Event> posted) : event(std::move(posted)) {}
    std::shared_ptr<HandBack::Event> event;
};

bool isEventMessage(std::uint32_t message) { return message == 1204 || message == 1124; }
}  // namespace

HandBack::HandBack(std::wstring className, std::uint32_t message, Deliver deliver)
    : className_(std::move(className)), message_(message), deliver_(std::move(deliver))
{
    registered_ = plat::registerClass(plat::WindowClass{className_, &HandBack::windowProc, &HandBack::discard});
}

HandBack::~HandBack()
{
    std::lock_guard lock(mutex_);
    // Windows of threads that never removed their sinks outlive us: their
    // procedure must no longer reach this object.
    for (auto& [thread, window] : byThread_) {
        plat::setWindowUserData(window.hwnd, 0);
    }
    byThread_.clear();
    if (registered_) {
        plat::unregisterClass(className_);
    }
}

plat::Hwnd HandBack::acquire()
{
    const auto thread = plat::currentThreadId();
    {
        std::lock_guard lock(mutex_);
        auto it = byThread_.find(thread);
        if (it != byThread_.end()) {
            ++it->second.count;
            return it->second.hwnd;
        }
    }
    const plat::Hwnd hwnd = plat::createWindow(className_);
    if (hwnd == 0) {
        return 0;
    }
    plat::setWindowUserData(hwnd, reinterpret_cast<std::intptr_t>(this));
    std::lock_guard lock(mutex_);
    Window& window = byThread_[thread];
    window.hwnd = hwnd;
    window.count = 1;
    return hwnd;
}

void HandBack::release(const std::function<bool(plat::Hwnd)>& forget)
{
    const auto thread = plat::currentThreadId();
    plat::Hwnd hwnd = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = byThread_.find(thread);
        if (it != byThread_.end()) {
            hwnd = it->second.hwnd;
        }
    }
    if (hwnd == 0) {
        return;
    }
    drain(hwnd);
    if (!forget(hwnd)) {
        return;
    }
    bool destroy = false;
    {
        std::lock_guard lock(mutex_);
        auto it = byThread_.find(thread);
        if (it != byThread_.end() && --it->second.count <= 0) {
            byThread_.erase(it);
            destroy = true;
        }
    }
    if (destroy) {
        plat::setWindowUserData(hwnd, 0);
        plat::destroyWindow(hwnd);
    }
}

std::vector<plat::Hwnd> HandBack::windows() const
{
    std::lock_guard lock(mutex_);
    std::vector<plat::Hwnd> result;
    for (const auto& [thread, window] : byThread_) {
        result.push_back(window.hwnd);
    }
    return result;
}

void HandBack::post(plat::Hwnd hwnd, std::shared_ptr<Event> event)
{
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(byThread_.begin(), byThread_.end(),
                               [hwnd](const auto& entry) { return entry.second.hwnd == hwnd; });
        if (it == byThread_.end()) {
            return;
        }
        it->second.waiting.push_back(event);
    }
    auto holder = std::make_unique<Holder>(event);
    if (plat::postOwned(hwnd, message_, holder) != plat::PostResult::ok) {
        holder.reset();
        event->taken = true;
        std::lock_guard lock(mutex_);
        for (auto& [thread, window] : byThread_) {
            std::erase(window.waiting, event);
        }
    }
}

void HandBack::postToAll(const std::function<std::shared_ptr<Event>()>& make)
{
    for (plat::Hwnd hwnd : windows()) {
        post(hwnd, make());
    }
}

std::intptr_t HandBack::windowProc(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam)
{
    auto* self = reinterpret_cast<HandBack*>(plat::windowUserData(hwnd));
    if (wParam != 0 && isEventMessage(message) && (self == nullptr || message == self->message_)) {
        const std::unique_ptr<Holder> holder = plat::takeOwned<Holder>(wParam);
        if (self != nullptr && holder) {
            self->deliverPosted(hwnd, holder->event);
        }
        return 0;
    }
    return plat::defWindowProc(hwnd, message, wParam, lParam);
}

void HandBack::discard(const plat::Msg& msg)
{
    if (msg.wParam != 0 && isEventMessage(msg.message)) {
        plat::dropOwned(msg.wParam);
    }
}

void HandBack::deliverPosted(plat::Hwnd hwnd, const std::shared_ptr<Event>& event)
{
    {
        std::lock_guard lock(mutex_);
        for (auto& [thread, window] : byThread_) {
            if (window.hwnd == hwnd) {
                std::erase(window.waiting, event);
            }
        }
    }
    if (!event->taken.exchange(true)) {
        deliver_(hwnd, *event);
    }
}

void HandBack::drain(plat::Hwnd hwnd)
{
    for (;;) {
        std::shared_ptr<Event> event;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(byThread_.begin(), byThread_.end(),
                                   [hwnd](const auto& entry) { return entry.second.hwnd == hwnd; });
            if (it == byThread_.end() || it->second.waiting.empty()) {
                return;
            }
            event = std::move(it->second.waiting.front());
            it->second.waiting.pop_front();
        }
        if (!event->taken.exchange(true)) {
            deliver_(hwnd, *event);
        }
    }
}

}  // namespace lumnetlibrary
