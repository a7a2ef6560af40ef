// The five screens the program carries: where each draws, how far it
// scrolls, its caption, and what its stream depends on in the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "screen.h"
#include "screens/screen_stream.h"
#include "stream_check.h"

namespace {

using namespace artc;

const std::string E = "\x1B[";

// Joins a screen's records, each with CR LF, as drawScreen sends them. The number counts from 1,
// the array from 0.
std::string streamOf(int screenNumber) {
    std::string stream;
    for (const ArtRecord record : artScreens[screenNumber - 1]) {
        stream += record;
        stream += "\r\n";
    }
    return stream;
}

int foreground(pc::Cell cell) { return cell.attribute & 0x0F; }
// Four bits, so the blink bit counts as well: 0x80 gives 8, and a blinking cell fails a test for
// background 0.
int background(pc::Cell cell) { return (cell.attribute >> 4) & 0x0F; }

// Rows and columns count from 1. endRow is where the cursor rests after the final line end, one
// below lastArtRow.
struct Geometry {
    int screen;
    int firstArtRow, lastArtRow, firstColumn, lastColumn, endRow;
    int scrolledOn50, scrolledOn43;
};

// The scroll figures are endRow less the screen's rows, or 0 if it fits: screen 2 ends on row 76,
// so 76 - 50 = 26 and 76 - 43 = 33.
const Geometry geometries[] = {
    {1, 6, 16, 3, 79, 17, 0, 0},    {2, 6, 75, 1, 80, 76, 26, 33}, {3, 5, 66, 1, 79, 67, 17, 24},
    {4, 6, 57, 1, 77, 58, 8, 15},   {5, 10, 100, 1, 80, 101, 51, 58},
};

// Checks the stream's own figures first, then replays it on a tall canvas and on screens of 50 and
// 43 rows. The canvas is the reference for what the shorter screens must still show.
TEST(ArtScreens, EachKeepsItsPlaceAndScrollsByItsRowsOn50And43Rows) {
    for (const Geometry& g : geometries) {
        SCOPED_TRACE("screen " + std::to_string(g.screen));
        const std::string stream = streamOf(g.screen);
        const StreamReport report = checkStream(stream);
        for (const Violation& v : report.violations) ADD_FAILURE() << "record " << v.record << ": " << v.rule;
        const StreamFigures& f = report.figures;
        EXPECT_EQ(f.firstArtRow, g.firstArtRow);
        EXPECT_EQ(f.lastArtRow, g.lastArtRow);
        EXPECT_EQ(f.firstColumn, g.firstColumn);
        EXPECT_EQ(f.lastColumn, g.lastColumn);
        EXPECT_EQ(f.endRow, g.endRow);

        Screen canvas(0);
        canvas.write(stream);
        EXPECT_EQ(canvas.cursorRow(), g.endRow);
        EXPECT_EQ(canvas.cursorColumn(), 1);
        // On a real screen the picture's last rows stay, shifted up by the rows scrolled.
        for (const auto& [rows, scrolled] : {std::pair{50, g.scrolledOn50}, std::pair{43, g.scrolledOn43}}) {
            Screen screen(rows);
            screen.write(stream);
            // Once the picture scrolls, the cursor stays on the bottom row.
            EXPECT_EQ(screen.cursorRow(), std::min(g.endRow, rows));
            // Ends both loops at the first difference, so a shifted picture gives one failure and
            // not thousands.
            bool same = true;
            for (int r = 1; r <= rows && same; ++r)
                for (int c = 1; c <= screenColumns && same; ++c) {
                    // For screen 2 on 50 rows, screen row 1 must match canvas row 27.
                    const pc::Cell want = normalised(canvas.at(r + scrolled, c));
                    const pc::Cell got = normalised(screen.at(r, c));
                    same = want.character == got.character && want.attribute == got.attribute;
                    if (!same) ADD_FAILURE() << rows << " rows: screen row " << r << ", column " << c;
                }
        }
    }
}

struct Caption {
    int screen, row, column;
    std::vector<int> colours;  // the foregrounds the caption is lettered in
};

// Reads each caption back cell by cell, collecting its text and the set of foregrounds used, then
// makes sure that the rest of the row holds no printable ASCII.
TEST(ArtScreens, CaptionsNameBothGroupsAndTheYearInTheirColours) {
    const Caption captions[] = {
        {2, 35, 54, {3, 8, 9, 11}},  // cyan, dark grey, light blue, light cyan
        {3, 41, 53, {3, 8, 9}},
        {4, 52, 3, {3, 8, 9, 11}},
    };
    // These 27 characters fit exactly on screen 2: from column 54 they end in column 80.
    const std::string text = "-=VaLMoRiX=- [QuiLLoNe] '96";
    for (const Caption& caption : captions) {
        SCOPED_TRACE("screen " + std::to_string(caption.screen));
        Screen canvas(0);
        canvas.write(streamOf(caption.screen));
        std::string found;
        std::vector<int> used;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const pc::Cell cell = canvas.at(caption.row, caption.column + i);
            found += static_cast<char>(cell.character);
            // A space shows no foreground, so its colour must not enter the set.
            if (cell.character == ' ') continue;
            EXPECT_EQ(background(cell), 0) << "column " << caption.column + i;
            if (std::find(used.begin(), used.end(), foreground(cell)) == used.end()) used.push_back(foreground(cell));
        }
        EXPECT_EQ(found, text);
        // The colours were gathered in order of appearance; the expected lists are ascending.
        std::sort(used.begin(), used.end());
        EXPECT_EQ(used, caption.colours);
        // Nothing lettered elsewhere on the row: the caption stands alone.
        for (int c = 1; c <= screenColumns; ++c) {
            if (c >= caption.column && c < caption.column + static_cast<int>(text.size())) continue;
            const std::uint8_t ch = canvas.at(caption.row, c).character;
            EXPECT_FALSE(ch > 0x20 && ch < 0x7F) << "column " << c;
        }
    }
}

