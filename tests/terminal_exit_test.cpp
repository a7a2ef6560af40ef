// Every way the program can end leaves the terminal as it found it: run on
// a pseudo-terminal, the terminal modes afterwards equal those before, the
// alternate screen is left, the cursor shown, the colours reset and the
// terminal's palette given back. The pseudo-terminal answers the palette
// query as a terminal that can set its palette does, unless told not to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <thread>

#include "terminal_answers.h"
#include "test_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

// Compares the four flag words and the control characters only; line speeds are left out. The
// control characters go through memcmp because c_cc is a plain array.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}


// What differs between runs. A null sty or colorterm removes that variable from the program's
// environment, so nothing leaks in from the shell running the tests; an empty terminfo leaves
// TERMINFO as it was inherited.
struct RunOptions {
    bool separateOutput = false;     // standard output goes to a second pseudo-terminal
    bool answerPalette = true;       // the terminal reports its palette (and always its attributes)
    const char* term = "xterm-256color";
    std::string terminfo;            // TERMINFO, a folder of compiled entries
    const char* sty = nullptr;       // STY: inside GNU screen
    const char* colorterm = "truecolor";
};

// The program on a pseudo-terminal of 80x50, in its own foreground process
// group under a session leader that passes on how it ended.
class PtyRun {
public:
    // Builds three processes: the test, a session leader it forks, and the program forked by the
    // leader. The leader sends the program's pid back through a pipe, and the constructor returns
    // only once that has arrived, so program() is valid from the start.
    explicit PtyRun(RunOptions options = {}) : options_(options) {
        const bool separateOutput = options.separateOutput;
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        // Without separateOutput both names hold the same descriptor, which is why the child and
        // the destructor compare them before closing.
        outputMaster_ = master_;
        int outputSlave = slave_;
        if (separateOutput) {
            if (openpty(&outputMaster_, &outputSlave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
            outputSlave = outputSlave_;
        }
        // Read before any fork, so the program cannot have touched the modes yet.
        tcgetattr(slave_, &before);
        int pidPipe[2];
        if (pipe(pidPipe) != 0) throw std::runtime_error("pipe");
        leader_ = fork();
        if (leader_ == 0) {
            close(master_);  // only the test may hold the masters: closing one must hang it up
            if (outputMaster_ != master_) close(outputMaster_);
            close(pidPipe[0]);
            // A new session has no controlling terminal, which is the state TIOCSCTTY needs in
            // order to give it this one.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            const pid_t program = fork();
            if (program == 0) {
                // The program gets a process group of its own, apart from the leader, so signals
                // the terminal sends to its foreground group do not also hit the leader, which has
                // to survive to report the status.
                setpgid(0, 0);
                // The new group is still in the background here, and tcsetpgrp from the background
                // raises SIGTTOU, which would stop the process. The default is put back afterwards
                // because an ignored signal stays ignored across exec.
                signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(slave_, getpid());
                signal(SIGTTOU, SIG_DFL);
                // The crash tests end the program with signals that dump core by default; a limit
                // of zero keeps core files from being written.
                rlimit noCore{0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
                dup2(slave_, 0);
                dup2(outputSlave, 1);
                dup2(slave_, 2);
                // Drops the slave descriptors, the pipe and whatever else was inherited below 64,
                // leaving the program with its three standard streams.
                for (int fd = 3; fd < 64; ++fd) close(fd);
                if (options.colorterm) setenv("COLORTERM", options.colorterm, 1);
                else unsetenv("COLORTERM");
                setenv("TERM", options.term, 1);
                if (!options.terminfo.empty()) setenv("TERMINFO", options.terminfo.c_str(), 1);
                unsetenv("TMUX");
                if (options.sty) setenv("STY", options.sty, 1);
                else unsetenv("STY");
                execl(PRESENTATION_BINARY, "presentation", static_cast<char*>(nullptr));
                // Reached only when exec fails; the test then sees exit code 127 instead of one of
                // the program's own.
                _exit(127);
            }
            (void)!write(pidPipe[1], &program, sizeof program);
            int status = 0;
            // Retried when a signal interrupts it. WUNTRACED is not given, so a program that is
            // merely stopped does not end this wait, and the leader stays in place through the
            // stop and continue test.
            while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
            // The leader ends the same way the program did: it restores the signal's default
            // action and raises it on itself, so the test's waitpid on the leader reports the
            // program's own signal.
            if (WIFSIGNALED(status)) {
                signal(WTERMSIG(status), SIG_DFL);
                raise(WTERMSIG(status));
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
        }
        // With this copy of the write end closed, a leader that dies before sending the pid makes
        // the read below return end of file instead of blocking forever.
        close(pidPipe[1]);
        if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) throw std::runtime_error("no pid");
        close(pidPipe[0]);
    }
    // A run whose end nobody collected is killed here. SIGKILL also ends a stopped program; the
    // leader's wait then returns, and reaping the leader leaves no zombie.
    ~PtyRun() {
        if (!ended_) {
            kill(program_, SIGKILL);
            waitpid(leader_, nullptr, 0);
        }
        // A shared output master is listed as -1 so that it is closed once; descriptors never
        // opened, or already closed by closeOutput, are -1 as well and skipped.
        for (int fd : {master_, slave_, outputMaster_ != master_ ? outputMaster_ : -1, outputSlave_})
            if (fd >= 0) close(fd);
    }

    pid_t program() const { return program_; }
    pid_t leaderPid() const { return leader_; }
    // For a test that reaps the leader with its own waitpid: the destructor must then neither
    // signal nor wait for pids the system may have handed out again.
    void markEnded() { ended_ = true; }
    bool answeredPalette() const { return answered_ && options_.answerPalette; }
    // Sets the size through the slave. Linux sends SIGWINCH to the foreground group by itself when
    // the size really changes.
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(slave_, TIOCSWINSZ, &size);
    }
    // Works after the program has ended too, because the test keeps its own slave descriptor open
    // for the whole run.
    termios modesNow() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }
    void type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    // Meant for runs with separateOutput: otherwise this is also master_, which type() and the
    // destructor go on using.
    void closeOutput() {
        close(outputMaster_);
        outputMaster_ = -1;
    }

    // Reads what the program writes for a while.
    void pumpFor(int ms) {
        // Each turn hands pumpOnce the time still left, so a silent program costs one long poll
        // and a busy one as many reads as fit.
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) pumpOnce(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
    }
    // Until nothing has come for quietMs (the program waits for a key).
    bool waitQuiet(int quietMs = 400, int timeoutMs = 20000) {
        // Silence counts only once something has been written, so a slow start is not mistaken for
        // a program waiting for a key. Output from earlier in the run satisfies this as well, as
        // after SIGCONT.
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end)
            if (!pumpOnce(quietMs) && !output.empty()) return true;
        return false;
    }
    // The exit status, -1 on timeout.
    int waitEnd(int timeoutMs = 30000) {
        // Returns the raw wait status, to be taken apart with the W macros or exitCodeOf. Output
        // is read between the checks, since a program blocked on a full terminal buffer could not
        // end. After a timeout ended_ stays false and the destructor kills the run.
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(leader_, &status, WNOHANG) == leader_) {
                ended_ = true;
                // Bytes written just before the end may still lie in the terminal's buffer; the
                // checks look at the very last ones.
                pumpFor(50);
                return status;
            }
            pumpOnce(20);
        }
        return -1;
    }
    // The stat line reads like "41 (presentation) T 1 ...". The name in parentheses may itself
    // hold spaces or parentheses, so the last ')' is sought, and the state letter stands two
    // characters after it. T means stopped by a signal.
    bool stopped() const {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        return close != std::string::npos && text.size() > close + 2 && text[close + 2] == 'T';
    }

    termios before{};
    // All bytes read so far, never trimmed, so a position noted by a test stays valid for the rest
    // of the run.
    std::string output;

