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

// Exactly `bytes` bytes of art that seldom says the same thing twice: runs
// of 1 to 8 glyphs, each after an SGR list of 1 to 3 parameters drawn from
// 0, 1, 5, 30-37 and 40-47 (thousands of distinct lists), a few cursor
// moves forward and absolute moves, and CR LF after 60 to 80 columns.
std::string distinctListStream(std::size_t bytes, std::uint32_t seed, int rows = 50);

// Exactly `bytes` bytes of printable text broken by control sequences of
// every kind, well formed and not: private markers, intermediates, empty,
// long and many parameters (up to sixteen), any final, bytes that break a sequence, an
// ESC inside one, escapes other than "ESC[", and CR and LF now and then.
std::string randomCsiStream(std::size_t bytes, std::uint32_t seed);

}  // namespace streamgen
