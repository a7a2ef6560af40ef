// Console throughput: the same writes through our console into cell memory,
// through libvterm's full screen (no callbacks), through libvterm's parser
// alone (empty callbacks), through libtsm's screen, every one on an 80x50
// screen, and through a plain loop that stores each byte as a cell. One
// benchmark a stream times them all in paired rounds (see `pairedRounds`);
// the summary gives the ratios.
#include <benchmark/benchmark.h>
#include <libtsm.h>
#include <vterm.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>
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

// One engine, set up once for a stream: `pass` sends it every write in turn.
class Engine {
public:
    virtual ~Engine() = default;
    virtual void pass(const Writes& writes) = 0;
};

class Ours final : public Engine {
public:
    Ours() { pc::setVideoMode(vga_, 3, true); }
    void pass(const Writes& writes) override {
        bench::AllocationCount count;
        for (const std::string& w : writes)
            pc::consoleWrite(console_, vga_.grid, reinterpret_cast<const std::uint8_t*>(w.data()), w.size());
        benchmark::DoNotOptimize(vga_.memory.data());
        benchmark::ClobberMemory();
        allocations += count.sinceStart();
    }
    long allocations = 0;

private:
    pc::VgaAdapter vga_;
    pc::AnsiConsole console_;
};

// The floor of any console: each byte stored as a cell in one attribute,
// one after another, the screen's last cell followed by its first. No byte
// is looked at; a console that reads every byte can only come near it.
class PlainLoop final : public Engine {
public:
    void pass(const Writes& writes) override {
        // Locals: a store of a byte could reach any member, as far as the compiler knows.
        pc::Cell* const cells = cells_.data();
        const std::size_t size = cells_.size();
        std::size_t at = at_;
        for (const std::string& w : writes) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(w.data());
            std::size_t left = w.size();
            while (left > 0) {  // up to the screen's end at a time, so no test a byte waits on the last
                const std::size_t n = std::min(left, size - at);
                for (std::size_t k = 0; k < n; ++k) cells[at + k] = pc::Cell{bytes[k], 0x07};
                bytes += n;
                left -= n;
                at = at + n == size ? 0 : at + n;
            }
            benchmark::DoNotOptimize(cells);
        }
        at_ = at;
        benchmark::ClobberMemory();
    }

private:
    std::vector<pc::Cell> cells_ = std::vector<pc::Cell>(80 * 50);
    std::size_t at_ = 0;
};

// libvterm's full screen (no callbacks).
class LibvtermScreen final : public Engine {
public:
    LibvtermScreen() : vt_(vterm_new(50, 80)) {
        vterm_set_utf8(vt_, 0);  // bytes are code page 437, not UTF-8
        vterm_screen_reset(vterm_obtain_screen(vt_), 1);
    }
    ~LibvtermScreen() override { vterm_free(vt_); }
    void pass(const Writes& writes) override {
        for (const std::string& w : writes) vterm_input_write(vt_, w.data(), w.size());
        benchmark::ClobberMemory();
    }

private:
    VTerm* vt_;
};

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

class LibvtermParser final : public Engine {
public:
    LibvtermParser() : vt_(vterm_new(50, 80)) {
        vterm_set_utf8(vt_, 0);
        vterm_parser_set_callbacks(vt_, &emptyCallbacks, nullptr);
    }
    ~LibvtermParser() override { vterm_free(vt_); }
    void pass(const Writes& writes) override {
        for (const std::string& w : writes) vterm_input_write(vt_, w.data(), w.size());
        benchmark::ClobberMemory();
    }

private:
    VTerm* vt_;
};

void discardReply(tsm_vte*, const char*, size_t, void*) {}

// libtsm reads UTF-8: the code page 437 bytes above 0x7F reach its screen
// as replacement characters, one per byte.
class Libtsm final : public Engine {
public:
    Libtsm() {
        started_ = tsm_screen_new(&screen_, nullptr, nullptr) == 0 && tsm_screen_resize(screen_, 80, 50) == 0 &&
                   tsm_vte_new(&vte_, screen_, discardReply, nullptr, nullptr, nullptr) == 0;
        if (started_) tsm_screen_set_max_sb(screen_, 0);
    }
    ~Libtsm() override {
        if (vte_) tsm_vte_unref(vte_);
        if (screen_) tsm_screen_unref(screen_);
    }
    bool started() const { return started_; }
    void pass(const Writes& writes) override {
        for (const std::string& w : writes) tsm_vte_input(vte_, w.data(), w.size());
        benchmark::ClobberMemory();
    }

private:
    tsm_screen* screen_ = nullptr;
    tsm_vte* vte_ = nullptr;
    bool started_ = false;
};

