// The console device's ANSI driver, driven with small streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art_like_stream.h"
#include "pc/console.h"
#include "pc/vga.h"

namespace {

struct Screen {
    std::vector<pc::Cell> cells;
    pc::TextGrid grid;
    pc::AnsiConsole console;

    // The cells must number rows times the 80 columns set below, because the console finds its
    // cells through the grid's size.
    explicit Screen(int rows) : cells(static_cast<std::size_t>(80 * rows)) {
        grid.rows = rows;
        grid.columns = 80;
    }
    // Each call is one write. The console and grid keep their state in between, so pushing a
    // stream in pieces is the same as a program writing it in pieces.
    void push(const std::string& bytes) {
        pc::consoleWrite(console, cells, grid, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // 1-based, as the art counts them.
    pc::Cell cell(int row, int column) const { return pc::textView(cells, grid).at(row - 1, column - 1); }
    // Trailing blanks are cut, so an empty row gives an empty string. Colours are not looked at.
    std::string rowText(int row) const {
        std::string s;
        for (int c = 1; c <= 80; ++c) s += static_cast<char>(cell(row, c).character);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

// One stream with the cursor and the cells it must leave behind. Cells that matter are listed one
// by one; the rest are compared between the split and unsplit runs.
struct Case {
    const char* name;
    int rows;
    std::string input;
    int cursorRow, cursorColumn;  // 1-based
    // Expected cells: {row, column, character, attribute}; attribute -1 ignores it.
    std::vector<std::array<int, 4>> cells;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string ESC = "\x1B";

// In the first case X fills column 80 and the cursor goes at once to row 2, so CR LF leads on to
// row 3 and row 2 stays blank. In the case of the cursor moved up from the bottom row, ESC[A goes
// to row 24, CR LF returns to row 25 without scrolling, and 36 steps right put W in column 37.
std::vector<Case> cases() {
    // An attribute has the background in its high digit and the foreground in its low one; bold
    // adds 8 to the low digit and blink 8 to the high one. ESC[5;34;42m is blue 1 on green 2 with
    // blink: 0xA1. For 1;5;7;8;31;42 the colours change places and conceal paints red on red:
    // 0xC4. Taking away conceal gives 0xCA, then reverse 0xAC, blink 0x2C and bold 0x24. The
    // settings must therefore be kept apart and joined afresh, as the byte alone could not be
    // undone.
    return {
        {"glyph in column 80 wraps at once; CR LF then leaves a blank row", 25,
         ESC + "[1;80HX\r\nY", 3, 2, {{1, 80, 'X', 0x07}, {3, 1, 'Y', 0x07}, {2, 1, ' ', -1}}},
        {"glyph in the bottom-right cell scrolls at once", 25,
         "top" + ESC + "[25;80HZ", 25, 1, {{24, 80, 'Z', -1}, {25, 1, ' ', 0x07}}},
        {"row end: CR LF is the row break", 25, "ab\r\ncd", 2, 3, {{2, 1, 'c', -1}}},
        {"saved cursor: CR LF undone by ESC[u", 25,
         ESC + "[7;1H" + ESC + "[14C" + ESC + "[s\r\n" + ESC + "[uQ", 7, 16, {{7, 15, 'Q', -1}}},
        {"cursor up on the bottom row: CR LF never scrolls", 25,
         "keep" + ESC + "[25;37H" + ESC + "[A\r\n" + ESC + "[36CW", 25, 38, {{1, 1, 'k', -1}, {25, 37, 'W', -1}}},
        {"column 80 boundary on the bottom row", 25,
         "keep" + ESC + "[25;1H" + repeat("a", 79) + "\r\n" + ESC + "[A" + ESC + "[79C" + "Bn", 25, 2,
         {{24, 79, 'a', -1}, {24, 80, 'B', -1}, {25, 1, 'n', -1}, {1, 1, ' ', -1}}},
        {"ESC[255D from column 70 reaches column 1", 25, ESC + "[3;70H" + ESC + "[255D", 3, 1, {}},
        {"moves stop at the edges", 25, ESC + "[99;99H" + ESC + "[5B" + ESC + "[C", 25, 80, {}},
        {"ESC[A stops at row 1; ESC[0A moves one", 25, ESC + "[2;5H" + ESC + "[9A" + ESC + "[3;5H" + ESC + "[0A", 2, 5, {}},
        {"ESC[H alone homes; f is H", 25, ESC + "[9;9H" + ESC + "[H" + ESC + "[4;6f", 4, 6, {}},
        {"SGR: bold carries to later colours until 0", 25,
         ESC + "[1;30ma" + ESC + "[33mb" + ESC + "[0mc" + ESC + "[0;31;47md" + ESC + "[46;1;37me", 1, 6,
         {{1, 1, 'a', 0x08}, {1, 2, 'b', 0x0E}, {1, 3, 'c', 0x07}, {1, 4, 'd', 0x74}, {1, 5, 'e', 0x3F}}},
        {"SGR: blink, reverse, conceal, empty list", 25,
         ESC + "[5;34;42ma" + ESC + "[m" + ESC + "[7mb" + ESC + "[0;8;33;41mc", 1, 4,
         {{1, 1, 'a', 0xA1}, {1, 2, 'b', 0x70}, {1, 3, 'c', 0x44}}},
        {"ESC[2J fills with the current attribute and homes", 25,
         "x" + ESC + "[44m" + ESC + "[2J", 1, 1, {{1, 1, ' ', 0x17}, {25, 80, ' ', 0x17}}},
        {"ED 0 erases from the cursor to the end of the screen", 25,
         "ab" + ESC + "[2;1Hcd" + ESC + "[44m" + ESC + "[1;2H" + ESC + "[J", 1, 2,
         {{1, 1, 'a', 0x07}, {1, 2, ' ', 0x17}, {1, 80, ' ', 0x17}, {2, 1, ' ', 0x17}, {25, 80, ' ', 0x17}}},
        {"ED 1 erases from the top to the cursor, its cell included", 25,
         "abc" + ESC + "[2;1Hde" + ESC + "[41m" + ESC + "[2;1H" + ESC + "[1J", 2, 1,
         {{1, 1, ' ', 0x47}, {1, 3, ' ', 0x47}, {1, 80, ' ', 0x47}, {2, 1, ' ', 0x47}, {2, 2, 'e', 0x07}, {3, 1, ' ', 0x07}}},
        {"EL 1 erases from the row's start to the cursor, its cell included", 25,
         "abcd" + ESC + "[45m" + ESC + "[1;2H" + ESC + "[1K", 1, 2,
         {{1, 1, ' ', 0x57}, {1, 2, ' ', 0x57}, {1, 3, 'c', 0x07}, {1, 4, 'd', 0x07}}},
        {"EL 2 erases the whole row and no other", 25,
         "x" + ESC + "[2;1Habcd" + ESC + "[3;1Hy" + ESC + "[2;3H" + ESC + "[46m" + ESC + "[2K", 2, 3,
         {{1, 1, 'x', 0x07}, {2, 1, ' ', 0x37}, {2, 4, ' ', 0x37}, {2, 80, ' ', 0x37}, {3, 1, 'y', 0x07}}},
        {"SGR 28, 27, 25 and 22 undo conceal, reverse, blink and bold one by one", 25,
         ESC + "[1;5;7;8;31;42ma" + ESC + "[28mb" + ESC + "[27mc" + ESC + "[25md" + ESC + "[22me", 1, 6,
         {{1, 1, 'a', 0xC4}, {1, 2, 'b', 0xCA}, {1, 3, 'c', 0xAC}, {1, 4, 'd', 0x2C}, {1, 5, 'e', 0x24}}},
        {"SGR 39 and 49 give the default foreground and background back", 25,
         ESC + "[1;33;44mf" + ESC + "[39mg" + ESC + "[49mh", 1, 4,
         {{1, 1, 'f', 0x1E}, {1, 2, 'g', 0x1F}, {1, 3, 'h', 0x0F}}},
        {"ESC[K erases to the end of the row", 25, repeat("z", 10) + ESC + "[1;4H" + ESC + "[K", 1, 4,
         {{1, 3, 'z', -1}, {1, 4, ' ', -1}, {1, 10, ' ', -1}}},
        {"every byte but ESC CR LF is a glyph", 25, std::string("\x07\x08\x09\x80\x9F\xFF", 6), 1, 7,
         {{1, 1, 0x07, -1}, {1, 2, 0x08, -1}, {1, 3, 0x09, -1}, {1, 4, 0x80, -1}, {1, 5, 0x9F, -1}, {1, 6, 0xFF, -1}}},
        {"unknown and private sequences are consumed whole", 25,
         ESC + "[?25l" + ESC + "[6n" + ESC + "[=3h" + ESC + "[1 q" + ESC + "Mx", 1, 2, {{1, 1, 'x', 0x07}}},
        {"a malformed sequence is dropped with the byte that broke it", 25,
         ESC + "[1;2\xDBX", 1, 2, {{1, 1, 'X', 0x07}}},
        {"CR and LF inside a sequence both act, and it goes on", 25,
         ESC + "[5;10Hab" + ESC + "[3\r\nCY", 6, 5, {{5, 10, 'a', -1}, {6, 4, 'Y', -1}}},
        {"ESC inside a sequence starts a new one", 25, ESC + "[3" + ESC + "[2;3HX", 2, 4, {{2, 3, 'X', -1}}},
        {"forty parameters do no harm", 25, ESC + "[" + repeat("1;", 40) + "31mA" + ESC + "[3;3HB", 3, 4,
         {{1, 1, 'A', 0x07}, {3, 3, 'B', -1}}},
        {"ten-digit values are clamped", 25, ESC + "[9999999999C" + ESC + "[4294967297;2H", 25, 2, {}},
        {"LF on the bottom row scrolls in a blank row on black", 25,
         ESC + "[44m" + "first" + ESC + "[25;1H\n", 25, 1, {{25, 1, ' ', 0x07}, {1, 1, ' ', 0x07}}},
    };
}

// The grid counts from 0 and the cases from 1, hence the added ones. The checks are EXPECTs so
// that one run shows all the differences of a case, with the text in how naming the split.
void expectCase(const Screen& s, const Case& c, const std::string& how) {
    EXPECT_EQ(s.grid.cursorRow + 1, c.cursorRow) << c.name << how;
    EXPECT_EQ(s.grid.cursorColumn + 1, c.cursorColumn) << c.name << how;
    for (const auto& [row, column, character, attribute] : c.cells) {
        EXPECT_EQ(s.cell(row, column).character, character) << c.name << how << " at " << row << "," << column;
        // Skips the colour where the case gives -1 because only the character matters there.
        if (attribute >= 0) {
            EXPECT_EQ(s.cell(row, column).attribute, attribute) << c.name << how << " at " << row << "," << column;
        }
    }
}

TEST(Console, CasesGiveTheSameScreenWhateverTheSplit) {
    for (const Case& c : cases()) {
        Screen whole(c.rows);
        whole.push(c.input);
        // The unsplit run is held against the table first; after that it serves as the pattern for
        // the split runs.
        expectCase(whole, c, "");
        for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
            Screen split(c.rows);
            split.push(c.input.substr(0, cut));
            split.push(c.input.substr(cut));
            expectCase(split, c, " (split at " + std::to_string(cut) + ")");
            // The table names only a few cells, so whole rows are compared as well. That catches a
            // stray glyph in a place no case mentions.
            for (int r = 1; r <= c.rows; ++r) ASSERT_EQ(split.rowText(r), whole.rowText(r)) << c.name;
        }
    }
}

// Long writes take the console's fast path (glyph runs sixteen at a time);
// single bytes never do. Both must draw the same, for sequences of every
// kind, seen once and many times.
TEST(Console, LongWritesDrawAsByteByByteDoes) {
    // Besides common sequences this holds an unknown colour 99, seventeen parameters, a private
    // sequence and a row far out of range. That last one lands on the bottom row, where the 83
    // blocks fill all 80 columns and run three further, so a single long run has to wrap and
    // scroll midway.
    const std::string mixed = ESC + "[0;1;33;44m\xDB\xDC" + ESC + "[1;31;44;5;7;8;22m\xB1" + ESC + "[m+" + ESC + "[;m" +
                              ESC + "[0;99mA" + ESC + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mB" + ESC + "[?25lC" +
                              ESC + "[12;40H\xDF" + ESC + "[3C" + ESC + "[3D-" + ESC + "[K" + ESC + "[2K" + ESC + "[1J" + ESC + "[A" +
                              ESC + "[5;80HX" + ESC + "[31mY" + ESC + "[s\r\n" +
                              ESC + "[u" + ESC + "[99999;1H" + ESC + "[7m" + std::string(83, '\xDB') + ESC + "[27m\x9B\x85";
    // The last stream ends in an unfinished ESC[, so the two parsers are also compared in the
    // middle of a sequence.
    const std::string streams[] = {streamgen::artLikeStream(20000, 7, 25), repeat(mixed, 40),
                                   streamgen::artLikeStream(3000, 9, 50) + repeat(mixed, 3) + "\x1B["};
    // Both ways of wrapping at column 80 are run, as a long glyph run meets the row's end
    // differently in each.
    for (const bool deferred : {false, true}) {
        for (const std::string& stream : streams) {
            Screen whole(25), bytewise(25);
            whole.console.deferredWrap = bytewise.console.deferredWrap = deferred;
            whole.push(stream);
            for (const char b : stream) bytewise.push(std::string(1, b));
            // ASSERT stops at the first cell that differs; one slip early in a stream could
            // otherwise report up to 2000 cells twice over.
            for (std::size_t i = 0; i < whole.cells.size(); ++i) {
                ASSERT_EQ(whole.cells[i].character, bytewise.cells[i].character) << "cell " << i;
                ASSERT_EQ(whole.cells[i].attribute, bytewise.cells[i].attribute) << "cell " << i;
            }
            EXPECT_EQ(whole.grid.cursorRow, bytewise.grid.cursorRow);
            EXPECT_EQ(whole.grid.cursorColumn, bytewise.grid.cursorColumn);
            // Equal screens are not enough. The attribute, parser state and pending wrap decide
            // what the next byte does, so a difference here would show only in a later write.
            EXPECT_EQ(pc::consoleAttribute(whole.console), pc::consoleAttribute(bytewise.console));
            EXPECT_EQ(whole.console.ignoredSequences, bytewise.console.ignoredSequences);
            EXPECT_EQ(whole.console.parser.state, bytewise.console.parser.state);
            EXPECT_EQ(whole.console.wrapPending, bytewise.console.wrapPending);
        }
    }
}

TEST(Console, SameStreamGivesTheSameBottomRowsOn25And50Rows) {
    // A picture 40 rows tall, its rows below 25 entered by line ends.
    std::string stream = ESC + "[40m" + ESC + "[2J";
    // Every row ends in CR LF, so forty of them take the cursor from row 1 to row 41. The rows are
    // far shorter than 80 columns, so no wrap adds to that count.
    for (int r = 1; r <= 40; ++r) stream += "row " + std::to_string(r) + ESC + "[0;3" + std::to_string(r % 8) + "m\xDB\r\n";
    Screen tall(50), short25(25);
    tall.push(stream);
    short25.push(stream);
    EXPECT_EQ(tall.grid.cursorRow + 1, 41);
    EXPECT_EQ(short25.grid.cursorRow + 1, 25);
    // The short screen has scrolled 41 - 25 = 16 rows, so its row r holds what the tall one has in
    // row r + 16. Row 25 is left out, being the empty row of the cursor.
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(short25.rowText(r), tall.rowText(r + 16)) << r;
}

TEST(Console, GrowingCanvasNeverScrollsAndCountsItsRows) {
    std::vector<pc::Cell> cells(80 * 200);
    // The cells must cover all 200 rows, since the grid hands out places down to its last row
    // instead of moving its contents up.
    pc::TextGrid grid{.columns = 80, .rows = 200, .scrolls = false};
    pc::AnsiConsole console;
    const std::string stream = ESC + "[40m" + ESC + "[2J" + ESC + "[5;1Hx\r\n\r\n";
    pc::consoleWrite(console, cells, grid, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    // The x is in row 5 and two line ends lead to row 7: a row counts as used once the cursor
    // reaches it, even with nothing drawn there. Clearing the screen does not count, or all 200
    // rows would be used.
    EXPECT_EQ(console.usedRows, 7);
    // cellAt counts from 0, so row 4 is the fifth row.
    EXPECT_EQ(pc::cellAt(cells, grid, 4, 0).character, 'x');
}

// The adapter's screen slides down its memory as it scrolls and is copied
// back where the memory ends; it must show what a grid that moves its rows
// shows, scroll after scroll, through several of those copies.
TEST(Vga, ScrollingShowsTheSameAsMovingTheRows) {
    // The 8x8 font shows more rows, so the window onto the memory is taller and reaches the
    // memory's end after fewer scrolls.
    for (const bool font8x8 : {false, true}) {
        pc::VgaAdapter vga;
        pc::setVideoMode(vga, 3, font8x8);
        pc::AnsiConsole console;
        // This is the grid to compare with, its cells holding exactly one screen. It takes its
        // height from the adapter, so the mode must be set before.
        Screen moved(vga.grid.rows);
        bool slid = false, copiedBack = false;
        // Dividing by 80 turns cells into rows, so the loop writes three times as many lines as
        // the memory has rows. Each line ends in a line end and, once the screen is full, scrolls
        // by one.
        for (int line = 1; line <= 3 * pc::textMemoryCells / 80; ++line) {
            const std::string text = ESC + "[3" + std::to_string(line % 8) + "mline " + std::to_string(line) + "\r\n";
            // Taken before the write, because the direction in which start moves tells a slide
            // from a copy back: it grows in the one and falls in the other.
            const int before = vga.grid.start;
            pc::consoleWrite(console, vga.memory, vga.grid, reinterpret_cast<const std::uint8_t*>(text.data()),
                             text.size());
            moved.push(text);
            slid = slid || vga.grid.start > before;
            copiedBack = copiedBack || vga.grid.start < before;
            ASSERT_GE(vga.grid.start, 0);
            // The whole window must lie inside the memory. This is checked before the loop below
            // reads from it.
            ASSERT_LE(vga.grid.start + vga.grid.rows * 80, pc::textMemoryCells);
            for (int i = 0; i < vga.grid.rows * 80; ++i) {
                ASSERT_EQ(pc::screenCells(vga)[i].character, moved.cells[i].character) << "line " << line << " cell " << i;
                ASSERT_EQ(pc::screenCells(vga)[i].attribute, moved.cells[i].attribute) << "line " << line << " cell " << i;
            }
        }
        // Without this the test would also pass for an adapter that simply moved its rows and
        // never changed start.
        EXPECT_TRUE(slid && copiedBack);
        // A copy shows the same screen from its own memory.
        const pc::VgaAdapter copy = vga;
        EXPECT_EQ(copy.grid.start, vga.grid.start);
        // The view must point into the copy's own memory. A stored pointer would still lead to the
        // first adapter after copying, and would go wrong as soon as that one changed or was gone.
        EXPECT_EQ(pc::textView(copy).cells, copy.memory.data() + copy.grid.start);
        // The length is in bytes, cell size times 80 times the rows, so characters and attributes
        // are compared together.
        EXPECT_EQ(std::memcmp(pc::textView(copy).cells, pc::screenCells(vga), sizeof(pc::Cell) * 80 * vga.grid.rows), 0);
    }
}

TEST(Vga, ModeSetLoadsTheDefaultPaletteAndGeometry) {
    pc::VgaAdapter vga;
    EXPECT_FALSE(pc::showsText(vga)) << "no text before the first mode set";
    // The palette is blanked first so that the colours found after the mode set can only have come
    // from it.
    vga.dac.fill(0);
    pc::setVideoMode(vga, 3, true);
    EXPECT_TRUE(pc::showsText(vga));
    EXPECT_EQ(vga.grid.rows, 50);
    EXPECT_EQ(vga.dac, pc::defaultPalette());
    // The kind has to be changed before the mode is set, as the rows are worked out then. The 8x8
    // font gives 400 / 8 = 50 rows on the VGA, but 350 / 8 = 43 whole rows on the EGA.
    vga.kind = pc::AdapterKind::ega;
    pc::setVideoMode(vga, 3, true);
    EXPECT_EQ(vga.grid.rows, 43);
    pc::setVideoMode(vga, 1, false);
    EXPECT_EQ(vga.grid.columns, 40);
    // Text colour 6 is brown through register 20; 8..15 are registers 56..63.
    const auto rgb = [&](int colour) {
        const int r = pc::textColourRegister[colour];
        return std::array<int, 3>{vga.dac[3 * r], vga.dac[3 * r + 1], vga.dac[3 * r + 2]};
    };
    EXPECT_EQ(rgb(6), (std::array<int, 3>{42, 21, 0}));
    EXPECT_EQ(rgb(7), (std::array<int, 3>{42, 42, 42}));
    EXPECT_EQ(rgb(8), (std::array<int, 3>{21, 21, 21}));
    EXPECT_EQ(rgb(14), (std::array<int, 3>{63, 63, 21}));
    EXPECT_EQ(rgb(15), (std::array<int, 3>{63, 63, 63}));
    // DAC values run from 0 to 63 and must spread over the full 0 to 255: 42 * 255 / 63 = 170.
    // Merely shifting left by two would give 252 for 63, and white would not be quite white.
    EXPECT_EQ(pc::dacTo8Bit(63), 255);
    EXPECT_EQ(pc::dacTo8Bit(42), 170);
    EXPECT_EQ(pc::dacTo8Bit(21), 85);
    pc::setVideoMode(vga, 0x13, false);
    EXPECT_FALSE(pc::showsText(vga)) << "a graphics mode keeps no text";
}

}  // namespace
