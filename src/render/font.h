// The code page 437 glyphs the adapter draws with, one byte a scan line,
// bit 7 the leftmost dot. Converted from the PC's own fonts at build time.
#pragma once

#include <cstdint>

namespace render {

extern const std::uint8_t glyphs8x16[256 * 16];  // VGA 25 rows
extern const std::uint8_t glyphs8x14[256 * 14];  // EGA 25 rows
extern const std::uint8_t glyphs8x8[256 * 8];    // 50 rows (43 on EGA)
// The monochrome display's 9x14 cell: dots 1-8 here, the ninth as the adapter
// makes it (a copy of the eighth for 0xC0-0xDF, dark otherwise).
extern const std::uint8_t glyphsMono9x14[256 * 14];

}  // namespace render
