#include "host/terminal_frame.h"

#include <cstdlib>
#include <cstring>

#include "host/cp437.h"

namespace host {
namespace {

// A colour no cell asks for: the terminal's own default pen.
constexpr std::uint32_t terminalDefault = 0x40000000u;
// A colour that does not show (the foreground of a blank, the background of a full block).
constexpr std::uint32_t dontCare = 0x80000000u;
constexpr int blinkDontCare = 2;

bool isBlankGlyph(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

struct WantedCell {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t character = 0x20;
    int blink = 0;
};

// The 16 text colours as the terminal is to show them, from the DAC.
struct TextColours {
    std::uint32_t value[16] = {};
    bool black[16] = {};
};

TextColours textColours(const pc::VgaAdapter& vga, ColourDepth depth) {
    TextColours colours;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* rgb = vga.dac.data() + 3 * pc::textColourRegister[i];
        const std::uint8_t r = pc::dacTo8Bit(rgb[0]), g = pc::dacTo8Bit(rgb[1]), b = pc::dacTo8Bit(rgb[2]);
        colours.value[i] = depth == ColourDepth::trueColour
                               ? (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b
                               : nearestPalette256(r, g, b);
        colours.black[i] = (r | g | b) == 0;
    }
    return colours;
}

WantedCell wantedCell(const pc::Cell& cell, const TextColours& colours) {
    WantedCell w;
    w.character = cell.character;
    w.foreground = colours.value[cell.attribute & 15];
    w.background = colours.value[(cell.attribute >> 4) & 7];
    w.blink = (cell.attribute & 0x80) ? 1 : 0;
    if (isBlankGlyph(w.character)) {
        w.foreground = dontCare;
        w.blink = blinkDontCare;
    } else if (w.character == 0xDB && w.blink == 0) {
        w.background = dontCare;
    }
    return w;
}

struct Pen {
    std::uint32_t foreground = terminalDefault;
    std::uint32_t background = terminalDefault;
    bool blink = false;
    bool known = false;
};

bool penFits(const Pen& pen, const WantedCell& w) {
    return pen.known && (w.foreground == dontCare || pen.foreground == w.foreground) &&
           (w.background == dontCare || pen.background == w.background) &&
           (w.blink == blinkDontCare || pen.blink == (w.blink == 1));
}

void putColour(ByteWriter& out, bool background, std::uint32_t colour, ColourDepth depth) {
    out.put(background ? "48;" : "38;");
    if (depth == ColourDepth::trueColour) {
        out.put("2;");
        out.putNumber((colour >> 16) & 0xFF);
        out.put(';');
        out.putNumber((colour >> 8) & 0xFF);
        out.put(';');
        out.putNumber(colour & 0xFF);
    } else {
        out.put("5;");
        out.putNumber(colour);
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
    if (!pen.known) {
        out.put('0');
        separator = true;
        pen = Pen{};
        pen.known = true;
    }
    if (w.blink != blinkDontCare && pen.blink != (w.blink == 1)) {
        next();
        out.put(w.blink == 1 ? "5" : "25");
        pen.blink = w.blink == 1;
    }
    if (w.foreground != dontCare && pen.foreground != w.foreground) {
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

int glyphBytes(std::uint8_t code) {
    const char32_t c = cp437ToUnicode[code];
    return c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
}

std::uint64_t rowHash(const pc::TextGrid& grid, int row, int columns) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int column = 0; column < columns; ++column) {
        const pc::Cell& cell = grid.at(row, column);
        hash = (hash ^ cell.character) * 1099511628211ull;
        hash = (hash ^ cell.attribute) * 1099511628211ull;
    }
    return hash | 1;  // never 0, which stands for unknown
}

void putGlyph(ByteWriter& out, std::uint8_t code) {
    char bytes[3];
    const int n = cp437Utf8(code, bytes);
    for (int i = 0; i < n; ++i) out.put(static_cast<std::uint8_t>(bytes[i]));
}

}  // namespace

void ByteWriter::putNumber(unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) put(static_cast<std::uint8_t>(digits[--n]));
}

ColourDepth colourDepthFromColorterm(const char* colorterm) {
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::trueColour;
    return ColourDepth::palette256;
}

std::uint8_t nearestPalette256(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    const auto nearestLevel = [&](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        return best;
    };
    const auto distance = [&](int r, int g, int b) {
        return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
    };
    const int ri = nearestLevel(red), gi = nearestLevel(green), bi = nearestLevel(blue);
    const int cubeDistance = distance(levels[ri], levels[gi], levels[bi]);
    // The grey ramp 232..255 runs 8, 18, ... 238.
    const int average = (red + green + blue) / 3;
    int grey = (average - 8 + 5) / 10;
    grey = grey < 0 ? 0 : (grey > 23 ? 23 : grey);
    const int greyLevel = 8 + 10 * grey;
    if (distance(greyLevel, greyLevel, greyLevel) < cubeDistance) return static_cast<std::uint8_t>(232 + grey);
    return static_cast<std::uint8_t>(16 + 36 * ri + 6 * gi + bi);
}

TerminalFrame::TerminalFrame(ColourDepth depth)
    : depth_(depth), buffer_(std::make_unique<std::uint8_t[]>(maxFrameBytes)) {}

void TerminalFrame::resize(int terminalRows, int terminalColumns) {
    terminalRows_ = terminalRows < 1 ? 1 : terminalRows;
    terminalColumns_ = terminalColumns < 1 ? 1 : terminalColumns;
    invalidate();
}

void TerminalFrame::invalidate() {
    clearNeeded_ = true;
    pen_ = PenState{};
    cursorRow_ = cursorColumn_ = -1;
    cursorVisible_ = -1;
    cursorStyle_ = -1;
}

std::span<const std::uint8_t> TerminalFrame::render(const pc::VgaAdapter& vga) {
    const pc::TextGrid& grid = vga.grid;
    const int rows = grid.rows < terminalRows_ ? grid.rows : terminalRows_;
    const int columns = grid.columns < terminalColumns_ ? grid.columns : terminalColumns_;
    // Keep the cursor's row in view: a picture scrolling at the bottom stays seen.
    int top = viewTop_;
    if (top > grid.cursorRow) top = grid.cursorRow;
    if (top < grid.cursorRow - rows + 1) top = grid.cursorRow - rows + 1;
    if (top > grid.rows - rows) top = grid.rows - rows;
    if (top < 0) top = 0;
    viewTop_ = top;
    if (grid.rows != shownRows_ || grid.columns != shownColumns_) clearNeeded_ = true;

    ByteWriter out(buffer_.get(), maxFrameBytes);
    const char* const beginSync = "\x1b[?2026h";
    out.put(beginSync);
    const std::size_t bodyStart = out.length();

    Pen pen{pen_.foreground, pen_.background, pen_.blink, pen_.known};
    if (clearNeeded_) {
        out.put("\x1b[0m\x1b[2J");
        pen = Pen{};
        pen.known = true;
        for (ShownCell& cell : shown_) cell.known = false;
        shownRowHash_.fill(0);
        cursorRow_ = cursorColumn_ = -1;
        shownRows_ = grid.rows;
        shownColumns_ = grid.columns;
        clearNeeded_ = false;
    }

    scrollLikeTheDisplay(grid, top, rows, columns, out);

    const TextColours colours = textColours(vga, depth_);
    bool cursorHiddenForFrame = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            ShownCell& shown = shown_[row * pc::maxColumns + column];
            const WantedCell w = wantedCell(grid.at(top + row, column), colours);
            const bool same = shown.known && shown.character == w.character &&
                              (w.foreground == dontCare || shown.foreground == w.foreground) &&
                              (w.background == dontCare || shown.background == w.background) &&
                              (w.blink == blinkDontCare || shown.blink == (w.blink == 1));
            if (same) continue;
            if (cursorVisible_ == 1 && !cursorHiddenForFrame) {
                out.put("\x1b[?25l");  // no cursor flickering over cells being written
                cursorVisible_ = 0;
                cursorHiddenForFrame = true;
            }
            if (cursorRow_ != row || cursorColumn_ != column) {
                const int gap = cursorRow_ == row ? column - cursorColumn_ : 0;
                // Over a short gap, writing the unchanged cells again can be
                // cheaper than a cursor move.
                bool rewrite = gap > 0 && gap <= 3;
                int rewriteBytes = 0;
                for (int k = 0; rewrite && k < gap; ++k) {
                    const WantedCell skipped = wantedCell(grid.at(top + row, cursorColumn_ + k), colours);
                    rewrite = penFits(pen, skipped);
                    rewriteBytes += glyphBytes(skipped.character);
                }
                if (rewrite && rewriteBytes <= (gap == 1 ? 3 : 4)) {
                    for (int k = 0; k < gap; ++k) {
                        const std::uint8_t character = grid.at(top + row, cursorColumn_ + k).character;
                        putGlyph(out, character);
                        shown_[row * pc::maxColumns + cursorColumn_ + k] =
                            ShownCell{pen.foreground, pen.background, character, pen.blink, true};
                    }
                } else if (gap > 0) {
                    out.put("\x1b[");
                    if (gap > 1) out.putNumber(static_cast<unsigned>(gap));
                    out.put('C');
                } else {
                    out.put("\x1b[");
                    out.putNumber(static_cast<unsigned>(row + 1));
                    if (column > 0) {
                        out.put(';');
                        out.putNumber(static_cast<unsigned>(column + 1));
                    }
                    out.put('H');
                }
            }
            setPen(out, pen, w, depth_);
            putGlyph(out, w.character);
            shown = ShownCell{pen.foreground, pen.background, w.character, pen.blink, true};
            cursorRow_ = row;
            cursorColumn_ = column + 1;
            if (cursorColumn_ >= terminalColumns_) cursorRow_ = cursorColumn_ = -1;  // wrap pending
        }
    }

