// The console's parser on its own: what it hands to the performer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console_parser.h"

namespace {

// Writes down what the parser hands on, one line an event; glyph runs cut
// by the end of a write are joined again, so any split reads alike.
struct Recorder {
    std::vector<std::string> events;

    void glyphs(const std::uint8_t* bytes, std::size_t n) {
        const std::string run(reinterpret_cast<const char*>(bytes), n);
        // Only a run that directly follows another is joined. With a CR or a sequence between them
        // the last event is no longer a glyph run, and a new one begins.
        if (!events.empty() && events.back().rfind("glyphs ", 0) == 0) events.back() += run;
        else events.push_back("glyphs " + run);
    }
    void carriageReturn() { events.push_back("CR"); }
    void lineFeed() { events.push_back("LF"); }
    // The event reads marker, parameters joined by ";", then a space before the intermediate, if
    // there is one, and a space before the final. ESC[m thus gives "CSI  m" with two spaces, and
    // ESC[1 q gives "CSI 1   q" with three, since its intermediate is itself a space.
    void perform(const pc::ControlSequence& s) {
        std::string e = "CSI ";
        // Zero stands for no marker, and likewise for no intermediate below; a zero byte must not
        // get into the event's text.
        if (s.privateMarker) e += static_cast<char>(s.privateMarker);
        for (int i = 0; i < s.count; ++i) e += (i ? ";" : "") + std::to_string(s.parameters[i]);
        if (s.intermediate) e += std::string(" ") + static_cast<char>(s.intermediate);
        e += std::string(" ") + static_cast<char>(s.final);
        events.push_back(e);
    }
    void dropSequence() { events.push_back("drop"); }
};

// One parser and one recorder serve all the writes, so a sequence begun in one write can end in
// the next. A new parser for each write would lose it at the cut.
std::vector<std::string> parse(const std::vector<std::string>& writes) {
    pc::ConsoleParser parser;
    Recorder recorder;
    for (const std::string& w : writes)
        pc::parseConsole(parser, recorder, reinterpret_cast<const std::uint8_t*>(w.data()), w.size());
    return recorder.events;
}

struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> events;
};

// Kept as a string of its own so that the text after it can't run into the hex escape. A letter
// from A to F straight after \x1B would be read as another hex digit, which is also why "\x18" "A"
// is written in two pieces below.
const std::string E = "\x1B";

// An empty parameter counts as 0 when a ";" follows it, but nothing is added after a last ";":
// "5;" gives 5 alone and ";" gives one 0. Too many parameters are reported at the point of
// overflow, so "drop" comes before the LF that follows, and the rest up to the final byte is
// swallowed. A CAN after that adds no second drop. BEL and BS are glyphs outside a sequence but
// leave no event inside one.
const Case cases[] = {
    {"glyph runs and line ends", "ab\r\ncd\x07\x09\xDB", {"glyphs ab", "CR", "LF", "glyphs cd\x07\x09\xDB"}},
    {"SGR with its list", E + "[0;1;30mX", {"CSI 0;1;30 m", "glyphs X"}},
    {"no parameters, and empty ones as 0", E + "[m" + E + "[;5H" + E + "[5;H" + E + "[;m",
     {"CSI  m", "CSI 0;5 H", "CSI 5 H", "CSI 0 m"}},
    {"cursor moves by their finals", E + "[12;40H" + E + "[3C" + E + "[A" + E + "[255D" + E + "[s" + E + "[u",
     {"CSI 12;40 H", "CSI 3 C", "CSI  A", "CSI 255 D", "CSI  s", "CSI  u"}},
    {"values are clamped at 9999", E + "[4294967297;12345C", {"CSI 9999;9999 C"}},
    {"private marker and intermediate are kept", E + "[?25l" + E + "[1 q", {"CSI ?25 l", "CSI 1   q"}},
    {"an escape other than ESC[ is dropped with its byte", E + "Mx" + E + "\xDBY", {"drop", "glyphs x", "drop", "glyphs Y"}},
    {"a second ESC drops the first", E + E + "[2J", {"drop", "CSI 2 J"}},
    {"ESC inside a sequence drops it and starts anew", E + "[3" + E + "[2;3HX", {"drop", "CSI 2;3 H", "glyphs X"}},
    {"a breaking byte is swallowed with the sequence", E + "[1;2\xDBX" + E + "[1\x7FZ" + E + "[1:2mW",
     {"drop", "glyphs X", "drop", "glyphs Z", "drop", "glyphs 2mW"}},
    {"sixteen parameters pass, the seventeenth drops the rest", E + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m" + E +
                                                                    "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18mA",
     {"CSI 1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16 m", "drop", "glyphs A"}},
    {"C0 controls inside a sequence are carried out and it goes on",
     E + "[3\r\n2;4H" + E + "[1\x08\x07;31mX" + E + "\r[2J" + E + "[" + std::string(17, ';') + "\n5BC",
     {"CR", "LF", "CSI 32;4 H", "CSI 1;31 m", "glyphs X", "CR", "CSI 2 J", "drop", "LF", "glyphs C"}},
    {"CAN and SUB drop a sequence", E + "[1;2\x18" "A" + E + "\x1A" + "B" + E + "[" + std::string(17, ';') + "\x18" "C",
     {"drop", "glyphs A", "drop", "glyphs B", "drop", "glyphs C"}},
};

