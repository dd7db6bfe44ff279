#include "key_translation.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace zelkhooks {
namespace {

TEST(KeyTranslation, TerminalBytesBecomeVirtualKeys) {
    struct Case {
        unsigned char byte;
        std::optional<std::uint32_t> virtualKey;
        bool shifted;
    };
    const Case cases[] = {{'e', 'E', false},          {'E', 'E', true},    {'z', 'Z', false},
                          {'1', '1', false},          {'0', '0', false},   {' ', 0x20, false},
                          {'\n', 0x0D, false},        {0x7F, 0x08, false}, {'#', std::nullopt, false},
                          {0xC3, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const auto stroke = translate(c.byte);
        ASSERT_EQ(stroke.has_value(), c.virtualKey.has_value());
        if (stroke) {
            EXPECT_EQ(stroke->virtualKey, *c.virtualKey);
            EXPECT_EQ(stroke->shifted, c.shifted);
        }
    }
}

TEST(KeyTranslation, UpperCaseLetterIsWrappedInShiftWithKeyData) {
    const auto messages = messagesFor(*translate('Q'));
    ASSERT_EQ(messages.size(), 4U);
    EXPECT_EQ(messages[0].message, plat::WM_KEYDOWN);
    EXPECT_EQ(messages[0].virtualKey, 0x10U);
    EXPECT_EQ(messages[1].message, plat::WM_KEYDOWN);
    EXPECT_EQ(messages[1].virtualKey, static_cast<std::uintptr_t>('Q'));
    EXPECT_EQ(messages[1].keyData, 0x00100001);  // scan code 0x10, repeat 1
    EXPECT_EQ(messages[2].message, plat::WM_KEYUP);
    EXPECT_EQ(static_cast<std::uint32_t>(messages[2].keyData), 0xC0100001U);
    EXPECT_EQ(messages[3].virtualKey, 0x10U);
    EXPECT_EQ(messagesFor(*translate('q')).size(), 2U);
}

TEST(KeyTranslation, WindowKeysGetTheScanCodeATerminalWouldGive) {
    // The same key typed in a window or in the terminal reaches the host alike.
    for (const unsigned char byte : std::initializer_list<unsigned char>{'x', '5', '0', ' ', '\r', 0x1B, 0x08}) {
        SCOPED_TRACE(static_cast<int>(byte));
        const auto fromTerminal = messagesFor(*translate(byte));
        const KeyMessage down = windowKeyMessage(true, fromTerminal[0].virtualKey);
        const KeyMessage up = windowKeyMessage(false, fromTerminal[1].virtualKey);
        EXPECT_EQ(down.message, plat::WM_KEYDOWN);
        EXPECT_EQ(down.keyData, fromTerminal[0].keyData);
        EXPECT_EQ(up.message, plat::WM_KEYUP);
        EXPECT_EQ(up.keyData, fromTerminal[1].keyData);
    }
    // A key without a US scan code still arrives, with scan code 0.
    EXPECT_EQ(windowKeyMessage(true, 0x70).keyData, 1);
    // The arrows give the scan codes of the keyboard's arrow block.
    EXPECT_EQ(windowKeyMessage(true, 0x28).keyData, 0x00500001);
    EXPECT_EQ(windowKeyMessage(true, 0x26).keyData, 0x00480001);
}

TEST(KeyTranslation, TerminalArrowSequencesBecomeArrowKeys) {
    const std::vector<KeyStroke> strokes = translateTerminal("a\x1b[B\x1b[Dq\x1b");
    ASSERT_EQ(strokes.size(), 5U);
    EXPECT_EQ(strokes[0].virtualKey, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(strokes[1].scanCode, 80U);
    EXPECT_EQ(strokes[2].scanCode, 75U);
    EXPECT_EQ(strokes[3].virtualKey, static_cast<std::uint32_t>('Q'));
    EXPECT_EQ(strokes[4].virtualKey, 0x1BU) << "a lone escape stays the escape key";
}

}  // namespace
}  // namespace zelkhooks
