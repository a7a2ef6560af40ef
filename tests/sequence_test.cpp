// The whole show, run headless, checked through its trace and snapshots.
#include <gtest/gtest.h>

#include <regex>

#include "palette/fader.h"
#include "pc/vga.h"
#include "run_support.h"

namespace {

// The palette a readDacBlock or writeDacBlock line carries.
DacPalette paletteOf(const std::string& event) { return paletteOfHex(event.substr(event.find(' ') + 1)); }

// The trace with each run of console writes and of fade steps folded into one line.
std::vector<std::string> outline(const std::vector<std::string>& events) {
    // No loop header advances the index, so each branch must use up at least one event. The three
    // folding branches do, because their inner loop tests the same name that chose the branch.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < events.size();) {
        const std::string name = eventName(events[i]);
        if (name == "con") {
            while (i < events.size() && eventName(events[i]) == "con") ++i;
            out.push_back("con...");
        } else if (name == "writeDacBlock") {
            int writes = 0, waits = 0;
            // Only a delay of exactly 50 ms counts as part of a fade. 26 writes with 26 such
            // delays become "fadeTimed 26/26", and 26 writes alone become "fadeImmediate 26". Two
            // fades with no other event between them would merge into one entry.
            while (i < events.size() && (eventName(events[i]) == "writeDacBlock" || events[i] == "delayMs 50")) {
                (eventName(events[i]) == "writeDacBlock" ? writes : waits)++;
                ++i;
            }
            out.push_back(waits ? "fadeTimed " + std::to_string(writes) + "/" + std::to_string(waits)
                                : "fadeImmediate " + std::to_string(writes));
        } else if (name == "char") {
            // substr(5) drops "char " and keeps the attribute and the character. A space follows
            // each pair, the last one too, so the expected text must also end in a space.
            std::string text;
            while (i < events.size() && eventName(events[i]) == "char") text += events[i++].substr(5) + " ";
            out.push_back("chars " + text);
        } else {
            // The palette bytes of a readDacBlock are dropped here, which keeps the expected text
            // short. The test compares them separately with the default palette.
            out.push_back(name == "readDacBlock" ? name : events[i]);
            ++i;
        }
    }
    return out;
}

// One screen in the folded form, joined with the bars that split cuts at.
const std::string drawn = "openStream CON|con...|closeStream CON";

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    std::string::size_type from = 0, bar;
    while ((bar = s.find('|', from)) != std::string::npos) {
        parts.push_back(s.substr(from, bar - from));
        from = bar + 1;
    }
    // The piece after the last bar is added even when it is empty, so n bars always give n + 1
    // parts.
    parts.push_back(s.substr(from));
    return parts;
}

