/*
 * Checks that a PC text screen, held as adapter state (cells, cursor registers, palette), becomes
 * the right pixels for VGA, EGA and monochrome displays. A test usually builds a Display, writes
 * cells or registers into its adapter, calls draw, then reads dots back and compares them with
 * colours worked out by hand. The frame keeps the result of the last draw, so a change to the
 * adapter shows up in the dots after another draw. A few tests go below that path: they read the
 * font tables directly, call renderCells on a buffer of their own, or check small helpers such as
 * the DAC scaling and the blink counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "pc/vga.h"
#include "render/font.h"
#include "render/render.h"

namespace {

// Pixels are packed with red in bits 16-23, green in 8-15 and blue in 0-7. The 0xAA level is what
// a DAC component of 42 scales to.
constexpr render::Pixel black = 0x000000, white = 0xFFFFFF, lightGrey = 0xAAAAAA, blue = 0x0000AA;

// Owns one adapter and the frame drawn from it. The unique_ptr members make it non-copyable, so a
// test that wants a second screen in the same state assigns the adapter through the pointers.
struct Display {
    std::unique_ptr<pc::VgaAdapter> vga = std::make_unique<pc::VgaAdapter>();
    std::unique_ptr<render::Frame> frame = std::make_unique<render::Frame>();

    // The kind is stored before setVideoMode runs, so the mode is set on the adapter the test
    // asked for: mode 3 has 16-line cells on a VGA but 14-line cells on an EGA.
    explicit Display(bool font8x8 = false, pc::AdapterKind kind = pc::AdapterKind::vga, std::uint8_t mode = 3) {
        vga->kind = kind;
        pc::setVideoMode(*vga, mode, font8x8);
        // Assigned after the mode is set, so the mode's own cursor shape cannot replace it. Bit 5
        // of this register switches the VGA cursor off; without it, cursor dots could turn up in
        // cells that a test compares.
        vga->cursorStart = 0x20;  // hidden unless a test shows it
    }
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        pc::cellAt(*vga, row, column) = pc::Cell{character, attribute};
    }
    // The default phase has the cursor in its visible half: the cursor test relies on this when it
    // calls draw without an argument.
    void draw(render::BlinkPhase phase = {}) { render::renderFrame(*vga, phase, *frame); }
    // Rows are stored one after another, width pixels each, with no bounds check. Before the first
    // draw there is no picture to read.
    render::Pixel dot(int x, int y) const { return frame->pixels[y * frame->width + x]; }
    // Dot `dx` of scan line `line` in the cell at row, column.
    render::Pixel cellDot(int row, int column, int dx, int line) const {
        // The geometry comes from the adapter as it is now, not from the frame, so the mode must
        // not change between draw and this call. dx counts screen pixels, not font dots: a
        // 40-column cell is 18 wide. In 9x16 cells, row 2, column 3 starts at x = 27, y = 32.
        const render::DisplayGeometry g = render::displayGeometry(*vga);
        return dot(column * g.layout.cellWidth * g.layout.dotWidth + dx, row * g.layout.cellHeight + line);
    }
};

TEST(Render, GeometryOfEachModeAndAdapter) {
    struct Case {
        pc::AdapterKind kind;
        std::uint8_t mode;
        bool font8x8;
        int width, height, cellWidth, cellHeight, dotWidth, rows, columns;
    };
    // The row counts follow from height divided by cell height: 400 / 16 = 25, 400 / 8 = 50, 350 /
    // 14 = 25, and 350 / 8 = 43 with 6 scan lines left over.
    const Case cases[] = {
        {pc::AdapterKind::vga, 3, false, 720, 400, 9, 16, 1, 25, 80},
        {pc::AdapterKind::vga, 3, true, 720, 400, 9, 8, 1, 50, 80},
        {pc::AdapterKind::vga, 1, false, 720, 400, 9, 16, 2, 25, 40},
        {pc::AdapterKind::vga, 7, false, 720, 350, 9, 14, 1, 25, 80},  // a monochrome monitor
        {pc::AdapterKind::ega, 7, false, 720, 350, 9, 14, 1, 25, 80},
        {pc::AdapterKind::ega, 3, false, 640, 350, 8, 14, 1, 25, 80},
        {pc::AdapterKind::ega, 3, true, 640, 350, 8, 8, 1, 43, 80},
        {pc::AdapterKind::ega, 0, true, 640, 350, 8, 8, 2, 43, 40},
    };
    for (const Case& c : cases) {
        Display d(c.font8x8, c.kind, c.mode);
        d.draw();
        const render::DisplayGeometry g = render::displayGeometry(*d.vga);
        // The int casts matter because a std::uint8_t would be streamed as a character, not as a
        // number.
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " ega " << (c.kind == pc::AdapterKind::ega)
                                        << " 8x8 " << c.font8x8);
        EXPECT_EQ(d.frame->width, c.width);
        EXPECT_EQ(d.frame->height, c.height);
        EXPECT_EQ(g.layout.cellWidth, c.cellWidth);
        EXPECT_EQ(g.layout.cellHeight, c.cellHeight);
        EXPECT_EQ(g.layout.dotWidth, c.dotWidth);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.columns, c.columns);
        // At most, not equal: 43 rows of 8 lines fill 344 of an EGA's 350 lines. Across the screen
        // nothing may be left over, as in 40 * 9 * 2 = 720, so the next check is exact.
        EXPECT_LE(g.rows * g.layout.cellHeight, g.height);
        EXPECT_EQ(g.columns * g.layout.cellWidth * g.layout.dotWidth, g.width);
    }
}

// The PC's own shapes, row by row, for characters whose shapes differ between
// fonts: alpha, Gamma, pi, identical-to, the smiling face, the medium shade and
// the double cross.
TEST(Render, GlyphsAreThoseOfThePcFonts) {
    // One expected glyph: rows holds one byte per scan line from the top, and its length must
    // equal height or the vector comparison fails.
    struct Glyph {
        const std::uint8_t* table;
        int height;
        std::uint8_t character;
        std::vector<std::uint8_t> rows;
    };
    const std::uint8_t* const vga = render::glyphs8x16;
    const std::uint8_t* const ega = render::glyphs8x14;
    const std::uint8_t* const small = render::glyphs8x8;
    const Glyph glyphs[] = {
        {vga, 16, 0xE0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x74, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00, 0x00, 0x00}},
        {vga, 16, 0xE2, {0x00, 0x00, 0xFE, 0x66, 0x62, 0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0xF0, 0x00, 0x00, 0x00, 0x00}},
        {vga, 16, 0xE3, {0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00}},
        {vga, 16, 0xF0, {0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {vga, 16, 0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00}},
        {vga, 16, 0xB1, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},
        {vga, 16, 0xCE, {0x36, 0x36, 0x36, 0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        {ega, 14, 0xE0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x74, 0xCC, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00, 0x00}},
        {ega, 14, 0xE2, {0x00, 0x00, 0xFE, 0x66, 0x62, 0x60, 0x60, 0x60, 0x60, 0x60, 0xF0, 0x00, 0x00, 0x00}},
        {ega, 14, 0xE3, {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x66, 0x66, 0x66, 0x66, 0x66, 0x00, 0x00, 0x00}},
        {ega, 14, 0xF0, {0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00}},
        {ega, 14, 0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x7E, 0x00, 0x00, 0x00}},
        {ega, 14, 0xB1, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},
        {ega, 14, 0xCE, {0x36, 0x36, 0x36, 0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        {small, 8, 0xE0, {0x00, 0x00, 0x76, 0xDC, 0xCC, 0xDC, 0x76, 0x00}},
        {small, 8, 0xE2, {0xFC, 0xCC, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},
        {small, 8, 0xE3, {0x00, 0x00, 0xFC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},
        {small, 8, 0xF0, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},
        {small, 8, 0x01, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
        {small, 8, 0xB1, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},
        {small, 8, 0xCE, {0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36}},
    };
    for (const Glyph& g : glyphs) {
        // A table is 256 glyphs end to end, height bytes each, indexed by character code. For 0xE0
        // (224) in the 16-line font this copies bytes 3584 to 3599.
        const std::vector<std::uint8_t> rows(g.table + g.character * g.height, g.table + (g.character + 1) * g.height);
        EXPECT_EQ(rows, g.rows) << "character " << std::hex << int(g.character) << " in 8x" << std::dec << g.height;
    }
}

TEST(Render, BlockAndHalfBlockGlyphsAreExactInEveryFont) {
    struct Font {
        const std::uint8_t* glyphs;
        int height;
    };
    // The 9x14 monochrome font is also stored as 8 bits per row, so the same indexing serves all
    // four tables.
    for (const Font f : {Font{render::glyphs8x16, 16}, Font{render::glyphs8x14, 14}, Font{render::glyphs8x8, 8},
                         Font{render::glyphsMono9x14, 14}}) {
        SCOPED_TRACE(f.height);
        for (int line = 0; line < f.height; ++line) {
            const auto row = [&](int c) { return f.glyphs[c * f.height + line]; };
            EXPECT_EQ(row(0xDB), 0xFF);
            EXPECT_EQ(row(0xDC), line >= f.height / 2 ? 0xFF : 0x00);
            EXPECT_EQ(row(0xDF), line < f.height / 2 ? 0xFF : 0x00);
            EXPECT_EQ(row(0xDD), 0xF0);
            EXPECT_EQ(row(0xDE), 0x0F);
            EXPECT_EQ(row(0x20), 0x00);
            EXPECT_EQ(row(0x00), 0x00);
        }
        // Shades: a quarter, a half and three quarters of the dots lit.
        int lit[3] = {0, 0, 0};
        // Counts lit bits over the whole glyph, so the dots may be arranged in any pattern. In a
        // 16-line font of 128 dots the three shades must total 32, 64 and 96.
        for (int s = 0; s < 3; ++s)
            for (int line = 0; line < f.height; ++line)
                lit[s] += __builtin_popcount(f.glyphs[(0xB0 + s) * f.height + line]);
        EXPECT_EQ(lit[0], 2 * f.height);
        EXPECT_EQ(lit[1], 4 * f.height);
        EXPECT_EQ(lit[2], 6 * f.height);
        // Every printable character has a glyph.
        for (int c = 0x21; c < 0x7F; ++c) {
            // ORs all rows together, so the result is zero only when the whole glyph is blank.
            int bits = 0;
            for (int line = 0; line < f.height; ++line) bits |= f.glyphs[c * f.height + line];
            EXPECT_NE(bits, 0) << "character " << c;
        }
    }
}

TEST(Render, GlyphDotsGoLeftToRightFromBitSeven) {
    Display d;
    d.put(0, 0, 0xDD, 0x0F);  // left half block
    d.put(0, 1, 0xDE, 0x0F);  // right half block
    d.put(0, 2, 'A', 0x1F);   // white on blue
    d.draw();
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(d.cellDot(0, 0, x, line), x < 4 ? white : black);
            EXPECT_EQ(d.cellDot(0, 1, x, line), x >= 4 ? white : black);
            // Bit 7 is the leftmost dot, hence the shift by 7 - x. For a row of 0xF0, x = 3 shifts
            // by 4 and yields 1, while x = 4 shifts by 3 and yields 0.
            const bool on = (render::glyphs8x16['A' * 16 + line] >> (7 - x)) & 1;
            EXPECT_EQ(d.cellDot(0, 2, x, line), on ? white : blue);
        }
    }
    // The VGA 'A': blank top and bottom lines, a body in between.
    EXPECT_EQ(d.cellDot(0, 2, 3, 0), blue);
    EXPECT_EQ(d.cellDot(0, 2, 3, 15), blue);
}

// A VGA cell is 9 dots wide but a font row has 8 bits. For characters 0xC0 to 0xDF the ninth dot
// copies the eighth, so that lines and blocks join across cells; for the others it takes the
// background.
TEST(Render, NinthColumnRepeatsTheLineDrawingRangeOnly) {
    Display d;
    d.put(0, 0, 0xC4, 0x07);  // horizontal line
    d.put(0, 1, 0xDB, 0x07);  // full block
    d.put(0, 2, 0xB1, 0x07);  // medium shade: dot 8 lit on every other line, outside the range
    d.draw();
    int lineRows = 0;
    for (int line = 0; line < 16; ++line) {
        const bool lineLit = render::glyphs8x16[0xC4 * 16 + line] & 1;
        lineRows += lineLit;
        EXPECT_EQ(d.cellDot(0, 0, 8, line), lineLit ? lightGrey : black);
        EXPECT_EQ(d.cellDot(0, 1, 8, line), lightGrey);
        EXPECT_EQ(d.cellDot(0, 2, 8, line), black);
    }
    // Makes sure the line glyph really has a row with its eighth dot lit. Otherwise the loop above
    // could pass without seeing a ninth dot repeated.
    EXPECT_GT(lineRows, 0);

    // No letter of the font reaches its eighth dot, so a font of solid boxes shows the range.
    static std::uint8_t solid[256 * 8];
    std::fill(std::begin(solid), std::end(solid), 0xFF);
    // The 8x8 layout matches the 256 * 8 bytes of the solid font; a taller cell would read past
    // the end of that array.
    render::CellLayout layout = render::vgaCellLayout(true);
    layout.glyphs = solid;
    std::vector<pc::Cell> cells(80);
    // Includes both sides of each limit: 0xBF and 0xC0 at the lower end, 0xDF and 0xE0 at the
    // upper.
    const std::uint8_t characters[] = {'A', 'M', 0xBF, 0xC0, 0xC4, 0xDB, 0xDF, 0xE0, 0xFE};
    for (int i = 0; i < int(std::size(characters)); ++i) cells[i] = pc::Cell{characters[i], 0x07};
    const pc::TextView grid = pc::textView(cells, pc::TextGrid{.columns = 80, .rows = 1});
    // 80 columns of 9 dots by 8 scan lines, just enough for one row of cells. The checks below
    // look at the first scan line, where cell i starts at pixel i * 9.
    std::vector<render::Pixel> pixels(720 * 8);
    render::renderCells(grid, 0, 1, layout, render::textColours(pc::defaultPalette()), {}, pixels.data(), 720);
    for (int i = 0; i < int(std::size(characters)); ++i) {
        const bool extended = characters[i] >= 0xC0 && characters[i] <= 0xDF;
        EXPECT_EQ(pixels[i * 9 + 7], lightGrey);
        EXPECT_EQ(pixels[i * 9 + 8], extended ? lightGrey : black) << std::hex << int(characters[i]);
    }

    // An EGA box is 8 dots: the next cell starts where the ninth would be.
    Display ega(false, pc::AdapterKind::ega);
    ega.put(0, 0, 0xDB, 0x07);
    ega.draw();
    EXPECT_EQ(ega.dot(8, 0), black);
}

TEST(Render, DacComponentsScaleFromSixToEightBits) {
    EXPECT_EQ(pc::dacTo8Bit(0), 0);
    EXPECT_EQ(pc::dacTo8Bit(1), 4);
    // Multiplying by 4 alone would give 84 here and 252 for 63. The scale has to reach the full
    // 255, so that 21, 42 and 63 become 0x55, 0xAA and 0xFF.
    EXPECT_EQ(pc::dacTo8Bit(21), 85);
    EXPECT_EQ(pc::dacTo8Bit(42), 170);
    EXPECT_EQ(pc::dacTo8Bit(63), 255);

    Display d;
    // Text colours reach the DAC through the attribute controller: brown is register 20, dark grey 56.
    const auto setRegister = [&](int reg, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // The DAC is a flat array with red, green and blue side by side, so register 20 starts at
        // byte 60.
        d.vga->dac[3 * reg] = r;
        d.vga->dac[3 * reg + 1] = g;
        d.vga->dac[3 * reg + 2] = b;
    };
    setRegister(20, 63, 0, 21);
    setRegister(56, 1, 32, 62);
    setRegister(6, 0, 0, 0);  // register 6 is not brown's
    d.put(0, 0, 0xDB, 0x06);
    d.put(0, 1, 0xDB, 0x08);
    d.draw();
    // Attribute 6 goes through the attribute controller to register 20, whose 63, 0, 21 scale to
    // FF, 00, 55. Using the attribute directly as a register number would give black from register
    // 6.
    EXPECT_EQ(d.cellDot(0, 0, 0, 0), 0xFF0055u);
    EXPECT_EQ(d.cellDot(0, 1, 0, 0), (4u << 16) | (130u << 8) | 251u);
}

TEST(Render, AFadedPaletteGivesDarkerPixels) {
    Display bright;
    // Puts sixteen colour pairs on a diagonal. The background is (15 - c) & 7, so c = 3 gives
    // attribute 0x43; the mask keeps the blink bit clear, and foreground and background differ in
    // every pair.
    for (int c = 0; c < 16; ++c) bright.put(c, c, 'W', static_cast<std::uint8_t>(c | ((15 - c) & 7) << 4));
    bright.draw();
    Display faded;
    *faded.vga = *bright.vga;
    // Scales each component to two fifths, rounded to nearest by the added 25: 63 becomes 1285 /
    // 50 = 25 and 42 becomes 17, while 0 stays 0.
    for (auto& component : faded.vga->dac) component = static_cast<std::uint8_t>((2 * component * 10 + 25) / 50);
    faded.draw();
    int darker = 0;
    for (int i = 0; i < bright.frame->width * bright.frame->height; ++i) {
        const render::Pixel b = bright.frame->pixels[i], f = faded.frame->pixels[i];
        // Channels are compared one at a time, since a drop in red would outweigh a rise in blue
        // if whole pixels were compared.
        for (int shift : {0, 8, 16}) EXPECT_LE((f >> shift) & 255, (b >> shift) & 255);
        darker += f != b;
    }
    // The comparisons above also hold for two identical pictures, so this demands that a good
    // number of pixels really changed.
    EXPECT_GT(darker, 1000);
    // All black: nothing shows at all.
    Display dark;
    *dark.vga = *bright.vga;
    dark.vga->dac.fill(0);
    dark.draw();
    // ASSERT stops at the first wrong pixel, where EXPECT could report hundreds of thousands.
    for (int i = 0; i < dark.frame->width * dark.frame->height; ++i) ASSERT_EQ(dark.frame->pixels[i], black);
}

TEST(Render, CursorIsDrawnAsItsScanLinesScaledToTheFont) {
    struct Case {
        bool font8x8;
        pc::AdapterKind kind;
        std::uint8_t start, end;
        int first, last;  // -1: no cursor
    };
    const Case cases[] = {
        {false, pc::AdapterKind::vga, 0x07, 0x07, 14, 15},  // the shape the program shows at its end
        {false, pc::AdapterKind::vga, 0x06, 0x07, 12, 15},  // the mode's default
        {true, pc::AdapterKind::vga, 0x06, 0x07, 6, 7},
        {true, pc::AdapterKind::vga, 0x00, 0x07, 0, 7},     // a full block
        {false, pc::AdapterKind::ega, 0x07, 0x07, 12, 13},
        {false, pc::AdapterKind::vga, 0x20, 0x00, -1, -1},  // the program's hidden cursor
        {false, pc::AdapterKind::vga, 0x05, 0x02, -1, -1},  // start after end shows nothing on a VGA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.start) << " " << int(c.end) << " 8x8 " << c.font8x8);
        Display d(c.font8x8, c.kind);
        // Replaces the hidden cursor that the Display constructor set up.
        d.vga->cursorStart = c.start;
        d.vga->cursorEnd = c.end;
        pc::placeCursor(d.vga->grid, 2, 3);
        // A space has no lit dots, so whatever appears in the foreground colour must come from the
        // cursor.
        d.put(2, 3, ' ', 0x1E);  // yellow on blue: the cursor takes the foreground
        d.draw();
        const int height = render::displayGeometry(*d.vga).layout.cellHeight;
        for (int line = 0; line < height; ++line) {
            // With first and last at -1 this is false for every line, so the hidden cases expect
            // plain background throughout.
            const bool on = line >= c.first && line <= c.last;
            for (int x = 0; x < 8; ++x) EXPECT_EQ(d.cellDot(2, 3, x, line), on ? 0xFFFF55u : blue) << line;
        }
        // The off half of the cursor's blink shows the cell alone.
        d.draw(render::BlinkPhase{false, true});
        for (int line = 0; line < height; ++line) EXPECT_EQ(d.cellDot(2, 3, 0, line), blue);
    }
}

TEST(Render, BlinkBitHidesTheGlyphInTheOffPhaseAndIsNoBrightBackground) {
    Display d;
    d.put(0, 0, 0xDB, 0x8F);  // blinking white block on black
    // Attribute 0xF0 splits into the blink bit and background 7. Read as a four-bit background it
    // would be 15, bright white.
    d.put(0, 1, 0x20, 0xF0);  // background 15 is light grey with the blink bit
    d.draw(render::BlinkPhase{true, true});
    EXPECT_EQ(d.cellDot(0, 0, 0, 0), white);
    EXPECT_EQ(d.cellDot(0, 1, 0, 0), lightGrey);
    // The first member of BlinkPhase is the cursor's half and the second the text's, so this hides
    // blinking glyphs and leaves their background in place.
    d.draw(render::BlinkPhase{true, false});
    EXPECT_EQ(d.cellDot(0, 0, 0, 0), black);
    EXPECT_EQ(d.cellDot(0, 1, 0, 0), lightGrey);

    // The card's counter: the cursor changes every 8 frames, blinking text every 16.
    EXPECT_TRUE(render::blinkPhaseOfFrame(7).cursorOn);
    // Frame 8 begins the second group of 8, an odd group, so the cursor is off. Text works the
    // same way in groups of 16: frame 16 is off and frame 32 is on again.
    EXPECT_FALSE(render::blinkPhaseOfFrame(8).cursorOn);
    EXPECT_TRUE(render::blinkPhaseOfFrame(15).textOn);
    EXPECT_FALSE(render::blinkPhaseOfFrame(16).textOn);
    EXPECT_TRUE(render::blinkPhaseOfFrame(32).textOn);
}

TEST(Render, ModeSevenIsAMonochromeDisplay) {
    Display d(false, pc::AdapterKind::vga, 7);
    // Attributes here select monochrome effects instead of colours. Spaces leave just the
    // background and underline visible, while full blocks show the foreground in every dot.
    const struct {
        std::uint8_t character, attribute;
        render::Pixel top, bottom;  // dot 1 of the first and the last scan line
    } cells[] = {
        {0xDB, 0x07, lightGrey, lightGrey},  // normal
        {0xDB, 0x0F, white, white},          // intense
        {0xDB, 0x1E, white, white},          // yellow on blue in colour: intense on dark
        {0x20, 0x70, lightGrey, lightGrey},  // reverse: the background is lit
        {0x20, 0x01, black, lightGrey},      // underlined
        {0x20, 0x09, black, white},          // intense underlined
        {0x20, 0x41, black, lightGrey},      // any background: foreground 1 underlines
        {0xDB, 0x00, black, black},          // hidden
        {0xDB, 0x40, black, black},          // a dark foreground hides on any background but 7
    };
    for (int i = 0; i < int(std::size(cells)); ++i) d.put(0, i, cells[i].character, cells[i].attribute);
    d.put(1, 0, 'A', 0x70);
    d.draw();
    EXPECT_EQ(d.frame->width, 720);
    EXPECT_EQ(d.frame->height, 350);
    for (int i = 0; i < int(std::size(cells)); ++i) {
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(cells[i].attribute));
        EXPECT_EQ(d.cellDot(0, i, 0, 0), cells[i].top);
        EXPECT_EQ(d.cellDot(0, i, 0, 12), cells[i].top);
        // Runs over all 9 dots, so an underline must also cross the ninth column and join that of
        // the next cell.
        for (int x = 0; x < 9; ++x) EXPECT_EQ(d.cellDot(0, i, x, 13), cells[i].bottom) << x;
    }
    // Reverse text: the 9x14 glyph dark on the lit background.
    for (int line = 0; line < 14; ++line)
        for (int x = 0; x < 8; ++x) {
            const bool on = (render::glyphsMono9x14['A' * 14 + line] >> (7 - x)) & 1;
            EXPECT_EQ(d.cellDot(1, 0, x, line), on ? black : lightGrey);
        }
    // Greys only, and a palette faded to black fades the monitor too.
    for (int i = 0; i < 720 * 350; ++i) {
        const render::Pixel p = d.frame->pixels[i];
        // The last shift is not masked, so a pixel with bits set above the red byte fails as well
        // as one that is not grey.
        ASSERT_TRUE((p & 255) == ((p >> 8) & 255) && (p & 255) == (p >> 16)) << std::hex << p;
    }
    d.vga->dac.fill(0);
    d.draw();
    for (int i = 0; i < 720 * 350; ++i) ASSERT_EQ(d.frame->pixels[i], black);
}

TEST(Render, FortyColumnDotsAreDoubledAndGraphicsModesShowBlack) {
    Display d(false, pc::AdapterKind::vga, 1);
    d.put(0, 0, 0xDD, 0x0F);  // left half block: 4 dots, 8 on screen
    d.draw();
    // 18 pixels are one whole cell: 9 dots, each drawn twice. The block's row 0xF0 lights 4 dots,
    // hence pixels 0 to 7; the doubled ninth dot repeats an unlit eighth and stays black.
    for (int x = 0; x < 18; ++x) EXPECT_EQ(d.dot(x, 0), x < 8 ? white : black) << x;

    Display graphics(false, pc::AdapterKind::vga, 0x13);
    graphics.draw();
    // With a width of zero the loop below would pass without looking at a single pixel.
    EXPECT_GT(graphics.frame->width, 0);
    for (int i = 0; i < graphics.frame->width * graphics.frame->height; ++i)
        ASSERT_EQ(graphics.frame->pixels[i], black);
}

}  // namespace
