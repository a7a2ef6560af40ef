// writePiped: pipe colour codes on the direct screen output.
#include <gtest/gtest.h>

#include "presentation/sequence.h"
#include "test_support.h"

using namespace platform;

namespace {

// One call of writePiped on a cleared screen: the attribute before it, the row it must leave and
// the attribute after it.
struct PipeCase {
    const char* name;
    std::string text;
    // Characters ahead of the first valid code are shown in this one.
    std::uint8_t entryAttribute;
    // What the first row shows: characters and, position by position, their attributes.
    std::string shown;
    // Needs an entry for each character of `shown`: the test indexes both with the same position
    // and does not check the length.
    std::vector<std::uint8_t> attributes;
    // A valid code counts even with no character after it, so "ab|07" leaves 7 although both
    // letters were shown in 12.
    std::uint8_t exitAttribute;
};

TEST(PipeWriter, Cases) {
    // A pipe uses up the two characters after it, code or not: "|7xc" drops "7x" and shows c, and
    // in "||15" the second pipe and the 1 are dropped, leaving the 5. A valid code replaces the
    // whole attribute byte: 0xCE followed by "|01" becomes 1, not 0xC1.
    const std::vector<PipeCase> cases = {
        {"empty text writes only the line end", "", 0x1E, "", {}, 0x1E},
        {"no code: written unchanged", "plain", 0x07, "plain", {7, 7, 7, 7, 7}, 0x07},
        {"a code alone sets the attribute", "|15", 0x07, "", {}, 15},
        {"00 and 16 are no codes", "|00a|16b", 0x05, "ab", {5, 5}, 0x05},
        {"a single digit is no code", "|7xc", 0x02, "c", {2}, 0x02},
        {"double pipe: |1 matches nothing, 5 is shown", "||15", 0x07, "5", {7}, 0x07},
        {"a code at the end is applied", "ab|07", 0x0C, "ab", {12, 12}, 0x07},
        {"a lone pipe at the end is dropped", "ab|", 0x0C, "ab", {12, 12}, 0x0C},
        {"a pipe and one digit at the end are dropped", "ab|1", 0x0C, "ab", {12, 12}, 0x0C},
        {"a code clears background and blink", "|01x", 0xCE, "x", {1}, 1},
        {"colours change in the middle", "a|09b|14c", 0x07, "abc", {7, 9, 14}, 14},
        {"every code 01..15 maps to its number", "|01a|02b|03c|04d|05e|06f|07g|08h|09i|10j|11k|12l|13m|14n|15o",
         0x07, "abcdefghijklmno", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
    };
    for (const PipeCase& c : cases) {
        ServicesFixture services;
        startServices();
        clearScreen();
        // writePiped reads and changes this global, so each case sets its own start and does not
        // inherit the previous exit value.
        textAttribute = c.entryAttribute;
        writePiped(c.text);
        const pc::TextView grid = pc::textView(machine.vga);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(grid.at(0, static_cast<int>(i)).character, static_cast<std::uint8_t>(c.shown[i])) << c.name;
            EXPECT_EQ(grid.at(0, static_cast<int>(i)).attribute, c.attributes[i]) << c.name << " at " << i;
        }
        // Catches dropped characters that leak onto the screen: after "ab|1" column 2 must be
        // blank.
        EXPECT_EQ(grid.at(0, static_cast<int>(c.shown.size())).character, ' ') << c.name << ": nothing more shown";
        // The line end is written for every text, the empty one included, so the cursor is at the
        // start of row 1 in all cases.
        EXPECT_EQ(grid.cursorRow, 1) << c.name;
        EXPECT_EQ(grid.cursorColumn, 0) << c.name;
        EXPECT_EQ(textAttribute, c.exitAttribute) << c.name;
    }
}

// A break pending before the writing lets the next character or line end
// through, then writes "^C" and a line end and ends the program.
TEST(PipeWriter, PendingBreakStopsRightAfterTheNextCharacterOrLineEnd) {
    // What the screen shows once the break has ended the program in the middle of writePiped.
    struct BreakCase {
        const char* name;
        std::string text;
        std::string shownRow1;  // the "^C" included
        std::string shownRow2;
        int cursorRow;
        std::uint8_t caretAttribute;  // "^C" in the attribute in force
    };
    // In "|15AB" the code still takes effect and A is shown, then "^C" follows in 15 and B never
    // appears. The empty text has only its line end to let through, so "^C" lands on row 1 in the
    // unchanged 7.
    const std::vector<BreakCase> cases = {
        {"a character, then the break", "|15AB", "A^C", "", 1, 15},
        {"an empty text: the line end, then the break", "", "", "^C", 2, 7},
    };
    for (const BreakCase& c : cases) {
        ServicesFixture services;
        startServices();
        clearScreen();
        machine.keyboard.breakPending = true;
        try {
            writePiped(c.text);
            // Reached only if nothing was thrown; without it a writePiped that ignores the break
            // would skip the exit code check unnoticed.
            ADD_FAILURE() << c.name << ": writePiped returned";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.exitCode, 255) << c.name;
        }
        const pc::TextView grid = pc::textView(machine.vga);
        // Reads up to the first blank, four columns at most: one more than "A^C", so a B written
        // after the break would show.
        const auto row = [&](int r) {
            std::string s;
            for (int col = 0; col < 4 && grid.at(r, col).character != ' '; ++col) s += char(grid.at(r, col).character);
            return s;
        };
        EXPECT_EQ(row(0), c.shownRow1) << c.name;
        EXPECT_EQ(row(1), c.shownRow2) << c.name;
        EXPECT_EQ(grid.cursorRow, c.cursorRow) << c.name;
        EXPECT_EQ(grid.cursorColumn, 0) << c.name;
        const int caretRow = c.shownRow2.empty() ? 0 : 1;
        // "^C" is the last two characters of its row: column 3 - 2 = 1 for "A^C", column 0 for
        // "^C" alone.
        const int caretColumn = static_cast<int>(c.shownRow2.empty() ? c.shownRow1.size() : c.shownRow2.size()) - 2;
        EXPECT_EQ(grid.at(caretRow, caretColumn).attribute, c.caretAttribute) << c.name;
    }
}

