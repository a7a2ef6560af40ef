/*
 * Turns a browser's key name into a PC key code in two steps. The name first gives an unshifted
 * character or a scan code, by pattern or from a table; a character then goes with the modifiers
 * through usKeyOfCharacter. The break key has its own test, which takeKeys makes first.
 */
#include "host/web_keys.h"

namespace host {
namespace {

struct NamedCode {
    std::string_view code;
    std::uint8_t character;  // the unshifted character, 0 for a key without one
    std::uint8_t scan;       // the scan code of a key without a character
};

// In each row exactly one of character and scan is nonzero. The scan code is looked at first, so a
// row with both would lose its character.
constexpr NamedCode namedCodes[] = {
    {"Space", ' ', 0},       {"Enter", 13, 0},         {"NumpadEnter", 13, 0},    {"Escape", 27, 0},
    {"Backspace", 8, 0},     {"Tab", 9, 0},            {"Minus", '-', 0},         {"Equal", '=', 0},
    {"BracketLeft", '[', 0}, {"BracketRight", ']', 0}, {"Backslash", '\\', 0},    {"Semicolon", ';', 0},
    {"Quote", '\'', 0},      {"Backquote", '`', 0},    {"Comma", ',', 0},         {"Period", '.', 0},
    {"Slash", '/', 0},       {"ArrowUp", 0, scan::up}, {"ArrowDown", 0, scan::down},
    {"ArrowLeft", 0, scan::left},   {"ArrowRight", 0, scan::right}, {"Home", 0, scan::home},
    {"End", 0, scan::end},          {"PageUp", 0, scan::pgup},      {"PageDown", 0, scan::pgdn},
    {"Insert", 0, scan::ins},       {"Delete", 0, scan::del},       {"F11", 0, scan::f11},
    {"F12", 0, scan::f12},
};

// "KeyA", "Digit7", "F5": the key's character or function key number from its name.
bool characterOfNumberedCode(std::string_view code, std::uint8_t& character, std::uint8_t& scanCode) {
    constexpr std::string_view letter = "Key", digit = "Digit";
    // The letter is kept in lower case, "KeyA" giving 'a', since Shift and Caps Lock are applied
    // later from the modifiers.
    if (code.size() == letter.size() + 1 && code.starts_with(letter) && code.back() >= 'A' && code.back() <= 'Z') {
        character = static_cast<std::uint8_t>(code.back() - 'A' + 'a');
        return true;
    }
    if (code.size() == digit.size() + 1 && code.starts_with(digit) && code.back() >= '0' && code.back() <= '9') {
        character = static_cast<std::uint8_t>(code.back());
        return true;
    }
    // Relies on the scan codes of F1 to F9 being consecutive: "F5" gives scan::f1 + 4. F10 has a
    // longer name and is tested below.
    if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        scanCode = static_cast<std::uint8_t>(scan::f1 + (code[1] - '1'));
        return true;
    }
    if (code == "F10") {
        scanCode = scan::f10;
        return true;
    }
    return false;
}

}  // namespace

bool pcKeyOfKeyboardCode(std::string_view code, KeyModifiers modifiers, pc::KeyCode& key) {
    key = pc::KeyCode{};
    std::uint8_t character = 0, scanCode = 0;
    if (!characterOfNumberedCode(code, character, scanCode)) {
        for (const NamedCode& named : namedCodes) {
            if (named.code == code) {
                character = named.character;
                scanCode = named.scan;
                break;
            }
        }
    }
    if (scanCode != 0) {
        key.scan = scanCode;  // no character code: the BIOS gives 0 and the scan code
        return true;
    }
    // A name found nowhere leaves both values 0, and `key` stays as reset above.
    if (character == 0) return false;
    key = usKeyOfCharacter(character, modifiers);
    return true;
}

bool isBreakKeyboardCode(std::string_view code, KeyModifiers modifiers) {
    return code == "Pause" || (modifiers.ctrl && code == "KeyC");
}

}  // namespace host
