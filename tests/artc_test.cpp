// artc: round trips through the encoder and the console, the stream checker's
// rules, and the tool's handling of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "art_error.h"
#include "encoder.h"
#include "files.h"
#include "screen.h"
#include "source.h"
#include "stream_check.h"
#include "test_helpers.h"

namespace {

using namespace artc;

// Checks a picture encoder, the checker of the record streams it makes, and the command-line tool
// built on both. Pictures come from source files, from cells set by hand or from a seeded
// generator; they are encoded, played on simulated screens and compared cell by cell, and the same
// records go through checkStream. The checker is also fed handmade streams, both well formed and
// with one form broken on purpose. The tool tests run the binary through the shell in a folder of
// their own and judge it by exit code, error text and the files it leaves. There, stdout.txt and
// stderr.txt are overwritten by each run, so a test must look at one run's text before starting
// the next.
const std::string E = "\x1B[";

// The records played as drawScreen sends them, onto a screen that already
// shows something else in other colours.
void play(Screen& screen, const std::vector<std::string>& records) {
    // Bold yellow on blue is left active and 30 rows are filled with X, so a stream that forgot to
    // clear the screen or to set its first colour would show the leftovers in the comparison.
    screen.write(E + "1;33;44m");
    for (int i = 0; i < 30 * screenColumns; ++i) screen.write("X");
    screen.write(E + "H");
    for (const std::string& record : records) {
        screen.write(record);
        screen.write("\r\n");
    }
}

// The picture, blank below its last row, must come back on the growing
// canvas and as the bottom rows of 25, 43 and 50-row screens.
void expectRoundTrip(const Picture& picture, const std::vector<std::string>& records, const std::string& name) {
    // The line end played after the last record puts the cursor one row below the art: a 26-row
    // picture ends on row 27.
    const int endRow = picture.rows + 1;
    {
        Screen canvas(0);
        play(canvas, records);
        const Picture drawn = captureArt(canvas);
        EXPECT_EQ(drawn.rows, picture.rows) << name;
        // The sizes are compared first because std::equal reads as many picture cells as the
        // canvas has; with fewer in the picture it would run past the end.
        EXPECT_TRUE(drawn.cells.size() == picture.cells.size() &&
                    std::equal(drawn.cells.begin(), drawn.cells.end(), picture.cells.begin(),
                               [](pc::Cell a, pc::Cell b) {
                                   return a.character == b.character && a.attribute == b.attribute;
                               }))
            << name << ": the canvas differs from the picture";
        EXPECT_EQ(canvas.cursorRow(), endRow) << name;
        EXPECT_EQ(canvas.cursorColumn(), 1) << name;
    }
    for (const int rows : {25, 43, 50}) {
        Screen screen(rows);
        play(screen, records);
        // Screen row r shows picture row r + scrolled. With 26 picture rows the end row is 27, so
        // a 25-row screen has scrolled by 2: its row 1 shows picture row 3 and its row 25 shows
        // row 27, which lies below the art and must be blank.
        const int scrolled = rowsScrolled(endRow, rows);
        for (int r = 1; r <= rows; ++r) {
            const int pictureRow = r + scrolled;
            for (int c = 1; c <= screenColumns; ++c) {
                const pc::Cell want = pictureRow <= picture.rows ? picture.at(pictureRow, c) : pc::Cell{0x20, 0x07};
                // Cells set through put pass through normalised as well, so both sides of the
                // comparison are in the same form.
                const pc::Cell got = normalised(screen.at(r, c));
                // A fatal assertion leaves this helper at the first wrong cell, which spares up to
                // 4000 messages for one 50-row screen. It doesn't stop the calling test, which
                // goes on to its next statement.
                ASSERT_TRUE(got.character == want.character && got.attribute == want.attribute)
                    << name << ": " << rows << "-row screen, picture row " << pictureRow << ", column " << c;
            }
        }
        // An end row that fits is reached as it is, 17 on 25 rows; one that doesn't leaves the
        // cursor on the bottom row, as 101 does on all three screens.
        EXPECT_EQ(screen.cursorRow(), std::min(endRow, rows)) << name;
    }
}

// Joins the records into one stream and reports each violation as a failure of its own, with its
// record number. The 75-byte limit is also measured here directly, so it doesn't rest on the
// checker alone.
void expectClean(const std::vector<std::string>& records, const std::string& name) {
    const StreamReport report = checkStream(recordStream(records));
    for (const Violation& v : report.violations) ADD_FAILURE() << name << ": record " << v.record << ": " << v.rule;
    for (const std::string& record : records) EXPECT_LE(record.size(), 75u) << name;
}

// Cells are stored row after row, 80 to a row, and start as light grey spaces on black. This is
// the same blank that expectRoundTrip expects below the art.
Picture blankPicture(int rows) {
    Picture picture;
    picture.rows = rows;
    picture.cells.assign(static_cast<std::size_t>(rows * screenColumns), pc::Cell{0x20, 0x07});
    return picture;
}

// Rows and columns count from 1, so row 2, column 1 is cell 80. There is no range check: the
// caller must stay within the picture's rows and columns 1 to 80.
void put(Picture& picture, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    picture.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)] = normalised({character, attribute});
}

