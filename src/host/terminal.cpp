#include "host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

constexpr int inputBufferBytes = 4096;
constexpr std::size_t restoreBufferBytes = TerminalFrame::maxFrameBytes;
// The orderly end gives a slow terminal longer than a signal does.
constexpr std::uint64_t orderlyRestoreDeadlineNs = 1000000000;

// What the signal handlers need, made ready in advance: they only write
// these bytes, call tcsetattr and end or stop the process.
struct SignalState {
    int inputFd = -1;
    int outputFd = -1;
    termios saved{};
    termios raw{};
    int wakeRead = -1;
    int wakeWrite = -1;
    std::uint8_t* restore[2] = {nullptr, nullptr};
    std::size_t restoreLength[2] = {0, 0};
    volatile sig_atomic_t currentRestore = 0;
    std::uint8_t suspend[64 + TerminalHost::paletteResetBytes] = {};
    std::size_t suspendLength = 0;
    std::uint8_t takeOver[32] = {};
    std::size_t takeOverLength = 0;
    volatile sig_atomic_t active = 0;     // the terminal is ours
    volatile sig_atomic_t suspended = 0;  // given back for a stop
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t resized = 0;
};

SignalState signalState;

constexpr int breakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal whose default action ends the process: the terminal is
// given back, then the signal ends the process as it would have. (SIGRTMIN
// is no constant; it is added where the handlers are installed.)
constexpr int endingSignals[] = {SIGSEGV, SIGABRT, SIGBUS,    SIGFPE,  SIGILL,  SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS, SIGPWR,  SIGSTKFLT, SIGIO};
alignas(16) std::uint8_t alternateStack[64 * 1024];

std::uint64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Async-signal-safe: write and poll only.
bool writeAll(int fd, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

// Async-signal-safe: writes what the terminal takes before the deadline.
// The descriptor is non-blocking meanwhile, so a terminal that reads nothing
// cannot hold the program.
bool writeWithin(int fd, const std::uint8_t* data, std::size_t length, std::uint64_t deadlineNs) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool written = true;
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const std::uint64_t now = monotonicNs();
        if (n < 0 && errno == EAGAIN && now < deadlineNs) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>((deadlineNs - now + 999999) / 1000000));
            continue;
        }
        written = false;
        break;
    }
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
    return written;
}

// Async-signal-safe: the bytes that give the terminal back, then its modes.
// A terminal that takes nothing by the deadline loses what waits for it
// (old frames) so the restore can go in their place.
void giveBackWith(const std::uint8_t* bytes, std::size_t length, std::uint64_t deadlineNs) {
    SignalState& s = signalState;
    bool written = writeWithin(s.outputFd, bytes, length, deadlineNs);
    if (!written && errno == EAGAIN) {
        ::tcflush(s.outputFd, TCOFLUSH);
        written = writeWithin(s.outputFd, bytes, length, monotonicNs() + 10000000);
    }
    // TCSAFLUSH would wait for the output to drain: only when it did.
    if (written) {
        ::tcsetattr(s.inputFd, TCSAFLUSH, &s.saved);
    } else {
        ::tcflush(s.inputFd, TCIFLUSH);
        ::tcsetattr(s.inputFd, TCSANOW, &s.saved);
    }
}

void wake() {
    const std::uint8_t byte = 1;
    if (signalState.wakeWrite >= 0) (void)!::write(signalState.wakeWrite, &byte, 1);
}

void giveBack() {
    SignalState& s = signalState;
    const int which = s.currentRestore;
    giveBackWith(s.restore[which], s.restoreLength[which], monotonicNs() + TerminalHost::restoreDeadlineNs);
    s.active = 0;
}

void onBreakSignal(int) {
    if (signalState.active) giveBack();
    ::_exit(255);
}

void onEndingSignal(int signalNumber) {
    const int savedErrno = errno;
    if (signalState.active) giveBack();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);  // delivered with the default action once the handler returns
    errno = savedErrno;
}

void takeBack() {
    SignalState& s = signalState;
    ::tcsetattr(s.inputFd, TCSANOW, &s.raw);
    writeAll(s.outputFd, s.takeOver, s.takeOverLength);
    s.suspended = 0;
    s.active = 1;
}

