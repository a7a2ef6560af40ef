#include "pc/vga.h"

namespace pc {
namespace {

// The BIOS default table: 64 EGA colours (rgbRGB bits) in registers 0..63;
// registers 64..255 carry the rest of the 256-colour default set (the hue
// wheels of three intensities and saturations, then black).
std::array<std::uint8_t, dacBytes> makeDefaultPalette() {
    std::array<std::uint8_t, dacBytes> table{};
    for (int i = 0; i < 64; ++i) {
        const auto level = [i](int high, int low) {
            return static_cast<std::uint8_t>(((i >> high) & 1) * 42 + ((i >> low) & 1) * 21);
        };
        table[3 * i] = level(2, 5);
        table[3 * i + 1] = level(1, 4);
        table[3 * i + 2] = level(0, 3);
    }
    // Hue wheel: 24 steps from blue round through magenta, red, yellow, green, cyan.
    struct Ramp { std::uint8_t low, q1, q2, q3, high; };
    constexpr Ramp ramps[9] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    int reg = 64;
    // Registers 32..63 of the 256-colour set are the first wheel's start; as
    // 0..63 hold the EGA colours here, the wheels continue from register 64
    // with the second third of the first wheel onward.
    int wheelIndex = 0;
    for (const Ramp& r : ramps) {
        const std::uint8_t v[5] = {r.low, r.q1, r.q2, r.q3, r.high};
        std::uint8_t wheel[24][3];
        for (int s = 0; s < 4; ++s) {
            const std::uint8_t rise = v[s], fall = v[4 - s];
            const std::uint8_t hi = r.high, lo = r.low;
            std::uint8_t entries[6][3] = {{rise, lo, hi}, {hi, lo, fall}, {hi, rise, lo},
                                          {fall, hi, lo}, {lo, hi, rise}, {lo, fall, hi}};
            for (int seg = 0; seg < 6; ++seg)
                for (int c = 0; c < 3; ++c) wheel[seg * 4 + s][c] = entries[seg][c];
        }
        for (int e = 0; e < 24; ++e, ++wheelIndex) {
            if (32 + wheelIndex < 64) continue;  // shadowed by the EGA colours
            for (int c = 0; c < 3; ++c) table[3 * reg + c] = wheel[e][c];
            ++reg;
        }
    }
    return table;  // 248..255 stay black
}

const std::array<std::uint8_t, dacBytes> kDefaultPalette = makeDefaultPalette();

}  // namespace

const std::array<std::uint8_t, dacBytes>& defaultPalette() { return kDefaultPalette; }

bool isTextMode(std::uint8_t videoMode) { return videoMode <= 3 || videoMode == 7; }

void setVideoMode(VgaAdapter& adapter, std::uint8_t videoMode, bool font8x8) {
    adapter.videoMode = videoMode;
    const bool text = isTextMode(videoMode);
    adapter.font8x8 = text && font8x8;
    adapter.modeSet = true;
    adapter.grid.start = 0;
    adapter.grid.columns = (videoMode <= 1) ? 40 : 80;
    adapter.grid.rows = adapter.font8x8 ? (adapter.kind == AdapterKind::ega ? 43 : 50) : 25;
    const Cell blank{0x20, 0x07};
    adapter.memory.fill(blank);
    placeCursor(adapter.grid, 0, 0);
    adapter.cursorStart = 6;
    adapter.cursorEnd = 7;
    adapter.dac = kDefaultPalette;
    ++adapter.changeCount;
}

}  // namespace pc
