// The display, keyboard and stream services on the emulated PC.
#include <gtest/gtest.h>

#include "screens/screen_stream.h"
#include "test_support.h"

using namespace platform;

namespace {

// Taken afresh at each use, so a check after a mode switch sees the new row and column counts.
pc::TextView grid() { return pc::textView(machine.vga); }

TEST(DirectScreenOutput, ControlsWrapAndScroll) {
    // The fixture must come before startServices, which reads the start mode and display contents
    // that the fixture has set up.
    ServicesFixture services;
    startServices();
    clearScreen();
    // Set after clearScreen, so the 0x1F found in the new bottom row at the end comes from the
    // scroll and not from the clearing.
    textAttribute = 0x1F;
    // 8 in column 1 stays; 27 and 9 are glyphs; 7 moves nothing.
    for (int b : {8, 27, 9, 7, int{'a'}}) writeChar(screenOut, static_cast<std::uint8_t>(b));
    // Five bytes fill only three cells, because 8 and 7 leave no glyph. The cursor therefore
    // stands at column 3.
    EXPECT_EQ(grid().at(0, 0).character, 27);
    EXPECT_EQ(grid().at(0, 1).character, 9);
    EXPECT_EQ(grid().at(0, 2).character, 'a');
    EXPECT_EQ(grid().cursorColumn, 3);
    writeChar(screenOut, 8);
    EXPECT_EQ(grid().cursorColumn, 2);
    EXPECT_EQ(grid().at(0, 2).character, 'a') << "backspace erases nothing";
    writeChar(screenOut, 10);
    EXPECT_EQ(grid().cursorRow, 1);
    EXPECT_EQ(grid().cursorColumn, 2) << "LF keeps the column";
    writeChar(screenOut, 13);
    EXPECT_EQ(grid().cursorColumn, 0);

    // A byte in the last column of the bottom row scrolls at once.
    machine.vga.grid.cursorRow = 24;
    // Row 24 and column 79 are the last cell, counted from 0. Placing the cursor directly saves
    // writing a whole screen of text first.
    machine.vga.grid.cursorColumn = 79;
    writeChar(screenOut, 'Z');
    EXPECT_EQ(grid().cursorRow, 24);
    EXPECT_EQ(grid().cursorColumn, 0);
    // 'Z' was written in row 24 and is found in row 23, so the scroll came after the write.
    EXPECT_EQ(grid().at(23, 79).character, 'Z');
    EXPECT_EQ(grid().at(24, 0).character, ' ');
    EXPECT_EQ(grid().at(24, 0).attribute, 0x1F) << "the new bottom row is blank in textAttribute";
    EXPECT_EQ(grid().at(0, 0).character, ' ') << "the top row scrolled off";
}

TEST(Keyboard, ExtendedKeyEndsTwoWaitsAndTypedAheadKeysKeepTheirOrder) {
    host::HeadlessOptions options;
    std::string bad;
    // The script has to be parsed into the options before the fixture is built from them.
    ASSERT_TRUE(host::parseKeyScript("f1 a+b+c", options.keyPresses, bad));
    ServicesFixture services(options);
    startServices();
    // One press of F1 answers two calls: 0 first, then its scan code 0x3B.
    EXPECT_EQ(readKey(), 0);
    EXPECT_EQ(readKey(), 0x3B);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), 'b');
    EXPECT_EQ(readKey(), 'c');
    EXPECT_EQ(readKey(), ' ') << "past the script every wait gets a space";
}

TEST(TextMode, SwitchGivesFreshDisplayInEitherAdapter) {
    for (auto [adapter, rows] : {std::pair{pc::AdapterKind::vga, 50}, std::pair{pc::AdapterKind::ega, 43}}) {
        ServicesFixture services({}, 3, adapter);
        // startServices takes its attribute from the cell under the cursor, so this must be set
        // first. Clearing the top bit of 0x9E leaves 0x1E.
        pc::cellAt(machine.vga, 1, 0).attribute = 0x9E;  // under the cursor: blinking yellow on blue
        startServices();
        EXPECT_EQ(startAttribute, 0x1E) << "blink bit cleared";
        // The cursor, the palette and the attribute are all changed on purpose, so the checks
        // below show that setTextMode itself sets each of them again.
        setCursorShape(0x20, 0);
        machine.vga.dac.fill(0);
        textAttribute = 0x4F;
        setTextMode(0x0103);
        EXPECT_EQ(grid().rows, rows);
        EXPECT_EQ(grid().columns, 80);
        EXPECT_EQ(grid().cursorRow, 0);
        EXPECT_EQ(grid().cursorColumn, 0);
        EXPECT_FALSE(pc::cursorHidden(machine.vga));
        EXPECT_EQ(textAttribute, 0x1E);
        // 256 colours of three components each.
        std::uint8_t dac[768];
        readDacBlock(0, 256, dac);
        EXPECT_TRUE(std::equal(dac, dac + 768, pc::defaultPalette().begin()));
        setTextMode(0x13);
        EXPECT_EQ(machine.vga.videoMode, 3) << "a graphics mode number becomes 3";
        EXPECT_EQ(grid().rows, 25);
    }
}