// The screens every build carries: whatever is drawn in them, they must
// round-trip, pass the checker and keep the end rows the presentation needs.
TEST(ArtSources, RoundTripPassTheRulesAndKeepTheirEndRows) {
    // Rows where the cursor stands after each screen, in order of screen number; each is the
    // picture's row count plus one, so 101 stands for 100 rows of art. A change to a screen's
    // height must be matched here.
    const int endRows[] = {17, 76, 67, 58, 101};
    for (int n = 1; n <= 5; ++n) {
        const std::string path = std::string(ART_DIR) + "/screen" + std::to_string(n) + ".ans";
        const Source source = splitSource(artc::readFile(path));
        EXPECT_TRUE(source.sauce.present) << path;
        EXPECT_EQ(source.sauce.width, 80) << path;
        const Picture picture = interpretSource(source);
        // Only the fifth screen is encoded with the end-at-column-one option, and the repeat
        // encoding below must use the same option for the comparison to mean anything.
        const auto records = encodePicture(picture, EncodeOptions{n == 5});
        expectRoundTrip(picture, records, path);
        expectClean(records, path);
        EXPECT_EQ(picture.rows + 1, endRows[n - 1]) << path;
        EXPECT_EQ(encodePicture(picture, EncodeOptions{n == 5}), records) << path << ": not deterministic";
    }
}

// The last record expected of both screen 1 and the handmade picture below. It steps through blank
// row 15 to row 16, and 31C takes the cursor from column 1 to column 32. The P needs only 32m,
// since bold is still on from the row above; R must reset first to lose it. The spaces between
// letters are written in the current colour, and the whole record is 68 bytes, within the limit of
// 75.
const std::string quotedLastRecord = E + "15;1H" + E + "16;1H" + E + "31C" + E + "32mP " + E + "0;32mR E " + E +
                                     "1;30mS E " + E + "0;32mN T " + E + "1mS" + E + "0m";

TEST(ArtSources, ScreenOneEndsWithThePresentsLine) {
    const Picture picture = interpretSource(splitSource(artc::readFile(std::string(ART_DIR) + "/screen1.ans")));
    EXPECT_EQ(encodePicture(picture, {}).back(), quotedLastRecord);
}

// P R E S E N T S on row 16 under a logo whose last glyph leaves bold on.
TEST(Encoder, PresentsLineComesOutAsOneRecordWithBoldCarried) {
    Picture picture = blankPicture(16);
    for (int row = 7; row <= 14; ++row)
        for (int c = 14; c <= 65; ++c) put(picture, row, c, 0xDB, static_cast<std::uint8_t>(c % 2 ? 0x07 : 0x0F));
    // Attribute 0x0D is bold magenta, and these are the last glyphs before row 16, so bold is on
    // when the P is reached. A last glyph without bold would make the expected 32m wrong.
    for (int c = 67; c <= 79; ++c) put(picture, 14, c, 0xC4, 0x0D);
    // One attribute per letter. Neighbours that share one, such as R and E in 0x02, need no new
    // colour sequence between them; 0x0A, 0x02 and 0x08 give the changes seen in the quoted
    // record.
    const std::uint8_t colours[] = {0x0A, 0x02, 0x02, 0x08, 0x08, 0x02, 0x02, 0x0A};
    for (int i = 0; i < 8; ++i) put(picture, 16, 32 + 2 * i, static_cast<std::uint8_t>("PRESENTS"[i]), colours[i]);
    const auto records = encodePicture(picture, {});
    EXPECT_EQ(records.back(), quotedLastRecord);
    expectRoundTrip(picture, records, "presents");
    expectClean(records, "presents");
}

// Pictures of every shape the rules allow: short rows above row 7, blank
// rows above and below row 25, full rows that wrap, blank runs, many colours.
Picture randomPicture(std::mt19937& random) {
    // Both bounds are included. The generator's numbers are fixed by the C++ standard but the
    // distribution's mapping is not, so a seed repeats its picture with one standard library and
    // may give another picture with a different one.
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int firstRow = pick(1, 11);
    // At least 20 rows, so the art always reaches past row 7, and up to 130, so many pictures also
    // scroll the 50-row screen.
    const int rows = pick(std::max(firstRow, 20), 130);
    Picture picture = blankPicture(rows);
    const std::uint8_t glyphs[] = {0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xC4, 'A', '[', 0x20};
    for (int row = firstRow; row <= rows; ++row) {
        if (row != firstRow && row != rows && pick(0, 5) == 0) continue;  // a blank row
        const bool fullRow = pick(0, 3) == 0;
        const int from = fullRow ? 1 : pick(1, 70);
        // Above row 7 a record may be cut only at a row's end, so such a row has to fit in one
        // record. It gets at most 9 cells here, and further down one colour and no holes; longer
        // or more colourful rows could make the encoder refuse the picture.
        const int to = row < 7 ? std::min(80, from + pick(0, 8)) : (fullRow ? 80 : pick(from, 80));
        // Attributes stop at 0x7F because the top bit is blink, which the checker rejects.
        std::uint8_t attribute = static_cast<std::uint8_t>(pick(1, 0x7F));
        for (int c = from; c <= to; ++c) {
            if (pick(0, 4) == 0) attribute = static_cast<std::uint8_t>(pick(0, 0x7F));
            if (row >= 7 && pick(0, 9) == 0) continue;  // a hole
            put(picture, row, c, glyphs[pick(0, 11)], row < 7 ? 0x0E : attribute);
        }
    }
    // The last row must hold art, or the picture would be shorter.
    put(picture, rows, 40, 0xDB, 0x0C);
    return picture;
}

