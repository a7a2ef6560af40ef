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

// The 256-colour palette's colour for an RGB: one of 16 to 255 (the 6x6x6
// cube, then the grey ramp) at the least distance, found by trying them
// all. Where several share that distance any of them is right: the frame's
// own choice is taken when it is one of them.
inline std::uint32_t nearestOf256BySearch(int red, int green, int blue) {
    const std::uint32_t want = (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue);
    const auto distanceTo = [&](int index) { return host::colourDistance(want, host::palette256Rgb(index)); };
    int best = 16;
    for (int index = 17; index < 256; ++index)
        if (distanceTo(index) < distanceTo(best)) best = index;
    const int chosen = host::nearestPalette256(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                               static_cast<std::uint8_t>(blue));
    return static_cast<std::uint32_t>(distanceTo(chosen) == distanceTo(best) ? chosen : best);
}

// The colour a text colour shows in, through the DAC, at the given depth
// (with the terminal's palette: its index, the palette holding the DAC's colour).
inline std::uint32_t expectedColour(const pc::VgaAdapter& vga, int textColour, host::ColourDepth depth) {
    if (depth == host::ColourDepth::terminalPalette) return static_cast<std::uint32_t>(host::ansiOfVga(textColour));
    const std::uint8_t* rgb = vga.dac.data() + 3 * pc::textColourRegister[textColour];
    const std::uint8_t r = pc::dacTo8Bit(rgb[0]), g = pc::dacTo8Bit(rgb[1]), b = pc::dacTo8Bit(rgb[2]);
    if (depth == host::ColourDepth::palette256) return nearestOf256BySearch(r, g, b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Glyphs whose foreground is never seen.
inline bool blankGlyph(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

}  // namespace terminal_expect
