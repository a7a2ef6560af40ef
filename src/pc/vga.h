// The VGA text adapter: cell memory, BIOS cursor, cursor shape, the 256 DAC
// registers and the attribute controller's mapping of text colours to them.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "pc/text_grid.h"

namespace pc {

enum class AdapterKind : std::uint8_t { vga, ega };

inline constexpr int maxColumns = 80;
inline constexpr int maxRows = 50;
inline constexpr int dacBytes = 768;
// The adapter's 32 KiB of text memory: room for the screen to slide down
// as it scrolls, many rows before it must be copied back.
inline constexpr int textMemoryCells = 16384;

// Text colour 0..15 -> DAC register, the attribute controller's power-on mapping.
inline constexpr std::array<std::uint8_t, 16> textColourRegister = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A plain value: the screen is found from its start address, so the
// compiler's copy shows what the original shows, from its own memory.
struct VgaAdapter {
    AdapterKind kind = AdapterKind::vga;
    std::uint8_t videoMode = 3;     // BIOS mode number; 0x13 etc. mean graphics
    bool font8x8 = false;           // 8x8 font loaded: 50 rows (43 on EGA)
    bool modeSet = false;           // false until the first mode set: the display shows nothing
    std::uint8_t cursorStart = 6;   // BIOS cursor shape, start byte (bit 5 hides)
    std::uint8_t cursorEnd = 7;
    std::array<Cell, textMemoryCells> memory{};
    std::array<std::uint8_t, dacBytes> dac{};
    TextGrid grid{};                // the screen within `memory`, in the current geometry
    std::uint32_t changeCount = 0;  // bumped on every change a host might show
};
// Nothing in it points into it, so nothing can need a copy of its own.
static_assert(std::is_trivially_copyable_v<VgaAdapter>);

bool isTextMode(std::uint8_t videoMode);
// Sets a video mode as the BIOS does: geometry, blank screen, home cursor,
// default cursor shape and the default palette. A graphics mode keeps no text.
void setVideoMode(VgaAdapter& adapter, std::uint8_t videoMode, bool font8x8);
const std::array<std::uint8_t, dacBytes>& defaultPalette();
// The 8-bit intensity a 6-bit DAC component shows as.
constexpr std::uint8_t dacTo8Bit(std::uint8_t component) {
    return static_cast<std::uint8_t>(((component & 63) * 255 + 31) / 63);
}
inline bool cursorHidden(const VgaAdapter& adapter) { return (adapter.cursorStart & 0x20) != 0; }
// Whether there is text to show: a text mode, set at least once.
inline bool showsText(const VgaAdapter& adapter) { return adapter.modeSet && isTextMode(adapter.videoMode); }

// The screen's cells, from the start address on, and a look at them for readers.
inline Cell* screenCells(VgaAdapter& adapter) { return screenCells(adapter.memory, adapter.grid); }
inline Cell& cellAt(VgaAdapter& adapter, int row, int column) { return cellAt(adapter.memory, adapter.grid, row, column); }
inline TextView textView(const VgaAdapter& adapter) { return textView(adapter.memory, adapter.grid); }

}  // namespace pc
