#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/headless.h"
#include "host/record.h"
#include "host/terminal.h"
#include "host/terminal_capability.h"
#include "platform/services.h"
#include "platform/trace.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"

#ifdef HOST_HAS_WINDOW
#include "host/window.h"
#include "host/window_module.h"
#endif

namespace {

// The show in a window, on the real clock.
int runInWindow(const CommandLine& commandLine) {
#ifdef HOST_HAS_WINDOW
    std::string error;
    // Kept to the process's end: the window closes when the show says so.
    static host::WindowDevice* device = host::openWindowModule(error).release();
    if (!device) {
        std::fprintf(stderr, "presentation: %s\n", error.c_str());
        return 1;
    }
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    static host::WindowHost window(platform::machine.vga, platform::machine.keyboard, *device);
    if (!window.open(error)) {
        std::fprintf(stderr, "presentation: %s\n", error.c_str());
        return 1;
    }
    platform::bindHost(window);
    runPresentation();
#else
    (void)commandLine;
    std::fputs("presentation: the window host is not built in (SDL2 was not found); try --headless\n", stderr);
    return 1;
#endif
}

// The show in the terminal it was started from, on the real clock.
int runInTerminal(const CommandLine& commandLine) {
    if (!host::terminalAvailable() || !host::terminalAddressesCursor(std::getenv("TERM"))) {
        std::fputs("presentation: needs a terminal that understands ANSI sequences; try --headless\n", stderr);
        return 1;
    }
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    host::TerminalEnvironment environment;
    environment.term = std::getenv("TERM");
    environment.colorterm = std::getenv("COLORTERM");
    environment.tmux = std::getenv("TMUX");
    environment.sty = std::getenv("STY");
    if (environment.tmux != nullptr && *environment.tmux != '\0') environment.tmuxOuterRgb = host::tmuxClientHasRgb();
    const host::TerminalTraits traits = host::terminalTraits(environment);
    static host::TerminalHost terminal(platform::machine.vga, platform::machine.keyboard, 0, 1, traits.depth,
                                       traits.screen);
    platform::bindHost(terminal);
    runPresentation();
}

// Opens the trace file and makes the snapshot directory; false after saying why.
bool prepareHeadlessOutputs(const CommandLine& commandLine) {
    if (!commandLine.tracePath.empty()) {
        std::FILE* trace = std::fopen(commandLine.tracePath.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "presentation: cannot write the trace file %s: %s\n", commandLine.tracePath.c_str(),
                         std::strerror(errno));
            return false;
        }
        platform::setTraceFile(trace, commandLine.tracePath);
    }
    // The folder given is made if it is missing, not the path above it; a
    // snapshot that cannot be written ends the run when it is due.
    const std::string& snapshots = commandLine.headless.snapshotDirectory;
    if (!snapshots.empty()) {
        std::error_code error;
        std::filesystem::create_directory(snapshots, error);
        if (error == std::errc::file_exists || (!error && !std::filesystem::is_directory(snapshots, error)))
            error = std::make_error_code(std::errc::not_a_directory);
        if (error) {
            std::fprintf(stderr, "presentation: cannot make the snapshot folder %s: %s\n", snapshots.c_str(),
                         error.message().c_str());
            return false;
        }
    }
    return true;
}

// The show on a virtual clock, with its trace and snapshots.
int runHeadless(const CommandLine& commandLine) {
    if (!prepareHeadlessOutputs(commandLine)) return platform::outputErrorExitCode;
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    static host::HeadlessHost headless(platform::machine.vga, platform::machine.keyboard, commandLine.headless);
    platform::bindHost(headless);
    runPresentation();
}

// The show's length in show time, for the progress line: the same run
// beforehand in a child process, with nothing recorded. 0 when unknown.
std::uint64_t showLengthUs(const CommandLine& commandLine) {
    int channel[2];
    if (::pipe(channel) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        static int reportFd = channel[1];
        prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
        host::HeadlessOptions quiet = commandLine.headless;
        quiet.snapshotDirectory.clear();
        static host::RecordHost dryRun(platform::machine.vga, platform::machine.keyboard, quiet, commandLine.record);
        platform::bindHost(dryRun);
        platform::setTerminateHandler([](int) {
            const std::uint64_t us = dryRun.recordedUs();
            (void)!::write(reportFd, &us, sizeof us);
            std::_Exit(0);
        });
        runPresentation();
    }
    ::close(channel[1]);
    std::uint64_t us = 0;
    if (child < 0 || ::read(channel[0], &us, sizeof us) != sizeof us) us = 0;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return us;
}

// The show on the virtual clock, recorded into a video or a terminal cast.
int runRecording(CommandLine& commandLine) {
    if (!prepareHeadlessOutputs(commandLine)) return platform::outputErrorExitCode;
    commandLine.record.progress = ::isatty(2) != 0;
    // The trace is the recorded run's, not the dry run's.
    if (commandLine.record.progress && commandLine.tracePath.empty())
        commandLine.record.expectedTotalUs = showLengthUs(commandLine);
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    static host::RecordHost recording(platform::machine.vga, platform::machine.keyboard, commandLine.headless,
                                      commandLine.record);
    std::string error;
    if (!recording.open(error)) {
        std::fprintf(stderr, "presentation: %s\n", error.c_str());
        return 1;
    }
    platform::bindHost(recording);
    runPresentation();
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    const std::string error = parseCommandLine(argc, argv, commandLine);
    if (!error.empty()) {
        std::fprintf(stderr, "presentation: %s\n", error.c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (commandLine.version) {
        std::fputs(versionText, stdout);
        return 0;
    }
    switch (commandLine.host) {
        case HostKind::window: return runInWindow(commandLine);
        case HostKind::terminal: return runInTerminal(commandLine);
        case HostKind::headless: return runHeadless(commandLine);
        case HostKind::record: return runRecording(commandLine);
    }
    return 1;
}
