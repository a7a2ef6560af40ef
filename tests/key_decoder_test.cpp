// What the terminal's bytes decode to: one table, and each entry must
// decode the same however the bytes are split between reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>

#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "terminal_answers.h"

namespace {

using host::KeyDecoder;

// Writes down each call as text in the order it comes, so keys, breaks and the terminal's answers
// share one list and a single comparison also checks their order among each other.
struct Collected final : host::KeySink {
    std::vector<std::string> keys;
    void key(const host::KeyPress& press) override {
        // A break is told by its flag alone: the character and scan code that come with it are not
        // compared.
        if (press.isBreak) {
            keys.push_back("break");
            return;
        }
        // Two upper-case hex digits each, the form the tables use: character 0x61 with scan code
        // 0x1E becomes "61:1E", and the up arrow, which has no character, "00:48".
        char text[16];
        std::snprintf(text, sizeof text, "%02X:%02X", press.code.character, press.code.scan);
        keys.push_back(text);
    }
    // The span does not own its bytes, so the colour text is copied into the entry, exactly as the
    // terminal spelt it: "rgb:ff/ff/ff" is not brought to the four-digit form.
    void paletteReported(int index, std::span<const std::uint8_t> colourText) override {
        keys.push_back("palette " + std::to_string(index) + " " + std::string(colourText.begin(), colourText.end()));
    }
    // The answer's parameters do not reach the sink, so a short and a long answer both become the
    // same entry.
    void attributesReported() override { keys.push_back("attributes"); }
};

// An empty `keys` is a demand too: the bytes must be swallowed without a single call to the sink.
struct Case {
    const char* name;
    // A string and not a char pointer, because its length counts: the zero byte of ctrl-@ has to
    // be built with std::string(1, '\0'), as a plain literal would end before it.
    std::string bytes;
    std::vector<std::string> keys;  // "character:scan" in hex, "break", or an answer of the terminal's
};


// Built on the first call and kept until the program ends, so the reference stays valid for the
// callers' loops.
const std::vector<Case>& cases() {
    // Mind the hex escapes when adding an entry: they take every hex digit that follows, so alt-1
    // is written as two literals, "\x1b" "1". The number after the semicolon in a sequence is the
    // modifier: 2 for shift, 3 for alt, 5 for ctrl. In "\x1b[?1;2cc" the first c ends the answer
    // and the second is a key, hence "63:2E" after "attributes".
    static const std::vector<Case> table = {
        {"letter", "a", {"61:1E"}},
        {"capital", "Q", {"51:10"}},
        {"shifted symbol", "!", {"21:02"}},
        {"enter", "\r", {"0D:1C"}},
        {"tab", "\t", {"09:0F"}},
        {"backspace as DEL", "\x7f", {"08:0E"}},
        {"backspace as BS", "\x08", {"08:0E"}},
        {"ctrl-a", "\x01", {"01:1E"}},
        {"ctrl-c is the break key", "\x03", {"break"}},
        {"ctrl-@", std::string(1, '\0'), {"00:03"}},
        {"utf-8 two bytes", "\xc3\xa9", {"82:00"}},
        {"utf-8 three bytes", "\xe2\x96\x88", {"DB:00"}},
        {"utf-8 without a cp437 code", "\xe2\x82\xac", {}},
        {"utf-8 four bytes", "\xf0\x9f\x98\x80", {}},
        {"stray continuation byte", "\x80x", {"78:2D"}},
        {"lone esc", "\x1b", {"1B:01"}},
        {"esc esc", "\x1b\x1b", {"1B:01", "1B:01"}},
        {"csi up", "\x1b[A", {"00:48"}},
        {"csi down", "\x1b[B", {"00:50"}},
        {"csi right", "\x1b[C", {"00:4D"}},
        {"csi left", "\x1b[D", {"00:4B"}},
        {"csi home", "\x1b[H", {"00:47"}},
        {"csi end", "\x1b[F", {"00:4F"}},
        {"ss3 up", "\x1bOA", {"00:48"}},
        {"ss3 f1", "\x1bOP", {"00:3B"}},
        {"ss3 f4", "\x1bOS", {"00:3E"}},
        {"ctrl up", "\x1b[1;5A", {"00:8D"}},
        {"alt left", "\x1b[1;3D", {"00:9B"}},
        {"shift right", "\x1b[1;2C", {"00:4D"}},
        {"ctrl f1 in the ss3 modifier form", "\x1bO5P", {"00:5E"}},
        {"vt220 insert", "\x1b[2~", {"00:52"}},
        {"vt220 delete", "\x1b[3~", {"00:53"}},
        {"vt220 page up", "\x1b[5~", {"00:49"}},
        {"vt220 page down", "\x1b[6~", {"00:51"}},
        {"vt220 home", "\x1b[1~", {"00:47"}},
        {"vt220 end", "\x1b[4~", {"00:4F"}},
        {"rxvt home", "\x1b[7~", {"00:47"}},
        {"rxvt end", "\x1b[8~", {"00:4F"}},
        {"vt220 f1", "\x1b[11~", {"00:3B"}},
        {"vt220 f5", "\x1b[15~", {"00:3F"}},
        {"vt220 f6", "\x1b[17~", {"00:40"}},
        {"vt220 f10", "\x1b[21~", {"00:44"}},
        {"vt220 f11", "\x1b[23~", {"00:85"}},
        {"vt220 f12", "\x1b[24~", {"00:86"}},
        {"ctrl f5", "\x1b[15;5~", {"00:62"}},
        {"shift f12", "\x1b[24;2~", {"00:88"}},
        {"alt f1", "\x1b[1;3P", {"00:68"}},
        {"linux console f1", "\x1b[[A", {"00:3B"}},
        {"linux console f5", "\x1b[[E", {"00:3F"}},
        {"rxvt shift insert", "\x1b[2$", {"00:52"}},
        {"rxvt ctrl f1", "\x1b[11^", {"00:5E"}},
        {"rxvt shift f3", "\x1b[25~", {"00:56"}},
        {"rxvt shift up", "\x1b[a", {"00:48"}},
        {"rxvt ctrl up", "\x1bOa", {"00:8D"}},
        {"shift tab", "\x1b[Z", {"00:0F"}},
        {"csi u letter", "\x1b[97u", {"61:1E"}},
        {"csi u shifted letter", "\x1b[97;2u", {"41:1E"}},
        {"csi u ctrl-c is the break key", "\x1b[99;5u", {"break"}},
        {"csi u alt letter", "\x1b[97;3u", {"00:1E"}},
        {"csi u escape", "\x1b[27u", {"1B:01"}},
        {"csi u enter", "\x1b[13u", {"0D:1C"}},
        {"csi u with alternate keys", "\x1b[97:65;2u", {"41:1E"}},
        {"alt letter", "\x1bx", {"00:2D"}},
        {"alt digit", "\x1b" "1", {"00:78"}},
        {"keypad enter", "\x1bOM", {"0D:1C"}},
        {"keypad digit", "\x1bOp", {"30:52"}},
        {"bracketed paste marker swallowed", "\x1b[200~", {}},
        {"device attributes answer", "\x1b[?62;22c", {"attributes"}},
        {"long device attributes answer", "\x1b[?65;1;2;4;6;7;8;9;15;16;17;18;21;22;28;29c", {"attributes"}},
        {"palette answer ended by ST", "\x1b]4;1;rgb:aaaa/0000/0000\x1b\\", {"palette 1 rgb:aaaa/0000/0000"}},
        {"palette answer ended by BEL", "\x1b]4;15;rgb:ff/ff/ff\a", {"palette 15 rgb:ff/ff/ff"}},
        {"palette answers between keys", "a\x1b]4;0;rgb:00/00/00\x1b\\b\x1b[?1;2cc",
         {"61:1E", "palette 0 rgb:00/00/00", "62:30", "attributes", "63:2E"}},
        {"palette answer ended by 8-bit ST", "\x1b]4;2;rgb:00/aa/00\x9c", {"palette 2 rgb:00/aa/00"}},
        {"palette answer ended by a lone ESC", "\x1b]4;3;rgb:aa/55/00\x1b", {"palette 3 rgb:aa/55/00"}},
        {"answers each ended by a lone ESC", "\x1b]4;3;rgb:aa/55/00\x1b\x1b]4;4;rgb:00/00/aa\x1b\x1b[?1;2c",
         {"palette 3 rgb:aa/55/00", "palette 4 rgb:00/00/aa", "attributes"}},
        {"answer ended by a lone ESC, then a key", "\x1b]4;3;rgb:aa/55/00\x1bx", {"palette 3 rgb:aa/55/00", "00:2D"}},
        {"a colour that is no colour swallowed", "\x1b]4;1;rgb:12/34\x1b\\\x1b]4;1;rgb:1/2/3g\a", {}},
        {"palette answer beyond colour 15 swallowed", "\x1b]4;16;rgb:00/00/00\x1b\\", {}},
        {"other string answers swallowed", "\x1b]11;rgb:0000/0000/0000\x1b\\\x1b]10;?\a", {}},
        {"overlong string swallowed whole", "\x1b]4;1;" + std::string(80, 'f') + "\x1b\\x", {"78:2D"}},
        {"string cut off by the break key", "\x1b]4;1;rgb:\x03", {"break"}},
        {"string cut off by a sequence", "\x1b]4;1;rgb\x1b[A", {"00:48"}},
        {"alt ] typed alone", "\x1b]", {"00:1B"}},
        {"mouse report swallowed", "\x1b[<0;10;5M", {}},
        {"unknown final swallowed", "\x1b[99X", {}},
        {"overlong sequence swallowed whole", "\x1b[" + std::string(40, '1') + "~z", {"7A:2C"}},
        {"sequence cut off by a control", "\x1b[1\r", {"0D:1C"}},
        {"unfinished sequence times out", "\x1b[1;5", {}},
        {"esc then a sequence", "\x1b\x1b[A", {"1B:01", "00:48"}},
        {"keys after a sequence stay in order", "\x1b[Ax\x1bOPy",
         {"00:48", "78:2D", "00:3B", "79:15"}},
        {"a paste", "hi\x1b[3~!\xc3\xa9\r", {"68:23", "69:17", "00:53", "21:02", "82:00", "0D:1C"}},
    };
    return table;
}

// Feeds the chunks one after another to a decoder of its own, so nothing left pending by one split
// can reach the next, then lets time run out and returns what the sink wrote down.
std::vector<std::string> decode(const std::vector<std::string>& chunks) {
    KeyDecoder decoder;
    Collected keys;
    // Microseconds on a made-up clock; no real time passes, so the result does not depend on how
    // fast the test runs.
    std::uint64_t now = 0;
    for (const std::string& chunk : chunks) {
        // The size is passed along because a chunk may hold a zero byte. expire is not called
        // between chunks: only feed sees the clock move on.
        decoder.feed(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size(), now, keys);
        now += 10000;  // the rest arrives 10 ms later, well within the Esc wait
    }
    // A full second past the last chunk, beyond the 50 ms Esc wait. It settles what is still open:
    // a lone "\x1b" becomes 1B:01, while the unfinished "\x1b[1;5" gives nothing.
    decoder.expire(now + 1000000, keys);
    return keys.keys;
}

// Each entry is decoded whole, cut once at every place, and in single bytes. The three bytes of
// "csi up" are thus decoded four times: whole, cut after 1, cut after 2, and byte by byte.
TEST(KeyDecoder, TableDecodesTheSameHoweverItIsSplit) {
    for (const Case& c : cases()) {
        EXPECT_EQ(decode({c.bytes}), c.keys) << c.name;
        // From 1 to one short of the size, so neither part is empty; a one-byte entry has no cut
        // and skips the loop.
        for (std::size_t at = 1; at < c.bytes.size(); ++at)
            EXPECT_EQ(decode({c.bytes.substr(0, at), c.bytes.substr(at)}), c.keys) << c.name << ", split at " << at;
        std::vector<std::string> single;
        // emplace_back(1, b) makes a string of one character, which keeps a zero byte as a chunk
        // of length 1.
        for (char b : c.bytes) single.emplace_back(1, b);
        EXPECT_EQ(decode(single), c.keys) << c.name << ", byte by byte";
    }
}

// Every terminal's answer to the start's query, split anywhere, is its
// colours and its attributes, and never a key.
TEST(KeyDecoder, EachTerminalsAnswersAreNoKeysHoweverSplit) {
    for (const terminal_answers::AnswerForm& form : terminal_answers::answerForms()) {
        const std::string answer = terminal_answers::startAnswer(form);
        // Built in the order the answer must be reported: the sixteen colours first, if the form
        // has them, then the attributes.
        std::vector<std::string> expected;
        if (form.colourEnd)
            for (int i = 0; i < 16; ++i) {
                // The longest entry, "palette 15 rgb:ffff/ffff/ffff", takes 29 characters and the
                // ending zero.
                char text[40];
                // Sixteen different greys, so a swapped or lost colour shows up. Colour 10 gives
                // 10 * 0x11 = 0xaa, and each byte printed twice makes "rgb:aaaa/aaaa/aaaa"; colour
                // 15 reaches 0xff.
                const unsigned v = static_cast<unsigned>(i) * 0x11u;
                std::snprintf(text, sizeof text, "palette %d rgb:%02x%02x/%02x%02x/%02x%02x", i, v, v, v, v, v, v);
                expected.emplace_back(text);
            }
        // For a form without a colourEnd this is the whole expectation.
        expected.emplace_back("attributes");
        EXPECT_EQ(decode({answer}), expected) << form.terminal;
        // The cuts also fall inside an answer's ending and between two answers, where an ESC could
        // be mistaken for a key.
        for (std::size_t at = 1; at < answer.size(); ++at)
            EXPECT_EQ(decode({answer.substr(0, at), answer.substr(at)}), expected) << form.terminal << " split at " << at;
        std::vector<std::string> single;
        for (char b : answer) single.emplace_back(1, b);
        EXPECT_EQ(decode(single), expected) << form.terminal << ", byte by byte";
    }
}

// Drives the clock by hand to pin both sides of the wait, which decode() jumps over with its full
// second.
TEST(KeyDecoder, LoneEscIsAKeyAfterFiftyMilliseconds) {
    KeyDecoder decoder;
    Collected keys;
    EXPECT_EQ(decoder.deadlineUs(), KeyDecoder::noDeadline);
    decoder.feed(reinterpret_cast<const std::uint8_t*>("\x1b"), 1, 1000, keys);
    // The wait counts from the time given to feed: 1000 + 50000 microseconds.
    EXPECT_EQ(decoder.deadlineUs(), 51000u);
    // One microsecond early must deliver nothing.
    decoder.expire(50999, keys);
    EXPECT_TRUE(keys.keys.empty()) << "still waiting for the rest of a sequence";
    // The deadline itself already counts as expired, so a caller that wakes exactly then gets the
    // key.
    decoder.expire(51000, keys);
    EXPECT_EQ(keys.keys, std::vector<std::string>{"1B:01"});
    // With the key delivered nothing is pending, and the deadline must go with it.
    EXPECT_EQ(decoder.deadlineUs(), KeyDecoder::noDeadline);

    // An Esc that has timed out does not start a sequence with what follows.
    keys.keys.clear();
    decoder.feed(reinterpret_cast<const std::uint8_t*>("\x1b"), 1, 100000, keys);
    // 100000 + 50000, again exactly on the deadline.
    decoder.expire(150000, keys);
    // Within the wait these two bytes would have completed "\x1b[A" and given 00:48; after it they
    // are a typed "[" and a capital A.
    decoder.feed(reinterpret_cast<const std::uint8_t*>("[A"), 2, 160000, keys);
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"1B:01", "5B:1A", "41:1E"}));
}

}  // namespace