TEST(ConsoleParser, HandsOnWhatTheBytesHold) {
    for (const Case& c : cases) EXPECT_EQ(parse({c.input}), c.events) << c.name;
}

// A write may end anywhere: inside a glyph run, a sequence, a parameter.
TEST(ConsoleParser, SplitAnywhereOrByteByByteHandsOnTheSame) {
    for (const Case& c : cases) {
        // The cut runs from 1 to one below the length, so neither write is empty.
        for (std::size_t cut = 1; cut < c.input.size(); ++cut)
            ASSERT_EQ(parse({c.input.substr(0, cut), c.input.substr(cut)}), c.events) << c.name << ", cut at " << cut;
        // Single bytes cut a sequence at all its places at once, which no pair of writes can do.
        std::vector<std::string> bytes;
        for (const char b : c.input) bytes.emplace_back(1, b);
        EXPECT_EQ(parse(bytes), c.events) << c.name << ", byte by byte";
    }
}

TEST(ConsoleParser, StateCarriesFromWriteToWrite) {
    pc::ConsoleParser parser;
    Recorder recorder;
    // The cut falls inside the number 31. The 3 must be kept as a half-read value so that the 1
    // makes it 31, not a parameter of its own.
    const std::string first = E + "[1;3", second = "1mQ";
    pc::parseConsole(parser, recorder, reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    EXPECT_EQ(parser.state, pc::ParserState::csiParameters);
    // Nothing is handed on before the final byte, so a performer never sees half a sequence.
    EXPECT_TRUE(recorder.events.empty());
    pc::parseConsole(parser, recorder, reinterpret_cast<const std::uint8_t*>(second.data()), second.size());
    EXPECT_EQ(parser.state, pc::ParserState::ground);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"CSI 1;31 m", "glyphs Q"}));
}

// A performer that remembers sequences, here plain ones ending in "m": a
// short sequence it is given whole comes with a slot, and when the same
// bytes come again the parser only names the slot.
struct RememberingRecorder : Recorder {
    static constexpr bool remembersSequences = true;
    // This hides the base's perform, which is not virtual; it is reached because the parser works
    // with the performer's own type. The result tells the parser whether the slot was taken: after
    // false the bytes must be performed in full the next time.
    bool perform(const pc::ControlSequence& s) {
        Recorder::perform(s);
        // A negative rememberAs means that no slot is offered, as for a sequence that was too long
        // or came in pieces.
        const bool kept = s.rememberAs >= 0 && s.final == 'm' && s.plain();
        // The suffix goes on the event that Recorder::perform has just pushed, so that call has to
        // come first.
        if (kept) events.back() += " as " + std::to_string(s.rememberAs);
        return kept;
    }
    void repeatSequence(int slot) { events.push_back("repeat " + std::to_string(slot)); }
};