TEST(Encoder, RandomPicturesRoundTripAndPassTheRules) {
    // Sums the boundary counts over all seeds, since a single picture need not contain each kind
    // of boundary.
    StreamFigures total;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const Picture picture = randomPicture(random);
        // Even seeds use the option and odd ones don't, so both endings meet many different
        // pictures.
        const bool endAtColumnOne = seed % 2 == 0;
        const auto records = encodePicture(picture, EncodeOptions{endAtColumnOne});
        const std::string name = "seed " + std::to_string(seed);
        expectRoundTrip(picture, records, name);
        expectClean(records, name);
        // The first failing seed ends the loop, and its number is in the messages, so that picture
        // can be built again alone. The totals are then incomplete, and the checks after the loop
        // may fail as a consequence.
        if (::testing::Test::HasFailure()) break;
        const StreamFigures f = checkStream(recordStream(records)).figures;
        total.rowEndBoundaries += f.rowEndBoundaries;
        total.savedCursorBoundaries += f.savedCursorBoundaries;
        total.cursorUpBoundaries += f.cursorUpBoundaries;
        total.cursorUpAtColumnOne += f.cursorUpAtColumnOne;
        total.column80Boundaries += f.column80Boundaries;
    }
    // The pictures reach every way of stitching records.
    EXPECT_GT(total.rowEndBoundaries, 0);
    // These checks guard the generator rather than the encoder: a change to randomPicture that no
    // longer produces some kind of boundary fails here instead of quietly testing less.
    EXPECT_GT(total.savedCursorBoundaries, 0);
    EXPECT_GT(total.cursorUpBoundaries, 0);
    EXPECT_GT(total.cursorUpAtColumnOne, 0);
    EXPECT_GT(total.column80Boundaries, 0);
}

TEST(Encoder, ColoursTakeTheFewestParameters) {
    // Six cells in a row, each forcing a different colour change. From 0x0E to 0x0C bold stays, so
    // 31 is enough; from 0x0C to 0x04 bold must go, which takes a reset and then red again; from
    // 0x04 to 0x44 only the background changes, so 41 is enough. The last cell, 0x07, is what a
    // plain reset gives.
    Picture picture = blankPicture(1);
    const std::uint8_t attributes[] = {0x0E, 0x0C, 0x04, 0x44, 0x0F, 0x07};
    for (int i = 0; i < 6; ++i) put(picture, 1, 1 + i, 'a', attributes[i]);
    // yellow (bold brown), light red, red (drop bold), red on red, white (bold), light grey
    EXPECT_EQ(encodePicture(picture, {}),
              std::vector<std::string>{E + "40m" + E + "2J" + E + "0;1;33ma" + E + "31ma" + E + "0;31ma" + E + "41ma" +
                                       E + "1;37;40ma" + E + "0ma" + E + "0m"});
}

// One absolute move to column 1 for each row from first to last, both included, because the
// checker wants rows entered one at a time. If from is greater than to, the result is empty.
std::string moves(int from, int to) {
    std::string bytes;
    for (int r = from; r <= to; ++r) bytes += E + std::to_string(r) + ";1H";
    return bytes;
}

std::string stream(const std::vector<std::string>& records) { return recordStream(records); }

// Records 1 to 3 bring the cursor to row 25 by absolute moves, as a screen does.
std::vector<std::string> downToRow25(const std::string& rest) {
    // Split so that each record stays within 75 bytes: the first has 9 bytes of clear and 62 of
    // moves, 71 in all, the second 70. The third uses 28, which leaves 47 for the text passed in.
    return {E + "40m" + E + "2J" + moves(2, 11), moves(12, 21), moves(22, 25) + rest};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StreamCheck, AcceptsAWellFormedStream) {
    EXPECT_TRUE(checkStream(stream({E + "40m" + E + "2J" + E + "0mAB" + E + "0m"})).violations.empty());
    // Shows the cursor-up stitch. CD leaves the cursor on row 26, column 3; ESC[A lifts it to row
    // 25, and the record's line end brings it back to row 26, column 1. The next record's ESC[2C
    // then returns it to column 3, where EF goes on.
    EXPECT_TRUE(checkStream(stream(concat(downToRow25(E + "0mAB"), {E + "0mCD" + E + "A", E + "2CEF" + E + "0m"})))
                    .violations.empty());
}

