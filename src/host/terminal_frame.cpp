/*
 * Turns the emulated VGA text screen into the bytes that make a terminal show the same picture,
 * sending only what differs from what the terminal is believed to show already.
 * TerminalFrame::render() chooses the visible rows, derives the colours from the DAC, then sets
 * palette entries, clears, scrolls, writes changed cells and places the cursor, in that order.
 * These steps share one record of the terminal's state (pen, cursor, cells, row hashes, palette),
 * so bytes that change the terminal must change the record too; invalidate() discards it when it
 * can no longer be relied on. The free functions at the end build the sequences for taking the
 * terminal over, giving it back, and asking about its palette.
 */
#include "host/terminal_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/cp437.h"
#include "render/render.h"

namespace host {
namespace {

using Pen = TerminalFrame::Pen;
using TextColours = TerminalFrame::TextColours;

// A colour no cell asks for: the terminal's own default pen.
constexpr std::uint32_t terminalDefault = 0x40000000u;
// A colour that does not show (the foreground of a blank, the background of a full block).
constexpr std::uint32_t dontCare = 0x80000000u;
// Differs from both 0 and 1, so it has to be tested before a comparison such as `pen.blink ==
// (w.blink == 1)`, which would take it for "no blink".
constexpr int blinkDontCare = 2;
// Marks a foreground as underlined (mode 7's attribute 1).
constexpr std::uint32_t underlined = 0x20000000u;

// The pen as SGR 0 leaves it. Code that sends that reset copies this value, so that the record and
// the terminal agree.
constexpr Pen defaultPen{terminalDefault, terminalDefault, false, true};

// These three codes draw nothing in code page 437, so a cell holding one shows no foreground and
// no blinking, and neither needs to be set for it.
bool isBlankGlyph(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

// What one cell asks of the terminal. Either colour may be dontCare and blink may be
// blinkDontCare; the comparisons then accept whatever is there, which saves colour changes.
struct WantedCell {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t character = 0x20;
    int blink = 0;
};

// The 16 text colours as the terminal is to show them, from the DAC.
TextColours textColours(const pc::VgaAdapter& vga, ColourDepth depth) {
    const std::array<render::Pixel, 16> rgb = render::textColours(vga.dac);
    TextColours colours;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t r = (rgb[i] >> 16) & 0xFF, g = (rgb[i] >> 8) & 0xFF, b = rgb[i] & 0xFF;
        colours.rgb[i] = rgb[i];
        colours.black[i] = rgb[i] == 0;
        switch (depth) {
            case ColourDepth::trueColour: colours.value[i] = rgb[i]; break;
            case ColourDepth::palette256: colours.value[i] = nearestPalette256(r, g, b); break;
            case ColourDepth::ansi16: colours.value[i] = nearestAnsi(rgb[i], 16); break;
            // The search covers all 16 colours even with eight available, because putColour writes
            // the bright ones as a normal colour with bold.
            case ColourDepth::ansi8: colours.value[i] = nearestAnsi(rgb[i], 16); break;
            case ColourDepth::terminalPalette: colours.value[i] = static_cast<std::uint32_t>(ansiOfVga(i)); break;
        }
        colours.background[i] = colours.value[i];
        // Bold cannot brighten a background. The low eight colours are matched among eight, and
        // the bright eight get dontCare. Ordinary cells never look those up, since wantedCell
        // masks the background to three bits; only a full block does, and it then keeps its glyph.
        if (depth == ColourDepth::ansi8) colours.background[i] = i < 8 ? nearestAnsi(rgb[i], 8) : dontCare;
    }
    if (vga.videoMode == 7) {
        // Greys of colours 0, 7 and 15, as the renderer shows a monochrome monitor.
        colours.monochrome = true;
        constexpr int levelColour[3] = {0, 7, 15};
        for (int l = 0; l < 3; ++l) {
            const int i = levelColour[l];
            const std::uint32_t r = (rgb[i] >> 16) & 255, g = (rgb[i] >> 8) & 255, b = rgb[i] & 255;
            // The weights add up to 1000 and the 500 rounds to nearest: 0xAAAAAA gives (170000 +
            // 500) / 1000 = 170, the same grey again.
            const std::uint32_t y = (299 * r + 587 * g + 114 * b + 500) / 1000;
            const std::uint32_t grey = (y << 16) | (y << 8) | y;
            switch (depth) {
                case ColourDepth::trueColour: colours.level[l] = grey; break;
                case ColourDepth::palette256:
                    colours.level[l] = nearestPalette256(std::uint8_t(y), std::uint8_t(y), std::uint8_t(y));
                    break;
                case ColourDepth::ansi16:
                case ColourDepth::ansi8: colours.level[l] = nearestAnsi(grey, 16); break;
                case ColourDepth::terminalPalette:
                    colours.level[l] = static_cast<std::uint32_t>(ansiOfVga(i));
                    colours.rgb[i] = grey;  // the palette entry shows the grey
                    break;
            }
            colours.levelBackground[l] = colours.level[l];
            if (depth == ColourDepth::ansi8) colours.levelBackground[l] = l < 2 ? nearestAnsi(grey, 8) : dontCare;
            // Judged on the grey and not on the DAC colour: 0x000004 gives (456 + 500) / 1000 = 0
            // and so counts as black, as it is shown.
            colours.black[i] = y == 0;
        }
    }
    return colours;
}

// Resolves an attribute byte to terminal colours and marks what will not be visible. Both the
// frame and the restore go through here, so a cell looks the same in either.
WantedCell wantedCell(const pc::Cell& cell, const TextColours& colours) {
    WantedCell w;
    w.character = cell.character;
    w.foreground = colours.value[cell.attribute & 15];
    w.background = colours.background[(cell.attribute >> 4) & 7];
    w.blink = (cell.attribute & 0x80) ? 1 : 0;
    // The colour a full block would fill the cell with: the foreground's number, but looked up as
    // a background because it would be written as one.
    std::uint32_t solid = colours.background[cell.attribute & 15];
    if (colours.monochrome) {
        const render::MonochromeLook look = render::monochromeLook(cell.attribute);
        w.foreground = colours.level[look.foreground] | (look.underline ? underlined : 0);
        w.background = colours.levelBackground[look.background];
        // An underlined block is not turned into a blank, as the blank would drop the foreground
        // that carries the underline mark.
        solid = look.underline ? dontCare : colours.levelBackground[look.foreground];
    }
    if (isBlankGlyph(w.character)) {
        if (!(w.foreground & underlined)) w.foreground = dontCare;  // an underline shows on a blank too
        // In a blinking blank nothing visible comes and goes, so the pen's blink state may stay as
        // it is.
        w.blink = blinkDontCare;
    } else if (w.character == 0xDB && w.blink == 0) {
        // A font's full block may fall short of the line: written as a blank
        // in its colour, a solid area has no seams.
        if (!colours.solidAsBlanks) solid = dontCare;
        // With attribute 0x1E, character 0xDB becomes a space on background 14. A blinking block
        // does not get here, because it alternates with its real background and needs both
        // colours.
        if (solid != dontCare) {
            w.character = 0x20;
            w.background = solid;
            w.foreground = dontCare;
            w.blink = blinkDontCare;
        } else {
            // The block is kept as a glyph and covers the cell, so the background behind it does
            // not matter.
            w.background = dontCare;
        }
    }
    return w;
}

// An unknown pen fits nothing, not even a cell that has no demands, so setPen is sure to send a
// reset before the first glyph.
bool penFits(const Pen& pen, const WantedCell& w) {
    return pen.known && (w.foreground == dontCare || pen.foreground == w.foreground) &&
           (w.background == dontCare || pen.background == w.background) &&
           (w.blink == blinkDontCare || pen.blink == (w.blink == 1));
}

void putColour(ByteWriter& out, bool background, std::uint32_t colour, ColourDepth depth) {
    // The underline mark shares the word with the colour. setPen writes the underline itself, and
    // the mark left in would spoil the number written here.
    colour &= ~underlined;
    if (colour == terminalDefault) {
        out.put(background ? "49" : "39");
        return;
    }
    switch (depth) {
        case ColourDepth::trueColour:
            out.put(background ? "48;2;" : "38;2;");
            out.putNumber((colour >> 16) & 0xFF);
            out.put(';');
            out.putNumber((colour >> 8) & 0xFF);
            out.put(';');
            out.putNumber(colour & 0xFF);
            return;
        case ColourDepth::palette256:
            out.put(background ? "48;5;" : "38;5;");
            out.putNumber(colour);
            return;
        case ColourDepth::ansi16:
        case ColourDepth::terminalPalette:  // 30-37, 90-97; 40-47, 100-107
            // The bright colours have their own range, offset by the eight already in the number:
            // colour 9 is 82 + 9 = 91 as a foreground and 92 + 9 = 101 as a background.
            out.putNumber((colour < 8 ? (background ? 40u : 30u) : (background ? 92u : 82u)) + colour);
            return;
        case ColourDepth::ansi8:  // 30-37 with bold for the bright ones; 40-47
            // Bold belongs to the colour here, so it has to be switched off as well as on: colour
            // 12 is written "1;34" and colour 4 "22;34".
            if (!background) out.put(colour < 8 ? "22;" : "1;");
            out.putNumber((background ? 40u : 30u) + (colour & 7));
            return;
    }
}

// Sets the pen to what the cell needs, in one SGR sequence, changing only what differs.
void setPen(ByteWriter& out, Pen& pen, const WantedCell& w, ColourDepth depth) {
    if (penFits(pen, w)) return;
    out.put("\x1b[");
    bool separator = false;
    const auto next = [&] {
        if (separator) out.put(';');
        separator = true;
    };
    // The parameters of an SGR sequence take effect from left to right, so the reset must come
    // first. From then on the pen is the default one, and any colour the cell asks for differs
    // from it and is written.
    if (!pen.known) {
        out.put('0');
        separator = true;
        pen = defaultPen;
    }
    if (w.blink != blinkDontCare && pen.blink != (w.blink == 1)) {
        next();
        out.put(w.blink == 1 ? "5" : "25");
        pen.blink = w.blink == 1;
    }
    // The underline mark is part of the compared value, so a change of underline alone enters here
    // too and repeats the colour, which does no harm.
    if (w.foreground != dontCare && pen.foreground != w.foreground) {
        if ((w.foreground & underlined) != (pen.foreground & underlined)) {
            next();
            out.put((w.foreground & underlined) ? "4" : "24");
        }
        next();
        putColour(out, false, w.foreground, depth);
        pen.foreground = w.foreground;
    }
    if (w.background != dontCare && pen.background != w.background) {
        next();
        putColour(out, true, w.background, depth);
        pen.background = w.background;
    }
    out.put('m');
}

// The length of what putGlyph writes, worked out without writing it; moveToCell weighs it against
// the cost of a cursor move. The box drawing glyphs, for instance, take three bytes.
int glyphBytes(std::uint8_t code) {
    const char32_t c = cp437ToUnicode[code];
    return c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
}

void putGlyph(ByteWriter& out, std::uint8_t code) {
    char bytes[3];
    const int n = cp437Utf8(code, bytes);
    for (int i = 0; i < n; ++i) out.put(static_cast<std::uint8_t>(bytes[i]));
}

// The one hash of a row of cells, never 0 (which stands for unknown).
std::uint64_t rowHash(const pc::Cell* cells, int columns) {
    // FNV-1a over character and attribute in turn. The hashes only decide whether to scroll; cells
    // are compared one by one afterwards, so a collision costs bytes but leaves no wrong cell on
    // the screen.
    std::uint64_t hash = 14695981039346656037ull;
    for (int column = 0; column < columns; ++column) {
        hash = (hash ^ cells[column].character) * 1099511628211ull;
        hash = (hash ^ cells[column].attribute) * 1099511628211ull;
    }
    // Setting the lowest bit rules out 0 at the price of one bit of the hash.
    return hash | 1;
}

// Blank here means spaces in attribute 0x07. Empty rows in another attribute, or made of 0x00
// characters, have a different hash and count as content when a scroll is looked for.
std::uint64_t blankRowHash(int columns) {
    std::array<pc::Cell, pc::maxColumns> blank;
    blank.fill(pc::Cell{0x20, 0x07});
    return rowHash(blank.data(), columns);
}

void putHexByte(ByteWriter& out, unsigned value) {
    constexpr char digits[] = "0123456789abcdef";
    out.put(static_cast<std::uint8_t>(digits[(value >> 4) & 15]));
    out.put(static_cast<std::uint8_t>(digits[value & 15]));
}

// Rows and columns count from 0 here and from 1 in the terminal. A missing column means the first,
// so row 4, column 0 is the shorter "ESC [ 5 H".
void putCursorPosition(ByteWriter& out, int row, int column) {
    out.put("\x1b[");
    out.putNumber(static_cast<unsigned>(row + 1));
    if (column > 0) {
        out.put(';');
        out.putNumber(static_cast<unsigned>(column + 1));
    }
    out.put('H');
}

// Synchronized output: a terminal that supports it shows nothing of the frame until the end mark,
// and others ignore the private mode.
constexpr const char* beginSync = "\x1b[?2026h";
constexpr const char* endSync = "\x1b[?2026l";

}  // namespace

// The digits come out lowest first and are then written backwards. Ten places hold the largest
// 32-bit value, 4294967295, and the do-while gives 0 its one digit.
void ByteWriter::putNumber(unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) put(static_cast<std::uint8_t>(digits[--n]));
}