// The time this thread has run, in seconds: a core shared with other work
// does not count the time it was away.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The value below which a share of the samples lie, by linear interpolation.
double quantile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

struct Stream {
    const char* name;
    std::function<Writes()> make;
};

constexpr const char* engineNames[] = {"ours", "libvterm", "libvterm_parser", "libtsm", "plain_loop"};
constexpr std::size_t engineCount = std::size(engineNames);

// Every engine on one stream in paired rounds: each round times every
// engine once, back to back, starting each round with the next engine, so
// that whatever slows the machine for a while (another job on the core or
// its twin, the clock) falls on every engine of that round alike. A ratio
// is worked out within each round and the counters give the median and
// quartiles of those, and the median rate of each engine.
void pairedRounds(benchmark::State& state, const Writes& writes) {
    Ours ours;
    LibvtermScreen vterm;
    LibvtermParser parser;
    Libtsm tsm;
    PlainLoop plain;
    if (!tsm.started()) {
        state.SkipWithError("libtsm did not start");
        return;
    }
    Engine* const engines[engineCount] = {&ours, &vterm, &parser, &tsm, &plain};
    const double bytes = static_cast<double>(totalBytes(writes));
    // Each timing at least this long, in whole passes: a pass of ours over
    // the catalogue is some 30 us, too short to time alone.
    constexpr double timingSeconds = 0.004;
    int passes[engineCount];
    for (std::size_t e = 0; e < engineCount; ++e) {
        engines[e]->pass(writes);  // warm: tables, caches, the memo of lists
        const double start = threadSeconds();
        engines[e]->pass(writes);
        const double once = std::max(threadSeconds() - start, 1e-7);
        passes[e] = std::max(1, static_cast<int>(timingSeconds / once + 0.5));
    }
    std::vector<double> rates[engineCount];
    std::vector<double> ratios[engineCount];
    std::size_t round = 0;
    for (auto _ : state) {
        for (; round < static_cast<std::size_t>(bench::consoleRounds); ++round) {
            double seconds[engineCount];
            for (std::size_t k = 0; k < engineCount; ++k) {
                const std::size_t e = (round + k) % engineCount;
                const double start = threadSeconds();
                for (int p = 0; p < passes[e]; ++p) engines[e]->pass(writes);
                seconds[e] = (threadSeconds() - start) / passes[e];
            }
            for (std::size_t e = 0; e < engineCount; ++e) {
                rates[e].push_back(bytes / seconds[e]);
                ratios[e].push_back(seconds[e] / seconds[0]);
            }
        }
    }
    for (std::size_t e = 0; e < engineCount; ++e) {
        const std::string name = engineNames[e];
        state.counters[name + "_MBps"] = quantile(rates[e], 0.5) / 1e6;
        state.counters[name + "_MBps_p25"] = quantile(rates[e], 0.25) / 1e6;
        state.counters[name + "_MBps_p75"] = quantile(rates[e], 0.75) / 1e6;
        if (e == 0) continue;
        state.counters[name + "_ratio"] = quantile(ratios[e], 0.5);
        state.counters[name + "_ratio_p25"] = quantile(ratios[e], 0.25);
        state.counters[name + "_ratio_p75"] = quantile(ratios[e], 0.75);
    }
    state.counters["allocations"] = static_cast<double>(ours.allocations);
}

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
        {"distinct_lists_4KiB_writes", [] { return cut(streamgen::distinctListStream(1u << 20, 20261225u), 4096); }},
        {"distinct_lists_77B_writes", [] { return cut(streamgen::distinctListStream(1u << 20, 20261225u), 77); }},
        {"random_csi", [] { return cut(streamgen::randomCsiStream(1u << 20, 20261226u), 4096); }},
    };
    for (const Stream& stream : streams) {
        const std::string name = std::string("console/") + stream.name;
        benchmark::RegisterBenchmark(name.c_str(), [&stream](benchmark::State& state) { pairedRounds(state, stream.make()); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