TEST(Presentation, WholeRunFollowsTheSequence) {
    // Without a key script each wait is ended by a space, which is why every readKey below shows
    // 32.
    const RunResult run = runPresentation("");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");

    std::string expected = "startServices 03 25 07|setCursorShape 20 00|readDacBlock|fadeImmediate 26|clearScreen|" +
                           drawn + "|fadeTimed 26/26|readKey 32";
    // Screens 2 to 5 repeat one pattern: fade, set mode 0103, hide the cursor, draw, wait. The
    // fade at the head of each round belongs to the screen before it.
    for (int screen = 2; screen <= 5; ++screen) {
        expected += "|fadeTimed 26/26|setTextMode 0103|setCursorShape 20 00|";
        // Screen 3 is drawn straight after the mode switch, without a clearScreen of its own.
        if (screen != 3) expected += "clearScreen|";
        expected += drawn + "|readKey 32";
    }
    // Each pair is an attribute and then a character, both in hex: "0F DA" is character DA in
    // attribute 0F. Setting mode 0003 comes before the second readDacBlock, so that read picks up
    // the palette the mode switch loaded.
    expected +=
        "|fadeTimed 26/26|setTextMode 0003|setCursorShape 20 00|readDacBlock|fadeImmediate 26"
        "|chars 0F DA 0F C4 07 C4 08 C4 08 20 09 41 09 4E 09 53 09 69 01 3A 01 20 03 56 03 61 03 4C 03 4D 03 6F 03 52 03 69 03 58 "
        "|lineEnd"
        "|chars 0F DA 0F C4 07 C4 08 C4 08 20 09 43 09 6F 09 64 09 69 09 6E 09 67 01 3A 01 20 03 5A 03 6F 03 52 03 42 03 69 03 54 "
        "|lineEnd|fadeTimed 26/26|setCursorShape 07 07|exit 0";
    EXPECT_EQ(outline(run.events), split(expected));

    // Every fade scales the palette captured last: the start one, then the default one.
    std::vector<DacPalette> reads, writes;
    for (const std::string& e : run.events) {
        if (eventName(e) == "readDacBlock") reads.push_back(paletteOf(e));
        if (eventName(e) == "writeDacBlock") writes.push_back(paletteOf(e));
    }
    // These counts must hold before the loops below index into the vectors. Nine fades of 26 steps
    // make 234 writes: two immediate fades and seven timed ones.
    ASSERT_EQ(reads.size(), 2u);
    ASSERT_EQ(writes.size(), 26u * 9);
    // The flag handed to scalePalette for each fade, in trace order. Fade 0 is the immediate one
    // before screen 1 and fade 1 the timed one after it is drawn. Fades 2 to 6 follow the five key
    // waits, and fades 7 and 8 come before and after the credits.
    const bool down[9] = {true, false, true, true, true, true, true, true, false};
    for (int fade = 0; fade < 9; ++fade) {
        // Fades 0 to 6 use the palette read at the start. Fades 7 and 8 use the one read after the
        // return to mode 0003.
        const DacPalette& source = reads[fade < 7 ? 0 : 1];
        for (int step = 0; step < 26; ++step) {
            DacPalette scaled;
            scalePalette(source, step, down[fade], scaled);
            // Step 0 of fade 7 is writes[182]. ASSERT stops at the first difference, where EXPECT
            // could print up to 234 of them.
            ASSERT_EQ(writes[26 * fade + step], scaled) << "fade " << fade << " step " << step;
        }
    }
    EXPECT_EQ(std::vector<std::uint8_t>(reads[1].begin(), reads[1].end()),
              std::vector<std::uint8_t>(pc::defaultPalette().begin(), pc::defaultPalette().end()));

    // The end: 80x25, credits on rows 1 and 2, the cursor below them, lines 7 to 7.
    const std::string end = readFile(run.directory + "/snap/end.json");
    // The snapshot counts rows and columns from 1, unlike the grid in memory, which counts from 0.
    EXPECT_NE(end.find("\"rows\": 25, \"columns\": 80, \"cursorRow\": 3, \"cursorColumn\": 1, "
                       "\"cursorStart\": 7, \"cursorEnd\": 7"), std::string::npos) << end;
    const std::string cells = readFile(run.directory + "/snap/end.bin");
    ASSERT_EQ(cells.size(), 80u * 25 * 2);
    // A cell is stored as character and then attribute, the reverse of the order in a "char" trace
    // line.
    EXPECT_EQ(cells.substr(0, 4), "\xDA\x0F\xC4\x0F");
    // A row takes 160 bytes, so this is the sixth cell of the second row, just after the corner,
    // three dashes and a space.
    EXPECT_EQ(cells[160 + 2 * 5], 'C');
}

TEST(Presentation, DrawingTakesTheConsolesTimeAndFadesTakeTheirs) {
    const RunResult run = runPresentation("");
    ASSERT_EQ(run.exitCode, 0);
    // The expected total has two parts only: 26 delays of 50 ms for each timed fade, and the time
    // of the console bytes. Key waits, mode switches and immediate fades must therefore add
    // nothing to the clock.
    long bytes = 0;
    for (const std::string& e : run.events) {
        if (eventName(e) != "con") continue;
        const std::string body = e.substr(4);
        // An escaped byte such as \x0D takes four characters in the trace but counts once: the
        // body moves i by three more and the loop header by the last one.
        for (std::size_t i = 0; i < body.size(); ++i, ++bytes)
            if (body[i] == '\\') i += 3;
    }
    // 7 timed fades of 1.3 s, and every byte at 7,200 a second.
    EXPECT_NEAR(static_cast<double>(run.times.back()), static_cast<double>(7 * 1300 + bytes * 1000 / 7200), 2.0);
}

std::vector<int> keyCodes(const RunResult& run) {
    // One code per readKey call, so a key that ends two waits gives two entries.
    std::vector<int> codes;
    for (const std::string& e : run.events)
        if (eventName(e) == "readKey") codes.push_back(std::stoi(e.substr(8)));
    return codes;
}

