// Console throughput: the same writes through our console into cell memory,
// through libvterm's full screen (no callbacks), through libvterm's parser
// alone (empty callbacks), through libtsm's screen, every one on an 80x50
// screen, and through a plain loop that stores each byte as a cell. One
// benchmark times them all in rounds (see `consoleRounds`); the summary
// gives the ratios.
#include <benchmark/benchmark.h>
#include <libtsm.h>
#include <vterm.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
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
            pc::consoleWrite(console_, vga_.memory, vga_.grid, reinterpret_cast<const std::uint8_t*>(w.data()), w.size());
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

// One stream's writes and an engine of each kind that reads only them.
struct StreamRun {
    explicit StreamRun(const Stream& s) : stream(&s), writes(s.make()), bytes(static_cast<double>(totalBytes(writes))) {}
    const Stream* stream;
    Writes writes;
    double bytes;
    Ours ours;
    LibvtermScreen vterm;
    LibvtermParser parser;
    Libtsm tsm;
    PlainLoop plain;
    Engine* engines[engineCount] = {&ours, &vterm, &parser, &tsm, &plain};
    int passes[engineCount] = {};  // whole passes a timing
    // The rounds of the steadiest batch so far, and of the batch being run.
    struct Batch {
        std::vector<double> rates[engineCount];
        std::vector<double> ratios[engineCount];  // ours over each, round by round
        // The least of the engines' median rates over their fast ends: near 1
        // when the batch ran undisturbed, lower when another job shared the
        // core for part of it.
        double steadiness() const {
            double least = 1;
            for (const std::vector<double>& r : rates) least = std::min(least, quantile(r, 0.5) / quantile(r, 0.9));
            return least;
        }
    };
    Batch kept, current;
    int batches = 0;
};

// Every engine on every stream in rounds. A round times each engine once
// on each stream, the engines of a stream back to back and starting each
// round with the next one, so whatever slows the machine for a moment
// (another job on the core or its twin) falls on the engines of that round
// alike, and a slow second falls on every stream a little rather than on
// one stream wholly. The counters give each engine's rates (median,
// quartiles and the fast end, the 90th percentile) and the ratios worked out
// within each round (median and quartiles).
void consoleRounds(benchmark::State& state, const std::vector<const Stream*>& streams) {
    std::vector<std::unique_ptr<StreamRun>> runs;
    for (const Stream* stream : streams) runs.push_back(std::make_unique<StreamRun>(*stream));
    // Each timing at least this long, in whole passes: a pass of ours over
    // the catalogue is some 40 us, too short to time alone.
    constexpr double timingSeconds = 0.002;
    for (auto& run : runs) {
        if (!run->tsm.started()) {
            state.SkipWithError("libtsm did not start");
            return;
        }
        for (std::size_t e = 0; e < engineCount; ++e) {
            run->engines[e]->pass(run->writes);  // warm: tables, caches, the remembered lists
            const double start = threadSeconds();
            run->engines[e]->pass(run->writes);
            const double once = std::max(threadSeconds() - start, 1e-7);
            run->passes[e] = std::max(1, static_cast<int>(timingSeconds / once + 0.5));
        }
    }
    // Batches of rounds until every stream has had a steady one, or for at
    // most `consoleMaxBatches`; each stream keeps its steadiest.
    for (auto _ : state) {
        for (int batch = 0; batch < bench::consoleMaxBatches; ++batch) {
            for (int round = 0; round < bench::consoleRounds; ++round) {
                for (auto& run : runs) {
                    double seconds[engineCount];
                    for (std::size_t k = 0; k < engineCount; ++k) {
                        const std::size_t e = (static_cast<std::size_t>(round) + k) % engineCount;
                        const double start = threadSeconds();
                        for (int p = 0; p < run->passes[e]; ++p) run->engines[e]->pass(run->writes);
                        seconds[e] = (threadSeconds() - start) / run->passes[e];
                    }
                    for (std::size_t e = 0; e < engineCount; ++e) {
                        run->current.rates[e].push_back(run->bytes / seconds[e]);
                        run->current.ratios[e].push_back(seconds[e] / seconds[0]);
                    }
                }
            }
            bool steady = true;
            for (auto& run : runs) {
                ++run->batches;
                if (run->batches == 1 || run->current.steadiness() > run->kept.steadiness()) run->kept = run->current;
                run->current = {};
                steady = steady && run->kept.steadiness() >= bench::consoleSteadiness;
            }
            if (steady) break;
        }
    }
    long allocations = 0;
    for (auto& run : runs) {
        for (std::size_t e = 0; e < engineCount; ++e) {
            const std::string name = std::string(run->stream->name) + "/" + engineNames[e];
            const std::vector<double>& rates = run->kept.rates[e];
            const std::vector<double>& ratios = run->kept.ratios[e];
            state.counters[name + "_MBps"] = quantile(rates, 0.5) / 1e6;
            state.counters[name + "_MBps_p25"] = quantile(rates, 0.25) / 1e6;
            state.counters[name + "_MBps_p75"] = quantile(rates, 0.75) / 1e6;
            state.counters[name + "_MBps_p90"] = quantile(rates, 0.9) / 1e6;
            if (e == 0) continue;
            state.counters[name + "_ratio"] = quantile(ratios, 0.5);
            state.counters[name + "_ratio_p25"] = quantile(ratios, 0.25);
            state.counters[name + "_ratio_p75"] = quantile(ratios, 0.75);
        }
        state.counters[std::string(run->stream->name) + "/steadiness"] = run->kept.steadiness();
        state.counters[std::string(run->stream->name) + "/batches"] = run->batches;
        allocations += run->ours.allocations;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}

// Registered before main parses the flags; the writes are made when it runs.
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
    static std::vector<const Stream*> all;
    for (const Stream& stream : streams) all.push_back(&stream);
    benchmark::RegisterBenchmark("console/streams", [](benchmark::State& state) { consoleRounds(state, all); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