private:
    // Waits up to ms for output and reads one chunk, true only when bytes came. It also plays the
    // terminal's part, so queries are answered only while some caller is pumping.
    bool pumpOnce(int ms) {
        // After closeOutput there is nothing to poll; the short sleep keeps the callers' loops
        // from spinning.
        if (outputMaster_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms < 20 ? ms : 20));
            return false;
        }
        pollfd p{outputMaster_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(outputMaster_, buffer, sizeof buffer);
        // On a hung-up terminal poll returns at once and read fails, so a pause is needed here
        // too.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        // The terminal answers the query as it reads it, and then the check
        // that it takes a palette change (entry 15 set and asked for again).
        const std::size_t asked = output.find("\x1b[c");
        // The search runs over the whole output rather than the last chunk, so a query split
        // between two reads is still found.
        if (!answered_ && asked != std::string::npos) {
            answered_ = true;
            // The attributes go last and are sent in either case; with answerPalette off they are
            // the whole reply.
            type((options_.answerPalette ? terminal_answers::palette() : std::string()) + terminal_answers::attributes);
        }
        // Looks for a second query past the first one, which is three bytes long. Both replies can
        // go out in one call if both queries arrived together.
        if (answered_ && !checked_ && asked != std::string::npos && output.find("\x1b[c", asked + 3) != std::string::npos) {
            checked_ = true;
            type("\x1b]4;15;rgb:1212/3434/5656\x1b\\" + terminal_answers::attributes);
        }
        return true;
    }

    RunOptions options_;
    // Each of the two replies is sent at most once in a run, however many queries follow.
    bool answered_ = false;
    bool checked_ = false;
    int master_ = -1, slave_ = -1, outputMaster_ = -1, outputSlave_ = -1;
    // Only leader_ is a child of the test process, so waits go to leader_ while signals go to
    // program_.
    pid_t leader_ = -1, program_ = -1;
    bool ended_ = false;
};