// Only these two exact values mean 24-bit colour; null, empty or anything else yields palette256,
// which is a fallback and not a finding.
ColourDepth colourDepthFromColorterm(const char* colorterm) {
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::trueColour;
    return ColourDepth::palette256;
}

namespace {

// A colour in OKLab, where distances follow the eye far better than in RGB. The hue is the
// direction of (a, b), the chroma its length.
struct Lab {
    float lightness = 0, a = 0, b = 0;
};

// Undoes the sRGB transfer curve. The matrices in oklabOf hold for linear light only.
float linearOf(std::uint32_t component) {
    const float c = static_cast<float>(component) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Lab oklabOf(std::uint32_t rgb) {
    const float r = linearOf((rgb >> 16) & 255), g = linearOf((rgb >> 8) & 255), b = linearOf(rgb & 255);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// chromaWeight, hueWeight: how much more than lightness they count.
float labDistance(const Lab& x, const Lab& y, float chromaWeight = 3.0f, float hueWeight = 4.0f) {
    // The result is a squared distance: no root is taken, as that would not change which colour is
    // nearest. With both weights 1 it reduces to the plain sum of the squares of dl, da and db.
    const float dl = x.lightness - y.lightness, da = x.a - y.a, db = x.b - y.b;
    const float cx = std::sqrt(x.a * x.a + x.b * x.b), cy = std::sqrt(y.a * y.a + y.b * y.b);
    const float dc = cx - cy;
    float dh = da * da + db * db - dc * dc;  // the hue's share of the difference, squared
    // For two colours of the same hue the true value is 0, and rounding can take it slightly
    // below.
    if (dh < 0) dh = 0;
    return dl * dl + chromaWeight * dc * dc + hueWeight * dh;
}

// The usual colours of the 16 ANSI numbers: the VGA's, in ANSI order.
constexpr std::uint32_t ansiUsual[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                         0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                         0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// The OKLab colours of the sets searched, worked out once.
struct SearchedSets {
    // Entry i stands for terminal colour 16 + i. The first 16 colours are left out because users
    // and themes redefine them, so their real look is not known.
    Lab palette256[240];
    Lab ansi[16];
    SearchedSets() {
        for (int i = 0; i < 240; ++i) palette256[i] = oklabOf(palette256Rgb(16 + i));
        for (int i = 0; i < 16; ++i) ansi[i] = oklabOf(ansiUsual[i]);
    }
};

// Built on the first call and kept, so later searches convert only the wanted colour and not the
// whole set.
const SearchedSets& searchedSets() {
    static const SearchedSets sets;
    return sets;
}

}  // namespace

float colourDistance(std::uint32_t rgbA, std::uint32_t rgbB) { return labDistance(oklabOf(rgbA), oklabOf(rgbB)); }

// Defined for indices 16 to 255: a 6x6x6 cube, then 24 greys. Index 196 is cube 180, so red is
// level 5, green 30 % 6 = 0 and blue 0, giving 0xFF0000; the greys run from 8 at 232 to 238 at
// 255.
std::uint32_t palette256Rgb(int index) {
    constexpr std::uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        const std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return (grey << 16) | (grey << 8) | grey;
    }
    const int cube = index - 16;
    return (levels[cube / 36] << 16) | (levels[cube / 6 % 6] << 8) | levels[cube % 6];
}

std::uint8_t nearestPalette256(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const Lab want = oklabOf((std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue);
    const SearchedSets& sets = searchedSets();
    int best = 0;
    float bestDistance = labDistance(want, sets.palette256[0]);
    for (int i = 1; i < 240; ++i) {
        const float d = labDistance(want, sets.palette256[i]);
        // The strict comparison keeps the lowest index on a tie, so the same colour gives the same
        // answer each time and no cell is rewritten for nothing.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(16 + best);
}

// A count of 8 confines the search to the normal colours and 16 adds the bright ones; ansiUsual
// has no more than that.
std::uint8_t nearestAnsi(std::uint32_t rgb, int count) {
    const Lab want = oklabOf(rgb);
    const SearchedSets& sets = searchedSets();
    // Plain OKLab: with so few colours a fade is seen only as each one gives
    // way to a darker (bright to normal, to dark grey, to black), which
    // weighing hue and chroma would hold off to the last steps.
    int best = 0;
    float bestDistance = labDistance(want, sets.ansi[0], 1.0f, 1.0f);
    for (int i = 1; i < count; ++i) {
        const float d = labDistance(want, sets.ansi[i], 1.0f, 1.0f);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

TerminalFrame::TerminalFrame(ColourDepth depth, bool solidAsBlanks)
    : depth_(depth), solidAsBlanks_(solidAsBlanks), buffer_(std::make_unique<std::uint8_t[]>(maxFrameBytes)) {}

// The recorded cells hold colour numbers in the old depth's meaning: 4 may be a palette index in
// one and an RGB value in another. Compared across depths they could match by accident, so the
// record is dropped.
void TerminalFrame::setDepth(ColourDepth depth) {
    depth_ = depth;
    invalidate();
}

void TerminalFrame::resize(int terminalRows, int terminalColumns) {
    // A terminal may report a size of 0; at least one row and column keep the view from being
    // empty.
    terminalRows_ = terminalRows < 1 ? 1 : terminalRows;
    terminalColumns_ = terminalColumns < 1 ? 1 : terminalColumns;
    invalidate();
}

void TerminalFrame::invalidate() {
    // The cells and row hashes are not forgotten here but in clearIfNeeded, which this flag forces
    // at the next frame. The -1 values match no real position, visibility or style, so each is
    // sent again.
    clearNeeded_ = true;
    pen_ = Pen{};
    cursorRow_ = cursorColumn_ = -1;
    cursorVisible_ = -1;
    cursorStyle_ = -1;
    paletteKnown_ = false;
}

// Returns a view into buffer_, which the next call overwrites. An empty result means either that
// nothing changed or that the frame did not fit; ranOut_ tells the two apart.
std::span<const std::uint8_t> TerminalFrame::render(const pc::VgaAdapter& vga) {
    const pc::TextView grid = pc::textView(vga);
    const View view = placeView(grid);
    TextColours colours = textColours(vga, depth_);
    colours.solidAsBlanks = solidAsBlanks_;
    RowHashes wanted{};
    for (int row = 0; row < view.rows; ++row) wanted[row] = rowHash(&grid.at(view.top + row, 0), view.columns);

    ByteWriter out(buffer_.get(), maxFrameBytes);
    out.put(beginSync);
    const std::size_t bodyStart = out.length();
    // The order matters: clearing zeroes the row hashes, so it must come before the scroll search
    // compares them, and scrolling moves the recorded cells, so it must come before they are
    // compared. The cursor is placed last because writing cells moves it.
    setTerminalPalette(colours, out);
    clearIfNeeded(grid, out);
    scrollLikeTheDisplay(view, wanted, out);
    writeChangedCells(grid, view, colours, out);
    shownRowHash_ = wanted;
    placeCursor(vga, view, out);

    ranOut_ = out.overflowed();
    if (ranOut_) {
        // The record already describes output the caller never receives, so it is discarded and
        // the next frame starts from a cleared screen.
        invalidate();
        return {};
    }
    if (out.length() == bodyStart) return {};
    // Palette entries alone are bracketed too: the 16 change at once, and a
    // terminal may show a palette change only when a sequence follows it.
    out.put(endSync);
    return out.bytes();
}

TerminalFrame::View TerminalFrame::placeView(const pc::TextGrid& grid) {
    View view;
    view.rows = grid.rows < terminalRows_ ? grid.rows : terminalRows_;
    view.columns = grid.columns < terminalColumns_ ? grid.columns : terminalColumns_;
    // Keep the cursor's row in view: a picture scrolling at the bottom stays seen.
    int top = viewTop_;
    // Starting from the last top row, the view moves no further than the cursor demands. With 25
    // rows in a 20-row terminal and the cursor on row 24, top goes from 0 to 24 - 20 + 1 = 5,
    // which is also the last top row possible.
    if (top > grid.cursorRow) top = grid.cursorRow;
    if (top < grid.cursorRow - view.rows + 1) top = grid.cursorRow - view.rows + 1;
    if (top > grid.rows - view.rows) top = grid.rows - view.rows;
    if (top < 0) top = 0;
    viewTop_ = view.top = top;
    return view;
}

void TerminalFrame::clearIfNeeded(const pc::TextGrid& grid, ByteWriter& out) {
    // A grid of another size may leave old cells outside the new view, where no later step would
    // touch them.
    if (grid.rows != shownRows_ || grid.columns != shownColumns_) clearNeeded_ = true;
    if (!clearNeeded_) return;
    // The attributes are reset before the erase, since many terminals fill erased cells with the
    // current background.
    out.put("\x1b[0m\x1b[2J");
    pen_ = defaultPen;
    for (ShownCell& cell : shown_) cell.known = false;
    // 0 equals no real row hash, so none of the old rows can count as a match for scrolling.
    shownRowHash_.fill(0);
    cursorRow_ = cursorColumn_ = -1;
    shownRows_ = grid.rows;
    shownColumns_ = grid.columns;
    clearNeeded_ = false;
}

// Cells refer to palette entries by number, so a fade changes up to 16 entries and leaves the
// cells alone. shownPalette_ is indexed by VGA colour; ansiOfVga gives the terminal's number, and
// textColours must use the same mapping for the cells.
void TerminalFrame::setTerminalPalette(const TextColours& colours, ByteWriter& out) {
    if (depth_ != ColourDepth::terminalPalette) return;
    for (int i = 0; i < 16; ++i) {
        if (paletteKnown_ && shownPalette_[i] == colours.rgb[i]) continue;
        out.put("\x1b]4;");
        out.putNumber(static_cast<unsigned>(ansiOfVga(i)));
        out.put(";rgb:");
        putHexByte(out, (colours.rgb[i] >> 16) & 0xFF);
        out.put('/');
        putHexByte(out, (colours.rgb[i] >> 8) & 0xFF);
        out.put('/');
        putHexByte(out, colours.rgb[i] & 0xFF);
        out.put("\x1b\\");
        shownPalette_[i] = colours.rgb[i];
    }
    paletteKnown_ = true;
}

void TerminalFrame::resetPen(ByteWriter& out) {
    if (pen_.known && pen_.foreground == terminalDefault && pen_.background == terminalDefault && !pen_.blink)
        return;
    out.put("\x1b[0m");
    pen_ = defaultPen;
}

void TerminalFrame::scrollLikeTheDisplay(const View& view, const RowHashes& wanted, ByteWriter& out) {
    const int rows = view.rows;
    if (rows < 4) return;
    int unmoved = 0;
    for (int row = 0; row < rows; ++row)
        if (wanted[row] == shownRowHash_[row]) ++unmoved;
    // The shift that leaves the most rows in place; blank rows match anywhere
    // and do not count.
    const std::uint64_t blank = blankRowHash(view.columns);
    int bestShift = 0, bestMatches = 0;
    // Only upward shifts are tried, and on a tie the smallest wins because the comparison below is
    // strict.
    for (int shift = 1; shift < rows - 1; ++shift) {
        int matches = 0;
        for (int row = 0; row + shift < rows; ++row)
            if (wanted[row] == shownRowHash_[row + shift] && wanted[row] != blank) ++matches;
        if (matches > bestMatches) {
            bestMatches = matches;
            bestShift = shift;
        }
    }
    // Scrolling has to keep at least two more rows in place than doing nothing. When 24 of 25 rows
    // moved up by one and 3 match where they are, 24 >= 5 and the scroll is sent.
    if (bestShift == 0 || bestMatches < unmoved + 2) return;

    // The rows a scroll brings in take the pen's background across the
    // terminal's whole width: the default one, never a colour of ours.
    resetPen(out);
    // Scroll the rows the display occupies, and nothing below them.
    const bool wholeScreen = rows == terminalRows_;
    if (!wholeScreen) {
        // Margins confine the scroll to the rows of the display; the bare "ESC [ r" after it gives
        // the whole screen back.
        out.put("\x1b[1;");
        out.putNumber(static_cast<unsigned>(rows));
        out.put('r');
    }
    out.put("\x1b[");
    out.putNumber(static_cast<unsigned>(bestShift));
    out.put('S');
    if (!wholeScreen) out.put("\x1b[r");
    cursorRow_ = cursorColumn_ = -1;  // setting the margins homes the cursor
    for (int row = 0; row < rows; ++row) {
        // The record moves as the terminal did. With 25 rows and a shift of 2, rows 0 to 22 take
        // over rows 2 to 24, and rows 23 and 24 become unknown and are written afresh. Going
        // downwards is essential: each source row is read before it is overwritten.
        const bool kept = row + bestShift < rows;
        for (int column = 0; column < view.columns; ++column) {
            ShownCell& cell = shown_[row * pc::maxColumns + column];
            if (kept) cell = shown_[(row + bestShift) * pc::maxColumns + column];
            else cell.known = false;
        }
        shownRowHash_[row] = kept ? shownRowHash_[row + bestShift] : 0;
    }
}

void TerminalFrame::writeChangedCells(const pc::TextView& grid, const View& view, const TextColours& colours,
                                      ByteWriter& out) {
    cursorHiddenForFrame_ = false;
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            ShownCell& shown = shown_[row * pc::maxColumns + column];
            const WantedCell w = wantedCell(grid.at(view.top + row, column), colours);
            // Aspects the cell does not care about are left out, so a blank whose invisible
            // foreground changed is not written again.
            const bool same = shown.known && shown.character == w.character &&
                              (w.foreground == dontCare || shown.foreground == w.foreground) &&
                              (w.background == dontCare || shown.background == w.background) &&
                              (w.blink == blinkDontCare || shown.blink == (w.blink == 1));
            if (same) continue;
            if (cursorVisible_ == 1 && !cursorHiddenForFrame_) {
                out.put("\x1b[?25l");  // no cursor flickering over cells being written
                cursorVisible_ = 0;
                cursorHiddenForFrame_ = true;
            }
            moveToCell(grid, view, colours, row, column, out);
            setPen(out, pen_, w, depth_);
            putGlyph(out, w.character);
            // Records the pen and not the wanted cell: where the cell did not care, the terminal
            // drew with whatever the pen had.
            shown = ShownCell{pen_.foreground, pen_.background, w.character, pen_.blink, true};
            cursorRow_ = row;
            cursorColumn_ = column + 1;
            // After the last column a terminal may hold the cursor there until the next glyph.
            // Forgetting the position forces an absolute move.
            if (cursorColumn_ >= terminalColumns_) cursorRow_ = cursorColumn_ = -1;  // wrap pending
        }
    }
}

void TerminalFrame::moveToCell(const pc::TextView& grid, const View& view, const TextColours& colours, int row,
                               int column, ByteWriter& out) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    // Stays 0 when the cursor is on another row or unknown, and is negative when the target lies
    // to the left; both end in an absolute move.
    const int gap = cursorRow_ == row ? column - cursorColumn_ : 0;
    // Over a short gap, writing the unchanged cells again can be cheaper than a cursor move.
    bool rewrite = gap > 0 && gap <= 3;
    int rewriteBytes = 0;
    for (int k = 0; rewrite && k < gap; ++k) {
        const WantedCell skipped = wantedCell(grid.at(view.top + row, cursorColumn_ + k), colours);
        rewrite = penFits(pen_, skipped);
        rewriteBytes += glyphBytes(skipped.character);
    }
    // The limits are the lengths of the move itself: "ESC [ C" is 3 bytes and "ESC [ 2 C" is 4.
    // Two ASCII glyphs cost 2 bytes and win; two box glyphs cost 6 and lose.
    if (rewrite && rewriteBytes <= (gap == 1 ? 3 : 4)) {
        for (int k = 0; k < gap; ++k) {
            const std::uint8_t character = grid.at(view.top + row, cursorColumn_ + k).character;
            putGlyph(out, character);
            shown_[row * pc::maxColumns + cursorColumn_ + k] =
                ShownCell{pen_.foreground, pen_.background, character, pen_.blink, true};
        }
    } else if (gap > 0) {
        out.put("\x1b[");
        if (gap > 1) out.putNumber(static_cast<unsigned>(gap));
        out.put('C');
    } else {
        putCursorPosition(out, row, column);
    }
}

void TerminalFrame::placeCursor(const pc::VgaAdapter& vga, const View& view, ByteWriter& out) {
    const pc::TextGrid& grid = vga.grid;
    const int cursorRow = grid.cursorRow - view.top;
    const int startLine = vga.cursorStart & 0x1F, endLine = vga.cursorEnd & 0x1F;
    // A start line below the end line shows no cursor on a VGA, and a cursor outside the view has
    // no place on the terminal.
    const bool cursorShown = !pc::cursorHidden(vga) && startLine <= endLine && cursorRow >= 0 &&
                             cursorRow < view.rows && grid.cursorColumn < view.columns;
    if (!cursorShown) {
        if (cursorVisible_ != 0) {
            out.put("\x1b[?25l");
            cursorVisible_ = 0;
        }
        return;
    }
    if (cursorRow_ != cursorRow || cursorColumn_ != grid.cursorColumn) {
        out.put("\x1b[");
        out.putNumber(static_cast<unsigned>(cursorRow + 1));
        out.put(';');
        out.putNumber(static_cast<unsigned>(grid.cursorColumn + 1));
        out.put('H');
        cursorRow_ = cursorRow;
        cursorColumn_ = grid.cursorColumn;
    }
    // A thin cursor (lines 6-7, 7-7) is an underline; a tall one a block. Both blink.
    const int style = endLine - startLine + 1 <= 3 ? 3 : 1;
    if (cursorStyle_ != style) {
        out.put("\x1b[");
        out.putNumber(static_cast<unsigned>(style));
        out.put(" q");
        cursorStyle_ = style;
    }
    if (cursorVisible_ != 1) {
        out.put("\x1b[?25h");
        cursorVisible_ = 1;
    }
}

namespace {

// CAN first: it ends whatever sequence a frame cut short was in the middle of.
void leaveScreen(ByteWriter& out, ScreenUse screen) {
    // Also ends a synchronized update that an unfinished frame may have left open, which could
    // otherwise hold back what follows.
    out.put("\x18\x1b[?2026l\x1b[0m");
    out.put(screen == ScreenUse::alternate ? "\x1b[?1049l" : "\x1b[H\x1b[2J");
}

}  // namespace

std::size_t renderRestore(const pc::VgaAdapter& vga, ColourDepth depth, int terminalColumns,
                          std::span<const std::uint8_t> paletteReset, ByteWriter& out, ScreenUse screen) {
    leaveScreen(out, screen);
    const pc::TextView grid = pc::textView(vga);
    TextColours colours = textColours(vga, depth);
    colours.solidAsBlanks = true;
    const int columns = grid.columns < terminalColumns ? grid.columns : terminalColumns;
    // Stops before the cursor's row, so the terminal's cursor ends up on the line where the
    // emulated one stood and later output continues from there.
    for (int row = 0; row < grid.cursorRow && row < grid.rows; ++row) {
        int end = columns;
        while (end > 0) {
            const pc::Cell& cell = grid.at(row, end - 1);
            if (!isBlankGlyph(cell.character) || !colours.black[(cell.attribute >> 4) & 7]) break;
            --end;
        }
        // Blanks on black before the row's first glyph are the terminal's own
        // background; from there the cells keep theirs, black too, so that
        // they read on a light terminal as on a dark one.
        int start = 0;
        while (start < end) {
            const pc::Cell& cell = grid.at(row, start);
            if (!isBlankGlyph(cell.character) || !colours.black[(cell.attribute >> 4) & 7]) break;
            ++start;
        }
        if (start > 0) {
            out.put("\x1b[");
            out.putNumber(static_cast<unsigned>(start));
            out.put('C');
        }
        // A fresh, unknown pen makes the first glyph of the row start with a reset, so no row
        // depends on the one before.
        Pen pen;
        for (int column = start; column < end; ++column) {
            const WantedCell w = wantedCell(grid.at(row, column), colours);
            setPen(out, pen, w, depth);
            putGlyph(out, w.character);
        }
        // The attributes go back to default before the line break, since a scroll there could fill
        // the new line with the last background.
        if (pen.known) out.put("\x1b[0m");
        out.put("\r\n");
    }
    // Comes after the rows, which were written in the numbers of the given depth. An empty span
    // adds nothing.
    out.put(paletteReset);
    out.put("\x1b[0 q\x1b[?25h");
    return out.length();
}

void renderSuspend(std::span<const std::uint8_t> paletteReset, ByteWriter& out, ScreenUse screen) {
    leaveScreen(out, screen);
    out.put(paletteReset);
    out.put("\x1b[0 q\x1b[?25h");
}

// These bytes bypass TerminalFrame's record, so a frame that was in use before needs invalidate()
// when the terminal is taken over again.
void renderTakeOver(ByteWriter& out, ScreenUse screen) {
    out.put(screen == ScreenUse::alternate ? "\x1b[?1049h\x1b[?25l" : "\x1b[0m\x1b[H\x1b[2J\x1b[?25l");
}

void renderPaletteQuery(ByteWriter& out) {
    for (unsigned i = 0; i < 16; ++i) {
        out.put("\x1b]4;");
        out.putNumber(i);
        out.put(";?\x1b\\");
    }
    // Asks for the primary device attributes, which practically every terminal answers. As replies
    // come in order, this one arriving marks the end of the palette answers, even if there were
    // none.
    out.put("\x1b[c");
}

void renderPaletteCheck(int index, std::uint32_t rgb, ByteWriter& out) {
    out.put("\x1b]4;");
    out.putNumber(static_cast<unsigned>(index));
    out.put(";rgb:");
    putHexByte(out, (rgb >> 16) & 0xFF);
    out.put('/');
    putHexByte(out, (rgb >> 8) & 0xFF);
    out.put('/');
    putHexByte(out, rgb & 0xFF);
    // Asks for the entry just set, followed by the device attributes as an end mark. A terminal
    // that ignored the change reports another colour, or none at all.
    out.put("\x1b\\\x1b]4;");
    out.putNumber(static_cast<unsigned>(index));
    out.put(";?\x1b\\\x1b[c");
}

bool parseReportedColour(std::span<const std::uint8_t> colourText, std::uint32_t& rgb) {
    const std::size_t n = colourText.size();
    // The shortest valid text is "rgb:h/h/h", 9 bytes; checking the length first also keeps the
    // four-byte comparison within the span.
    if (n < 9 || std::memcmp(colourText.data(), "rgb:", 4) != 0) return false;
    std::uint32_t result = 0;
    std::size_t at = 4;
    for (int component = 0; component < 3; ++component) {
        std::uint32_t value = 0;
        int digits = 0;
        for (; at < n && colourText[at] != '/'; ++at, ++digits) {
            const std::uint8_t c = colourText[at];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0 || digits == 4) return false;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // The first two components must end at a slash and the third at the end of the text, so a
        // missing or a fourth component is refused. rgb is left untouched on failure.
        if (digits == 0 || (component < 2) != (at < n)) return false;
        ++at;
        const std::uint32_t maximum = (1u << (4 * digits)) - 1;
        // Scales one to four digits to 8 bits with rounding: "8" gives (2040 + 7) / 15 = 136, and
        // "8000" gives (8355840 + 32767) / 65535 = 128.
        result = (result << 8) | ((value * 255 + maximum / 2) / maximum);
    }
    rgb = result;
    return true;
}

// Writes the colour text back exactly as given, so a 16-bit report loses no precision by passing
// through 8 bits.
void renderPaletteEntry(int index, std::span<const std::uint8_t> colourText, ByteWriter& out) {
    out.put("\x1b]4;");
    out.putNumber(static_cast<unsigned>(index));
    out.put(';');
    out.put(colourText);
    out.put("\x1b\\");
}

}  // namespace host