TEST(StreamCheck, RejectsEachBrokenForm) {
    // The clear that opens a valid first record, 9 bytes long. In the 76-byte case it is joined by
    // two 4-byte colour sequences and 59 letters, exactly one byte over the limit.
    const std::string start = E + "40m" + E + "2J";
    // Each case pairs a stream with a part of the message it must provoke. Most go through the
    // stream helper, which adds the line ends; the last case passes raw bytes, because the missing
    // line end is what it tests.
    struct Case {
        const char* name;
        std::string stream;
        const char* rule;
    } cases[] = {
        {"record of 76 bytes", stream({start + E + "0m" + std::string(59, 'A') + E + "0m"}), "record of 76 bytes"},
        {"saved cursor on row 25", stream(concat(downToRow25(E + "0mAB" + E + "s"), {E + "uCD" + E + "0m"})),
         "saved-cursor boundary on row 25"},
        {"saved cursor on row 6", stream({start + moves(2, 6) + E + "0mAB" + E + "s", E + "uCD" + E + "0m"}),
         "saved-cursor boundary on row 6"},
        {"ESC[s not answered by ESC[u", stream({start + moves(2, 8) + E + "0mAB" + E + "s", "CD" + E + "0m"}),
         "must begin ESC[u"},
        {"cursor up on row 10", stream({start + moves(2, 10) + E + "0mAB" + E + "A", E + "2CCD" + E + "0m"}),
         "only rows 25 and below"},
        {"cursor up returning to the wrong column",
         stream(concat(downToRow25(E + "0mAB"), {E + "0mCD" + E + "A", E + "4CEF" + E + "0m"})), "must begin ESC[2C"},
        {"absolute move after the first scroll",
         stream(concat(downToRow25(E + "0mAB"), {E + "25;1HCD" + E + "0m"})), "after the first scroll"},
        {"absolute move skipping rows", stream({start + E + "2;1H" + E + "4;1H" + E + "0mAB" + E + "0m"}),
         "one row at a time"},
        {"row entered by a line end", stream({start + E + "0mAB", "CD" + E + "0m"}),
         "row 2 is entered without an absolute move"},
        {"divided sequence", stream({start + E + "0mAB" + E, "1mCD" + E + "0m"}), "divided between records"},
        {"sequence the art does not use", stream({start + E + "0mA" + E + "?25hB" + E + "0m"}),
         "not one the art uses"},
        {"blink", stream({start + E + "0;5mAB" + E + "0m"}), "not one the art uses"},
        {"control byte", stream({start + E + "0mA\tB" + E + "0m"}), "control byte 0x09"},
        {"first record without the clear", stream({E + "40m" + E + "0mAB" + E + "0m"}),
         "first record must begin"},
        {"clear later on", stream({start + E + "0mAB" + E + "2J" + E + "0m"}), "ESC[2J only"},
        {"last record without ESC[0m", stream({start + E + "0mAB"}), "last record must end"},
        {"ESC[255D before the end", stream({start + E + "0mA" + E + "255DB" + E + "0m"}), "ESC[255D only"},
        {"first glyph in an unknown colour", stream({start + E + "1mAB" + E + "0m"}), "beginning with 0"},
        {"end row below a blank row", stream({start + E + "0mAB" + E + "0m", ""}), "the end row must be row 2"},
        {"column-80 stitch away from column 80",
         stream(concat(downToRow25(E + "0mAB"), {E + "A" + E + "79CX" + E + "0m"})), "column-80 boundary"},
        {"no line end after the last record", start + E + "0mAB" + E + "0m", "no line end"},
    };
    for (const Case& c : cases) {
        const StreamReport report = checkStream(c.stream);
        bool found = false;
        std::string seen;
        for (const Violation& v : report.violations) {
            // One broken form may trip further rules, so it is enough that the expected text
            // appears in one of the violations. All of them are collected so that a failure shows
            // what was reported instead.
            found = found || v.rule.find(c.rule) != std::string::npos;
            seen += "\n  record " + std::to_string(v.record) + ": " + v.rule;
        }
        EXPECT_TRUE(found) << c.name << ": expected \"" << c.rule << "\", got:" << seen;
    }
}

TEST(StreamCheck, FiguresOfAStream) {
    // Five records: three that lead down to row 25 and two joined on row 26.
    const StreamFigures f =
        checkStream(stream(concat(downToRow25(E + "0mAB"), {E + "0mCD" + E + "A", E + "2CEF" + E + "0m"}))).figures;
    EXPECT_EQ(f.records, 5);
    // One move for each of rows 2 to 25. Row 26 is entered by a line end, which adds none.
    EXPECT_EQ(f.absoluteMoves, 24);
    // Five records meet at four boundaries: after the first three a row has ended, and the fourth
    // is the cursor-up stitch.
    EXPECT_EQ(f.rowEndBoundaries, 3);
    EXPECT_EQ(f.cursorUpBoundaries, 1);
    EXPECT_EQ(f.firstArtRow, 25);
    EXPECT_EQ(f.lastArtRow, 26);
    EXPECT_EQ(f.endRow, 27);
    EXPECT_EQ(rowsScrolled(f.endRow, 25), 2);
}

