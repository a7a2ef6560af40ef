// The rules by which an art screen's records make the line end after each
// of them harmless: the encoder cuts by them and the stream checker holds
// streams to them.
#pragma once

#include <cstdint>

namespace artc {

// A record with its CR LF fits the console's 77-byte writes.
inline constexpr int maxRecordBytes = 75;
// A record holds glyphs and escape sequences, no other control byte.
inline constexpr bool recordCanCarry(std::uint8_t byte) { return byte >= 0x20 || byte == 0x1B; }
// A cut inside a row is undone by a saved cursor only where the line end
// cannot scroll: above the bottom row of the smallest screen.
inline constexpr int firstSavedCursorRow = 7;
inline constexpr int lastSavedCursorRow = 24;
// Below that a cut is undone by going up a row.
inline constexpr int firstCursorUpRow = 25;
// Rows 2 to 25 are entered by absolute moves, all before the first scroll.
inline constexpr int lastAbsoluteMoveRow = 25;
inline constexpr int smallestScreenRows = 25;
// A cut just before column 80 only from this row on.
inline constexpr int firstColumn80CutRow = 7;

}  // namespace artc