// Both lines go out in one session, so the second also depends on where the first left the cursor.
TEST(PipeWriter, CreditLinesReadAsDesigned) {
    ServicesFixture services;
    startServices();
    clearScreen();
    writePiped(creditGroupLine);
    writePiped(creditCoderLine);
    const pc::TextView grid = pc::textView(machine.vga);
    const auto row = [&](int r) {
        std::string s;
        std::vector<int> attributes;
        // Both credit lines are 19 characters wide.
        for (int c = 0; c < 19; ++c) {
            s += static_cast<char>(grid.at(r, c).character);
            attributes.push_back(grid.at(r, c).attribute);
        }
        return std::make_pair(s, attributes);
    };
    const auto [group, groupAttributes] = row(0);
    EXPECT_EQ(group, "\xDA\xC4\xC4\xC4 ANSi: VaLMoRiX");
    // Spaces carry an attribute as well, so they have entries here.
    EXPECT_EQ(groupAttributes, (std::vector<int>{15, 15, 7, 8, 8, 9, 9, 9, 9, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3}));
    const auto [coder, coderAttributes] = row(1);
    EXPECT_EQ(coder, "\xDA\xC4\xC4\xC4 Coding: ZoRBiT");
    EXPECT_EQ(coderAttributes, (std::vector<int>{15, 15, 7, 8, 8, 9, 9, 9, 9, 9, 9, 1, 1, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(grid.cursorRow, 2);
    EXPECT_EQ(grid.cursorColumn, 0);
    // The line end does not reset the colour: the last one stays in force.
    EXPECT_EQ(textAttribute, 3);
}

}  // namespace
