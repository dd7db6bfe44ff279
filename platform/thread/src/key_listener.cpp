#include "platform/key_listener.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<KeyListener> keyListener{nullptr};

}  // namespace

void setKeyListener(KeyListener listener) {
    keyListener.store(listener);
}

void reportTypedKey(bool down, std::uint32_t virtualKey) {
    if (KeyListener listener = keyListener.load()) {
        listener(down, virtualKey);
    }
}

}  // namespace plat