// A SAUCE record with `width`, optionally with a comment block.
std::string withSauce(const std::string& text, int width, int commentLines = 0) {
    // Builds the fixed 128-byte record field by field: text fields are padded with spaces to 35,
    // 20 and 20 bytes, and numbers are binary. Adding or dropping one byte shifts the fields after
    // it, so the paddings must change together with the sample texts.
    std::string sauce = "SAUCE00";
    sauce += std::string("Test").append(31, ' ') + std::string("me").append(18, ' ') +
             std::string("us").append(18, ' ') + "20240101";
    sauce += std::string(4, '\0');
    sauce += '\x01';
    sauce += '\x01';
    // The width is stored low byte first: 160 becomes 0xA0, 0x00 and 80 becomes 0x50, 0x00.
    sauce += static_cast<char>(width & 0xFF);
    sauce += static_cast<char>(width >> 8);
    sauce += std::string(6, '\0');
    // The count takes a single byte, so commentLines must not exceed 255.
    sauce += static_cast<char>(commentLines);
    sauce += '\0';
    sauce += std::string(22, '\0');
    std::string comments;
    // Each comment line takes 64 bytes, so two of them make a block of 133 with its 5-byte mark.
    // The block goes between the 0x1A and the record, and there is none when the count is 0.
    if (commentLines > 0) comments = "COMNT" + std::string(static_cast<std::size_t>(64 * commentLines), 'c');
    return text + '\x1A' + comments + sauce;
}

TEST(Source, SauceAndCommentsAreNotPartOfThePicture) {
    const std::string text = E + "0;1;36mHello\r\n" + E + "33mworld";
    const Source plain = splitSource(text);
    const Source saucy = splitSource(withSauce(text, 80, 2));
    EXPECT_FALSE(plain.sauce.present);
    EXPECT_TRUE(saucy.sauce.present);
    EXPECT_EQ(saucy.sauce.title, "Test");
    EXPECT_EQ(saucy.sauce.author, "me");
    EXPECT_EQ(saucy.sauce.group, "us");
    // The 0x1A, the comment block and the record must all be gone, while the text itself stays
    // byte for byte, including its line end.
    EXPECT_EQ(saucy.text, text);
    EXPECT_EQ(interpretSource(saucy).rows, 2);
}

TEST(Source, AnEraseInColourDownToTheCanvasEndIsTooTall) {
    // The cursor stays on row 1, but the blue erase colours every row below it.
    for (const std::string erase : {"J", "0J", "0;1;3J"}) {
        try {
            interpretSource(splitSource(E + "0;44mA" + E + erase));
            // Reached only if nothing was thrown; without this line an accepted erase would pass
            // unnoticed.
            ADD_FAILURE() << erase << " was accepted";
        } catch (const ArtError& error) {
            EXPECT_NE(std::string(error.what()).find("taller than"), std::string::npos) << erase << ": " << error.what();
        }
    }
}

// The tool itself: each bad input gets one line naming the file and the
// place, exit code 1, and no output file.
class ArtcTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder's name contains the running test's name, so the tests of this fixture don't
        // write into one another's files.
        folder_ = std::make_unique<TemporaryFolder>(
            "artc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        directory_ = folder_->path();
    }
    std::string path(const std::string& name) const { return (directory_ / name).string(); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A hang ends in 20 s.
    int run(const std::string& arguments, std::string& errors, std::string* output = nullptr) const {
        // The arguments reach the shell unquoted, so the paths and options used here must contain
        // no spaces or shell characters. When the time runs out, timeout exits with 124, which no
        // test expects, so a hang shows up as a wrong exit code.
        const int status = std::system(("timeout 20 " + std::string(ARTC_BINARY) + " " + arguments + " >" +
                                        path("stdout.txt") + " 2>" + path("stderr.txt"))
                                           .c_str());
        // Replaces whatever the caller's string held, so one string can serve several runs.
        // Standard output is read back only when the caller asks for it.
        errors = contents(path("stderr.txt"));
        if (output) *output = contents(path("stdout.txt"));
        // A status that isn't a normal exit, including a failure to start the shell, becomes -1
        // and so can't be mistaken for an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool partialLeft() const {
        // Searches subfolders too, since compile writes its outputs into a folder below this one.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_))
            if (entry.path().extension() == ".partial") return true;
        return false;
    }
    std::unique_ptr<TemporaryFolder> folder_;  // removed with everything in it after the test
    std::filesystem::path directory_;
};