// Stops before the cursor's row, which lies below the art. The range tested is 0x21 to 0x7E, so
// spaces and CP437 graphics pass.
TEST(ArtScreens, ScreenFiveHasNoLettersAtAll) {
    Screen canvas(0);
    canvas.write(streamOf(5));
    for (int r = 1; r < canvas.cursorRow(); ++r)
        for (int c = 1; c <= screenColumns; ++c) {
            const std::uint8_t ch = canvas.at(r, c).character;
            EXPECT_FALSE(ch > 0x20 && ch < 0x7F) << "row " << r << ", column " << c;
        }
}

TEST(ArtScreens, TitleEndsWithTheSpacedPresentsLine) {
    const ArtScreen title = artScreens[0];
    // The last move goes to column 1 of row 16 and then 31 to the right, so the P lands in column
    // 32. The closing reset keeps the last colour from leaking into what follows.
    EXPECT_EQ(std::string(title.back()), E + "15;1H" + E + "16;1H" + E + "31C" + E + "32mP " + E + "0;32mR E " + E +
                                             "1;30mS E " + E + "0;32mN T " + E + "1mS" + E + "0m");
}

// The colonnade's shafts of screen 3 repeat row for row; screen 2 enters
// row 22 by the wrap after column 80 of row 21.
TEST(ArtScreens, RepeatedRowsAndTheWrapIntoRow22) {
    Screen canvas(0);
    canvas.write(streamOf(3));
    auto sameRows = [&canvas](int a, int b) {
        for (int c = 1; c <= screenColumns; ++c)
            if (canvas.at(a, c).character != canvas.at(b, c).character ||
                canvas.at(a, c).attribute != canvas.at(b, c).attribute)
                return false;
        return true;
    };
    // Rows 47 to 51 form one run and 52 to 55 another.
    for (int r = 48; r <= 51; ++r) EXPECT_TRUE(sameRows(47, r)) << "row " << r;
    for (int r = 53; r <= 55; ++r) EXPECT_TRUE(sameRows(52, r)) << "row " << r;
    // The two runs must differ, or blank rows throughout would pass as well.
    EXPECT_FALSE(sameRows(47, 52));

    const StreamFigures f = checkStream(streamOf(2)).figures;
    // No cursor move may target row 22, while rows 21 and 23 have one each: row 22 is reached by
    // the wrap alone.
    EXPECT_EQ(std::count(f.moveRows.begin(), f.moveRows.end(), 22), 0);
    EXPECT_EQ(std::count(f.moveRows.begin(), f.moveRows.end(), 21), 1);
    EXPECT_EQ(std::count(f.moveRows.begin(), f.moveRows.end(), 23), 1);
}

// Screens 2 and 5 write column 80 and go on after the wrap; a console that
// holds the wrap until the next glyph draws them wrongly. The others do not
// care.
TEST(ArtScreens, ADeferredWrapBreaksScreensTwoAndFiveOnly) {
    for (int n = 1; n <= 5; ++n) {
        const std::string stream = streamOf(n);
        // The same stream goes to two tall canvases; the second holds the wrap after column 80
        // until the next glyph.
        Screen now(0), held(0, true);
        now.write(stream);
        held.write(stream);
        // A different final row already settles it; otherwise the cells are compared until one
        // differs.
        bool same = now.cursorRow() == held.cursorRow();
        for (int r = 1; r <= now.cursorRow() && same; ++r)
            for (int c = 1; c <= screenColumns && same; ++c)
                same = normalised(now.at(r, c)).character == normalised(held.at(r, c)).character &&
                       normalised(now.at(r, c)).attribute == normalised(held.at(r, c)).attribute;
        // Screens 1, 3 and 4 must come out equal, and 2 and 5 must differ, so the test also fails
        // if those two stop depending on the immediate wrap.
        EXPECT_EQ(same, n != 2 && n != 5) << "screen " << n;
    }
}

}  // namespace