// The terminal was given back: the alternate screen left after the last
// frame and not taken again, the cursor shown at the very end, colours reset.
void expectGivenBack(const PtyRun& run, const std::string& path) {
    // The last leave is the one that counts, so this also holds for a run that was stopped and
    // continued and left the screen twice. A failed ASSERT returns from this function only; the
    // calling test goes on.
    const auto left = run.output.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << path << ": never left the alternate screen";
    EXPECT_EQ(run.output.find("\x1b[?1049h", left), std::string::npos) << path;
    EXPECT_EQ(run.output.find("\x1b[?2026h", left), std::string::npos) << path << ": a frame after the restore";
    const std::string tail = run.output.substr(left);
    const std::string shown = "\x1b[?25h";
    // The sequence has to be the final bytes of all output, not merely occur somewhere after the
    // leave.
    EXPECT_TRUE(tail.size() >= shown.size() && tail.compare(tail.size() - shown.size(), shown.size(), shown) == 0)
        << path << ": the cursor is not shown at the end";
    // Sought after the end mark of the last frame, because the frames themselves may contain
    // resets.
    EXPECT_NE(run.output.find("\x1b[0m", run.output.rfind("\x1b[?2026l")), std::string::npos)
        << path << ": colours not reset";
    EXPECT_TRUE(sameModes(run.modesNow(), run.before)) << path << ": terminal modes differ from before";
    // Once the palette was set, the last palette sequence is the one that gives it back.
    if (run.output.find("\x1b]4;") != std::string::npos) {
        ASSERT_TRUE(run.answeredPalette()) << path << ": the palette set on a terminal that did not report it";
        // The bytes must match the palette this terminal reported, all of it in one piece, and no
        // entry may be set after them.
        const std::string reset = terminal_answers::palette();
        const auto given = run.output.rfind(reset);
        ASSERT_NE(given, std::string::npos) << path << ": the palette is not given back";
        EXPECT_EQ(run.output.find("\x1b]4;", given + reset.size()), std::string::npos)
            << path << ": the palette set again after it was given back";
    }
}

// Entry 0 set to black marks that the program used the palette; giving the palette back is checked
// separately in expectGivenBack.
bool paletteWasSet(const PtyRun& run) { return run.output.find("\x1b]4;0;rgb:00/00/00") != std::string::npos; }

// The -1 that waitEnd returns on timeout decodes as neither exited nor signalled, so it comes out
// as -1 here and matches no expected code.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TerminalExit, NormalEndLeavesTheCreditsAboveThePrompt) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    // Without this the later comparison of modes would also pass for a program that never changed
    // them.
    EXPECT_FALSE(sameModes(run.modesNow(), run.before)) << "raw input while the show runs";
    run.type("     ");  // typed ahead: each ends one of the five waits
    const int status = run.waitEnd();
    EXPECT_EQ(exitCodeOf(status), 0);
    EXPECT_TRUE(paletteWasSet(run)) << "the fades went through the terminal's palette";
    expectGivenBack(run, "normal end");
    const std::string tail = run.output.substr(run.output.rfind("\x1b[?1049l"));
    EXPECT_NE(tail.find("ANSi"), std::string::npos);
    EXPECT_NE(tail.find("Coding"), std::string::npos);
}

