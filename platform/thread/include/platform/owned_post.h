#pragma once

// Heap objects handed to another thread in a posted message, typed and owned
// at both ends: the poster gives the object up only when the post succeeds,
// and the receiver takes it back as a std::unique_ptr of the type it was
// posted with, so neither side casts or deletes a raw pointer. The object
// travels in wParam as a plat::Parcel; a message that is never received (its
// window destroyed, its thread ended) is freed with dropOwned from the
// window class's discard hook or the thread's last drain.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace plat {

// What travels: a type that derives from Parcel travels as itself (no extra
// allocation); any other type is wrapped.
class Parcel {
public:
    virtual ~Parcel() = default;
};

namespace detail {

template <class T>
class Wrapped final : public Parcel {
public:
    explicit Wrapped(std::unique_ptr<T> object) : value(std::move(object)) {}
    std::unique_ptr<T> value;
};

template <class T>
std::unique_ptr<Parcel> wrap(std::unique_ptr<T>& payload) {
    if constexpr (std::is_base_of_v<Parcel, T>) {
        return std::unique_ptr<Parcel>(payload.release());
    } else {
        return std::make_unique<Wrapped<T>>(std::move(payload));
    }
}

template <class T>
std::unique_ptr<T> unwrap(std::unique_ptr<Parcel> parcel) {
    if constexpr (std::is_base_of_v<Parcel, T>) {
        if (auto* object = dynamic_cast<T*>(parcel.get())) {
            parcel.release();
            return std::unique_ptr<T>(object);
        }
        return nullptr;
    } else {
        auto* wrapped = dynamic_cast<Wrapped<T>*>(parcel.get());
        return wrapped != nullptr ? std::move(wrapped->value) : nullptr;
    }
}

// Puts the payload back where the post failed, so the caller still owns it.
template <class T>
void giveBack(std::unique_ptr<Parcel> parcel, std::unique_ptr<T>& payload) {
    payload = unwrap<T>(std::move(parcel));
}

template <class T, class Post>
PostResult postParcel(std::unique_ptr<T>& payload, Post&& post) {
    if (!payload) {
        return post(0);
    }
    std::unique_ptr<Parcel> parcel = wrap(payload);
    const PostResult result = post(reinterpret_cast<std::uintptr_t>(parcel.get()));
    if (result == PostResult::ok) {
        parcel.release();
    } else {
        giveBack(std::move(parcel), payload);
    }
    return result;
}

}  // namespace detail

// Posts the message to the window with the payload in wParam. On ok the
// message owns the payload (payload is then empty); on any other result
// payload still holds it, so a full queue may be retried. An empty payload
// posts a wParam of 0.
template <class T>
PostResult postOwned(Hwnd hwnd, std::uint32_t message, std::unique_ptr<T>& payload, std::intptr_t lParam = 0) {
    return detail::postParcel(payload, [&](std::uintptr_t wParam) { return postMessage(hwnd, message, wParam, lParam); });
}

// The same for a thread message.
template <class T>
PostResult postThreadOwned(ThreadId thread, std::uint32_t message, std::unique_ptr<T>& payload,
                           std::intptr_t lParam = 0) {
    return detail::postParcel(
        payload, [&](std::uintptr_t wParam) { return postThreadMessage(thread, message, wParam, lParam); });
}

// The same through a route to a window's queue (platform/window.h); position
// as postThroughRoute gives it.
template <class T>
PostResult postOwnedThroughRoute(const PostRoute& route, std::uint32_t message, std::unique_ptr<T>& payload,
                                 std::intptr_t lParam = 0, std::uint64_t* position = nullptr) {
    return detail::postParcel(
        payload, [&](std::uintptr_t wParam) { return postThroughRoute(route, message, wParam, lParam, position); });
}

// The payload of a message posted with postOwned or postThreadOwned: the
// receiver owns it from here. Null for a wParam of 0; a payload of another
// type is destroyed and gives null (a mismatch costs the message, never a
// leak). Take each message's payload once.
template <class T>
std::unique_ptr<T> takeOwned(std::uintptr_t wParam) {
    if (wParam == 0) {
        return nullptr;
    }
    return detail::unwrap<T>(std::unique_ptr<Parcel>(reinterpret_cast<Parcel*>(wParam)));
}

// The wParam a post of the payload carries, for code that hands a message to
// its handler directly instead of through a queue (a handler's test); the
// handler's takeOwned frees it.
template <class T>
std::uintptr_t packOwned(std::unique_ptr<T> payload) {
    return payload ? reinterpret_cast<std::uintptr_t>(detail::wrap(payload).release()) : 0;
}

// Frees the payload of a message posted with postOwned that will never be
// received (a discard hook, the drain at a thread's end).
inline void dropOwned(std::uintptr_t wParam) { delete reinterpret_cast<Parcel*>(wParam); }

}  // namespace plat
