// The pictures a headless run and artc leave behind, read back with libpng.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include "pc/vga.h"
#include "png_read.h"
#include "render/render.h"
#include "test_helpers.h"

namespace {

int run(const std::string& command) {
    // system returns a wait status, not an exit code. A shell that did not exit normally gives -1,
    // which cannot equal the 0 the tests ask for.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::uint32_t> coloursOf(const DecodedPng& image) {
    // Repeated pixels collapse, so the size of the set is the number of different colours.
    return std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end());
}


TEST(SnapshotPng, EveryWaitAndTheEndAreVgaPicturesInTheDefaultColours) {
    const std::array<render::Pixel, 16> defaultColours = render::textColours(pc::defaultPalette());
    const TemporaryFolder folder("render-test");
    const std::string& dir = folder.path();
    ASSERT_EQ(run(std::string(PRESENTATION_BINARY) + " --headless --snapshots " + dir), 0);
    // A picture taken part way through a fade would hold scaled colours outside these 16, so this
    // also shows that each wait begins after its fade has finished.
    const std::set<std::uint32_t> allowed(defaultColours.begin(), defaultColours.end());
    for (const char* name : {"wait-1", "wait-2", "wait-3", "wait-4", "wait-5", "end"}) {
        SCOPED_TRACE(name);
        DecodedPng image;
        ASSERT_TRUE(readPng(dir + "/" + name + ".png", image));
        // 80 columns of 9 pixels make 720. The height is 400 for both text sizes: 25 rows of 16
        // lines or 50 rows of 8.
        EXPECT_EQ(image.width, 720);
        EXPECT_EQ(image.height, 400);
        const std::set<std::uint32_t> colours = coloursOf(image);
        EXPECT_GE(colours.size(), 2u);  // something is drawn
        for (std::uint32_t c : colours) EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    }
    // The end: the credits in their colours, and the cursor of lines 7 to 7 (14 and 15
    // of the 16-line box) in light grey at the start of the third row.
    DecodedPng end;
    ASSERT_TRUE(readPng(dir + "/end.png", end));
    std::set<std::uint32_t> firstRow;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 720; ++x) firstRow.insert(end.at(x, y));
    // These are the low halves of the attributes the credits are written in: 0F, 07, 08, 09, 01
    // and 03.
    for (int colour : {15, 7, 8, 9, 1, 3}) EXPECT_TRUE(firstRow.count(defaultColours[colour])) << colour;
    for (int y = 32; y < 48; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(end.at(x, y), y >= 46 ? 0xAAAAAAu : 0u) << x << "," << y;
}

TEST(SnapshotPng, PictureSizeFollowsTheAdapter) {
    struct Case {
        const char* arguments;
        int width, height;
    };
    // The EGA picture stays 640 by 350 both at 25 rows and after the switch to 43. Mode 1 has 40
    // columns, yet its picture is as wide as one of 80.
    for (const Case& c : {Case{"--adapter ega", 640, 350}, Case{"--start-mode 103", 720, 400},
                          Case{"--start-mode 1", 720, 400}}) {
        SCOPED_TRACE(c.arguments);
        const TemporaryFolder folder("render-test");
    const std::string& dir = folder.path();
        ASSERT_EQ(run(std::string(PRESENTATION_BINARY) + " --headless " + c.arguments + " --snapshots " + dir), 0);
        for (const char* name : {"wait-1", "wait-2", "end"}) {
            SCOPED_TRACE(name);
            DecodedPng image;
            ASSERT_TRUE(readPng(dir + "/" + name + ".png", image));
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
        }
    }
}

TEST(SnapshotPng, ModeSevenAtStartIsShownOnAMonochromeMonitor) {
    const TemporaryFolder folder("render-test");
    const std::string& dir = folder.path();
    ASSERT_EQ(run(std::string(PRESENTATION_BINARY) + " --headless --start-mode 7 --snapshots " + dir), 0);
    // The first wait comes before any mode switch, so it still shows mode 7. The second comes
    // after mode 0103 has been set.
    DecodedPng title, next;
    ASSERT_TRUE(readPng(dir + "/wait-1.png", title));
    ASSERT_TRUE(readPng(dir + "/wait-2.png", next));
    EXPECT_EQ(title.width, 720);
    // 25 rows of 14 lines make 350.
    EXPECT_EQ(title.height, 350);
    const std::set<std::uint32_t> levels = coloursOf(title);
    EXPECT_EQ(levels, (std::set<std::uint32_t>{0x000000, 0xAAAAAA, 0xFFFFFF})) << "normal and intense greys only";
    EXPECT_EQ(next.height, 400) << "the switch to 50-row colour text leaves the monochrome monitor";
    // More than three colours cannot come from the three grey levels of the first picture.
    EXPECT_GT(coloursOf(next).size(), 3u);
}

TEST(SnapshotPng, ArtcRendersTheWholeHeightOfAPicture) {
    const TemporaryFolder folder("render-test");
    const std::string& dir = folder.path();
    const std::string source = dir + "/tall.ans";
    // 60 rows: a white block in column 1 of the first and of the last.
    std::string text = "\x1B[0;1;37m\xDB\x1B[0m\r\n";
    // The first line end leads to row 2, and these 58 lead on to row 60, where the last block
    // goes.
    for (int i = 0; i < 58; ++i) text += "\r\n";
    text += "\x1B[0;34m\xDB\x1B[0m";
    std::FILE* f = std::fopen(source.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing the file writes out what is still buffered, so it must happen before artc reads it.
    std::fclose(f);
    for (const char* font : {"8x16", "8x8"}) {
        SCOPED_TRACE(font);
        const std::string out = dir + "/tall-" + font + ".png";
        ASSERT_EQ(run(std::string(ARTC_BINARY) + " render --font " + font + " " + source + " -o " + out), 0);
        DecodedPng image;
        ASSERT_TRUE(readPng(out, image));
        const int cell = std::string(font) == "8x8" ? 8 : 16;
        // The width is 720 for both fonts, since even the 8x8 one is drawn in cells 9 pixels wide.
        EXPECT_EQ(image.width, 720);
        EXPECT_EQ(image.height, 60 * cell);
        EXPECT_EQ(image.at(0, 0), 0xFFFFFFu);
        EXPECT_EQ(image.at(8, 0), 0xFFFFFFu);   // the block's ninth column
        EXPECT_EQ(image.at(9, 0), 0u);
        // The top line of row 60, which is y = 944 for the 16-line font and 472 for the 8-line
        // one. A picture cut to one screen would not reach it.
        EXPECT_EQ(image.at(0, 59 * cell), 0x0000AAu);
    }
}

}  // namespace
