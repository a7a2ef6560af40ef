// What a terminal fed our frames should show, as libvterm reports it:
// shared by the frame tests and the frame fuzzer.
#pragma once

#include <vterm.h>

#include <cstdint>

#include "host/terminal_frame.h"
#include "pc/vga.h"

namespace terminal_expect {

// A cell colour as one number: 24-bit RGB, a palette index, or 0xFFFFFFFF for the default.
inline std::uint32_t colourValue(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0xFFFFFFFFu;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

// The colour a text colour shows in, through the DAC, at the given depth
// (with the terminal's palette: its index, the palette holding the DAC's colour).
inline std::uint32_t expectedColour(const pc::VgaAdapter& vga, int textColour, host::ColourDepth depth) {
    if (depth == host::ColourDepth::terminalPalette) return static_cast<std::uint32_t>(textColour);
    const std::uint8_t* rgb = vga.dac.data() + 3 * pc::textColourRegister[textColour];
    const std::uint8_t r = pc::dacTo8Bit(rgb[0]), g = pc::dacTo8Bit(rgb[1]), b = pc::dacTo8Bit(rgb[2]);
    if (depth == host::ColourDepth::palette256) return host::nearestPalette256(r, g, b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Glyphs whose foreground is never seen.
inline bool blankGlyph(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

}  // namespace terminal_expect
