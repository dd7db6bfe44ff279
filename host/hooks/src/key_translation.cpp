#include "key_translation.h"

#include <string_view>

#include "platform/messages.h"

namespace zelkhooks {
namespace {

constexpr std::uint32_t kVkShift = 0x10;
constexpr std::uint32_t kShiftScanCode = 0x2A;

// Scan codes of a US keyboard, for the letters A to Z.
constexpr std::uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

KeyMessage message(std::uint32_t kind, std::uint32_t virtualKey, std::uint32_t scanCode) {
    std::uint32_t data = 1U | (scanCode << 16);
    if (kind == plat::WM_KEYUP) {
        data |= 0xC0000000U;
    }
    return {kind, virtualKey, static_cast<std::intptr_t>(data)};
}

std::uint32_t scanCodeOf(std::uint32_t virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return kLetterScanCodes[virtualKey - 'A'];
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        if (auto stroke = translate(static_cast<unsigned char>(virtualKey))) {
            return stroke->scanCode;
        }
    }
    switch (virtualKey) {
        case kVkShift: return kShiftScanCode;
        case 0x20: return 0x39;
        case 0x0D: return 0x1C;
        case 0x1B: return 0x01;
        case 0x08: return 0x0E;
        case 0x09: return 0x0F;
        case 0x14: return 0x3A;
        case 0x25: return 0x4B;  // the arrows
        case 0x26: return 0x48;
        case 0x27: return 0x4D;
        case 0x28: return 0x50;
        default: return 0;
    }
}

}  // namespace

std::optional<KeyStroke> translate(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') {
        return KeyStroke{static_cast<std::uint32_t>(byte - 'a' + 'A'), kLetterScanCodes[byte - 'a'], false};
    }
    if (byte >= 'A' && byte <= 'Z') {
        return KeyStroke{byte, kLetterScanCodes[byte - 'A'], true};
    }
    if (byte >= '1' && byte <= '9') {
        return KeyStroke{byte, static_cast<std::uint32_t>(byte - '1' + 0x02), false};
    }
    switch (byte) {
        case '0': return KeyStroke{'0', 0x0B, false};
        case ' ': return KeyStroke{0x20, 0x39, false};
        case '\n':
        case '\r': return KeyStroke{0x0D, 0x1C, false};
        case 0x1B: return KeyStroke{0x1B, 0x01, false};
        case 0x7F:
        case 0x08: return KeyStroke{0x08, 0x0E, false};
        default: return std::nullopt;
    }
}

std::vector<KeyStroke> translateTerminal(std::string_view bytes) {
    // The arrows arrive as ESC [ A (up), B (down), C (right), D (left).
    constexpr std::string_view kArrows = "ABCD";
    constexpr std::uint32_t kArrowKeys[] = {0x26, 0x28, 0x27, 0x25};
    constexpr std::uint32_t kArrowScanCodes[] = {0x48, 0x50, 0x4D, 0x4B};
    std::vector<KeyStroke> strokes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == '[' &&
            kArrows.find(bytes[i + 2]) != std::string_view::npos) {
            const std::size_t arrow = kArrows.find(bytes[i + 2]);
            strokes.push_back(KeyStroke{kArrowKeys[arrow], kArrowScanCodes[arrow], false});
            i += 2;
        } else if (auto stroke = translate(static_cast<unsigned char>(bytes[i]))) {
            strokes.push_back(*stroke);
        }
    }
    return strokes;
}

KeyMessage windowKeyMessage(bool down, std::uint32_t virtualKey) {
    return message(down ? plat::WM_KEYDOWN : plat::WM_KEYUP, virtualKey, scanCodeOf(virtualKey));
}

std::vector<KeyMessage> messagesFor(const KeyStroke& stroke) {
    std::vector<KeyMessage> messages;
    if (stroke.shifted) {
        messages.push_back(message(plat::WM_KEYDOWN, kVkShift, kShiftScanCode));
    }
    messages.push_back(message(plat::WM_KEYDOWN, stroke.virtualKey, stroke.scanCode));
    messages.push_back(message(plat::WM_KEYUP, stroke.virtualKey, stroke.scanCode));
    if (stroke.shifted) {
        messages.push_back(message(plat::WM_KEYUP, kVkShift, kShiftScanCode));
    }
    return messages;
}

}  // namespace zelkhooks
