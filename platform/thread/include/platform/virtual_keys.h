#pragma once

// The virtual-key codes of the system, one table for every layer that speaks
// them: the window layer's key translation, the keyboard's key states in the
// status tree ("Keyboard" / "ExternalKeyboard" / "VirtualKeyValues", indexed
// by code) and the emulation's keyboard shortcuts. Letters and digits are
// their upper-case ASCII codes; punctuation is the key of a US layout; the
// named keys are those a shortcut may name.

#include <cstdint>
#include <string_view>

namespace plat::keys {

inline constexpr std::uint32_t kBack = 0x08;
inline constexpr std::uint32_t kTab = 0x09;
inline constexpr std::uint32_t kClear = 0x0C;
inline constexpr std::uint32_t kReturn = 0x0D;
inline constexpr std::uint32_t kShift = 0x10;
inline constexpr std::uint32_t kControl = 0x11;
inline constexpr std::uint32_t kEscape = 0x1B;
inline constexpr std::uint32_t kSpace = 0x20;
inline constexpr std::uint32_t kPageUp = 0x21;
inline constexpr std::uint32_t kPageDown = 0x22;
inline constexpr std::uint32_t kEnd = 0x23;
inline constexpr std::uint32_t kHome = 0x24;
inline constexpr std::uint32_t kLeft = 0x25;
inline constexpr std::uint32_t kUp = 0x26;
inline constexpr std::uint32_t kRight = 0x27;
inline constexpr std::uint32_t kDown = 0x28;
inline constexpr std::uint32_t kInsert = 0x2D;
inline constexpr std::uint32_t kDelete = 0x2E;
inline constexpr std::uint32_t kF1 = 0x70;  // F1 to F24: 0x70 to 0x87
inline constexpr std::uint32_t kF24 = 0x87;

// The code of the key that types the character on a US layout (either case
// of a letter, a digit, the punctuation keys, blank); 0 for any other.
constexpr std::uint32_t ofCharacter(wchar_t c) {
    if (c >= L'a' && c <= L'z') return std::uint32_t(c - L'a' + L'A');
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return std::uint32_t(c);
    switch (c) {
        case L' ': return kSpace;
        case L';':
        case L':': return 0xBA;
        case L'=':
        case L'+': return 0xBB;
        case L',':
        case L'<': return 0xBC;
        case L'-':
        case L'_': return 0xBD;
        case L'.':
        case L'>': return 0xBE;
        case L'/':
        case L'?': return 0xBF;
        case L'`':
        case L'~': return 0xC0;
        case L'[':
        case L'{': return 0xDB;
        case L'\\':
        case L'|': return 0xDC;
        case L']':
        case L'}': return 0xDD;
        case L'\'':
        case L'"': return 0xDE;
        default: return 0;
    }
}

// The code of a named key, in lower case ("back", "tab", "clear", "return",
// "esc", "space", "pageup", "pagedown", "end", "home", "left", "up",
// "right", "down", "insert", "delete", "f1" to "f24"); 0 for any other name.
constexpr std::uint32_t ofName(std::string_view name) {
    struct Named {
        std::string_view name;
        std::uint32_t code;
    };
    constexpr Named named[] = {{"back", kBack},   {"tab", kTab},     {"clear", kClear},   {"return", kReturn},
                               {"esc", kEscape},  {"space", kSpace}, {"pageup", kPageUp}, {"pagedown", kPageDown},
                               {"end", kEnd},     {"home", kHome},   {"left", kLeft},     {"up", kUp},
                               {"right", kRight}, {"down", kDown},   {"insert", kInsert}, {"delete", kDelete}};
    for (const Named& entry : named) {
        if (entry.name == name) return entry.code;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        std::uint32_t number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return 0;
            number = number * 10 + std::uint32_t(c - '0');
        }
        if (number >= 1 && number <= 24 && name[1] != '0') return kF1 + number - 1;
    }
    return 0;
}

}  // namespace plat::keys