TEST_F(ArtcTool, BadInputsAreReportedInOneLineAndWriteNothing) {
    std::string crowdedRow3 = E + "3;1H";
    // Twenty glyphs that switch between bold green and plain red. Each costs 8 bytes with its
    // colour sequence, 160 in all, so row 3 can't fit in one record of 75 bytes.
    for (int i = 0; i < 20; ++i) crowdedRow3 += E + (i % 2 ? "0;31m" : "1;32m") + "\xDB";
    // The places can be worked out from the bytes. In "ignored", ESC[0m and A fill columns 1 to 5,
    // so the bad sequence starts at column 6; in "truncated", six bytes of text and the 0x1A put
    // SAUCE at offset 7. The png bytes contain zeros and so need an explicit length, and the arrow
    // literal is split because B would otherwise be read as part of the hex escape. An empty place
    // matches any message.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        const char* place;
    } cases[] = {
        {"png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "byte 0x1A cannot be carried in a record",
         "row 2, column 1"},
        {"arrow", E + "0mA\x10" "B", "byte 0x10 cannot be carried in a record", "row 1, column 2"},
        {"wide", withSauce(E + "0mwide", 160), "wider than 80 columns", "offset"},
        {"ignored", E + "0mA" + E + "?25hB", "would ignore", "line 1, column 6"},
        {"truncated", E + "0mAB\x1ASAUCE00Title", "truncated SAUCE record", "offset 7"},
        {"crowded", withSauce(crowdedRow3, 80), "above row 7 a record may only be cut at a row's end", "row 3"},
        {"blank", withSauce(E + "0m   \r\n", 80), "no art", ""},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(c.name) + ".ans";
        writeFile(source, c.bytes);
        std::string errors;
        const std::string out = path(std::string(c.name) + "_out");
        EXPECT_EQ(run("compile " + path(source) + " -o " + out, errors), 1) << c.name;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << ": " << errors;
        EXPECT_NE(errors.find(path(source) + ":"), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find(c.place), std::string::npos) << c.name << ": " << errors;
        EXPECT_FALSE(std::filesystem::exists(out + "/catalogue.cpp")) << c.name;
    }
    std::string errors;
    // Uses the file the loop above has written, and shows that render refuses such a source as
    // compile does.
    EXPECT_EQ(run("render " + path("ignored.ans") + " -o " + path("ignored.bin"), errors), 1);
    EXPECT_FALSE(std::filesystem::exists(path("ignored.bin")));
}

TEST_F(ArtcTool, CompileWritesTheCatalogueAndStreamsThatLintAccepts) {
    writeFile("one.ans", withSauce(moves(2, 3) + E + "0;1;34mBLUE\r\n" + E + "31mred", 80));
    std::string errors;
    // The same source is given twice, the second time after the option, so the two output streams
    // come from the same picture.
    ASSERT_EQ(run("compile " + path("one.ans") + " --end-at-column-1 " + path("one.ans") + " -o " + path("out"), errors),
              0)
        << errors;
    std::ifstream catalogue(path("out/catalogue.cpp"));
    const std::string code((std::istreambuf_iterator<char>(catalogue)), std::istreambuf_iterator<char>());
    EXPECT_NE(code.find("const ArtScreen artScreens[artScreenCount]"), std::string::npos);
    std::ifstream second(path("out/screen2.stream"), std::ios::binary);
    const std::string stream2((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    // ESC[255D moves the cursor left as far as column 1, and with the option it must stand between
    // the final reset and the last line end.
    EXPECT_NE(stream2.find(E + "0m" + E + "255D\r\n"), std::string::npos);
    EXPECT_EQ(run("lint " + path("out/screen1.stream") + " " + path("out/screen2.stream"), errors), 0) << errors;
}

TEST_F(ArtcTool, RenderHoldsTheWrapOnlyWhenAsked) {
    // A full row, then a line end: the wrap and the line end both move down,
    // unless the console holds the wrap.
    writeFile("full.ans", E + "0m" + std::string(80, 'A') + "\r\nB");
    std::string errors;
    ASSERT_EQ(run("render --rows 25 " + path("full.ans") + " -o " + path("now.bin"), errors), 0) << errors;
    ASSERT_EQ(run("render --rows 25 --deferred-wrap " + path("full.ans") + " -o " + path("held.bin"), errors), 0);
    // The file holds two bytes per cell, the character first, so row 3, column 1 is at byte 320.
    // The size check is an EXPECT because a fatal assertion can't be used in a function that
    // returns a value; at() then throws if the file is too short, instead of reading outside it.
    auto cellAt = [](const std::string& file, int row, int column) {
        std::ifstream in(file, std::ios::binary);
        const std::string bin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bin.size(), 25u * 160u);
        return bin.at(static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2));
    };
    // With an immediate wrap the 80th A moves the cursor to row 2 and the line end to row 3. A
    // held wrap leaves it on row 1, so the line end reaches only row 2.
    EXPECT_EQ(cellAt(path("now.bin"), 3, 1), 'B');
    EXPECT_EQ(cellAt(path("held.bin"), 2, 1), 'B');
}

