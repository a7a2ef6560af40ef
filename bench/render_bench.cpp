// How long one whole frame takes to render: the window host draws 70 a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "pc/vga.h"
#include "render/render.h"

namespace {

// A screen full of art-like cells: blocks, shades, lines and letters in every colour.
void fill(pc::VgaAdapter& vga) {
    // The modulus in the loop below must match this count of ten.
    const std::uint8_t characters[] = {0xDB, 0xDC, 0xDF, 0xB0, 0xB1, 0xB2, 0xC4, 'A', 'z', ' '};
    std::uint32_t seed = 12345;
    for (int i = 0; i < vga.grid.rows * vga.grid.columns; ++i) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives every run the same
        // picture.
        seed = seed * 1103515245u + 12345u;
        // The first seed is 3554416254: its upper half, 54236, picks entry 6 (0xC4), and its top
        // byte gives the attribute 0xD3.
        pc::screenCells(vga)[i] = pc::Cell{characters[(seed >> 16) % 10], static_cast<std::uint8_t>(seed >> 24)};
    }
}

void renderWholeFrame(benchmark::State& state, bool font8x8, pc::AdapterKind kind) {
    auto vga = std::make_unique<pc::VgaAdapter>();
    // The kind is set before the mode, so that the mode is set up on the chosen adapter.
    vga->kind = kind;
    pc::setVideoMode(*vga, 3, font8x8);
    fill(*vga);
    auto frame = std::make_unique<render::Frame>();
    for (auto _ : state) {
        render::renderFrame(*vga, render::BlinkPhase{}, *frame);
        // Together with the clobber this makes the pixels count as used, so the compiler cannot
        // drop the rendering.
        benchmark::DoNotOptimize(frame->pixels.data());
        benchmark::ClobberMemory();
    }
    // Items are cells, 4000 for each 80x50 frame, which makes grids of different heights
    // comparable.
    state.SetItemsProcessed(state.iterations() * vga->grid.rows * vga->grid.columns);
}

void BM_Frame80x50(benchmark::State& state) { renderWholeFrame(state, true, pc::AdapterKind::vga); }
void BM_Frame80x25(benchmark::State& state) { renderWholeFrame(state, false, pc::AdapterKind::vga); }
void BM_FrameEga80x43(benchmark::State& state) { renderWholeFrame(state, true, pc::AdapterKind::ega); }

}  // namespace

BENCHMARK(BM_Frame80x50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEga80x43)->Unit(benchmark::kMicrosecond);