TEST(ConsoleParser, AShortSgrListSeenBeforeIsNamedByItsSlot) {
    const auto parseRemembering = [](const std::vector<std::string>& writes) {
        pc::ConsoleParser parser;
        RememberingRecorder recorder;
        for (const std::string& w : writes)
            pc::parseConsole(parser, recorder, reinterpret_cast<const std::uint8_t*>(w.data()), w.size());
        return recorder.events;
    };
    // The eight dots keep enough bytes in the write after the second list, since a list is looked
    // up only while eight bytes or more are left.
    const std::string red = E + "[0;31m", tail = "........";
    const std::vector<std::string> once = parseRemembering({red + "A" + red + "B" + tail});
    ASSERT_EQ(once.size(), 4u);
    ASSERT_EQ(once[0].rfind("CSI 0;31 m as ", 0), 0u) << once[0];
    // The slot's number is read from the result instead of being fixed, so the parser may number
    // its slots as it likes. The check before it ensures that the prefix being cut off is really
    // there.
    const std::string slot = once[0].substr(std::string("CSI 0;31 m as ").size());
    EXPECT_EQ(once, (std::vector<std::string>{"CSI 0;31 m as " + slot, "glyphs A", "repeat " + slot, "glyphs B" + tail}));

    // No event here has an " as " suffix. The long list and the one with a CR inside are plain and
    // end in "m", so this performer would have kept them had a slot been offered. For ESC[2;5H it
    // returns false, and the second one is performed again.
    const Case performedEachTime[] = {
        // Eight bytes of list and "m": longer than a slot holds.
        {"a long list", E + "[0;1;31;47mA" + E + "[0;1;31;47mB" + tail,
         {"CSI 0;1;31;47 m", "glyphs A", "CSI 0;1;31;47 m", "glyphs B" + tail}},
        {"a private list", E + "[?5mA" + E + "[?5mB" + tail, {"CSI ?5 m", "glyphs A", "CSI ?5 m", "glyphs B" + tail}},
        {"a list broken by a byte", E + "[1\xB0mA" + E + "[1\xB0mB" + tail,
         {"drop", "glyphs mA", "drop", "glyphs mB" + tail}},
        {"one the performer does not keep", E + "[2;5HA" + E + "[2;5HB" + tail,
         {"CSI 2;5 H", "glyphs A", "CSI 2;5 H", "glyphs B" + tail}},
        {"a list with a control inside", E + "[1\r;5mA" + E + "[1\r;5mB" + tail,
         {"CR", "CSI 1;5 m", "glyphs A", "CR", "CSI 1;5 m", "glyphs B" + tail}},
    };
    for (const Case& c : performedEachTime) EXPECT_EQ(parseRemembering({c.input}), c.events) << c.name;
    // Fewer than eight bytes left in the write: read as usual, whole or cut.
    const std::string first = red + "A" + tail;  // remembered: the write holds eight more bytes
    // The slot is already filled when the second list arrives, yet that list is performed in full
    // and without a slot, whether it ends the write or is cut after "[" or ";".
    const std::vector<std::vector<std::string>> nearTheEnd = {
        {first + red}, {first, red}, {first + E + "[", "0;31m"}, {first + E + "[0;", "31m"}};
    for (const std::vector<std::string>& writes : nearTheEnd)
        EXPECT_EQ(parseRemembering(writes), (std::vector<std::string>{"CSI 0;31 m as " + slot, "glyphs A" + tail, "CSI 0;31 m"}))
            << writes.back();
    // Here the first list is remembered: after its ESC[ the write still holds ten bytes, "0;31m",
    // "A" and the four that begin the next list. The second list is cut and so is read as usual.
    EXPECT_EQ(parseRemembering({red + "A" + E + "[0;", "31mB"}),
              (std::vector<std::string>{"CSI 0;31 m as " + slot, "glyphs A", "CSI 0;31 m", "glyphs B"}));
    // Byte by byte no list is ever known again.
    std::vector<std::string> bytes;
    for (const char b : red + "A" + red + "B" + tail) bytes.emplace_back(1, b);
    EXPECT_EQ(parseRemembering(bytes), (std::vector<std::string>{"CSI 0;31 m", "glyphs A", "CSI 0;31 m", "glyphs B" + tail}));
}

}  // namespace
