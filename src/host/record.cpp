#include "host/record.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/record_sinks.h"

namespace host {
namespace {

std::uint64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// The first frame that begins at or after a moment of show time.
std::uint64_t firstFrameFrom(std::uint64_t us) {
    return (us * recordFramesPerSecond + 999999u) / 1000000u;
}

// The file being written, for a signal that ends the run before it is
// complete: what the handler removes. Empty once there is nothing to remove.
char unfinishedPath[4096];

// The system's break signals end the run as the break does (exit code 255);
// the other signals that end a process by default end it by their own
// signal, as they would have, once the unfinished file is gone.
constexpr int breakSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGPIPE, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,
                                 SIGSYS,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV};

void removeUnfinishedAndEnd(int signalNumber) {
    if (unfinishedPath[0]) ::unlink(unfinishedPath);
    for (const int breakSignal : breakSignals)
        if (signalNumber == breakSignal) ::_exit(255);  // as the system's break signal ends the show
    ::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

// Creates the file the recording is written into (`temporary`, a mkstemp
// pattern beside the final name), with the ending signals held off until
// their handler knows it; a signal ignored when the program started (nohup)
// stays ignored. The descriptor, or -1 with errno.
int createUnfinished(std::string& temporary) {
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (const int signalNumber : endingSignals) sigaddset(&ending, signalNumber);
    ::sigprocmask(SIG_BLOCK, &ending, &previous);
    const int fd = ::mkstemp(temporary.data());
    if (fd >= 0 && temporary.size() < sizeof unfinishedPath) {
        std::memcpy(unfinishedPath, temporary.c_str(), temporary.size() + 1);
        struct sigaction action{};
        action.sa_handler = removeUnfinishedAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int signalNumber : endingSignals) {
            struct sigaction before{};
            if (::sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
    const int savedErrno = errno;
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
    return fd;
}

void forgetUnfinished() { unfinishedPath[0] = '\0'; }

// Rows of the display's tallest text: 80 columns with the 8×8 font.
int tallestRows(const pc::VgaAdapter& vga) { return vga.kind == pc::AdapterKind::ega ? 43 : 50; }

}  // namespace

RecordHost::RecordHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard, HeadlessOptions headless,
                       RecordOptions options)
    : display_(display), headless_(display, keyboard, std::move(headless)), options_(std::move(options)) {}

RecordHost::~RecordHost() {
    sink_.reset();
    if (renameAtEnd_ && !writePath_.empty()) std::remove(writePath_.c_str());
}

bool RecordHost::open(std::string& error) {
    const std::string& path = options_.path;
    // Standard output, a device or a pipe is written as it is, in a form
    // that needs no seeking; a file is written beside its final name and
    // renamed into place once complete, so a failed recording leaves
    // neither a broken file nor a lost old one.
    std::string finalPath = path;
    struct stat target{};
    const bool toStandardOutput = path == standardOutputName;
    const bool exists = !toStandardOutput && ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        error = "cannot create " + path + ": " + std::strerror(EISDIR);
        return false;
    }
    // A link is followed: the file it names is replaced and the link kept,
    // and a link to a descriptor (/dev/stdout) is written through.
    struct stat link{};
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            finalPath = resolved;
            std::free(resolved);
        }
        if (finalPath.rfind("/proc/", 0) == 0 || finalPath.rfind("/dev/", 0) == 0) target.st_mode = S_IFCHR;
    }
    if (toStandardOutput || (exists && !S_ISREG(target.st_mode))) {
        writePath_ = path;
        renameAtEnd_ = false;
    } else {
        const std::size_t slash = finalPath.rfind('/');
        const std::string directory = slash == std::string::npos ? "" : finalPath.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
        std::string temporary = directory + "." + name + ".XXXXXX";
        const int fd = createUnfinished(temporary);
        if (fd < 0) {
            error = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
        if (exists) {
            // The replacement keeps the old file's owner, where that is
            // allowed, and its mode.
            if (::fchown(fd, target.st_uid, target.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
            ::fchmod(fd, target.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        ::close(fd);
        writePath_ = temporary;
        finalPath_ = finalPath;
        renameAtEnd_ = true;
    }
    options_.streamed = !renameAtEnd_;
    std::string reason;
    if (options_.format == RecordFormat::cast) sink_ = makeCastSink(tallestRows(display_), writePath_, reason);
    else sink_ = makeVideoSink(display_, options_, writePath_, reason);
    if (!sink_) {
        error = "cannot record " + path + ": " + reason;
        if (renameAtEnd_) std::remove(writePath_.c_str());
        forgetUnfinished();
        writePath_.clear();
        return false;
    }
    startNs_ = monotonicNs();
    return true;
}

void RecordHost::fail(std::string reason) {
    if (failed_) return;
    failed_ = true;
    sink_.reset();
    if (renameAtEnd_) std::remove(writePath_.c_str());
    forgetUnfinished();
    writePath_.clear();
    if (options_.progress) std::fputc('\n', stderr);
    outputError_ = "cannot write " + options_.path + ": " + reason;
}

const char* RecordHost::outputError() {
    return failed_ ? outputError_.c_str() : headless_.outputError();
}

void RecordHost::advanceTo(std::uint64_t deadlineUs) {
    const bool recording = sink_ && !failed_;
    if (recording) {
        const std::uint64_t end = firstFrameFrom(deadlineUs);
        for (; nextFrame_ < end; ++nextFrame_) {
            if (!sink_->showFrame(display_, nextFrame_)) {
                fail(sink_->error());
                break;
            }
        }
    }
    headless_.sleepUntilUs(deadlineUs);
    if (recording && options_.progress) showProgress(false);
}

void RecordHost::sleepUntilUs(std::uint64_t deadlineUs) {
    if (deadlineUs > nowUs()) advanceTo(deadlineUs);
}

void RecordHost::waitForKey() {
    const std::size_t press = keyPressesTaken_++;
    std::uint64_t holdUs = options_.holdUs;
    if (press < options_.keyHoldsUs.size() && options_.keyHoldsUs[press] >= 0)
        holdUs = static_cast<std::uint64_t>(options_.keyHoldsUs[press]);
    advanceTo(nowUs() + holdUs);
    if (++keyWaitsHeld_ == options_.lastWait) complete();
    headless_.waitForKey();
}

void RecordHost::shutdown(int exitCode) {
    if (shutDown_) return;
    shutDown_ = true;
    advanceTo(nowUs() + options_.holdUs);
    headless_.shutdown(exitCode);
    complete();
}

void RecordHost::complete() {
    if (completed_) return;
    completed_ = true;
    recordedUs_ = nowUs();
    if (!sink_ || failed_) return;
    if (!sink_->finish(nextFrame_)) {
        fail(sink_->error());
        return;
    }
    sink_.reset();
    if (renameAtEnd_ && std::rename(writePath_.c_str(), finalPath_.c_str()) != 0) {
        fail(std::strerror(errno));
        return;
    }
    forgetUnfinished();
    writePath_.clear();
    if (options_.progress) showProgress(true);
}

void RecordHost::showProgress(bool last) {
    const std::uint64_t now = monotonicNs();
    if (!last && now - lastProgressNs_ < 100000000u) return;
    lastProgressNs_ = now;
    const double shownS = static_cast<double>(nowUs()) / 1e6;
    const double elapsedS = static_cast<double>(now - startNs_) / 1e9;
    char figures[160];
    if (options_.expectedTotalUs > 0)
        std::snprintf(figures, sizeof figures, ": %.1f / %.1f s of show, %llu frames, %.1f s", shownS,
                      static_cast<double>(options_.expectedTotalUs) / 1e6,
                      static_cast<unsigned long long>(nextFrame_), elapsedS);
    else
        std::snprintf(figures, sizeof figures, ": %.1f s of show, %llu frames, %.1f s", shownS,
                      static_cast<unsigned long long>(nextFrame_), elapsedS);
    // The line stays within the terminal's width (short of its last column,
    // where a terminal would wrap), so "\r" rewrites it in place: a long
    // name is cut at its front, where it says least.
    winsize size{};
    const std::size_t columns = ::ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    const std::string_view lead = "recording ", cut = "...";
    const std::string_view rest = figures;
    std::string line(lead);
    const std::string& name = options_.path;
    const std::size_t room = columns - 1 > lead.size() + rest.size() ? columns - 1 - lead.size() - rest.size() : 0;
    if (name.size() <= room) line += name;
    else if (room > cut.size() + 3) line.append(cut).append(name, name.size() - (room - cut.size()), std::string::npos);
    else line.pop_back();  // no room for a name: "recording: ..."
    line += rest;
    if (line.size() > columns - 1) line.resize(columns - 1);
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace host