// Every SGR parameter in the bytes, in order.
std::vector<int> sgrParameters(const std::string& bytes) {
    std::vector<int> values;
    // Steps through every "ESC [". The first byte that is neither a digit nor ';' ends the
    // parameters; unless it is 'm' the sequence is skipped, so "ESC [?25h" drops out at its '?'.
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        const std::string parameters = bytes.substr(at + 2, end - at - 2);
        // The <= makes an empty parameter count as 0, as terminals read it: "ESC [m" gives 0, "1;"
        // gives 1 and 0, "0;5" gives 0 and 5.
        for (std::size_t p = 0; p <= parameters.size();) {
            const std::size_t next = std::min(parameters.find(';', p), parameters.size());
            values.push_back(next > p ? std::stoi(parameters.substr(p, next - p)) : 0);
            p = next + 1;
        }
    }
    return values;
}

// GNU screen as it comes (its alternate screen off, an 8-colour entry, no
// colour answers), and a terminal whose entry has no alternate screen nor
// colours (vt100): the show clears the screen itself, writes 8-colour codes
// only, and at the end clears its last frame away and prints the credits
// once, from the top.
class MainScreen : public testing::TestWithParam<const char*> {};

TEST_P(MainScreen, ClearedAtStartEightColoursCreditsOnceAtTheEnd) {
    RunOptions options;
    options.term = GetParam();
    if (std::string(GetParam()) == "screen") options.sty = "1234.pts-0.host";  // COLORTERM from outside ignored
    else options.colorterm = nullptr;
    options.answerPalette = false;
    PtyRun run(options);
    ASSERT_TRUE(run.waitQuiet());
    run.type("     ");
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 0);
    EXPECT_EQ(run.output.find("1049"), std::string::npos) << "no alternate screen";
    EXPECT_EQ(run.output.find(";rgb:"), std::string::npos) << "no palette set";
    EXPECT_NE(run.output.find("\x1b[2J"), std::string::npos) << "cleared at start";
    // Extended colours are caught by their first number: 38 and 48 are not in the list, so
    // "38;5;12" fails at 38.
    for (const int value : sgrParameters(run.output))
        ASSERT_TRUE(value <= 1 || value == 5 || value == 22 || value == 25 || (value >= 30 && value <= 37) ||
                    value == 39 || (value >= 40 && value <= 47) || value == 49)
            << "an 8-colour terminal got SGR " << value;
    const std::size_t cleared = run.output.rfind("\x1b[H\x1b[2J");
    ASSERT_NE(cleared, std::string::npos);
    const std::string tail = run.output.substr(cleared);
    EXPECT_NE(tail.find("ANSi"), std::string::npos) << "the credits after the last clear";
    // First and last occurrence being the same place means there is exactly one.
    EXPECT_EQ(tail.find("ANSi"), tail.rfind("ANSi")) << "printed once";
    EXPECT_EQ(tail.find("\x1b[?2026h"), std::string::npos) << "no frame after it";
    EXPECT_TRUE(sameModes(run.modesNow(), run.before));
}

INSTANTIATE_TEST_SUITE_P(TerminalExit, MainScreen, testing::Values("screen", "vt100"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param) == "screen" ? "GnuScreen" : "Vt100";
                         });

TEST(TerminalExit, BreakKeyWritesTheCaretCAndExits255) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    // The byte Ctrl+C produces, typed at the keyboard; the next test sends the signals directly.
    run.type("\x03");
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 255);
    EXPECT_TRUE(paletteWasSet(run));
    expectGivenBack(run, "break key");
    EXPECT_NE(run.output.substr(run.output.rfind("\x1b[?1049l")).find("^C"), std::string::npos);
}

TEST(TerminalExit, BreakSignalsExit255AtOnce) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        PtyRun run;
        run.pumpFor(700);  // in the middle of drawing and fading
        kill(run.program(), signalNumber);
        const auto sent = Clock::now();
        EXPECT_EQ(exitCodeOf(run.waitEnd()), 255) << strsignal(signalNumber);
        // The time includes the 50 ms waitEnd goes on reading after the end, so the program itself
        // has a little less than 500 ms.
        EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(500)) << strsignal(signalNumber);
        expectGivenBack(run, strsignal(signalNumber));
        EXPECT_EQ(run.output.find("Runtime error"), std::string::npos);
    }
}

