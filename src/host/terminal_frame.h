// What the terminal host writes: the emulated display as terminal bytes.
//
// Each frame carries only the cells that changed since the last one, sets
// colours only when they change, moves the cursor the short way and is
// wrapped in synchronized output; an unchanged frame is empty. Characters
// are the code page 437 glyphs as Unicode, colours come from the DAC
// registers through the attribute controller's mapping, as 24-bit colour or
// the nearest of the 256-colour set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "pc/vga.h"

namespace host {

enum class ColourDepth : std::uint8_t { trueColour, palette256 };

// 24-bit colour when COLORTERM announces it ("truecolor", "24bit").
ColourDepth colourDepthFromColorterm(const char* colorterm);

// The index of the 256-colour set (16..255) nearest to a colour.
std::uint8_t nearestPalette256(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A byte buffer of fixed capacity, filled without allocating.
class ByteWriter {
public:
    ByteWriter(std::uint8_t* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
    void put(std::uint8_t byte) {
        if (length_ < capacity_) data_[length_++] = byte;
    }
    void put(const char* text) {
        while (*text) put(static_cast<std::uint8_t>(*text++));
    }
    void putNumber(unsigned value);
    std::size_t length() const { return length_; }
    const std::uint8_t* data() const { return data_; }

private:
    std::uint8_t* data_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

class TerminalFrame {
public:
    // Room for the largest frame: every cell moved to, recoloured and written.
    static constexpr std::size_t maxFrameBytes = 256 * 1024;

    explicit TerminalFrame(ColourDepth depth);

    // The terminal's size; the next frame lays everything out afresh.
    void resize(int terminalRows, int terminalColumns);
    // The terminal no longer shows what was written (after a stop): redraw all.
    void invalidate();
    // The bytes that bring the terminal up to date with the display; empty
    // when nothing visible changed. Valid until the next call.
    std::span<const std::uint8_t> render(const pc::VgaAdapter& vga);

    // The display row shown on the terminal's top row.
    int viewTop() const { return viewTop_; }
    ColourDepth depth() const { return depth_; }
    int terminalRows() const { return terminalRows_; }
    int terminalColumns() const { return terminalColumns_; }

private:
    // When the display scrolled, lets the terminal scroll too, so only the
    // new rows are written.
    void scrollLikeTheDisplay(const pc::TextGrid& grid, int top, int rows, int columns, class ByteWriter& out);

    struct ShownCell {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        std::uint8_t character = 0;
        bool blink = false;
        bool known = false;
    };
    struct PenState {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        bool blink = false;
        bool known = false;  // false: the terminal's pen is whatever it was
    };

    ColourDepth depth_;
    int terminalRows_ = 25;
    int terminalColumns_ = 80;
    int viewTop_ = 0;
    int shownRows_ = 0;     // the display geometry of the last frame
    int shownColumns_ = 0;
    bool clearNeeded_ = true;
    PenState pen_{};
    int cursorRow_ = -1;    // where the terminal's cursor stands, -1 unknown
    int cursorColumn_ = -1;
    int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
    int cursorStyle_ = -1;    // the DECSCUSR style last set
    std::array<ShownCell, pc::maxRows * pc::maxColumns> shown_{};
    // Per terminal row, a hash of the display cells it shows; 0 when unknown.
    std::array<std::uint64_t, pc::maxRows> shownRowHash_{};
    std::unique_ptr<std::uint8_t[]> buffer_;
};

// Everything that gives the terminal back as it was found: leaves the
// alternate screen, prints the display's rows above its cursor into the
// normal screen, resets colours and shows the cursor. Pure and allocation
// free, so the signal handlers can use bytes made by it in advance.
std::size_t renderRestore(const pc::VgaAdapter& vga, ColourDepth depth, int terminalColumns,
                          ByteWriter& out);
// What a stop gives back: the same without printing the display.
void renderSuspend(ByteWriter& out);
// What a start (and a continue) takes: the alternate screen, cursor hidden.
void renderTakeOver(ByteWriter& out);

}  // namespace host