void onStop(int) {
    const int savedErrno = errno;
    SignalState& s = signalState;
    if (s.active) {
        giveBackWith(s.suspend, s.suspendLength, monotonicNs() + TerminalHost::restoreDeadlineNs);
        s.active = 0;
        s.suspended = 1;
    }
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTSTP, &action, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
    // Continued.
    action.sa_handler = onStop;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &action, nullptr);
    if (s.suspended) takeBack();
    s.continued = 1;
    wake();
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    if (signalState.suspended) takeBack();
    // Stopped without a word (SIGSTOP): whoever had the terminal meanwhile
    // may have changed its modes.
    else if (signalState.active) ::tcsetattr(signalState.inputFd, TCSANOW, &signalState.raw);
    signalState.continued = 1;
    wake();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    signalState.resized = 1;
    wake();
    errno = savedErrno;
}

void install(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

void installHandlers() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);  // a stack overflow still gets its restore
    for (int s : breakSignals) install(s, onBreakSignal, 0);
    for (int s : endingSignals) install(s, onEndingSignal, SA_ONSTACK);
    install(SIGRTMIN, onEndingSignal, SA_ONSTACK);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
    install(SIGPIPE, SIG_IGN, 0);  // a vanished reader is a failed write, not a death
}

void restoreDefaultHandlers() {
    for (int s : breakSignals) install(s, SIG_DFL, 0);
    for (int s : endingSignals) install(s, SIG_DFL, 0);
    install(SIGRTMIN, SIG_DFL, 0);
    for (int s : {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE}) install(s, SIG_DFL, 0);
}

void terminalSize(int fd, int& rows, int& columns) {
    winsize size{};
    rows = 24;
    columns = 80;
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    }
}

}  // namespace

bool terminalAvailable(int inputFd, int outputFd) { return ::isatty(inputFd) && ::isatty(outputFd); }

TerminalHost::TerminalHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, int inputFd, int outputFd,
                           ColourDepth depth, ScreenUse screen)
    : display_(display),
      keyboard_(keyboard),
      inputFd_(inputFd),
      outputFd_(outputFd),
      startNs_(monotonicNs()),
      frame_(depth, true),
      directDepth_(depth),
      screen_(screen),
      inputBuffer_(std::make_unique<std::uint8_t[]>(inputBufferBytes)) {
    SignalState& s = signalState;
    s.inputFd = inputFd;
    s.outputFd = outputFd;
    ::tcgetattr(inputFd, &s.saved);
    s.raw = s.saved;
    s.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    s.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    s.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    s.raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    s.raw.c_cflag |= CS8;
    s.raw.c_cc[VMIN] = 1;
    s.raw.c_cc[VTIME] = 0;
    for (std::uint8_t*& buffer : s.restore) buffer = new std::uint8_t[restoreBufferBytes];
    ByteWriter suspend(s.suspend, sizeof s.suspend);
    renderSuspend({}, suspend, screen_);
    s.suspendLength = suspend.length();
    ByteWriter takeOver(s.takeOver, sizeof s.takeOver);
    renderTakeOver(takeOver, screen_);
    s.takeOverLength = takeOver.length();
    int wakePipe[2];
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        s.wakeRead = wakePipe[0];
        s.wakeWrite = wakePipe[1];
    }
    int rows = 0, columns = 0;
    terminalSize(outputFd, rows, columns);
    frame_.resize(rows, columns);
    updateRestoreBytes();
    // Wake-ups on the microsecond, not the default 50: a fade's 26 waits add up.
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    installHandlers();
    // TCSANOW: keys typed before the start stay to be read.
    ::tcsetattr(inputFd, TCSANOW, &s.raw);
    s.active = 1;
    // The palette query goes after the take-over: its answers come as input, raw by now.
    std::uint8_t query[256];
    ByteWriter queryBytes(query, sizeof query);
    renderPaletteQuery(queryBytes);
    if (!writeAll(outputFd, s.takeOver, s.takeOverLength) || !writeAll(outputFd, query, queryBytes.length()))
        terminalGone_ = true;
}

