// Console throughput: the same writes through our console into cell memory,
// through libvterm's full screen (no callbacks), through libvterm's parser
// alone (empty callbacks) and through libtsm's screen, every one on an
// 80x50 screen. Each benchmark runs in 12 repetitions that Google
// Benchmark interleaves at random with all the others, so a load spike
// falls on all of them alike; the summary compares medians.
#include <benchmark/benchmark.h>
#include <libtsm.h>
#include <vterm.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "art_like_stream.h"
#include "bench_support.h"
#include "pc/console.h"
#include "pc/vga.h"
#include "screens/screen_stream.h"

namespace {

// Each write as the console device receives it.
using Writes = std::vector<std::string>;

Writes screenWrites(std::size_t first, std::size_t last) {
    Writes w;
    for (std::size_t screen = first; screen <= last; ++screen)
        for (const ArtRecord& record : artScreens[screen]) w.push_back(std::string(record) + "\r\n");
    return w;
}

Writes cut(const std::string& stream, std::size_t writeBytes) {
    Writes w;
    for (std::size_t at = 0; at < stream.size(); at += writeBytes) w.push_back(stream.substr(at, writeBytes));
    return w;
}

std::int64_t totalBytes(const Writes& writes) {
    std::int64_t n = 0;
    for (const std::string& w : writes) n += static_cast<std::int64_t>(w.size());
    return n;
}

// Every write in turn, each iteration; the rate in bytes.
template <typename Write>
void timeWrites(benchmark::State& state, const Writes& writes, Write write) {
    for (auto _ : state) {
        for (const std::string& w : writes) write(w);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(writes));
}

void ours(benchmark::State& state, const Writes& writes) {
    pc::VgaAdapter vga;
    pc::setVideoMode(vga, 3, true);
    pc::AnsiConsole console;
    long allocationsSeen = 0;
    for (auto _ : state) {
        bench::AllocationCount count;
        for (const std::string& w : writes)
            pc::consoleWrite(console, vga.grid, reinterpret_cast<const std::uint8_t*>(w.data()), w.size());
        benchmark::DoNotOptimize(vga.memory.data());
        benchmark::ClobberMemory();
        allocationsSeen += count.sinceStart();
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(writes));
    state.counters["allocations"] = static_cast<double>(allocationsSeen);
}

void libvtermScreen(benchmark::State& state, const Writes& writes) {
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 0);  // bytes are code page 437, not UTF-8
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    timeWrites(state, writes, [vt](const std::string& w) { vterm_input_write(vt, w.data(), w.size()); });
    vterm_free(vt);
}

// libvterm's parser with callbacks that take everything and do nothing:
// what its tokenizing alone costs.
int ignoreText(const char*, size_t, void*) { return 1; }
int ignoreControl(unsigned char, void*) { return 1; }
int ignoreEscape(const char*, size_t, void*) { return 1; }
int ignoreCsi(const char*, const long[], int, const char*, char, void*) { return 1; }
int ignoreString(const char*, size_t, void*) { return 1; }
int ignoreResize(int, int, void*) { return 1; }
constexpr VTermParserCallbacks emptyCallbacks{ignoreText,   ignoreControl, ignoreEscape, ignoreCsi,
                                              ignoreString, ignoreString,  ignoreResize};

void libvtermParser(benchmark::State& state, const Writes& writes) {
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 0);
    vterm_parser_set_callbacks(vt, &emptyCallbacks, nullptr);
    timeWrites(state, writes, [vt](const std::string& w) { vterm_input_write(vt, w.data(), w.size()); });
    vterm_free(vt);
}

void discardReply(tsm_vte*, const char*, size_t, void*) {}

// libtsm reads UTF-8: the code page 437 bytes above 0x7F reach its screen
// as replacement characters, one per byte.
void libtsm(benchmark::State& state, const Writes& writes) {
    tsm_screen* screen = nullptr;
    tsm_vte* vte = nullptr;
    if (tsm_screen_new(&screen, nullptr, nullptr) != 0 || tsm_screen_resize(screen, 80, 50) != 0 ||
        tsm_vte_new(&vte, screen, discardReply, nullptr, nullptr, nullptr) != 0) {
        state.SkipWithError("libtsm did not start");
        return;
    }
    tsm_screen_set_max_sb(screen, 0);
    timeWrites(state, writes, [vte](const std::string& w) { tsm_vte_input(vte, w.data(), w.size()); });
    tsm_vte_unref(vte);
    tsm_screen_unref(screen);
}

// The value below which a share of the repetitions lie, by linear interpolation.
double quantile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}
double lowerQuartile(const std::vector<double>& v) { return quantile(v, 0.25); }
double upperQuartile(const std::vector<double>& v) { return quantile(v, 0.75); }

struct Stream {
    const char* name;
    std::function<Writes()> make;
};

struct Engine {
    const char* name;
    void (*run)(benchmark::State&, const Writes&);
};

// Registered before main parses the flags; the writes are made on first use.
const bool registered = [] {
    static const Stream streams[] = {
        {"catalogue", [] { return screenWrites(0, artScreenCount - 1); }},
        {"screen1", [] { return screenWrites(0, 0); }},
        {"screen2", [] { return screenWrites(1, 1); }},
        {"screen3", [] { return screenWrites(2, 2); }},
        {"screen4", [] { return screenWrites(3, 3); }},
        {"screen5", [] { return screenWrites(4, 4); }},
        {"artlike_4KiB_writes", [] { return cut(streamgen::artLikeStream(1u << 20, 20261222u), 4096); }},
        {"artlike_77B_writes", [] { return cut(streamgen::artLikeStream(1u << 20, 20261222u), 77); }},
        {"cursor_moves", [] { return cut(streamgen::cursorMoveStream(1u << 20, 20261223u), 4096); }},
    };
    static const Engine engines[] = {
        {"ours", ours}, {"libvterm", libvtermScreen}, {"libvterm_parser", libvtermParser}, {"libtsm", libtsm}};
    for (const Stream& stream : streams) {
        for (const Engine& engine : engines) {
            const std::string name = std::string("console/") + stream.name + "/" + engine.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&stream, &engine](benchmark::State& state) {
                                             static std::map<const Stream*, Writes> made;
                                             auto found = made.find(&stream);
                                             if (found == made.end()) found = made.emplace(&stream, stream.make()).first;
                                             engine.run(state, found->second);
                                         })
                ->Repetitions(bench::consoleRepetitions)
                ->MinTime(0.05)
                ->ComputeStatistics("p25", lowerQuartile)
                ->ComputeStatistics("p75", upperQuartile)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
