// Console throughput: the same writes through our console into cell memory
// and through libvterm into a libvterm screen, in the same run.
#include <benchmark/benchmark.h>
#include <vterm.h>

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

const Writes& catalogueWrites() {
    static const Writes writes = [] {
        Writes w;
        for (const ArtScreen& screen : artScreens)
            for (const ArtRecord& record : screen) w.push_back(std::string(record) + "\r\n");
        return w;
    }();
    return writes;
}

// 1 MiB of art-like bytes, handed over in writes of 4 KiB.
const Writes& artLikeWrites() {
    static const Writes writes = [] {
        const std::string stream = streamgen::artLikeStream(1u << 20, 20261222u);
        Writes w;
        for (std::size_t at = 0; at < stream.size(); at += 4096) w.push_back(stream.substr(at, 4096));
        return w;
    }();
    return writes;
}

std::int64_t totalBytes(const Writes& writes) {
    std::int64_t n = 0;
    for (const std::string& w : writes) n += static_cast<std::int64_t>(w.size());
    return n;
}

void oursThrough(benchmark::State& state, const Writes& writes) {
    pc::VgaAdapter vga;
    pc::setVideoMode(vga, 3, true);  // 80x50, as screens 2 to 5 are drawn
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

void libvtermThrough(benchmark::State& state, const Writes& writes) {
    VTerm* vt = vterm_new(50, 80);
    vterm_set_utf8(vt, 0);  // bytes are code page 437, not UTF-8
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    for (auto _ : state) {
        for (const std::string& w : writes) vterm_input_write(vt, w.data(), w.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(writes));
    vterm_free(vt);
}

void consoleCatalogue(benchmark::State& state) { oursThrough(state, catalogueWrites()); }
void libvtermCatalogue(benchmark::State& state) { libvtermThrough(state, catalogueWrites()); }
void consoleArtLike(benchmark::State& state) { oursThrough(state, artLikeWrites()); }
void libvtermArtLike(benchmark::State& state) { libvtermThrough(state, artLikeWrites()); }

}  // namespace

BENCHMARK(consoleCatalogue)->Name("console/catalogue/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(libvtermCatalogue)->Name("console/catalogue/libvterm")->Unit(benchmark::kMicrosecond);
BENCHMARK(consoleArtLike)->Name("console/artlike_1MiB/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(libvtermArtLike)->Name("console/artlike_1MiB/libvterm")->Unit(benchmark::kMicrosecond);
