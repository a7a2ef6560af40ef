#include "render/render.h"

#include <algorithm>

#include "render/font.h"

namespace render {
namespace {

const std::uint8_t* glyphsOfHeight(int cellHeight) {
    switch (cellHeight) {
        case 8: return glyphs8x8;
        case 14: return glyphs8x14;
        default: return glyphs8x16;
    }
}

// The line-drawing range: the card repeats dot 8 into the ninth column only here.
constexpr bool extendsIntoNinthColumn(std::uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

Pixel dacPixel(const std::array<std::uint8_t, pc::dacBytes>& dac, int reg) {
    return (Pixel{pc::dacTo8Bit(dac[3 * reg])} << 16) | (Pixel{pc::dacTo8Bit(dac[3 * reg + 1])} << 8) |
           Pixel{pc::dacTo8Bit(dac[3 * reg + 2])};
}

// For each glyph byte, an all-ones mask for every lit dot: a scan line of a
// cell is then eight independent selects, which the compiler vectorises.
struct DotMasks {
    Pixel mask[256][8];
    constexpr DotMasks() : mask{} {
        for (int bits = 0; bits < 256; ++bits)
            for (int dot = 0; dot < 8; ++dot) mask[bits][dot] = ((bits >> (7 - dot)) & 1) ? ~Pixel{0} : Pixel{0};
    }
};
constexpr DotMasks dotMasks{};

// One scan line of one cell, from the glyph byte.
template <int CellWidth, int DotWidth>
void drawCellLine(Pixel* out, std::uint8_t bits, bool ninth, Pixel fg, Pixel bg) {
    const Pixel diff = fg ^ bg;
    const Pixel* lit = dotMasks.mask[bits];
    for (int dot = 0; dot < 8; ++dot) {
        const Pixel colour = bg ^ (diff & lit[dot]);
        for (int d = 0; d < DotWidth; ++d) out[dot * DotWidth + d] = colour;
    }
    if constexpr (CellWidth == 9) {
        const Pixel colour = (ninth && (bits & 1)) ? fg : bg;
        for (int d = 0; d < DotWidth; ++d) out[8 * DotWidth + d] = colour;
    }
}

template <int CellWidth, int DotWidth>
void renderCellsAs(const pc::TextGrid& grid, int firstRow, int rowCount, const CellLayout& layout,
                   const std::array<Pixel, 16>& colours, BlinkPhase phase, Pixel* pixels, int stride) {
    const int h = layout.cellHeight;
    constexpr int boxDots = CellWidth * DotWidth;
    for (int row = 0; row < rowCount; ++row) {
        const pc::Cell* cells = &grid.cells[(firstRow + row) * grid.columns];
        Pixel* rowOut = pixels + static_cast<std::ptrdiff_t>(row) * h * stride;
        for (int column = 0; column < grid.columns; ++column) {
            const pc::Cell cell = cells[column];
            const Pixel bg = colours[(cell.attribute >> 4) & 7];
            // Bit 7 blinks: in the off half of the cycle the glyph takes the background colour.
            const Pixel fg = ((cell.attribute & 0x80) && !phase.textOn) ? bg : colours[cell.attribute & 15];
            const std::uint8_t* glyph = layout.glyphs + cell.character * h;
            const bool ninth = extendsIntoNinthColumn(cell.character);
            Pixel* out = rowOut + column * boxDots;
            for (int line = 0; line < h; ++line, out += stride)
                drawCellLine<CellWidth, DotWidth>(out, glyph[line], ninth, fg, bg);
        }
    }
}

}  // namespace

CellLayout vgaCellLayout(bool font8x8) {
    CellLayout layout;
    layout.cellWidth = 9;
    layout.cellHeight = font8x8 ? 8 : 16;
    layout.glyphs = glyphsOfHeight(layout.cellHeight);
    return layout;
}

DisplayGeometry displayGeometry(const pc::VgaAdapter& vga) {
    DisplayGeometry g;
    const bool ega = vga.kind == pc::AdapterKind::ega;
    const bool mono = vga.videoMode == 7;
    g.width = (ega && !mono) ? 640 : 720;
    g.height = ega ? 350 : 400;
    g.columns = vga.grid.columns;
    g.rows = vga.grid.rows;
    g.layout.cellWidth = (ega && !mono) ? 8 : 9;
    g.layout.cellHeight = vga.font8x8 ? 8 : (ega ? 14 : 16);
    g.layout.dotWidth = g.columns <= 40 ? 2 : 1;
    g.layout.glyphs = glyphsOfHeight(g.layout.cellHeight);
    return g;
}

BlinkPhase blinkPhaseOfFrame(std::uint64_t frame) {
    return BlinkPhase{(frame / 8) % 2 == 0, (frame / 16) % 2 == 0};
}

std::array<Pixel, 16> textColours(const std::array<std::uint8_t, pc::dacBytes>& dac) {
    std::array<Pixel, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[i] = dacPixel(dac, pc::textColourRegister[i]);
    return colours;
}

bool cursorScanLines(std::uint8_t startByte, std::uint8_t endByte, int cellHeight, int& firstLine, int& lastLine) {
    if (startByte & 0x20) return false;
    const int start = startByte & 0x1F, end = endByte & 0x1F;
    if (start > end) return false;  // the VGA shows no cursor for a reversed shape
    firstLine = start * cellHeight / 8;
    lastLine = std::min((end + 1) * cellHeight / 8 - 1, cellHeight - 1);
    return firstLine <= lastLine;
}

void renderCells(const pc::TextGrid& grid, int firstRow, int rowCount, const CellLayout& layout,
                 const std::array<Pixel, 16>& colours, BlinkPhase phase, Pixel* pixels, int stride) {
    const bool nine = layout.cellWidth == 9, wide = layout.dotWidth == 2;
    if (nine && !wide) renderCellsAs<9, 1>(grid, firstRow, rowCount, layout, colours, phase, pixels, stride);
    else if (nine) renderCellsAs<9, 2>(grid, firstRow, rowCount, layout, colours, phase, pixels, stride);
    else if (!wide) renderCellsAs<8, 1>(grid, firstRow, rowCount, layout, colours, phase, pixels, stride);
    else renderCellsAs<8, 2>(grid, firstRow, rowCount, layout, colours, phase, pixels, stride);
}

void renderFrame(const pc::VgaAdapter& vga, BlinkPhase phase, Frame& frame) {
    const DisplayGeometry g = displayGeometry(vga);
    frame.width = g.width;
    frame.height = g.height;
    // The border (overscan) shows palette register 0.
    const Pixel border = dacPixel(vga.dac, 0);
    if (!pc::isTextMode(vga.videoMode) || !vga.grid.cells) {
        std::fill_n(frame.pixels.begin(), g.width * g.height, border);
        return;
    }
    const std::array<Pixel, 16> colours = textColours(vga.dac);
    const CellLayout& layout = g.layout;
    const int usedLines = std::min(g.rows * layout.cellHeight, g.height);
    const int rows = usedLines / layout.cellHeight;
    renderCells(vga.grid, 0, rows, layout, colours, phase, frame.pixels.data(), g.width);
    std::fill(frame.pixels.begin() + rows * layout.cellHeight * g.width,
              frame.pixels.begin() + g.width * g.height, border);

    int first = 0, last = 0;
    const pc::TextGrid& grid = vga.grid;
    if (phase.cursorOn && grid.cursorRow < rows &&
        cursorScanLines(vga.cursorStart, vga.cursorEnd, layout.cellHeight, first, last)) {
        // The cursor is drawn in the foreground colour of the cell beneath it, all dots of the box.
        const Pixel colour = colours[grid.at(grid.cursorRow, grid.cursorColumn).attribute & 15];
        const int boxDots = layout.cellWidth * layout.dotWidth;
        for (int line = first; line <= last; ++line) {
            Pixel* out = frame.pixels.data() + (grid.cursorRow * layout.cellHeight + line) * g.width +
                         grid.cursorColumn * boxDots;
            std::fill_n(out, boxDots, colour);
        }
    }
}

}  // namespace render
