// Key scripts and options of the command line.
#include <gtest/gtest.h>

#include <string>

#include "presentation/command_line.h"

namespace {

// A token must yield exactly one group holding one key, told by the pair of character and scan
// code. Keys that type nothing have character 0 and differ by their scan code alone, while enter,
// esc, tab and backspace carry their control characters.
TEST(KeyScript, NamesGiveTheirBiosCodes) {
    struct Named {
        const char* token;
        int character, scan;
    };
    // F11 and F12 can't be reckoned from F1: 0x3B plus 9 gives F10's 0x44, but F11 is 0x85, not
    // 0x45. The last entry is a "+" standing alone, which is a key here although it joins keys
    // inside a longer token.
    const Named keys[] = {{"a", 'a', 0x1E}, {"Z", 'Z', 0x2C}, {"1", '1', 0x02}, {"space", ' ', 0x39},
                          {"enter", 13, 0x1C}, {"esc", 27, 0x01}, {"tab", 9, 0x0F}, {"backspace", 8, 0x0E},
                          {"f1", 0, 0x3B}, {"f10", 0, 0x44}, {"f11", 0, 0x85}, {"f12", 0, 0x86},
                          {"up", 0, 0x48}, {"down", 0, 0x50}, {"left", 0, 0x4B}, {"right", 0, 0x4D},
                          {"home", 0, 0x47}, {"end", 0, 0x4F}, {"pgup", 0, 0x49}, {"pgdn", 0, 0x51},
                          {"ins", 0, 0x52}, {"del", 0, 0x53}, {"+", '+', 0x0D}};
    for (const Named& k : keys) {
        std::vector<std::vector<host::KeyPress>> presses;
        std::string bad;
        // The checks down to the group's size are ASSERTs because the lines after them index
        // presses[0][0], which is undefined on an empty vector.
        ASSERT_TRUE(host::parseKeyScript(k.token, presses, bad)) << k.token;
        ASSERT_EQ(presses.size(), 1u);
        ASSERT_EQ(presses[0].size(), 1u);
        EXPECT_EQ(presses[0][0].code.character, k.character) << k.token;
        EXPECT_EQ(presses[0][0].code.scan, k.scan) << k.token;
    }
}

TEST(Help, SaysFirstWhatTheKeysDoAndWhatTheShowIsMadeFor) {
    const std::string help = usageText;
    // The phrases are searched byte for byte, line breaks included, so wrapping the help text at
    // other places fails this test even when its words stay the same.
    for (const char* phrase : {"Any key goes on", "arrow or function key goes on two\nscreens",
                               "Ctrl-C at a key\nwait ends the show", "made for 80x50",
                               "the rows around the cursor are shown"})
        EXPECT_NE(help.find(phrase), std::string::npos) << phrase;
    // The two spaces belong to the searched text, so a mention of --headless followed by a single
    // space does not count as the place where the options begin.
    EXPECT_LT(help.find("Any key"), help.find("--headless  ")) << "before the options";
}

TEST(KeyScript, GroupsBreaksAndBadTokens) {
    std::vector<std::vector<host::KeyPress>> presses;
    std::string bad;
    // Spaces part the groups and "+" joins keys within one. The leading, doubled and trailing
    // spaces must not produce empty groups: the result is a+b+c, break and f2, three in all.
    ASSERT_TRUE(host::parseKeyScript("  a+b+c  break f2 ", presses, bad));
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].size(), 3u);
    EXPECT_TRUE(presses[1][0].isBreak);
    // f0 and f13 lie just outside the function keys, "a+" ends in an empty name, and "a+nope"
    // shows that one unknown name spoils a group whose other key is good.
    for (const char* wrong : {"f13", "f0", "a+", "ctrl", "a+nope"}) {
        EXPECT_FALSE(host::parseKeyScript(wrong, presses, bad)) << wrong;
    }
    EXPECT_FALSE(host::parseKeyScript("x a+nope", presses, bad));
    // The token is reported whole, as the user typed it, and not just the part "nope" that failed.
    EXPECT_EQ(bad, "a+nope");
}

TEST(CommandLine, HeadlessOptionsNeedHeadless) {
    CommandLine commandLine;
    const char* withoutHeadless[] = {"presentation", "--keys", "a"};
    // An empty string means success and any other result is the error text. The count passed in
    // includes the program's name, so two arguments make 3.
    EXPECT_NE(parseCommandLine(3, withoutHeadless, commandLine), "");
    const char* full[] = {"presentation", "--headless", "--adapter", "ega", "--start-mode", "0x103", "--fail-write", "7"};
    EXPECT_EQ(parseCommandLine(8, full, commandLine), "");
    EXPECT_EQ(commandLine.host, HostKind::headless);
    EXPECT_EQ(commandLine.adapter, pc::AdapterKind::ega);
    // Modes are read as hexadecimal, with or without 0x: the next test passes the same mode as
    // plain "103".
    EXPECT_EQ(commandLine.startMode, 0x103);
    EXPECT_EQ(commandLine.headless.failWrite, 7);
}