TerminalHost::~TerminalHost() {
    shutdown(0);
    SignalState& s = signalState;
    if (s.wakeRead >= 0) ::close(s.wakeRead);
    if (s.wakeWrite >= 0) ::close(s.wakeWrite);
    s.wakeRead = s.wakeWrite = -1;
    for (std::uint8_t*& buffer : s.restore) {
        delete[] buffer;
        buffer = nullptr;
    }
}

std::uint64_t TerminalHost::nowUs() { return (monotonicNs() - startNs_) / 1000u; }

void TerminalHost::sleepUntilUs(std::uint64_t deadlineUs) { pump(deadlineUs, false); }

void TerminalHost::waitForKey() { pump(KeyDecoder::noDeadline, true); }

int TerminalHost::consoleError(ConsoleOperation operation) {
    return operation == ConsoleOperation::write && terminalGone_ ? consoleWriteFault : 0;
}

void TerminalHost::paletteReported(int index, std::span<const std::uint8_t> colourText) {
    if (index < 0 || index > 15 || colourText.size() > maxColourText) return;
    if (probe_ == Probe::check) {
        std::uint32_t rgb = 0;
        if (index == checkedEntry && parseReportedColour(colourText, rgb)) checkPassed_ = rgb == checkColour;
        return;
    }
    if (probe_ != Probe::colours) return;
    std::copy(colourText.begin(), colourText.end(), reportedColour_[index]);
    reportedColourLength_[index] = static_cast<std::uint8_t>(colourText.size());
    reportedColours_ = static_cast<std::uint16_t>(reportedColours_ | (1u << index));
}

void TerminalHost::attributesReported() {
    // Whatever the terminal answers to a question comes before the attributes that follow it.
    if (probe_ == Probe::colours) {
        probe_ = Probe::settled;
        if (reportedColours_ == 0xFFFF && !shutDown_) checkPaletteChanges();
    } else if (probe_ == Probe::check) {
        probe_ = Probe::settled;
        if (shutDown_) return;
        if (checkPassed_) {
            useTerminalPalette();
        } else if (!writeAll(outputFd_, paletteReset_, paletteResetLength_)) {
            terminalGone_ = true;  // a terminal that answers but ignores the change: the entry back all the same
        }
    }
}

void TerminalHost::checkPaletteChanges() {
    SignalState& s = signalState;
    ByteWriter reset(paletteReset_, sizeof paletteReset_);
    for (int i = 0; i < 16; ++i) renderPaletteEntry(i, {reportedColour_[i], reportedColourLength_[i]}, reset);
    paletteResetLength_ = reset.length();
    // The handlers give the palette back from now on, before it is ever changed.
    sigset_t all, previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    ByteWriter suspend(s.suspend, sizeof s.suspend);
    renderSuspend(paletteReset(), suspend, screen_);
    s.suspendLength = suspend.length();
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    restoreValid_ = false;
    updateRestoreBytes();
    std::uint8_t check[96];
    ByteWriter checkBytes(check, sizeof check);
    renderPaletteCheck(checkedEntry, checkColour, checkBytes);
    probe_ = Probe::check;
    if (!writeAll(outputFd_, check, checkBytes.length())) terminalGone_ = true;
}

void TerminalHost::useTerminalPalette() {
    frame_.setDepth(ColourDepth::terminalPalette);
    displayDirty_ = true;
}

void TerminalHost::key(const KeyPress& press) {
    if (press.isBreak) keyboard_.breakPending = true;
    else pc::pushKey(keyboard_, press.code);  // a full buffer drops the key, as the PC's does
}

