// What the terminal host costs: bytes per frame (full art frame, fade step,
// unchanged frame, against the plain form that sets both colours on every
// cell) in each way of writing colours, the bytes of a whole show through a
// pseudo-terminal, the CPU a key wait burns, and how long a timed fade takes
// on the real clock.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "bench_support.h"
#include "host/cp437.h"
#include "host/terminal.h"
#include "host/terminal_frame.h"
#include "palette/fader.h"
#include "pc/console.h"
#include "platform/services.h"
#include "screens/screen_stream.h"

using namespace platform;

namespace {

// Screen n (2..5) as it stands after drawing: the bottom of a scrolled picture.
pc::VgaAdapter artDisplay(int screen) {
    pc::VgaAdapter vga{};
    pc::setVideoMode(vga, 3, true);
    std::string stream;
    for (const ArtRecord& record : artScreens[screen - 1]) {
        stream += record;
        stream += "\r\n";
    }
    pc::AnsiConsole console;
    pc::consoleWrite(console, vga.memory, vga.grid, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    vga.cursorStart = 0x20;
    return vga;
}

// 0: 24-bit, 1: 256 colours, 2: the terminal's palette.
host::ColourDepth depthOf(std::int64_t arg) {
    constexpr host::ColourDepth depths[] = {host::ColourDepth::trueColour, host::ColourDepth::palette256,
                                            host::ColourDepth::terminalPalette};
    return depths[arg];
}
host::ColourDepth depthOf(const benchmark::State& state) { return depthOf(state.range(1)); }

void FullArtFrame(benchmark::State& state) {
    pc::VgaAdapter vga = artDisplay(static_cast<int>(state.range(0)));
    host::TerminalFrame frame(depthOf(state), true);  // as the terminal host writes it
    std::size_t bytes = 0;
    for (auto _ : state) {
        frame.resize(50, 80);  // forget what was shown: everything again
        bytes = frame.render(vga).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FullArtFrame)->ArgsProduct({{2, 3, 4, 5}, {0, 1, 2}})->ArgNames({"screen", "depth"});

void FadeStepFrame(benchmark::State& state) {
    pc::VgaAdapter vga = artDisplay(static_cast<int>(state.range(0)));
    host::TerminalFrame frame(depthOf(state), true);  // as the terminal host writes it
    frame.resize(50, 80);
    frame.render(vga);
    DacPalette full{};
    std::copy(vga.dac.begin(), vga.dac.end(), full.begin());
    DacPalette scaled{};
    int step = 0;
    std::size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        scalePalette(full, step, true, scaled);
        std::copy(scaled.begin(), scaled.end(), vga.dac.begin());
        bytes += frame.render(vga).size();
        ++frames;
        step = (step + 1) % fadeSteps;
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(FadeStepFrame)->ArgsProduct({{2, 5}, {0, 1, 2}})->ArgNames({"screen", "depth"});

void UnchangedFrame(benchmark::State& state) {
    pc::VgaAdapter vga = artDisplay(2);
    host::TerminalFrame frame(host::ColourDepth::trueColour);
    frame.resize(50, 80);
    frame.render(vga);
    std::size_t bytes = 0;
    for (auto _ : state) bytes += frame.render(vga).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(UnchangedFrame);

// The plain form, for comparison: every row positioned, every cell with both colours.
void PlainFrame(benchmark::State& state) {
    const pc::VgaAdapter vga = artDisplay(static_cast<int>(state.range(0)));
    std::string out;
    out.reserve(400000);
    for (auto _ : state) {
        out.clear();
        char text[64];
        for (int row = 0; row < 50; ++row) {
            out += "\x1b[" + std::to_string(row + 1) + "H";
            for (int column = 0; column < 80; ++column) {
                const pc::Cell& cell = pc::textView(vga).at(row, column);
                const std::uint8_t* fg = vga.dac.data() + 3 * pc::textColourRegister[cell.attribute & 15];
                const std::uint8_t* bg = vga.dac.data() + 3 * pc::textColourRegister[(cell.attribute >> 4) & 7];
                std::snprintf(text, sizeof text, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", pc::dacTo8Bit(fg[0]),
                              pc::dacTo8Bit(fg[1]), pc::dacTo8Bit(fg[2]), pc::dacTo8Bit(bg[0]), pc::dacTo8Bit(bg[1]),
                              pc::dacTo8Bit(bg[2]));
                out += text;
                char glyph[3];
                out.append(glyph, static_cast<std::size_t>(host::cp437Utf8(cell.character, glyph)));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(PlainFrame)->Arg(2)->Arg(5)->ArgName("screen");

// The program started on an 80x50 pseudo-terminal with no arguments, in
// 24-bit colour or (trueColour false) in 256 colours; master gets our end.
pid_t startOnTerminal(int& master, bool trueColour) {
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 80;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        if (trueColour) setenv("COLORTERM", "truecolor", 1);
        else unsetenv("COLORTERM");
        execl(PRESENTATION_BINARY, "presentation", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The program on a pseudo-terminal, waiting at its first key; its CPU over four seconds.
void IdleKeyWaitCpu(benchmark::State& state) {
    for (auto _ : state) {
        int master = -1;
        const pid_t pid = startOnTerminal(master, true);
        std::atomic<bool> reading{true};
        std::atomic<long> lastOutputMs{0};
        const auto start = std::chrono::steady_clock::now();
        std::thread drain([&] {
            char buffer[65536];
            while (reading) {
                pollfd p{master, POLLIN, 0};
                if (poll(&p, 1, 50) > 0 && read(master, buffer, sizeof buffer) > 0)
                    lastOutputMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start).count();
            }
        });
        // Quiet for half a second: the fade-in is over, the program waits.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start).count();
            if (lastOutputMs > 0 && nowMs - lastOutputMs > 500) break;
        }
        const double before = bench::processCpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double used = bench::processCpuSeconds(pid) - before;
        state.counters["cpu_percent"] = used / 4.0 * 100.0;  // clock ticks of 10 ms: 0.25 % resolution
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        reading = false;
        drain.join();
        close(master);
    }
}
BENCHMARK(IdleKeyWaitCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole show on a pseudo-terminal, every key typed ahead: the bytes the
// program writes, in 24-bit colour, in 256 colours, and on a terminal that
// reports its palette (the pseudo-terminal answers the query as one does).
void WholeShowBytes(benchmark::State& state) {
    const host::ColourDepth depth = depthOf(state.range(0));
    for (auto _ : state) {
        int master = -1;
        const pid_t pid = startOnTerminal(master, depth != host::ColourDepth::palette256);
        std::string output;
        bool answered = false, checked = false;
        char buffer[65536];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;
                continue;
            }
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // the program has ended: its side is closed
            output.append(buffer, static_cast<std::size_t>(n));
            if (!answered && output.find("\x1b[c") != std::string::npos) {
                answered = true;
                std::string answer;
                for (int i = 0; depth == host::ColourDepth::terminalPalette && i < 16; ++i)
                    answer += "\x1b]4;" + std::to_string(i) + ";rgb:aaaa/5555/0000\x1b\\";
                answer += "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c     ";  // the attributes, then a key for each of the five waits
                (void)!write(master, answer.data(), answer.size());
            }
            // The check that the palette takes a change: colour 15 comes back as set.
            const std::size_t asked = output.find("\x1b[c");
            if (answered && !checked && depth == host::ColourDepth::terminalPalette && asked != std::string::npos &&
                output.find("\x1b[c", asked + 3) != std::string::npos) {
                checked = true;
                const std::string answer = "\x1b]4;15;rgb:1212/3434/5656\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
                (void)!write(master, answer.data(), answer.size());
            }
        }
        waitpid(pid, nullptr, 0);
        close(master);
        state.counters["bytes"] = static_cast<double>(output.size());
    }
}
BENCHMARK(WholeShowBytes)->Arg(0)->Arg(1)->Arg(2)->ArgName("depth")->Iterations(1)->Unit(benchmark::kMillisecond);

// A timed fade on the terminal host, on the real clock: 26 steps of 50 ms.
void TimedFadeOnRealClock(benchmark::State& state) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &size);
    std::atomic<bool> reading{true};
    std::thread drain([&] {
        char buffer[65536];
        while (reading) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) (void)!read(master, buffer, sizeof buffer);
        }
    });
    {
        machine = pc::Machine{};
        pc::setVideoMode(machine.vga, 3, true);
        host::TerminalHost terminal(machine.vga, machine.keyboard, slave, slave, host::ColourDepth::trueColour);
        bindHost(terminal);
        startServices();
        const pc::VgaAdapter art = artDisplay(5);
        std::copy_n(pc::textView(art).cells, art.grid.rows * art.grid.columns, pc::screenCells(machine.vga));
        DacPalette palette{};
        readPalette(palette);
        double worstMs = 0, totalMs = 0, totalComputeMs = 0;
        int fades = 0;
        const auto threadCpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        };
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            fadeTimed(palette, fades % 2 == 0);
            const double computeMs = threadCpuMs() - cpuStart;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(ms / 1000.0);
            worstMs = ms > worstMs ? ms : worstMs;
            totalMs += ms;
            totalComputeMs += computeMs;
            ++fades;
        }
        state.counters["fade_ms"] = totalMs / fades;
        state.counters["compute_ms"] = totalComputeMs / fades;
        // Beyond 26 x 50 ms; the computing (frames included) partly hides in the waits.
        state.counters["worst_over_1300_ms"] = worstMs - 1300.0;
        terminal.shutdown(0);
        unbindHost();
    }
    reading = false;
    drain.join();
    close(master);
    close(slave);
}
BENCHMARK(TimedFadeOnRealClock)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
