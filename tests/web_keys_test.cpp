// The page's key presses, by KeyboardEvent.code, as a US keyboard types them.
#include <gtest/gtest.h>

#include "host/web_keys.h"

namespace {

using host::KeyModifiers;

// Feeds browser key codes and modifier sets to host::pcKeyOfKeyboardCode and compares the
// character and scan code it fills in, then checks codes that must be refused and presses that
// host::isBreakKeyboardCode must tell apart. The cases share the constants below, which hold at
// most one modifier each. A key that types no character is still accepted: its character is 0 and
// its scan code identifies it.
constexpr KeyModifiers none{};
constexpr KeyModifiers shift{true, false, false, false};
constexpr KeyModifiers capsLock{false, true, false, false};
constexpr KeyModifiers ctrl{false, false, true, false};
constexpr KeyModifiers alt{false, false, false, true};

struct Case {
    const char* code;
    KeyModifiers modifiers;
    int character;
    int scan;
};

TEST(WebKeys, CodesTypeWhatAUsKeyboardTypes) {
    // Shift and caps lock cancel out on a letter, so KeyQ with both gives 'q'. Ctrl with C gives
    // 3, the letter's place in the alphabet, while Alt leaves the character 0 and keeps the scan
    // code.
    const Case cases[] = {
        {"KeyA", none, 'a', 0x1E},       {"KeyA", shift, 'A', 0x1E},       {"KeyA", capsLock, 'A', 0x1E},
        {"KeyQ", {true, true, false, false}, 'q', 0x10},                   {"KeyC", ctrl, 3, 0x2E},
        {"KeyX", alt, 0, 0x2D},          {"Digit1", none, '1', 0x02},      {"Digit2", shift, '@', 0x03},
        {"Digit0", shift, ')', 0x0B},    {"Minus", shift, '_', 0x0C},      {"Quote", shift, '"', 0x28},
        {"Backquote", none, '`', 0x29},  {"Backslash", shift, '|', 0x2B},  {"Slash", shift, '?', 0x35},
        {"Space", none, ' ', 0x39},      {"Space", shift, ' ', 0x39},      {"Enter", none, 13, 0x1C},
        {"NumpadEnter", none, 13, 0x1C}, {"Escape", none, 27, 0x01},       {"Backspace", none, 8, 0x0E},
        {"Tab", none, 9, 0x0F},          {"ArrowUp", none, 0, 0x48},       {"ArrowLeft", shift, 0, 0x4B},
        {"PageDown", none, 0, 0x51},     {"Delete", none, 0, 0x53},        {"F1", none, 0, 0x3B},
        {"F9", none, 0, 0x43},           {"F10", none, 0, 0x44},           {"F11", none, 0, 0x85},
        {"F12", none, 0, 0x86},
    };
    for (const Case& c : cases) {
        pc::KeyCode key;
        // An assertion, not an expectation: after a refusal there is no result in key worth
        // comparing.
        ASSERT_TRUE(host::pcKeyOfKeyboardCode(c.code, c.modifiers, key)) << c.code;
        EXPECT_EQ(key.character, c.character) << c.code;
        EXPECT_EQ(key.scan, c.scan) << c.code;
    }
}

TEST(WebKeys, KeysThatTypeNothing) {
    for (const char* code : {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft", "CapsLock", "Numpad5", "F13",
                             "F0", "Key", "KeyAA", "Digit", "IntlBackslash", ""}) {
        pc::KeyCode key{1, 1};
        EXPECT_FALSE(host::pcKeyOfKeyboardCode(code, none, key)) << code;
    }
}

TEST(WebKeys, PauseAndCtrlCAreTheBreakKey) {
    EXPECT_TRUE(host::isBreakKeyboardCode("Pause", none));
    EXPECT_TRUE(host::isBreakKeyboardCode("Pause", ctrl));
    // The same press also yields character 3 in the table above, so a caller has to ask this
    // function to learn that it is a break.
    EXPECT_TRUE(host::isBreakKeyboardCode("KeyC", ctrl));
    EXPECT_FALSE(host::isBreakKeyboardCode("KeyC", none));
    EXPECT_FALSE(host::isBreakKeyboardCode("KeyC", shift));
}

}  // namespace