TEST(TerminalExit, CrashesRestoreAndDieOfTheirSignal) {
    for (const int signalNumber : {SIGSEGV, SIGABRT}) {
        PtyRun run;
        run.pumpFor(700);
        kill(run.program(), signalNumber);
        const int status = run.waitEnd();
        // The status seen here is the leader's, which has raised the program's signal on itself.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << strsignal(signalNumber);
        expectGivenBack(run, strsignal(signalNumber));
    }
}

TEST(TerminalExit, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    kill(run.program(), SIGTSTP);
    bool stopped = false;
    // Up to 100 turns of 20 ms, about two seconds, reading all the while so that the bytes written
    // before the stop find room.
    for (int i = 0; i < 100 && !stopped; ++i) {
        run.pumpFor(20);
        stopped = run.stopped();
    }
    ASSERT_TRUE(stopped);
    run.pumpFor(100);
    expectGivenBack(run, "stopped");
    // Marks where the stop ended, so the checks below see only what was written after SIGCONT.
    const std::size_t atStop = run.output.size();

    kill(run.program(), SIGCONT);
    ASSERT_TRUE(run.waitQuiet());
    const std::string resumed = run.output.substr(atStop);
    EXPECT_NE(resumed.find("\x1b[?1049h"), std::string::npos) << "the alternate screen is taken again";
    EXPECT_NE(resumed.find("\x1b[2J"), std::string::npos) << "and the whole display drawn again";
    EXPECT_FALSE(sameModes(run.modesNow(), run.before)) << "raw input again";

    run.type("\x03");
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 255);
    expectGivenBack(run, "break after continuing");
}

TEST(TerminalExit, TerminalThatHasGoneIsAWriteFault) {
    RunOptions options;
    options.separateOutput = true;  // the keyboard's terminal stays, the display's goes
    PtyRun run(options);
    ASSERT_TRUE(run.waitQuiet());
    run.type(" ");     // the fade out, then screen 2 is drawn on the console
    run.pumpFor(300);
    // With its master closed, writes to the second terminal fail. It is not the controlling
    // terminal, so no SIGHUP comes and a failed write is what tells the program.
    run.closeOutput();
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 160);
    EXPECT_TRUE(sameModes(run.modesNow(), run.before));
}

