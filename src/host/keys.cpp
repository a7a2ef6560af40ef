#include "host/keys.h"

namespace host {
namespace {

struct NamedKey {
    std::string_view name;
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

// Scan codes of the main block by row, as a US keyboard lays them out.
constexpr std::string_view rowDigits = "1234567890-=";   // 0x02..0x0D
constexpr std::string_view rowTop = "qwertyuiop[]";      // 0x10..0x1B
constexpr std::string_view rowHome = "asdfghjkl;'`";     // 0x1E..0x29
constexpr std::string_view rowBottom = "\\zxcvbnm,./";   // 0x2B..0x35
// The same keys with Shift.
constexpr std::string_view shiftedDigits = "!@#$%^&*()_+";
constexpr std::string_view shiftedTop = "QWERTYUIOP{}";
constexpr std::string_view shiftedHome = "ASDFGHJKL:\"~";
constexpr std::string_view shiftedBottom = "|ZXCVBNM<>?";

}  // namespace

std::uint8_t scanCodeOfCharacter(std::uint8_t character) {
    const std::uint8_t c = character;
    const struct { std::string_view keys; std::uint8_t first; } rows[] = {
        {rowDigits, 0x02},     {rowTop, 0x10},     {rowHome, 0x1E},     {rowBottom, 0x2B},
        {shiftedDigits, 0x02}, {shiftedTop, 0x10}, {shiftedHome, 0x1E}, {shiftedBottom, 0x2B}};
    for (const auto& row : rows) {
        if (c == 0) break;
        const auto at = row.keys.find(static_cast<char>(c));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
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

bool parseKeyName(std::string_view name, KeyPress& key) {
    key = KeyPress{};
    if (name == "break") {
        key.isBreak = true;
        return true;
    }
    if (name.size() == 1) {
        const auto c = static_cast<std::uint8_t>(name[0]);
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
        if (n >= 1 && n <= 10 && name[1] != '0') {
            key.code = pc::KeyCode{0, static_cast<std::uint8_t>(scan::f1 + n - 1)};
            return true;
        }
    }
    return false;
}

}  // namespace host