TEST(CommandLine, OneHostAndTheVideoModesThereAre) {
    CommandLine commandLine;
    const char* windowFirst[] = {"presentation", "--window", "--headless"};
    const char* headlessFirst[] = {"presentation", "--headless", "--window"};
    EXPECT_EQ(parseCommandLine(3, windowFirst, commandLine), "--headless and --window exclude each other");
    EXPECT_EQ(parseCommandLine(3, headlessFirst, commandLine), "--headless and --window exclude each other");
    // Naming the same host twice is no conflict. The object still holds whatever the two refused
    // calls left in it, and that must not make this call fail.
    const char* twice[] = {"presentation", "--headless", "--headless"};
    EXPECT_EQ(parseCommandLine(3, twice, commandLine), "");

    for (const char* mode : {"0", "3", "7", "103", "4", "d", "12", "13"}) {
        const char* arguments[] = {"presentation", "--headless", "--start-mode", mode};
        EXPECT_EQ(parseCommandLine(4, arguments, commandLine), "") << mode;
    }
    // 103 is accepted above, yet 107, 113 and 203 are not, so a leading 1 does not go with every
    // mode. 8 falls in the gap between 7 and D, and 14 lies just past the last mode.
    for (const char* mode : {"99", "8", "14", "107", "113", "203"}) {
        const char* arguments[] = {"presentation", "--headless", "--start-mode", mode};
        const std::string error = parseCommandLine(4, arguments, commandLine);
        EXPECT_NE(error.find("text 0 1 2 3 7"), std::string::npos) << mode << ": " << error;
        EXPECT_NE(error.find("graphics 4 5 6 D E F 10 11 12 13"), std::string::npos) << mode;
    }
}

}  // namespace

namespace {

// A recording's options: the file's format, holds for all waits and per key.
TEST(CommandLine, RecordingOptions) {
    CommandLine c;
    // An "@" parts a key from its hold in seconds, but a token that is only "@" is the key itself.
    // "@@2" is therefore that key held for two seconds.
    const char* full[] = {"presentation", "--record", "out/show.webm", "--hold", "7.5", "--scale", "2",
                          "--keys", "space@1.25 @ @@2 a+b enter", "--until-wait", "3"};
    ASSERT_EQ(parseCommandLine(11, full, c), "");
    EXPECT_EQ(c.host, HostKind::record);
    EXPECT_EQ(c.record.format, host::RecordFormat::webm);
    EXPECT_EQ(c.record.holdUs, 7500000u);
    EXPECT_EQ(c.record.scale, 2);
    EXPECT_EQ(c.record.lastWait, 3);
    // There is one entry a group, in the order of the script: 1.25 seconds become 1250000
    // microseconds, and -1 marks a group without a hold of its own. "a+b" takes a single entry
    // though it has two keys.
    EXPECT_EQ(c.record.keyHoldsUs, (std::vector<std::int64_t>{1250000, -1, 2000000, -1, -1}));
    ASSERT_EQ(c.headless.keyPresses.size(), 5u);
    EXPECT_EQ(c.headless.keyPresses[1][0].code.character, '@');
    EXPECT_EQ(c.headless.keyPresses[2][0].code.character, '@');

    struct Bad {
        std::vector<const char*> arguments;
        const char* says;
    };
    // A hold is plain decimal seconds: a sign, an exponent, a lone point and 3601 are refused. A
    // hold written on a key needs --record just as --hold does.
    const Bad bad[] = {
        {{"--record", "show.avi"}, "the name must end .webm, .mp4, .mkv, .gif or .cast"},
        {{"--record", "show.d/x"}, "the name must end"},
        {{"--record", "a.mkv", "--headless"}, "--record excludes --headless and --window"},
        {{"--window", "--record", "a.mkv"}, "--record excludes --headless and --window"},
        {{"--record", "a.mkv", "--hold", "-1"}, "--hold needs seconds"},
        {{"--record", "a.mkv", "--hold", "1e3"}, "--hold needs seconds"},
        {{"--record", "a.mkv", "--hold", "3601"}, "--hold needs seconds"},
        {{"--record", "a.mkv", "--hold", "."}, "--hold needs seconds"},
        {{"--record", "a.mkv", "--scale", "5"}, "--scale needs a whole number from 1 to 4"},
        {{"--record", "a.cast", "--scale", "2"}, "--scale is for videos"},
        {{"--record", "a.mkv", "--keys", "space@soon"}, "bad hold in 'space@soon'"},
        {{"--headless", "--keys", "space@2"}, "need --record"},
        {{"--headless", "--hold", "2"}, "need --record"},
    };
    for (const Bad& b : bad) {
        std::vector<const char*> argv = {"presentation"};
        argv.insert(argv.end(), b.arguments.begin(), b.arguments.end());
        // The same object serves all rows and starts out set for recording, so the --headless rows
        // also show that an earlier --record is not taken for one on this line.
        const std::string error = parseCommandLine(static_cast<int>(argv.size()), argv.data(), c);
        // The expected text may be any part of the message. A line wrongly accepted returns an
        // empty string, in which nothing is found, so it fails here too.
        EXPECT_NE(error.find(b.says), std::string::npos) << b.arguments[0] << " " << b.arguments[1] << ": " << error;
    }
}

}  // namespace