TEST(TerminalExit, WithoutATerminalOneLineAndExitCode1) {
    const TemporaryFolder folder("no-terminal");
    const std::string out = folder / "out.txt", err = folder / "err.txt";
    const std::string command =
        std::string(PRESENTATION_BINARY) + " </dev/null >" + out + " 2>" + err;
    // std::system returns a wait status like waitpid, so exitCodeOf applies.
    const int status = std::system(command.c_str());
    EXPECT_EQ(exitCodeOf(status), 1);
    std::ifstream errFile(err), outFile(out);
    const std::string errText((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    const std::string outText((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errText, "presentation: needs a terminal that understands ANSI sequences; try --headless\n");
    EXPECT_EQ(outText, "");
}

TEST(TerminalExit, TerminalThatCannotAddressTheCursorOneLineAndExitCode1) {
    // A terminal of our own making, known to terminfo, without cursor addressing.
    const TemporaryFolder folder("terminfo");
    const std::string terminfo = folder / "terminfo";
    const std::string source = folder / "nocursor.src";
    // The temporary stream is closed at the end of this statement, so the source is complete on
    // disk before tic reads it.
    std::ofstream(source) << "nocursor|a terminal that cannot address the cursor,\n\tam, cols#80, bel=^G, cr=\\r,\n";
    ASSERT_EQ(std::system(("tic -o " + terminfo + " " + source).c_str()), 0);
    for (const char* term : {"dumb", "nocursor"}) {
        RunOptions options;
        options.term = term;
        options.terminfo = terminfo;
        PtyRun run(options);
        EXPECT_EQ(exitCodeOf(run.waitEnd()), 1) << term;
        // Standard error shares the pseudo-terminal with standard output, and the terminal turns
        // the newline into CR LF; hence a search for the text instead of a comparison of the
        // whole.
        EXPECT_NE(run.output.find("presentation: needs a terminal that understands ANSI sequences; try --headless"),
                  std::string::npos)
            << term << ": " << run.output;
        EXPECT_EQ(run.output.find("\x1b["), std::string::npos) << term << ": nothing written for the terminal";
    }
    std::filesystem::remove_all(terminfo);
    std::filesystem::remove(source);
}

// Every other signal whose default action ends the process gives the
// terminal back and then ends the process as it would have.
class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresAndDiesOfTheSignal) {
    const int signalNumber = GetParam();
    PtyRun run;
    run.pumpFor(700);
    kill(run.program(), signalNumber);
    const int status = run.waitEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << strsignal(signalNumber) << " " << status;
    expectGivenBack(run, strsignal(signalNumber));
}

INSTANTIATE_TEST_SUITE_P(TerminalExit, EndingSignal,
                         testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS,
                                         SIGPWR, SIGSTKFLT, SIGIO, SIGRTMIN),
                         [](const testing::TestParamInfo<int>& signal) {
                             // glibc has no abbreviation for real-time signals and returns null
                             // for them, from which no std::string may be built, so RTMIN is named
                             // by hand.
                             return signal.param == SIGRTMIN ? std::string("RTMIN") : std::string(sigabbrev_np(signal.param));
                         });

// A terminal that reads nothing (its output full): the break signals still
// end the program, at the restore's deadline.
class StuckTerminal : public testing::TestWithParam<int> {};

TEST_P(StuckTerminal, BreakSignalStillEndsWith255) {
    const int signalNumber = GetParam();
    RunOptions options;
    options.answerPalette = false;  // 24-bit frames fill the terminal's buffer soon
    PtyRun run(options);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // nothing read meanwhile
    kill(run.program(), signalNumber);
    const auto sent = Clock::now();
    int status = -1;
    bool ended = false;
    // waitEnd would read the output and so unblock the program; the leader is polled directly
    // instead. The 3 s limit only bounds a hang, while the check after it demands less than one
    // second.
    while (!ended && Clock::now() - sent < std::chrono::seconds(3)) {
        ended = waitpid(run.leaderPid(), &status, WNOHANG) == run.leaderPid();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(ended) << strsignal(signalNumber) << ": still running 3 s after the signal";
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(1000)) << strsignal(signalNumber);
    run.markEnded();
    EXPECT_EQ(exitCodeOf(status), 255) << strsignal(signalNumber);
    EXPECT_TRUE(sameModes(run.modesNow(), run.before)) << strsignal(signalNumber);
}

INSTANTIATE_TEST_SUITE_P(TerminalExit, StuckTerminal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& signal) { return std::string(sigabbrev_np(signal.param)); });

TEST(TerminalExit, ResizeSignalsWriteNothingAtAnUnchangedSizeAndFramesKeepTheirRate) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    std::size_t before = run.output.size();
    for (int i = 0; i < 2000; ++i) {
        kill(run.program(), SIGWINCH);
        // One millisecond of reading after every 50 signals, 40 times in all, so output caused by
        // them would be collected along the way.
        if (i % 50 == 0) run.pumpFor(1);
    }
    run.pumpFor(300);
    EXPECT_EQ(run.output.size(), before) << "signals at an unchanged size";

    // Real changes, a thousand in a second: frames at 70 a second at most.
    before = run.output.size();
    const auto start = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        // Even turns set 40 rows and odd ones 50. The run starts at 50, so each turn is a real
        // change of size.
        run.resize(i % 2 ? 50 : 40, 80);
        kill(run.program(), SIGWINCH);
        run.pumpFor(1);
    }
    run.resize(50, 80);
    run.pumpFor(300);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string storm = run.output.substr(before);
    int frames = 0;
    for (auto at = storm.find("\x1b[?2026h"); at != std::string::npos; at = storm.find("\x1b[?2026h", at + 1)) ++frames;
    EXPECT_GT(frames, 0);
    // The bound grows with the time measured: 1.5 s allow 105 frames, and the 2 on top cover the
    // frames at either edge.
    EXPECT_LE(frames, static_cast<int>(70 * seconds) + 2) << seconds << " s";
    run.type("\x03");
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 255);
    expectGivenBack(run, "after the resizes");
}

}  // namespace