void TerminalHost::shutdown(int exitCode) {
    (void)exitCode;
    if (shutDown_) return;
    shutDown_ = true;
    SignalState& s = signalState;
    // No handler may give the terminal back a second time meanwhile.
    sigset_t all, previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    if (s.active || s.suspended) {
        const int spare = 1 - s.currentRestore;
        ByteWriter restore(s.restore[spare], restoreBufferBytes);
        renderRestore(display_, directDepth_, frame_.terminalColumns(), paletteReset(), restore, screen_);
        giveBackWith(restore.data(), restore.length(), monotonicNs() + orderlyRestoreDeadlineNs);
        s.active = 0;
        s.suspended = 0;
    }
    restoreDefaultHandlers();
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TerminalHost::updateRestoreBytes() {
    if (restoreValid_ && restoreChangeCount_ == display_.changeCount) return;
    SignalState& s = signalState;
    const int spare = 1 - s.currentRestore;
    ByteWriter restore(s.restore[spare], restoreBufferBytes);
    renderRestore(display_, directDepth_, frame_.terminalColumns(), paletteReset(), restore, screen_);
    s.restoreLength[spare] = restore.length();
    s.currentRestore = spare;
    restoreChangeCount_ = display_.changeCount;
    restoreValid_ = true;
}

void TerminalHost::present() {
    displayDirty_ = false;
    lastFrameUs_ = nowUs();
    framePresented_ = true;
    if (terminalGone_ || shutDown_) return;
    const std::span<const std::uint8_t> bytes = frame_.render(display_);
    if (!bytes.empty() && !writeAll(outputFd_, bytes.data(), bytes.size())) {
        const int error = errno;
        if (error == EIO || error == EPIPE || error == ENXIO || error == EBADF) terminalGone_ = true;
    }
    updateRestoreBytes();
}

void TerminalHost::handleWakeUps() {
    SignalState& s = signalState;
    if (s.continued) {
        s.continued = 0;
        frame_.invalidate();  // the palette too: the stop gave it back
        displayDirty_ = true;
        s.resized = 1;  // the size may have changed while stopped
    }
    if (s.resized) {
        s.resized = 0;
        int rows = 0, columns = 0;
        terminalSize(outputFd_, rows, columns);
        // A signal that changed nothing costs nothing; a real change is a frame
        // like any other, at the frame rate.
        if (rows == frame_.terminalRows() && columns == frame_.terminalColumns()) return;
        frame_.resize(rows, columns);
        displayDirty_ = true;
        restoreValid_ = false;
    }
}

void TerminalHost::readInput() {
    const ssize_t n = ::read(inputFd_, inputBuffer_.get(), inputBufferBytes);
    if (n > 0) {
        decoder_.feed(inputBuffer_.get(), static_cast<std::size_t>(n), nowUs(), *this);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputAlive_ = false;  // the terminal has gone
    }
}

void TerminalHost::pump(std::uint64_t deadlineUs, bool untilKey) {
    for (;;) {
        handleWakeUps();
        if (untilKey && (pc::keyAvailable(keyboard_) || keyboard_.breakPending)) return;
        if (untilKey && !inputAlive_) {
            // No key can come any more: end as the system's break would.
            keyboard_.breakPending = true;
            return;
        }
        std::uint64_t now = nowUs();
        if (!untilKey && now >= deadlineUs) return;
        std::uint64_t wakeAtUs = deadlineUs;
        if (displayDirty_) {
            std::uint64_t dueUs = framePresented_ ? lastFrameUs_ + frameIntervalUs : 0;
            // The first frame waits a little for the answers to the palette query.
            if (probe_ != Probe::settled && !framePresented_) dueUs = paletteAnswerWaitUs;
            if (now >= dueUs) {
                present();
                continue;
            }
            if (dueUs < wakeAtUs) wakeAtUs = dueUs;
        }
        if (decoder_.deadlineUs() < wakeAtUs) wakeAtUs = decoder_.deadlineUs();

        pollfd fds[2] = {{inputAlive_ ? inputFd_ : -1, POLLIN, 0}, {signalState.wakeRead, POLLIN, 0}};
        timespec timeout{};
        const timespec* timeoutPointer = nullptr;
        if (wakeAtUs != KeyDecoder::noDeadline) {
            const std::uint64_t waitUs = wakeAtUs > now ? wakeAtUs - now : 0;
            timeout.tv_sec = static_cast<time_t>(waitUs / 1000000u);
            timeout.tv_nsec = static_cast<long>(waitUs % 1000000u) * 1000;
            timeoutPointer = &timeout;
        }
        const int ready = ::ppoll(fds, 2, timeoutPointer, nullptr);
        if (ready < 0) continue;  // a signal: look at its flags
        if (fds[1].revents & POLLIN) {
            std::uint8_t drain[64];
            while (::read(signalState.wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            readInput();
        } else {
            decoder_.expire(nowUs(), *this);
        }
    }
}

}  // namespace host
