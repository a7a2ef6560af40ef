#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/headless.h"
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
    static host::TerminalHost terminal(platform::machine.vga, platform::machine.keyboard, 0, 1,
                                       host::colourDepthFromColorterm(std::getenv("COLORTERM")));
    platform::bindHost(terminal);
    runPresentation();
}

// The show on a virtual clock, with its trace and snapshots.
int runHeadless(const CommandLine& commandLine) {
    if (!commandLine.tracePath.empty()) {
        std::FILE* trace = std::fopen(commandLine.tracePath.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "presentation: cannot write the trace file %s: %s\n", commandLine.tracePath.c_str(),
                         std::strerror(errno));
            return platform::outputErrorExitCode;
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
            return platform::outputErrorExitCode;
        }
    }
    prepareMachine(platform::machine, commandLine.adapter, commandLine.startMode);
    static host::HeadlessHost headless(platform::machine.vga, platform::machine.keyboard, commandLine.headless);
    platform::bindHost(headless);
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
    }
    return 1;
}
