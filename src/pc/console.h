// The console device's ANSI driver: turns a byte stream into cells.
//
// Every byte but ESC, CR and LF is a glyph. Writing in the last column wraps
// at once to the next row (scrolling at the bottom). Recognised sequences:
// SGR (0 1 5 7 8 22 25 27 28 30-37 39 40-47 49), ED "ESC[J" (0 1 2), EL
// "ESC[K" (0 1 2), CUP "H"/"f", CUU/CUD/CUF/CUB "A B C D", save "s" and
// restore "u". Anything else, or malformed, is consumed whole and ignored
// (and counted in `ignoredSequences`, so tools can reject such input).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/text_grid.h"

namespace pc {

inline constexpr int consoleMaxParameters = 16;
inline constexpr int consoleMaxParameterValue = 9999;

enum class ConsoleState : std::uint8_t { ground, escape, csi, ignoreCsi };

struct AnsiConsole {
    ConsoleState state = ConsoleState::ground;
    int parameters[consoleMaxParameters] = {};
    int parameterCount = 0;
    bool parameterStarted = false;
    bool privateMarker = false;     // "ESC[?" "ESC[=" "ESC[>": no standard meaning here

    std::uint8_t foreground = 7;    // ANSI colour order: 0 black, 1 red ... 7 white
    std::uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool conceal = false;

    int savedRow = 0;
    int savedColumn = 0;
    // A tall canvas for reading art files: it never scrolls; `usedRows`
    // tracks how far down anything reached.
    bool growingCanvas = false;
    int usedRows = 0;
    // A console that holds the wrap after the last column until the next
    // glyph, as many terminals do; artc uses it to show what that does to art.
    bool deferredWrap = false;
    bool wrapPending = false;
    // Sequences consumed without effect: unknown, private, malformed.
    int ignoredSequences = 0;
};

// The attribute the console currently writes with (PC text colours).
std::uint8_t consoleAttribute(const AnsiConsole& console);
void resetConsole(AnsiConsole& console);
// Interprets `length` bytes; a sequence may continue in the next call.
void consoleWrite(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes, std::size_t length);

// Bit-reversing map from ANSI colour order (red=1) to PC order (blue=1), both ways.
inline constexpr std::uint8_t ansiToPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace pc
