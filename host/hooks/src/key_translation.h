#pragma once

// Terminal bytes as the key messages a keyboard would give: the virtual-key
// code and the key data word (set-1 scan codes of a US keyboard; repeat count 1, the scan code in bits 16 to 23, bit 30 the previous key state and bit 31 the transition on a key-up).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelkhooks {

struct KeyStroke {
    std::uint32_t virtualKey = 0;
    std::uint32_t scanCode = 0;
    bool shifted = false;  // an upper-case letter: typed with the shift key down
};

struct KeyMessage {
    std::uint32_t message = 0;  // WM_KEYDOWN or WM_KEYUP
    std::uintptr_t virtualKey = 0;
    std::intptr_t keyData = 0;
};

// Letters, digits, blank, return, escape and backspace; nullopt for any other byte.
std::optional<KeyStroke> translate(unsigned char byte);

// The keys of what the terminal sent: the bytes above, and the escape
// sequences of the four arrow keys (ESC [ A to D) as those keys.
std::vector<KeyStroke> translateTerminal(std::string_view bytes);

// Key-down and key-up of the key, wrapped in those of the shift key when shifted.
std::vector<KeyMessage> messagesFor(const KeyStroke& stroke);

// The message of a key typed in one of the system's windows, which reports the
// virtual-key code only; the scan code is that of a US keyboard where the key
// has one there, else 0.
KeyMessage windowKeyMessage(bool down, std::uint32_t virtualKey);

}  // namespace zelkhooks
