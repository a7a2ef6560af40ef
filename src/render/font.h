// The code page 437 glyphs the adapter draws with, one byte a scan line,
// bit 7 the leftmost dot. Built from a Debian console font at build time.
#pragma once

#include <cstdint>

namespace render {

extern const std::uint8_t glyphs8x16[256 * 16];  // VGA 25 rows
extern const std::uint8_t glyphs8x14[256 * 14];  // EGA 25 rows
extern const std::uint8_t glyphs8x8[256 * 8];    // 50 rows (43 on EGA)

}  // namespace render
