/*
 * Maps between characters, PC scan codes and key names, using one table of a US keyboard and one
 * of named keys. Character lookups find a position in a keyboard row, which gives both the other
 * character on that key and its scan code. Script parsing builds on them: a script is cut at
 * spaces into tokens, a token is cut at plus signs into names, and each name becomes a key press.
 * Nothing here keeps state between calls; the caller holds the position in the script.
 */
#include "host/keys.h"

namespace host {
namespace {

struct NamedKey {
    std::string_view name;
    // 0 for keys that type nothing, which are then told apart by scan code alone.
    std::uint8_t character;
    std::uint8_t scan;
};

constexpr NamedKey namedKeys[] = {
    {"space", ' ', scan::space},  {"enter", 13, scan::enter},     {"esc", 27, scan::esc},
    {"tab", 9, scan::tab},        {"backspace", 8, scan::backspace},
    {"up", 0, scan::up},          {"down", 0, scan::down},        {"left", 0, scan::left},
    {"right", 0, scan::right},    {"home", 0, scan::home},        {"end", 0, scan::end},
    {"pgup", 0, scan::pgup},      {"pgdn", 0, scan::pgdn},        {"ins", 0, scan::ins},
    {"del", 0, scan::del},        {"f11", 0, scan::f11},          {"f12", 0, scan::f12},
};

// The main block of a US keyboard by row: what each key types, without and
// with Shift, and the scan code of the row's first key.
struct KeyRow {
    std::string_view plain;
    // Must match plain position by position, because an index found in one string is used in the
    // other.
    std::string_view shifted;
    std::uint8_t firstScan;
};
constexpr KeyRow usLayout[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

}  // namespace

std::uint8_t shiftedCharacter(std::uint8_t character) {
    for (const KeyRow& row : usLayout) {
        const auto at = row.plain.find(static_cast<char>(character));
        if (character != 0 && at != std::string_view::npos) return static_cast<std::uint8_t>(row.shifted[at]);
    }
    return character;
}

// '!' gives '1'. A character in no shifted string, such as 'a' or a space, comes back unchanged,
// so a second call changes nothing.
std::uint8_t unshiftedCharacter(std::uint8_t character) {
    for (const KeyRow& row : usLayout) {
        const auto at = row.shifted.find(static_cast<char>(character));
        if (character != 0 && at != std::string_view::npos) return static_cast<std::uint8_t>(row.plain[at]);
    }
    return character;
}

// Both characters of a key share its code: '3' and '#' are at index 2 of the first row, so each
// gives 0x02 + 2 = 0x04. The result 0 means no key types the character.
std::uint8_t scanCodeOfCharacter(std::uint8_t character) {
    const std::uint8_t c = character;
    for (const KeyRow& row : usLayout) {
        if (c == 0) break;
        for (const std::string_view keys : {row.plain, row.shifted}) {
            const auto at = keys.find(static_cast<char>(c));
            if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
        }
    }
    switch (c) {
        case ' ': return scan::space;
        case 13: return scan::enter;
        case 27: return scan::esc;
        case 9: return scan::tab;
        case 8: return scan::backspace;
        default: return 0;
    }
}

// Expects the unshifted character of the key. Alt wins over Ctrl, and both affect letters only;
// with other keys just Shift counts.
pc::KeyCode usKeyOfCharacter(std::uint8_t character, KeyModifiers modifiers) {
    pc::KeyCode key{};
    const bool letter = character >= 'a' && character <= 'z';
    key.scan = scanCodeOfCharacter(character);
    if (letter && modifiers.alt) {
        key.character = 0;  // Alt with a letter has only its scan code
    } else if (letter && modifiers.ctrl) {
        // 'a' to 'z' become 1 to 26, so Ctrl with 'c' gives 3.
        key.character = static_cast<std::uint8_t>(character - 'a' + 1);
    } else if (letter) {
        // Shift and Caps Lock cancel each other out: either one alone gives a capital, both
        // together a small letter.
        key.character = (modifiers.shift != modifiers.capsLock) ? static_cast<std::uint8_t>(character - 'a' + 'A')
                                                                : character;
    } else {
        key.character = modifiers.shift ? shiftedCharacter(character) : character;
    }
    if (key.scan == 0) key.scan = scanCodeOfCharacter(key.character);
    return key;
}

// The name must not be empty, since its first character is read unchecked further down. Names are
// case-sensitive, and on failure key is left in its default state.
bool parseKeyName(std::string_view name, KeyPress& key) {
    key = KeyPress{};
    if (name == "break") {
        key.isBreak = true;
        return true;
    }
    if (name.size() == 1) {
        const auto c = static_cast<std::uint8_t>(name[0]);
        // A space is refused here and has to be written as "space".
        if (c < 0x21 || c > 0x7E) return false;
        key.code = pc::KeyCode{c, scanCodeOfCharacter(c)};
        return true;
    }
    for (const NamedKey& k : namedKeys) {
        if (k.name == name) {
            key.code = pc::KeyCode{k.character, k.scan};
            return true;
        }
    }
    if (name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char ch : name.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            n = n * 10 + (ch - '0');
        }
        // Covers f1 to f10, whose codes run on from scan::f1; f11 and f12 were already found in
        // the table. The test for '0' turns away spellings such as "f01".
        if (n >= 1 && n <= 10 && name[1] != '0') {
            key.code = pc::KeyCode{0, static_cast<std::uint8_t>(scan::f1 + n - 1)};
            return true;
        }
    }
    return false;
}

// Moves at past the token it returns. An empty token means the script is used up; only spaces
// separate, so a tab stays part of a token.
std::string_view nextKeyToken(std::string_view script, std::size_t& at) {
    while (at < script.size() && script[at] == ' ') ++at;
    std::size_t end = script.find(' ', at);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view token = script.substr(at, end - at);
    at = end;
    return token;
}

// On failure badToken holds the whole token, not just the bad name, and presses keeps the groups
// parsed before it.
bool parseKeyScript(std::string_view script, std::vector<std::vector<KeyPress>>& presses,
                    std::string& badToken) {
    presses.clear();
    std::size_t at = 0;
    for (std::string_view token = nextKeyToken(script, at); !token.empty(); token = nextKeyToken(script, at)) {
        std::vector<KeyPress> together;
        std::size_t from = 0;
        // "+" alone is the plus key; "a++" is a then plus.
        while (from < token.size()) {
            // Searching from the second character on keeps each name at least one character long
            // and lets a leading '+' be a key. In "a++" the first name ends at index 1, and the
            // next starts at index 2 and is "+".
            std::size_t plus = token.find('+', from + 1);
            if (plus == std::string_view::npos) plus = token.size();
            KeyPress key;
            if (!parseKeyName(token.substr(from, plus - from), key)) {
                badToken = std::string(token);
                return false;
            }
            together.push_back(key);
            from = plus + 1;
            if (from == token.size() && plus < token.size()) {  // "a+": nothing after the last "+"
                badToken = std::string(token);
                return false;
            }
        }
        presses.push_back(std::move(together));
    }
    return true;
}

}  // namespace host
