// The emulated display as the monitor shows it: text cells through the
// font, the attribute controller and the DAC to RGB pixels.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga.h"

namespace render {

using Pixel = std::uint32_t;  // 0x00RRGGBB

inline constexpr int maxFrameWidth = 720;
inline constexpr int maxFrameHeight = 400;

// How the card lays a character box out in dots.
struct CellLayout {
    int cellWidth = 9;                       // 9 dots on VGA (the ninth for line drawing), 8 on EGA
    int cellHeight = 16;                     // scan lines: 16, 14 or 8
    int dotWidth = 1;                        // 2 in the 40-column modes
    const std::uint8_t* glyphs = nullptr;    // cellHeight bytes a character
    // A monochrome display (mode 7): no colours, the attribute gives normal,
    // intense, underlined, reverse or hidden text.
    bool monochrome = false;
};

struct DisplayGeometry {
    CellLayout layout{};
    int columns = 80;
    int rows = 25;
    int width = 720;   // dots a scan line
    int height = 400;  // scan lines
};

DisplayGeometry displayGeometry(const pc::VgaAdapter& vga);
// The character box of text drawn with the 8x8 or the standard font on a VGA.
CellLayout vgaCellLayout(bool font8x8);

// The card counts frames: the cursor changes every 8, blinking text every 16.
struct BlinkPhase {
    bool cursorOn = true;
    bool textOn = true;
};
BlinkPhase blinkPhaseOfFrame(std::uint64_t frame);
// The text modes' frames a second.
inline constexpr std::uint64_t framesPerSecond = 70;

// The 16 text colours: attribute controller mapping, then the DAC, 6 to 8 bits.
std::array<Pixel, 16> textColours(const std::array<std::uint8_t, pc::dacBytes>& dac);

// Scan lines of the cursor within a cell of `cellHeight` lines; false when none
// is shown. The shape bytes count in an 8-line cell that the card scales.
bool cursorScanLines(std::uint8_t startByte, std::uint8_t endByte, int cellHeight, int& firstLine, int& lastLine);

// How a monochrome display shows an attribute: foreground and background as
// levels 0 (dark), 1 (normal) and 2 (intense), and whether the last scan line
// of the cell is lit as an underline.
struct MonochromeLook {
    int foreground = 1;
    int background = 0;
    bool underline = false;
};
MonochromeLook monochromeLook(std::uint8_t attribute);

// Rows [firstRow, firstRow + rowCount) of any grid (a tall canvas too) into
// `pixels`, `stride` pixels a scan line. Draws no cursor. A monochrome layout
// takes its three levels from the greys of colours 0, 7 and 15, so that a
// fade of the palette fades it too.
void renderCells(const pc::TextView& grid, int firstRow, int rowCount, const CellLayout& layout,
                 const std::array<Pixel, 16>& colours, BlinkPhase phase, Pixel* pixels, int stride);

struct Frame {
    int width = 0;
    int height = 0;
    std::array<Pixel, maxFrameWidth * maxFrameHeight> pixels{};  // width a scan line
};

// The whole display, cursor included; a graphics mode shows black.
void renderFrame(const pc::VgaAdapter& vga, BlinkPhase phase, Frame& frame);

}  // namespace render
