// A seeded generator of ANSI-art-like console streams, for benchmarks and
// fuzz seeds: 80-column rows, each entered by an absolute cursor move, colour
// changes every few cells, CP437 blocks and shades (0xB0 to 0xDF) with some
// letters. The same seed gives the same bytes on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace streamgen {

// Exactly `bytes` bytes (the last row is cut short), for a screen of `rows` rows.
std::string artLikeStream(std::size_t bytes, std::uint32_t seed, int rows = 50);

// Exactly `bytes` bytes of absolute cursor moves to cells all over a screen
// of `rows` rows, each followed by one glyph: "ESC[r;cH" and a block, the
// row and column drawn afresh every time.
std::string cursorMoveStream(std::size_t bytes, std::uint32_t seed, int rows = 50);

}  // namespace streamgen
