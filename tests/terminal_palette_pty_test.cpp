// The terminal host on a pseudo-terminal whose other end the test plays: a
// terminal that reports its palette gets its fades as palette entries only,
// one that does not gets today's frames; the answers are never keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "host/terminal.h"
#include "palette/fader.h"
#include "pc/console.h"
#include "platform/services.h"
#include "screens/screen_stream.h"
#include "terminal_answers.h"
#include "test_support.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

// The terminal end of a pseudo-terminal: keeps what the host writes and, as
// a terminal of the given answer form would, answers colour queries (or
// not), takes palette sets (or ignores them) and answers the attributes.
class PlayedTerminal {
public:
    explicit PlayedTerminal(bool reportsPalette, bool takesPaletteSets = true,
                            const terminal_answers::AnswerForm* form = nullptr)
        : reportsPalette_(reportsPalette), takesSets_(takesPaletteSets), form_(form) {
        // Entry i starts as the grey i * 0x111111, so entry 1 is 0x111111 and entry 15 is
        // 0xFFFFFF. A query that comes before any set therefore has a definite answer.
        for (int i = 0; i < 16; ++i) palette_[i] = static_cast<unsigned>(i) * 0x111111u;
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        // The thread starts only once openpty has filled master_. A throw above leaves no running
        // thread behind, which matters because the destructor does not run for a constructor that
        // throws.
        reader_ = std::thread([this] { readAll(); });
    }
    // The reader is stopped and joined before the descriptors close, so it never polls a closed
    // one. Its poll waits at most 10 ms, which bounds how long the join takes on a silent
    // terminal.
    ~PlayedTerminal() {
        running_ = false;
        reader_.join();
        close(master_);
        close(slave_);
    }
    PlayedTerminal(const PlayedTerminal&) = delete;
    PlayedTerminal& operator=(const PlayedTerminal&) = delete;

    int slave() const { return slave_; }
    std::string output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    unsigned paletteEntry(int index) {
        std::lock_guard<std::mutex> lock(mutex_);
        return palette_[index];
    }
    // Bytes written to the master arrive as input on the slave, where the host reads its keys. It
    // takes no lock, because answer() calls it with mutex_ already held and the mutex is not
    // recursive.
    void type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    // Until nothing has come for quietMs.
    void waitQuiet(int quietMs) {
        for (;;) {
            // output_ only grows, so an equal size means that not one byte came during the sleep.
            // There is no upper limit: a host that keeps writing keeps this waiting.
            const std::size_t before = output().size();
            std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
            if (output().size() == before) return;
        }
    }

private:
    void readAll() {
        char buffer[65536];
        while (running_) {
            pollfd p{master_, POLLIN, 0};
            // The timeout brings the loop back to running_ even when the host writes nothing; a
            // bare read would block and the destructor's join with it.
            if (poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            // Held through answer() too, since that reads output_ and changes palette_, both of
            // which the test thread copies from under the same lock.
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buffer, static_cast<std::size_t>(n));
            answer();
        }
    }
    // Answers each whole query since the last one, in order, as one write.
    void answer() {
        std::string reply;
        for (;;) {
            // Plain text is skipped up to the next ESC. When there is none, the whole output
            // counts as examined.
            const std::size_t at = output_.find('\x1b', seen_);
            if (at == std::string::npos) {
                seen_ = output_.size();
                break;
            }
            if (output_.compare(at, 3, "\x1b[c") == 0) {
                reply += form_ ? form_->attributes : terminal_answers::attributes;
                seen_ = at + 3;
                continue;
            }
            if (output_.compare(at, 4, "\x1b]4;") == 0) {
                const std::size_t close = output_.find("\x1b\\", at);
                // seen_ stays at this ESC on the break, so the next call parses the same sequence
                // again with the bytes that have arrived since.
                if (close == std::string::npos) break;  // the rest to come
                unsigned index = 0, r = 0, g = 0, b = 0;
                const std::string body = output_.substr(at + 4, close - at - 4);
                // A set such as "15;rgb:12/34/56" converts four values and makes entry 15
                // 0x123456. A query "15;?" converts only the index and falls to the next branch,
                // which answers with the entry as it stands then, after any set before it.
                if (std::sscanf(body.c_str(), "%u;rgb:%2x/%2x/%2x", &index, &r, &g, &b) == 4 && index < 16) {
                    if (takesSets_) palette_[index] = (r << 16) | (g << 8) | b;
                } else if (std::sscanf(body.c_str(), "%u;?", &index) == 1 && index < 16 && reportsPalette_) {
                    reply += terminal_answers::colourAnswer(static_cast<int>(index), palette_[index],
                                                            form_ ? form_->colourEnd : "\x1b\\");
                }
                // Steps over both bytes of the terminator, whose own ESC would otherwise be taken
                // for the start of another sequence.
                seen_ = close + 2;
                continue;
            }
            seen_ = at + 1;
        }
        if (!reply.empty()) type(reply);
    }