// The console draws every byte but ESC, CR and LF; render shows them all.
TEST_F(ArtcTool, RenderDrawsControlBytesAsTheConsoleDoes) {
    std::string glyphs;
    // Gives 28 control bytes, and 0x7F makes 29, which fit on the single row rendered. Byte 0 is
    // not among them.
    for (int b = 0x01; b < 0x20; ++b)
        if (b != 0x1B && b != '\r' && b != '\n') glyphs += static_cast<char>(b);
    glyphs += '\x7F';
    writeFile("glyphs.ans", glyphs);
    std::string errors;
    ASSERT_EQ(run("render --rows 1 " + path("glyphs.ans") + " -o " + path("glyphs.bin"), errors), 0) << errors;
    const std::string cells = contents(path("glyphs.bin"));
    ASSERT_EQ(cells.size(), 160u);
    // The even bytes are the characters; the odd ones, which hold the attributes, are not looked
    // at.
    for (std::size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(cells[2 * i], glyphs[i]) << "cell " << i + 1;
}

// A source is checked and measured as the records compile makes of it.
TEST_F(ArtcTool, LintAndStatsTakeASourceAsItsCompiledRecords) {
    std::string errors, compiled, fromSource, lintOutput;
    std::string sources;
    for (int n = 1; n <= 5; ++n)
        sources += std::string(n == 5 ? " --end-at-column-1 " : " ") + ART_DIR + "/screen" + std::to_string(n) + ".ans";
    ASSERT_EQ(run("compile" + sources + " -o " + path("out"), errors), 0) << errors;
    for (int n = 1; n <= 5; ++n) {
        const std::string source = std::string(n == 5 ? "--end-at-column-1 " : "") + ART_DIR + "/screen" +
                                   std::to_string(n) + ".ans";
        ASSERT_EQ(run("stats " + path("out/screen" + std::to_string(n) + ".stream"), errors, &compiled), 0) << errors;
        ASSERT_EQ(run("stats " + source, errors, &fromSource), 0) << errors;
        // The figures must match those of the compiled stream exactly; only the heading line tells
        // that they came from a source.
        EXPECT_EQ(fromSource, "source: the figures of the records compile makes of it\n" + compiled) << source;
        EXPECT_EQ(run("lint " + source, errors, &lintOutput), 0) << source;
        // Lint says nothing on either output when a source passes, so both are joined and compared
        // with the empty string.
        EXPECT_EQ(lintOutput + errors, "") << source;
    }
}

TEST_F(ArtcTool, StatsRefusesWhatIsNeitherAStreamNorASource) {
    // A fixed seed keeps the noise the same from run to run; the low 8 bits of each number are
    // used.
    std::mt19937 random(7);
    std::string noise(1000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The last entry looks like a stream but has no line end after its record, so a correct
    // beginning alone must not be enough.
    const std::pair<const char*, std::string> files[] = {
        {"image.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"noise", noise},
        {"empty", ""},
        {"letter", "A"},
        {"unfinished.stream", E + "40m" + E + "2JA" + E + "0m"},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(name, bytes);
        std::string errors, output;
        EXPECT_EQ(run("stats " + path(name), errors, &output), 1) << name;
        EXPECT_EQ(output, "") << name;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << name << ": " << errors;
        EXPECT_NE(errors.find(path(name) + ": not a record stream"), std::string::npos) << name << ": " << errors;
    }
}

// Inputs that are no regular file, or too large, and outputs that are no
// regular file: one line, no partial file left, nothing replaced.
TEST_F(ArtcTool, UnusableFilesAreRefusedInOneLine) {
    const std::string source = std::string(ART_DIR) + "/screen1.ans";
    // Opening a pipe that nobody writes to would normally block, so a tool that opened it like a
    // plain file would run into the time limit and not return 1.
    ASSERT_EQ(mkfifo(path("pipe.ans").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(path("pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_directories(path("folder.bin"));
    std::filesystem::create_directories(path("out/screen1.stream"));
    std::ofstream(path("big.ans")).close();
    // One byte more than the largest input accepted. The file is only resized, with no data
    // written by the test.
    std::filesystem::resize_file(path("big.ans"), maxInputBytes + 1);
    writeFile("trace.txt", "1 openStream CON\n2 con " + E + "40m\\xZZ\n3 closeStream CON\n");
    struct Case {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"stats /dev/zero", "/dev/zero: is a character device, not a regular file"},
        {"lint " + path("pipe.ans"), "pipe.ans: is a pipe, not a regular file"},
        {"render " + path("pipe.ans") + " -o " + path("p.bin"), "pipe.ans: is a pipe"},
        {"compile " + path("folder.bin") + " -o " + path("c"), "folder.bin: is a directory"},
        {"stats " + path("big.ans"), "big.ans: is larger than 1 MiB"},
        {"lint --trace " + path("trace.txt"), "trace.txt: line 2: bad escape \\xZZ"},
        {"render " + source + " -o " + path("folder.bin"), "folder.bin: is a directory"},
        {"render " + source + " -o " + path("pipe.bin"), "pipe.bin: is a pipe, not a regular file"},
        {"compile " + source + " -o " + path("out"), "screen1.stream: is a directory"},
        {"compile " + source + " -o " + path("big.ans"), "big.ans: is not a directory"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(run(c.arguments, errors), 1) << c.arguments;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.arguments << ": " << errors;
        // The cases with -o name the output, the input or a file inside the output folder,
        // whichever is unusable, so the message shows which check stopped the run.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.arguments << ": " << errors;
        EXPECT_FALSE(partialLeft()) << c.arguments;
    }
    // A tool that moved a finished file over its target would have turned the pipe into a regular
    // file, and an error message alone would not reveal that.
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.bin")));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.bin")));
}

TEST_F(ArtcTool, RenderWritesOnlyBinOrPng) {
    // The extension is matched in its exact case, so out.PNG is refused like out.jpg. The exit
    // code is 2 here, unlike the 1 given for bad input files.
    for (const char* name : {"out.jpg", "out.PNG", "out"}) {
        std::string errors;
        EXPECT_EQ(run("render " + std::string(ART_DIR) + "/screen1.ans -o " + path(name), errors), 2) << name;
        EXPECT_NE(errors.find("OUT.bin (cells) or OUT.png"), std::string::npos) << name << ": " << errors;
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    }
}

// Every output is checked to its close: a write that fails at any point is
// exit 1 and no file. Under a file-size limit of 0 every write to a file
// fails, as on a full disk; the messages come through a pipe, which the
// limit does not touch.
TEST_F(ArtcTool, AFailedWriteIsNoSuccessAndLeavesNothing) {
    const std::string source = std::string(ART_DIR) + "/screen1.ans";
    auto runOnAFullDisk = [this](const std::string& arguments, std::string& errors) {
        // Ignoring XFSZ makes an oversized write fail with an error where the signal would end the
        // process, and the setting survives exec. The error output is sent to the pipe before
        // standard output is dropped, so that order matters. The exit code goes to a file because
        // the pipeline itself reports cat's, and both the echo and cat run outside the limited
        // subshell, so they can still write.
        const std::string command = "{ (trap '' XFSZ; ulimit -f 0; exec timeout 20 " + std::string(ARTC_BINARY) +
                                    " " + arguments + ") 2>&1 >/dev/null; echo $? >" + path("status.txt") +
                                    "; } | cat >" + path("stderr.txt");
        EXPECT_NE(std::system(command.c_str()), -1);
        errors = contents(path("stderr.txt"));
        return std::stoi(contents(path("status.txt")));
    };
    const std::pair<std::string, std::string> cases[] = {
        {"render --rows 4 " + source + " -o " + path("cells.bin"), "cells.bin"},
        {"render " + source + " -o " + path("picture.png"), "picture.png"},
        {"compile " + source + " -o " + path("out"), "out/screen1.stream"},
    };
    for (const auto& [arguments, output] : cases) {
        std::string errors;
        EXPECT_EQ(runOnAFullDisk(arguments, errors), 1) << arguments;
        // The whole text is compared, so a second line or any other output on the error stream
        // fails the test.
        EXPECT_EQ(errors, path(output) + ": cannot be written: File too large\n") << arguments;
        EXPECT_FALSE(std::filesystem::exists(path(output))) << arguments;
        EXPECT_FALSE(partialLeft()) << arguments;
    }
    std::string errors;
    // Writes to /dev/full fail for lack of space, so stats must notice that its own standard
    // output was lost. The raw status keeps the exit code in its second byte, hence 1 << 8.
    EXPECT_EQ(std::system((std::string(ARTC_BINARY) + " stats " + source + " >/dev/full 2>/dev/null").c_str()),
              1 << 8);
}

// A compile that fails part-way (screen 1's stream fits under the size limit,
// a later one does not) leaves the old outputs as they were, every one of them.
TEST_F(ArtcTool, ACompileThatFailsPartWayReplacesNothing) {
    std::string sources;
    for (int screen = 1; screen <= 5; ++screen) sources += std::string(ART_DIR) + "/screen" + std::to_string(screen) + ".ans ";
    std::string errors;
    ASSERT_EQ(run("compile " + sources + "-o " + path("out"), errors), 0) << errors;
    // Must follow the order in which compile writes its outputs, because the first one over the
    // limit is taken below as the one the error message names.
    const std::vector<std::string> outputs = {"screen1.stream", "screen2.stream", "screen3.stream",
                                              "screen4.stream", "screen5.stream", "catalogue.cpp"};
    // 16 blocks of 512 bytes (sh's unit): screen 1's stream is written, the
    // first stream past 8 KiB is not.
    constexpr std::uintmax_t limitBytes = 16 * 512;
    // Screen 1 has to fit, or the run would fail at its first output and no longer test a failure
    // part-way.
    ASSERT_LE(std::filesystem::file_size(path("out/screen1.stream")), limitBytes);
    std::string tooLarge;
    for (const std::string& output : outputs)
        if (tooLarge.empty() && std::filesystem::file_size(path("out/" + output)) > limitBytes) tooLarge = output;
    ASSERT_FALSE(tooLarge.empty()) << "no output is larger than the limit";
    // Each output gets a text that compile would never produce, so even replacing a file with a
    // fresh copy of the same stream would be noticed.
    for (const std::string& output : outputs) writeFile("out/" + output, "old " + output);
    const std::string command = "{ (trap '' XFSZ; ulimit -f 16; exec timeout 20 " + std::string(ARTC_BINARY) +
                                " compile " + sources + "-o " + path("out") + ") 2>&1 >/dev/null; echo $? >" +
                                path("status.txt") + "; } | cat >" + path("stderr.txt");
    ASSERT_NE(std::system(command.c_str()), -1);
    // Compared as text, with the newline that echo adds.
    EXPECT_EQ(contents(path("status.txt")), "1\n");
    EXPECT_EQ(contents(path("stderr.txt")), path("out/" + tooLarge) + ": cannot be written: File too large\n");
    for (const std::string& output : outputs) EXPECT_EQ(contents(path("out/" + output)), "old " + output);
    EXPECT_FALSE(partialLeft());
}

}  // namespace