TEST(StartServices, KeepsATextModeAndReplacesGraphics) {
    {
        // Each block ends its fixture before the next is made, since both work on the one global
        // machine.
        ServicesFixture services({}, 0x13);
        startServices();
        EXPECT_EQ(machine.vga.videoMode, 3);
        EXPECT_EQ(grid().rows, 25);
        EXPECT_EQ(startAttribute, 0x07);
    }
    {
        ServicesFixture services({}, 0x103);
        startServices();
        EXPECT_EQ(grid().rows, 50);
        EXPECT_EQ(grid().at(0, 0).character, 'C') << "the text found at start stays";
        EXPECT_EQ(services.events().front(), "startServices 03 50 07");
    }
}

TEST(BreakKey, AtAKeyWaitWritesCaretCAndEndsWith255) {
    host::HeadlessOptions options;
    std::string bad;
    ASSERT_TRUE(host::parseKeyScript("break", options.keyPresses, bad));
    ServicesFixture services(options);
    startServices();
    setCursorShape(0x20, 0);
    // A key is already waiting when the break is pending. If readKey served the key first, it
    // would return and reach the FAIL below.
    pc::pushKey(machine.keyboard, pc::KeyCode{0, 0x3B});
    machine.keyboard.breakPending = true;  // pressed during a fade
    try {
        readKey();
        FAIL() << "readKey returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 255);
    }
    // The caret lands in row 1, where the cursor stood at the start, and the line end then moves
    // it to row 2.
    EXPECT_EQ(grid().at(1, 0).character, '^');
    EXPECT_EQ(grid().at(1, 1).character, 'C');
    EXPECT_EQ(grid().cursorRow, 2);
    EXPECT_EQ(grid().cursorColumn, 0);
    EXPECT_FALSE(pc::keyAvailable(machine.keyboard)) << "waiting keys are discarded";
    EXPECT_TRUE(pc::cursorHidden(machine.vga)) << "nothing is restored";
    EXPECT_EQ(services.events().back(), "exit 255");
}

TEST(ConsoleStream, RecordAndLineEndReachTheDeviceInOneWrite) {
    ServicesFixture services;
    startServices();
    // The empty record still sends its line end, 2 bytes. The second has 17 bytes of its own and 2
    // for the line end, which makes 19.
    const ArtRecord records[] = {ArtRecord{""}, ArtRecord{"\x1B[40m\x1B[2J\x1B[3;5Hab"}};
    drawScreen(ArtScreen{records});
    drawScreen(ArtScreen{});  // an empty screen opens and closes, changing nothing
    std::vector<std::string> events = services.events();
    // Drops the startServices entry so that only stream events are compared.
    events.erase(events.begin());
    EXPECT_EQ(events, (std::vector<std::string>{"openStream CON", "con \\x0D\\x0A",
                                                "con \\x1B[40m\\x1B[2J\\x1B[3;5Hab\\x0D\\x0A",
                                                "closeStream CON", "openStream CON", "closeStream CON"}));
    // The escape sequence puts "ab" in the third row, which is row 2 counted from 0, and the line
    // end moves on to row 3.
    EXPECT_EQ(grid().cursorRow, 3);
    EXPECT_EQ(grid().cursorColumn, 0);
    // The device takes its time: 2 + 19 bytes at 7,200 bytes a second.
    EXPECT_EQ(nowUs(), 21u * 1'000'000u / 7200u);
}

TEST(ConsoleStream, AFailedWriteStopsAtTheCheckWithItsLineEndUnwritten) {
    host::HeadlessOptions options;
    // Writes count from 1, so "one" gets through and "two" fails.
    options.failWrite = 2;
    ServicesFixture services(options);
    startServices();
    const ArtRecord records[] = {ArtRecord{"one"}, ArtRecord{"two"}, ArtRecord{"three"}};
    try {
        drawScreen(ArtScreen{records});
        FAIL() << "drawScreen returned";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 160);
    }
    // Output starts in row 1, so "two" would have begun in row 2, where a blank is expected.
    EXPECT_EQ(grid().at(1, 0).character, 'o');
    EXPECT_EQ(grid().at(2, 0).character, ' ') << "nothing after the failed write";
    const std::vector<std::string> events = services.events();
    ASSERT_GE(events.size(), 2u);
    // The last event is the exit and the report stands just before it. The first 25 characters end
    // after the error number and leave out the address.
    EXPECT_EQ(events[events.size() - 2].substr(0, 25), "report Runtime error 160 ");
}

}  // namespace
