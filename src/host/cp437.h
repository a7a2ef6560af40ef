// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <array>
#include <cstdint>

namespace host {

// The Unicode character each of the 256 codes shows as, the glyphs of the
// control codes 0x01..0x1F and 0x7F included. 0x00 shows blank, as a space.
extern const std::array<char32_t, 256> cp437ToUnicode;

// The code page 437 code showing this character, or -1 when none does.
int cp437FromUnicode(char32_t character);

// UTF-8 bytes of a code's character, at most 3; returns how many.
int cp437Utf8(std::uint8_t code, char* out);

}  // namespace host
