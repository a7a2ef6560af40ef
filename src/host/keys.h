// Key names and the BIOS codes they produce, shared by the hosts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace host {

// PC scan codes of the keys without a character code, and of a few with one.
namespace scan {
inline constexpr std::uint8_t esc = 0x01, backspace = 0x0E, tab = 0x0F, enter = 0x1C, space = 0x39;
inline constexpr std::uint8_t f1 = 0x3B, f10 = 0x44, f11 = 0x85, f12 = 0x86;
inline constexpr std::uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
inline constexpr std::uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
}  // namespace scan

// The US keyboard layout, the one the PC's scan codes are named by.
// The scan code of the key that types this character, 0 if none.
std::uint8_t scanCodeOfCharacter(std::uint8_t character);
// What the same key types with Shift ("1" -> "!", "a" -> "A"), and without
// it ("!" -> "1"); other characters come back unchanged.
std::uint8_t shiftedCharacter(std::uint8_t character);
std::uint8_t unshiftedCharacter(std::uint8_t character);

struct KeyModifiers {
    bool shift = false;
    bool capsLock = false;
    bool ctrl = false;
    bool alt = false;
};

// What a US keyboard types with the key whose unshifted character is
// `character` (the main block, space, enter, esc, tab, backspace): Shift and
// Caps Lock give capitals and the shifted signs, Ctrl a letter's control
// code, Alt a letter's scan code alone.
pc::KeyCode usKeyOfCharacter(std::uint8_t character, KeyModifiers modifiers);

struct KeyPress {
    pc::KeyCode code{};
    bool isBreak = false;  // Ctrl-Break
};

// One key name: a single character, a name such as "enter" or "f5", or "break".
bool parseKeyName(std::string_view name, KeyPress& key);

// The next space-separated token of a key script from `at`, which it moves
// past the token; empty when none is left.
std::string_view nextKeyToken(std::string_view script, std::size_t& at);

// A key script, "a enter f1+f2 break": each token the keys pressed together
// at one wait. On error names the bad token.
bool parseKeyScript(std::string_view script, std::vector<std::vector<KeyPress>>& presses,
                    std::string& badToken);

}  // namespace host