TEST(Presentation, KeysEndOneWaitEachAndExtendedKeysTwo) {
    // The show waits five times, so each list has five codes. Spaces fill in once the script has
    // run out, as after "esc enter x".
    struct KeyCase {
        const char* keys;
        std::vector<int> codes;
    };
    const KeyCase cases[] = {
        {"esc enter x", {27, 13, 'x', ' ', ' '}},
        {"f1 a b c", {0, 0x3B, 'a', 'b', 'c'}},
        {"a b c d f10", {'a', 'b', 'c', 'd', 0}},  // the scan code after screen 5 is never read
        {"a+b+c", {'a', 'b', 'c', ' ', ' '}},      // typed ahead
    };
    for (const KeyCase& c : cases) {
        // The script contains spaces and the command goes through a shell, so quotes keep it one
        // argument.
        const RunResult run = runPresentation(std::string("--keys \"") + c.keys + "\"");
        EXPECT_EQ(run.exitCode, 0) << c.keys;
        EXPECT_EQ(keyCodes(run), c.codes) << c.keys;
        int screens = 0;
        // The comparison adds 1 for each console stream opened, and each screen opens one.
        for (const std::string& e : run.events) screens += e == "openStream CON";
        EXPECT_EQ(screens, 5) << c.keys << ": every screen is still drawn";
    }
}

TEST(Presentation, BreakAtAWaitEndsWith255AndRestoresNothing) {
    // The first key ends the wait on screen 1, so the break arrives on screen 2, after the switch
    // to 50 rows and with the cursor hidden.
    const RunResult run = runPresentation("--keys \"a break\"");
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.output, "") << "no report";
    // 5E and 43 are '^' and 'C'. They are followed directly by the exit, with no mode or cursor
    // call between them.
    const std::vector<std::string> tail(run.events.end() - 4, run.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"char 07 5E", "char 07 43", "lineEnd", "exit 255"}));
    const std::string end = readFile(run.directory + "/snap/end.json");
    EXPECT_NE(end.find("\"rows\": 50"), std::string::npos) << "the mode stays";
    // 32 is the 20 hex of "setCursorShape 20 00", the shape that hides the cursor.
    EXPECT_NE(end.find("\"cursorStart\": 32"), std::string::npos) << "the cursor stays hidden";
}

TEST(Presentation, ConsoleFailuresGiveTheFatalReport) {
    struct FailCase {
        const char* option;
        int exitCode;
    };
    const FailCase cases[] = {{"--fail-open CON", 5}, {"--fail-write 3", 160}, {"--fail-close CON", 6}};
    for (const FailCase& c : cases) {
        const RunResult run = runPresentation(c.option);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.option;
        // Room for three digits and the closing null: exit code 5 becomes "005", as the report
        // prints it.
        char number[4];
        std::snprintf(number, sizeof number, "%03d", c.exitCode);
        EXPECT_TRUE(std::regex_match(run.output, std::regex(std::string("Runtime error ") + number +
                                                            " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
            << c.option << ": " << run.output;
        EXPECT_EQ(eventName(run.events.back()), "exit");
        // A timed fade step leaves a "delayMs 50", so zero means that not even the fade after
        // screen 1 began. The immediate fade before it has no delays and is not counted.
        int fades = 0;
        for (const std::string& e : run.events) fades += e == "delayMs 50";
        EXPECT_EQ(fades, 0) << c.option << ": nothing of the sequence runs after the failure";
    }
}

TEST(Presentation, StartModesAndAdapters) {
    struct StartCase {
        const char* options;
        const char* start;     // the startServices line
        const char* rowsOnScreen2;
    };
    const StartCase cases[] = {
        {"--start-mode 13", "startServices 03 25 07", "\"rows\": 50"},
        {"--start-mode 103", "startServices 03 50 07", "\"rows\": 50"},
        {"--start-mode 7", "startServices 07 25 07", "\"rows\": 50"},
        {"--adapter ega", "startServices 03 25 07", "\"rows\": 43"},
    };
    for (const StartCase& c : cases) {
        const RunResult run = runPresentation(c.options);
        EXPECT_EQ(run.exitCode, 0) << c.options;
        ASSERT_FALSE(run.events.empty()) << c.options;
        EXPECT_EQ(run.events[0], c.start) << c.options;
        // The second wait is the first one after setTextMode 0103, so its row count depends on the
        // adapter and not on the start mode.
        EXPECT_NE(readFile(run.directory + "/snap/wait-2.json").find(c.rowsOnScreen2), std::string::npos) << c.options;
    }
}

TEST(Presentation, BadCommandLinesFailBeforeAnythingIsShown) {
    for (const char* bad : {"--keys \"a nokey\"", "--bogus", "--fail-write 0", "--start-mode zz", "--start-mode 99",
                            "--start-mode 113", "--adapter cga", "--window"}) {
        const RunResult run = runPresentation(bad);
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_TRUE(run.events.empty()) << bad;
        const std::string error = readFile(run.directory + "/stderr.txt");
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("presentation: ", 0), 0u) << bad << ": " << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << bad;
    }
}

}  // namespace