    bool reportsPalette_;
    bool takesSets_;
    const terminal_answers::AnswerForm* form_;
    unsigned palette_[16] = {};
    // Offset in output_ of the first byte not yet examined; it never moves back, so no query is
    // answered twice.
    std::size_t seen_ = 0;
    int master_ = -1, slave_ = -1;
    // Atomic because the destructor clears it while the reader tests it without the mutex.
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::string output_;
    std::thread reader_;
};

// The host on the played terminal, screen 5 on display, its palette captured.
class HostOnPlayedTerminal {
public:
    explicit HostOnPlayedTerminal(PlayedTerminal& term) {
        // The machine is shared by all tests in the process, so it starts afresh here; keys left
        // by one test or answer form would otherwise count against the next.
        machine = pc::Machine{};
        pc::setVideoMode(machine.vga, 3, true);
        host_ = std::make_unique<host::TerminalHost>(machine.vga, machine.keyboard, term.slave(), term.slave(),
                                                      host::ColourDepth::trueColour);
        bindHost(*host_);
        setTerminateHandler(throwOnTerminate);
        startServices();
        std::string stream;
        // The index counts from zero, so 4 is screen 5. Each record gets its own line end before
        // the whole stream goes to the console in one write.
        for (const ArtRecord& record : artScreens[4]) {
            stream += record;
            stream += "\r\n";
        }
        pc::AnsiConsole console;
        pc::consoleWrite(console, machine.vga.memory, machine.vga.grid, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        setCursorShape(0x20, 0x00);  // hidden; and the display has changed
        readPalette(palette);
        delayMs(300);  // the query answered, the picture shown
        // fadeBytes measures from the output's size, so the first drawing must have ended before a
        // test starts a fade.
        term.waitQuiet(100);
    }
    // The host still uses the terminal's slave descriptor while it shuts down. Tests therefore
    // declare the PlayedTerminal first, so that it is destroyed last.
    ~HostOnPlayedTerminal() {
        host_->shutdown(0);
        setTerminateHandler(nullptr);
        unbindHost();
    }
    HostOnPlayedTerminal(const HostOnPlayedTerminal&) = delete;
    HostOnPlayedTerminal& operator=(const HostOnPlayedTerminal&) = delete;

    DacPalette palette{};

private:
    std::unique_ptr<host::TerminalHost> host_;
};

// The bytes of one timed fade down.
std::string fadeBytes(PlayedTerminal& term, const DacPalette& palette) {
    const std::size_t before = term.output().size();
    fadeTimed(palette, true);
    term.waitQuiet(100);
    return term.output().substr(before);
}

// How many palette entries ("OSC 4 ; n ; rgb:hh/hh/hh ST") the bytes are,
// frame by frame in the synchronized-output brackets; -1 when they hold anything else.
int paletteEntries(const std::string& bytes) {
    const std::string begin = "\x1b[?2026h", end = "\x1b[?2026l";
    int count = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.compare(at, begin.size(), begin) == 0) {
            at += begin.size();
            continue;
        }
        if (bytes.compare(at, end.size(), end) == 0) {
            at += end.size();
            continue;
        }
        unsigned index = 0, r = 0, g = 0, b = 0;
        int length = 0;
        if (std::sscanf(bytes.c_str() + at, "\x1b]4;%u;rgb:%2x/%2x/%2x\x1b\\%n", &index, &r, &g, &b, &length) != 4 ||
            length == 0 || index > 15)
            return -1;
        at += static_cast<std::size_t>(length);
        ++count;
    }
    return count;
}

TEST(TerminalPalette, ATerminalThatReportsItsPaletteFadesThroughItAlone) {
    PlayedTerminal term(true);
    HostOnPlayedTerminal host(term);
    const std::string drawn = term.output();
    EXPECT_NE(drawn.find("\x1b]4;15;rgb:ff/ff/ff\x1b\\"), std::string::npos) << "the palette set from the DAC";
    EXPECT_NE(drawn.find(";40m"), std::string::npos) << "cells in the 16 indexed colours";
    EXPECT_EQ(drawn.find("38;2;"), std::string::npos) << "and never in 24-bit";

    const std::string fade = fadeBytes(term, host.palette);
    const int entries = paletteEntries(fade);
    // The -1 for stray bytes fails here as well. The bounds below allow 26 steps: at most 416
    // entries, and a step that sets all 16 takes 326 bytes of entries plus 16 of brackets, well
    // under 600.
    EXPECT_GT(entries, 300) << "each step sets the colours that changed, and nothing else";
    EXPECT_LE(entries, 26 * 16);
    EXPECT_LE(fade.size(), 26u * 600) << "a step costs at most 600 bytes";
    RecordProperty("fade_bytes", static_cast<int>(fade.size()));
}

