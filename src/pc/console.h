// The console device's ANSI driver: turns a byte stream into cells.
//
// Every byte but ESC, CR and LF is a glyph. Writing in the last column wraps
// at once to the next row (scrolling at the bottom). Recognised sequences:
// SGR (0 1 5 7 8 22 25 27 28 30-37 39 40-47 49), ED "ESC[J" (0 1 2), EL
// "ESC[K" (0 1 2), CUP "H"/"f", CUU/CUD/CUF/CUB "A B C D", SCP "s" and
// RCP "u". Anything else, or malformed, is consumed whole and ignored (and
// counted in `ignoredSequences`, so tools can reject such input). A CR or
// LF inside an unfinished sequence acts where it stands and the sequence
// goes on; CAN and SUB abandon it.
//
// The bytes are read by the parser of console_parser.h; the console is what
// performs what it finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/console_parser.h"
#include "pc/text_grid.h"

namespace pc {

// The SGR rendition, packed: foreground and background in ANSI colour order
// (0 black, 1 red ... 7 white), then four flags.
namespace rendition {
inline constexpr std::uint16_t foreground = 0x007;
inline constexpr int backgroundShift = 3;
inline constexpr std::uint16_t background = 0x007 << backgroundShift;
inline constexpr std::uint16_t bold = 1u << 6;
inline constexpr std::uint16_t blink = 1u << 7;
inline constexpr std::uint16_t reverse = 1u << 8;
inline constexpr std::uint16_t conceal = 1u << 9;
inline constexpr std::uint16_t all = 0x3FF;
inline constexpr std::uint16_t initial = 7;  // light grey on black, no flags: what "ESC[0m" gives
}  // namespace rendition

struct AnsiConsole {
    ConsoleParser parser{};
    std::uint16_t rendition = rendition::initial;
    // The PC attribute the rendition gives, worked out at each SGR.
    std::uint8_t attribute = 0x07;

    int savedRow = 0;
    int savedColumn = 0;
    // How far down anything reached, for reading art on a canvas.
    int usedRows = 0;
    // A console that holds the wrap after the last column until the next
    // glyph, as many terminals do; artc uses it to show what that does to art.
    bool deferredWrap = false;
    bool wrapPending = false;
    // Sequences consumed without effect: unknown, private, malformed.
    int ignoredSequences = 0;
    // What each SGR list the parser knows by its bytes does to the
    // rendition, by its slot: the bits it keeps (low half) and sets (high).
    std::uint32_t rememberedEffects[rememberedSequenceSlots] = {};
};

// The attribute a rendition writes with (PC text colours).
std::uint8_t attributeOfRendition(std::uint16_t rendition);
// The attribute the console currently writes with.
inline std::uint8_t consoleAttribute(const AnsiConsole& console) { return console.attribute; }
void resetConsole(AnsiConsole& console);
// Interprets `length` bytes into `grid`, which lies in `memory`; a sequence
// may continue in the next call.
void consoleWrite(AnsiConsole& console, std::span<Cell> memory, TextGrid& grid, const std::uint8_t* bytes,
                  std::size_t length);

// Bit-reversing map from ANSI colour order (red=1) to PC order (blue=1), both ways.
inline constexpr std::uint8_t ansiToPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace pc
