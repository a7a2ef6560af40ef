/*
 * Turns the adapter's text grid into RGB pixels. renderFrame takes the geometry from the adapter's
 * kind, mode and font, maps the sixteen colours through the DAC and hands the visible rows to
 * renderCells; the border colour fills what is left below, and the cursor goes on top last.
 * renderCells tabulates the looks of the 256 attributes, then picks the renderCellsAs instance for
 * the cell shape, which draws cell by cell and line by line. No state is kept between calls: the
 * picture depends on the adapter and the blink phase passed in.
 */
#include "render/render.h"

#include <algorithm>

#include "render/font.h"

namespace render {
namespace {

// Any height but 8 and 14 gets the 16-line font. The height is also the step from one glyph to the
// next, so font and cellHeight must change together.
const std::uint8_t* glyphsOfHeight(int cellHeight) {
    switch (cellHeight) {
        case 8: return glyphs8x8;
        case 14: return glyphs8x14;
        default: return glyphs8x16;
    }
}

// A monochrome monitor shows brightness only.
Pixel grey(Pixel colour) {
    const unsigned r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    // The weights add up to 1000 and the 500 rounds to nearest, so a grey keeps its value: 170,
    // 170, 170 gives 170500 / 1000 = 170. Pure red 170 gives 51330 / 1000 = 51.
    const Pixel level = (299 * r + 587 * g + 114 * b + 500) / 1000;
    return (level << 16) | (level << 8) | level;
}

// The foreground, background and underline of each attribute, for one frame.
struct AttributeLooks {
    Pixel foreground[256];
    Pixel background[256];
    bool underline[256];
};

void lookUpAttributes(const CellLayout& layout, const std::array<Pixel, 16>& colours, AttributeLooks& looks) {
    // The order matters: MonochromeLook's levels 0, 1 and 2 index this array.
    const Pixel levels[3] = {grey(colours[0]), grey(colours[7]), grey(colours[15])};
    for (int a = 0; a < 256; ++a) {
        if (layout.monochrome) {
            const MonochromeLook look = monochromeLook(static_cast<std::uint8_t>(a));
            looks.foreground[a] = levels[look.foreground];
            looks.background[a] = levels[look.background];
            looks.underline[a] = look.underline;
        } else {
            looks.foreground[a] = colours[a & 15];
            // Three bits only, as bit 7 is the blink bit: 0x9F is colour 15 on background 1,
            // blinking.
            looks.background[a] = colours[(a >> 4) & 7];
            looks.underline[a] = false;
        }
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
    // With an all-ones mask bg ^ diff gives fg; with a zero mask bg stays. That selects the colour
    // without a branch.
    const Pixel diff = fg ^ bg;
    const Pixel* lit = dotMasks.mask[bits];
    for (int dot = 0; dot < 8; ++dot) {
        const Pixel colour = bg ^ (diff & lit[dot]);
        for (int d = 0; d < DotWidth; ++d) out[dot * DotWidth + d] = colour;
    }
    // The glyph byte has no bit for a ninth dot, so it copies bit 0, the eighth dot, for
    // line-drawing characters and is background otherwise. This joins horizontal lines across
    // cells.
    if constexpr (CellWidth == 9) {
        const Pixel colour = (ninth && (bits & 1)) ? fg : bg;
        for (int d = 0; d < DotWidth; ++d) out[8 * DotWidth + d] = colour;
    }
}

// Cell and dot width are template constants so that the inner loops have fixed lengths. `pixels`
// is where firstRow lands, not row 0 of the grid, and `stride` must be at least columns times
// boxDots.
template <int CellWidth, int DotWidth>
void renderCellsAs(const pc::TextView& grid, int firstRow, int rowCount, const CellLayout& layout,
                   const AttributeLooks& looks, BlinkPhase phase, Pixel* pixels, int stride) {
    const int h = layout.cellHeight;
    constexpr int boxDots = CellWidth * DotWidth;
    for (int row = 0; row < rowCount; ++row) {
        const pc::Cell* cells = &grid.cells[(firstRow + row) * grid.columns];
        Pixel* rowOut = pixels + static_cast<std::ptrdiff_t>(row) * h * stride;
        for (int column = 0; column < grid.columns; ++column) {
            const pc::Cell cell = cells[column];
            const Pixel bg = looks.background[cell.attribute];
            // Bit 7 blinks: in the off half of the cycle the glyph takes the background colour.
            const Pixel fg = ((cell.attribute & 0x80) && !phase.textOn) ? bg : looks.foreground[cell.attribute];
            const std::uint8_t* glyph = layout.glyphs + cell.character * h;
            const bool ninth = extendsIntoNinthColumn(cell.character);
            Pixel* out = rowOut + column * boxDots;
            for (int line = 0; line < h; ++line, out += stride)
                drawCellLine<CellWidth, DotWidth>(out, glyph[line], ninth, fg, bg);
            // The loop has moved `out` one line past the cell, so one stride back is its last scan
            // line. Using fg makes the underline blink with the text.
            if (looks.underline[cell.attribute]) std::fill_n(out - stride, boxDots, fg);
        }
    }
}

}  // namespace

// The order of the tests matters: 0x70 is reverse, 0x00 hidden, and another background with
// foreground 0, such as 0x10, is hidden too. 0x01 is normal and underlined, 0x0F intense without
// underline. Reverse ignores the intensity bit, so 0x78 looks like 0x70.
MonochromeLook monochromeLook(std::uint8_t attribute) {
    const int foreground = attribute & 7, background = (attribute >> 4) & 7;
    const int lit = (attribute & 0x08) ? 2 : 1;
    if (foreground == 0 && background == 7) return MonochromeLook{0, 1, false};  // reverse
    if (foreground == 0) return MonochromeLook{0, 0, false};                     // hidden
    return MonochromeLook{lit, 0, foreground == 1};  // normal or intense on dark; 1 underlines
}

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
    // Mode 7 drives a monochrome monitor: 720 x 350 in 9 x 14 cells, on either adapter.
    const bool mono = vga.videoMode == 7;
    g.width = (ega && !mono) ? 640 : 720;
    g.height = (ega || mono) ? 350 : 400;
    g.columns = vga.grid.columns;
    g.rows = vga.grid.rows;
    g.layout.cellWidth = (ega && !mono) ? 8 : 9;
    g.layout.cellHeight = vga.font8x8 ? 8 : ((ega || mono) ? 14 : 16);
    // Doubled dots let 40 columns fill the same width: 40 x 9 x 2 = 720.
    g.layout.dotWidth = g.columns <= 40 ? 2 : 1;
    g.layout.glyphs = (mono && !vga.font8x8) ? glyphsMono9x14 : glyphsOfHeight(g.layout.cellHeight);
    g.layout.monochrome = mono;
    return g;
}

// Frames 0-7 show both, 8-15 hide the cursor only, 16-23 hide the blinking text only, 24-31 hide
// both; then it starts over.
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

void renderCells(const pc::TextView& grid, int firstRow, int rowCount, const CellLayout& layout,
                 const std::array<Pixel, 16>& colours, BlinkPhase phase, Pixel* pixels, int stride) {
    AttributeLooks looks;
    lookUpAttributes(layout, colours, looks);
    const bool nine = layout.cellWidth == 9, wide = layout.dotWidth == 2;
    if (nine && !wide) renderCellsAs<9, 1>(grid, firstRow, rowCount, layout, looks, phase, pixels, stride);
    else if (nine) renderCellsAs<9, 2>(grid, firstRow, rowCount, layout, looks, phase, pixels, stride);
    else if (!wide) renderCellsAs<8, 1>(grid, firstRow, rowCount, layout, looks, phase, pixels, stride);
    else renderCellsAs<8, 2>(grid, firstRow, rowCount, layout, looks, phase, pixels, stride);
}

void renderFrame(const pc::VgaAdapter& vga, BlinkPhase phase, Frame& frame) {
    const DisplayGeometry g = displayGeometry(vga);
    frame.width = g.width;
    frame.height = g.height;
    // The border (overscan) shows palette register 0.
    const Pixel border = dacPixel(vga.dac, 0);
    // A graphics mode leaves here, before any cursor is drawn.
    if (!pc::showsText(vga)) {
        std::fill_n(frame.pixels.begin(), g.width * g.height, border);
        return;
    }
    const std::array<Pixel, 16> colours = textColours(vga.dac);
    const CellLayout& layout = g.layout;
    // Only whole rows that fit are drawn. On EGA with the 8x8 font 43 rows take 344 of 350 lines,
    // and the border fills the other 6.
    const int usedLines = std::min(g.rows * layout.cellHeight, g.height);
    const int rows = usedLines / layout.cellHeight;
    renderCells(pc::textView(vga), 0, rows, layout, colours, phase, frame.pixels.data(), g.width);
    std::fill(frame.pixels.begin() + rows * layout.cellHeight * g.width,
              frame.pixels.begin() + g.width * g.height, border);

    int first = 0, last = 0;
    const pc::TextView grid = pc::textView(vga);
    // The test against `rows` skips a cursor on a row that was clipped away.
    if (phase.cursorOn && grid.cursorRow < rows &&
        cursorScanLines(vga.cursorStart, vga.cursorEnd, layout.cellHeight, first, last)) {
        // The cursor is drawn in the foreground colour of the cell beneath it, all dots of the
        // box; a monochrome monitor shows it at the normal level whatever the cell.
        const Pixel colour = layout.monochrome ? grey(colours[7])
                                               : colours[grid.at(grid.cursorRow, grid.cursorColumn).attribute & 15];
        const int boxDots = layout.cellWidth * layout.dotWidth;
        for (int line = first; line <= last; ++line) {
            Pixel* out = frame.pixels.data() + (grid.cursorRow * layout.cellHeight + line) * g.width +
                         grid.cursorColumn * boxDots;
            std::fill_n(out, boxDots, colour);
        }
    }
}

}  // namespace render