    for (int row = 0; row < rows; ++row) shownRowHash_[row] = rowHash(grid, top + row, columns);

    const int cursorRow = grid.cursorRow - top;
    const int startLine = vga.cursorStart & 0x1F, endLine = vga.cursorEnd & 0x1F;
    const bool cursorShown = !pc::cursorHidden(vga) && startLine <= endLine && cursorRow >= 0 &&
                             cursorRow < rows && grid.cursorColumn < columns;
    if (cursorShown) {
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
    } else if (cursorVisible_ != 0) {
        out.put("\x1b[?25l");
        cursorVisible_ = 0;
    }
    pen_ = PenState{pen.foreground, pen.background, pen.blink, pen.known};

    if (out.length() == bodyStart) return {};
    out.put("\x1b[?2026l");
    return {out.data(), out.length()};
}

void TerminalFrame::scrollLikeTheDisplay(const pc::TextGrid& grid, int top, int rows, int columns, ByteWriter& out) {
    if (rows < 4) return;
    std::array<std::uint64_t, pc::maxRows> wanted{};
    int unmoved = 0;
    for (int row = 0; row < rows; ++row) {
        wanted[row] = rowHash(grid, top + row, columns);
        if (wanted[row] == shownRowHash_[row]) ++unmoved;
    }
    // The shift that leaves the most rows in place; blank rows match anywhere
    // and do not count.
    const std::uint64_t blank = [&] {
        std::uint64_t hash = 14695981039346656037ull;
        for (int column = 0; column < columns; ++column) {
            hash = (hash ^ 0x20) * 1099511628211ull;
            hash = (hash ^ 0x07) * 1099511628211ull;
        }
        return hash | 1;
    }();
    int bestShift = 0, bestMatches = 0;
    for (int shift = 1; shift < rows - 1; ++shift) {
        int matches = 0;
        for (int row = 0; row + shift < rows; ++row)
            if (wanted[row] == shownRowHash_[row + shift] && wanted[row] != blank) ++matches;
        if (matches > bestMatches) {
            bestMatches = matches;
            bestShift = shift;
        }
    }
    if (bestShift == 0 || bestMatches < unmoved + 2) return;

    // Scroll the rows the display occupies, and nothing below them.
    const bool wholeScreen = rows == terminalRows_;
    if (!wholeScreen) {
        out.put("[1;");
        out.putNumber(static_cast<unsigned>(rows));
        out.put('r');
    }
    out.put("[");
    out.putNumber(static_cast<unsigned>(bestShift));
    out.put('S');
    if (!wholeScreen) out.put("[r");
    cursorRow_ = cursorColumn_ = -1;  // setting the margins homes the cursor
    for (int row = 0; row < rows; ++row) {
        const bool kept = row + bestShift < rows;
        for (int column = 0; column < columns; ++column) {
            ShownCell& cell = shown_[row * pc::maxColumns + column];
            if (kept) cell = shown_[(row + bestShift) * pc::maxColumns + column];
            else cell.known = false;
        }
        shownRowHash_[row] = kept ? shownRowHash_[row + bestShift] : 0;
    }
}

