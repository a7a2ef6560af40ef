// Every way the program can end leaves the terminal as it found it: run on
// a pseudo-terminal, the terminal modes afterwards equal those before, the
// alternate screen is left, the cursor shown and the colours reset.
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
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The program on a pseudo-terminal of 80x50, in its own foreground process
// group under a session leader that passes on how it ended.
class PtyRun {
public:
    // separateOutput: standard output goes to a second pseudo-terminal.
    explicit PtyRun(bool separateOutput = false) {
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        outputMaster_ = master_;
        int outputSlave = slave_;
        if (separateOutput) {
            if (openpty(&outputMaster_, &outputSlave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
            outputSlave = outputSlave_;
        }
        tcgetattr(slave_, &before);
        int pidPipe[2];
        if (pipe(pidPipe) != 0) throw std::runtime_error("pipe");
        leader_ = fork();
        if (leader_ == 0) {
            close(master_);  // only the test may hold the masters: closing one must hang it up
            if (outputMaster_ != master_) close(outputMaster_);
            close(pidPipe[0]);
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            const pid_t program = fork();
            if (program == 0) {
                setpgid(0, 0);
                signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(slave_, getpid());
                signal(SIGTTOU, SIG_DFL);
                rlimit noCore{0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
                dup2(slave_, 0);
                dup2(outputSlave, 1);
                dup2(slave_, 2);
                for (int fd = 3; fd < 64; ++fd) close(fd);
                setenv("COLORTERM", "truecolor", 1);
                execl(PRESENTATION_BINARY, "presentation", static_cast<char*>(nullptr));
                _exit(127);
            }
            (void)!write(pidPipe[1], &program, sizeof program);
            int status = 0;
            while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFSIGNALED(status)) {
                signal(WTERMSIG(status), SIG_DFL);
                raise(WTERMSIG(status));
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
        }
        close(pidPipe[1]);
        if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) throw std::runtime_error("no pid");
        close(pidPipe[0]);
    }
    ~PtyRun() {
        if (!ended_) {
            kill(program_, SIGKILL);
            waitpid(leader_, nullptr, 0);
        }
        for (int fd : {master_, slave_, outputMaster_ != master_ ? outputMaster_ : -1, outputSlave_})
            if (fd >= 0) close(fd);
    }

    pid_t program() const { return program_; }
    termios modesNow() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }
    void type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    void closeOutput() {
        close(outputMaster_);
        outputMaster_ = -1;
    }

    // Reads what the program writes for a while.
    void pumpFor(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) pumpOnce(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
    }
    // Until nothing has come for quietMs (the program waits for a key).
    bool waitQuiet(int quietMs = 400, int timeoutMs = 20000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end)
            if (!pumpOnce(quietMs) && !output.empty()) return true;
        return false;
    }
    // The exit status, -1 on timeout.
    int waitEnd(int timeoutMs = 30000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(leader_, &status, WNOHANG) == leader_) {
                ended_ = true;
                pumpFor(50);
                return status;
            }
            pumpOnce(20);
        }
        return -1;
    }
    bool stopped() const {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        return close != std::string::npos && text.size() > close + 2 && text[close + 2] == 'T';
    }

    termios before{};
    std::string output;

private:
    bool pumpOnce(int ms) {
        if (outputMaster_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms < 20 ? ms : 20));
            return false;
        }
        pollfd p{outputMaster_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(outputMaster_, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1, slave_ = -1, outputMaster_ = -1, outputSlave_ = -1;
    pid_t leader_ = -1, program_ = -1;
    bool ended_ = false;
};

// The terminal was given back: the alternate screen left after the last
// frame and not taken again, the cursor shown at the very end, colours reset.
void expectGivenBack(const PtyRun& run, const std::string& path) {
    const auto left = run.output.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << path << ": never left the alternate screen";
    EXPECT_EQ(run.output.find("\x1b[?1049h", left), std::string::npos) << path;
    EXPECT_EQ(run.output.find("\x1b[?2026h", left), std::string::npos) << path << ": a frame after the restore";
    const std::string tail = run.output.substr(left);
    const std::string shown = "\x1b[?25h";
    EXPECT_TRUE(tail.size() >= shown.size() && tail.compare(tail.size() - shown.size(), shown.size(), shown) == 0)
        << path << ": the cursor is not shown at the end";
    EXPECT_NE(run.output.find("\x1b[0m", run.output.rfind("\x1b[?2026l")), std::string::npos)
        << path << ": colours not reset";
    EXPECT_TRUE(sameModes(run.modesNow(), run.before)) << path << ": terminal modes differ from before";
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TerminalExit, NormalEndLeavesTheCreditsAboveThePrompt) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    EXPECT_FALSE(sameModes(run.modesNow(), run.before)) << "raw input while the show runs";
    run.type("     ");  // typed ahead: each ends one of the five waits
    const int status = run.waitEnd();
    EXPECT_EQ(exitCodeOf(status), 0);
    expectGivenBack(run, "normal end");
    const std::string tail = run.output.substr(run.output.rfind("\x1b[?1049l"));
    EXPECT_NE(tail.find("ANSi"), std::string::npos);
    EXPECT_NE(tail.find("Coding"), std::string::npos);
}

TEST(TerminalExit, BreakKeyWritesTheCaretCAndExits255) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    run.type("\x03");
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 255);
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
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << strsignal(signalNumber);
        expectGivenBack(run, strsignal(signalNumber));
    }
}

TEST(TerminalExit, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    PtyRun run;
    ASSERT_TRUE(run.waitQuiet());
    kill(run.program(), SIGTSTP);
    bool stopped = false;
    for (int i = 0; i < 100 && !stopped; ++i) {
        run.pumpFor(20);
        stopped = run.stopped();
    }
    ASSERT_TRUE(stopped);
    run.pumpFor(100);
    expectGivenBack(run, "stopped");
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
    PtyRun run(true);  // the keyboard's terminal stays, the display's goes
    ASSERT_TRUE(run.waitQuiet());
    run.type(" ");     // the fade out, then screen 2 is drawn on the console
    run.pumpFor(300);
    run.closeOutput();
    EXPECT_EQ(exitCodeOf(run.waitEnd()), 160);
    EXPECT_TRUE(sameModes(run.modesNow(), run.before));
}

TEST(TerminalExit, WithoutATerminalOneLineAndExitCode1) {
    const std::string directory = testing::TempDir();
    const std::string out = directory + "/no-terminal-out.txt", err = directory + "/no-terminal-err.txt";
    const std::string command =
        std::string(PRESENTATION_BINARY) + " </dev/null >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    EXPECT_EQ(exitCodeOf(status), 1);
    std::ifstream errFile(err), outFile(out);
    const std::string errText((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    const std::string outText((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errText, "presentation: needs a terminal; try --headless\n");
    EXPECT_EQ(outText, "");
}

}  // namespace