TEST(TerminalPalette, ATerminalThatDoesNotReportItGetsTheFramesAsBefore) {
    PlayedTerminal term(false);
    HostOnPlayedTerminal host(term);
    const std::string fade = fadeBytes(term, host.palette);
    EXPECT_EQ(fade.find("\x1b]4;"), std::string::npos) << "its palette is never touched";
    // Shows that the fade did draw frames, so the missing palette entries above are not just an
    // empty output.
    EXPECT_NE(fade.find("\x1b[?2026h"), std::string::npos);
    EXPECT_NE(fade.find("38;2;"), std::string::npos) << "the cells rewritten in 24-bit colour";
}

TEST(TerminalPalette, ATerminalThatAnswersButIgnoresPaletteSetsGetsDirectColours) {
    PlayedTerminal term(true, false);
    HostOnPlayedTerminal host(term);
    const std::string drawn = term.output();
    // This terminal drops the set, so it answers the query from its starting 0xFFFFFF and not with
    // 0x123456.
    EXPECT_NE(drawn.find("\x1b]4;15;rgb:12/34/56\x1b\\\x1b]4;15;?"), std::string::npos) << "the check asked";
    EXPECT_NE(drawn.find("38;2;"), std::string::npos) << "cells in 24-bit colour";
    EXPECT_EQ(drawn.find("\x1b]4;15;rgb:ff/ff/ff"), std::string::npos) << "no palette set from the DAC";
    const std::string fade = fadeBytes(term, host.palette);
    EXPECT_EQ(fade.find("\x1b]4;"), std::string::npos);
    EXPECT_NE(fade.find("38;2;"), std::string::npos) << "the fade as cells in 24-bit colour";
}

// Each terminal's answer form, as a terminal that takes palette sets: the
// palette path when it reports colours, no key from its answers either way.
TEST(TerminalPalette, EachAnswerFormGivesItsPathAndNoKeys) {
    for (const terminal_answers::AnswerForm& form : terminal_answers::answerForms()) {
        // A form without a colourEnd reports no colours, so answer() never reaches the branch that
        // would use the null pointer.
        PlayedTerminal term(form.colourEnd != nullptr, true, &form);
        HostOnPlayedTerminal host(term);
        const std::string drawn = term.output();
        if (form.colourEnd) {
            EXPECT_NE(drawn.find("\x1b]4;1;rgb:aa/00/00\x1b\\"), std::string::npos)
                << form.terminal << ": VGA red set as ANSI red";
            // VGA and ANSI number red and blue the other way round: VGA red 4 is ANSI 1, and VGA
            // brown 6 is ANSI 3. This reads what the terminal holds, not merely what was sent.
            EXPECT_EQ(term.paletteEntry(3), 0xAA5500u) << form.terminal << ": VGA brown as ANSI 3";
            EXPECT_EQ(drawn.find("38;2;"), std::string::npos) << form.terminal;
        } else {
            EXPECT_NE(drawn.find("38;2;"), std::string::npos) << form.terminal << ": 24-bit cells";
            EXPECT_EQ(drawn.find("\x1b]4;1;rgb"), std::string::npos) << form.terminal;
        }
        EXPECT_FALSE(pc::keyAvailable(machine.keyboard)) << form.terminal << ": its answers typed a key";
        EXPECT_FALSE(machine.keyboard.breakPending) << form.terminal;
    }
}

TEST(TerminalPalette, AnswersArrivingAtAKeyWaitAreNoKeys) {
    PlayedTerminal term(true);
    HostOnPlayedTerminal host(term);
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        term.type(terminal_answers::palette() + terminal_answers::attributes);  // as if asked again
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        term.type("x");
    });
    const auto start = Clock::now();
    std::uint8_t key = 0;
    // An exception leaving the test here would destroy typist while it is still joinable, which
    // ends the whole process.
    try {
        key = readKey();
    } catch (const ProgramEnded& ended) {
        ADD_FAILURE() << "the program ended with " << ended.exitCode;
    }
    typist.join();
    EXPECT_EQ(key, 'x');
    // The key comes at least 400 ms after the typist starts, but start is taken slightly later
    // than that; 350 leaves room for the gap.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(350)) << "the wait went on until the key";
    EXPECT_FALSE(pc::keyAvailable(machine.keyboard));
}

}  // namespace