std::size_t renderRestore(const pc::VgaAdapter& vga, ColourDepth depth, int terminalColumns, ByteWriter& out) {
    // CAN first: it ends whatever sequence a frame cut short was in the middle of.
    out.put("\x18\x1b[?2026l\x1b[0m\x1b[?1049l");
    const pc::TextGrid& grid = vga.grid;
    const TextColours colours = textColours(vga, depth);
    const int columns = grid.columns < terminalColumns ? grid.columns : terminalColumns;
    for (int row = 0; row < grid.cursorRow && row < grid.rows; ++row) {
        int end = columns;
        while (end > 0) {
            const pc::Cell& cell = grid.at(row, end - 1);
            if (!isBlankGlyph(cell.character) || !colours.black[(cell.attribute >> 4) & 7]) break;
            --end;
        }
        Pen pen;
        for (int column = 0; column < end; ++column) {
            const WantedCell w = wantedCell(grid.at(row, column), colours);
            setPen(out, pen, w, depth);
            putGlyph(out, w.character);
        }
        if (pen.known) out.put("\x1b[0m");
        out.put("\r\n");
    }
    out.put("\x1b[0 q\x1b[?25h");
    return out.length();
}

void renderSuspend(ByteWriter& out) { out.put("\x18\x1b[?2026l\x1b[0m\x1b[?1049l\x1b[0 q\x1b[?25h"); }

void renderTakeOver(ByteWriter& out) { out.put("\x1b[?1049h\x1b[?25l"); }

}  // namespace host
