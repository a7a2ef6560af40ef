// What the terminal host writes: the emulated display as terminal bytes.
//
// Each frame carries only the cells that changed since the last one, sets
// colours only when they change, moves the cursor the short way and is
// wrapped in synchronized output; an unchanged frame is empty. Characters
// are the code page 437 glyphs as Unicode, colours come from the DAC
// registers through the attribute controller's mapping: as 24-bit colour,
// as the nearest of the 256-colour set, or as the 16 indexed colours with the
// terminal's own palette set to the DAC's colours (a fade then rewrites the
// 16 palette entries and no cell). Nothing is ever coloured outside the
// display's columns and rows: scrolls and clears use the default colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "pc/vga.h"

namespace host {

enum class ColourDepth : std::uint8_t {
    trueColour,       // 24-bit colour
    palette256,       // the nearest of the 256-colour set
    ansi16,           // the nearest of the 16 ANSI colours in their usual hues
    ansi8,            // the nearest of the 8 ANSI colours; bright foregrounds as bold
    terminalPalette,  // the 16 ANSI colours, the terminal's palette set from the DAC (OSC 4)
};

// 24-bit colour when COLORTERM announces it ("truecolor", "24bit").
ColourDepth colourDepthFromColorterm(const char* colorterm);

// The ANSI colour number of a VGA text colour: the one whose usual hue is the
// VGA's (VGA 1 blue is ANSI 4, 6 brown is ANSI 3; the bright ones likewise),
// so a terminal that keeps its own palette still shows the right hues.
constexpr int ansiOfVga(int vgaColour) {
    constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[vgaColour & 7] | (vgaColour & 8);
}

// How far apart two colours (0xRRGGBB) look: OKLab, with differences of
// chroma counting three times and of hue four times as much as those of
// lightness, so that the nearest colour of a coarse set keeps the hue and
// the colourfulness of a fading colour rather than turning grey.
float colourDistance(std::uint32_t rgbA, std::uint32_t rgbB);

// The colour of index 16..255 of the 256-colour set, 0xRRGGBB.
std::uint32_t palette256Rgb(int index);
// The index of the 256-colour set (16..255) nearest to a colour by colourDistance.
std::uint8_t nearestPalette256(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The ANSI colour (0..count-1, count 8 or 16) nearest to a colour in plain
// OKLab, each in its usual hue (the VGA's colours).
std::uint8_t nearestAnsi(std::uint32_t rgb, int count);

// A byte buffer of fixed capacity, filled without allocating. What does not
// fit is not written, and the writer says so.
class ByteWriter {
public:
    ByteWriter(std::uint8_t* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
    void put(std::uint8_t byte) {
        if (length_ < capacity_) data_[length_++] = byte;
        else overflowed_ = true;
    }
    void put(const char* text) {
        while (*text) put(static_cast<std::uint8_t>(*text++));
    }
    void put(std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t b : bytes) put(b);
    }
    void putNumber(unsigned value);
    std::size_t length() const { return length_; }
    const std::uint8_t* data() const { return data_; }
    std::span<const std::uint8_t> bytes() const { return {data_, length_}; }
    // Some byte did not fit.
    bool overflowed() const { return overflowed_; }

private:
    std::uint8_t* data_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool overflowed_ = false;
};

class TerminalFrame {
public:
    // The most one cell can cost: a cursor move (8), one SGR resetting and
    // setting blink and both colours in 24-bit (41), the glyph (3).
    static constexpr std::size_t maxCellBytes = 52;
    // The largest frame: every cell at its most, plus the synchronized-output
    // brackets, the clear, the scroll, 16 palette entries and the cursor.
    static constexpr std::size_t maxFrameBytes = pc::maxRows * pc::maxColumns * maxCellBytes + 1024;

    // solidAsBlanks: a full block that does not blink is written as a blank
    // in its colour, so a font whose block falls short of the line shows no seams.
    explicit TerminalFrame(ColourDepth depth, bool solidAsBlanks = false);

    // How colours are written from now on; the next frame lays everything out afresh.
    void setDepth(ColourDepth depth);
    // The terminal's size; the next frame lays everything out afresh.
    void resize(int terminalRows, int terminalColumns);
    // The terminal no longer shows what was written (after a stop): redraw all.
    void invalidate();
    // The bytes that bring the terminal up to date with the display; empty
    // when nothing visible changed. Valid until the next call.
    std::span<const std::uint8_t> render(const pc::VgaAdapter& vga);

    // The last frame did not fit (it cannot, with room for the worst case):
    // it was not sent, and the next one lays everything out afresh.
    bool ranOut() const { return ranOut_; }
    // The display row shown on the terminal's top row.
    int viewTop() const { return viewTop_; }
    ColourDepth depth() const { return depth_; }
    int terminalRows() const { return terminalRows_; }
    int terminalColumns() const { return terminalColumns_; }

    // The colour a cell asks for, or the terminal's own pen.
    struct Pen {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        bool blink = false;
        bool known = false;  // false: the terminal's pen is whatever it was
    };
    // Each of the 16 text colours as this depth writes it.
    struct TextColours {
        std::uint32_t value[16] = {};
        // As a background; dontCare where the depth has no such background.
        std::uint32_t background[16] = {};
        std::uint32_t rgb[16] = {};  // 0xRRGGBB
        bool black[16] = {};
        bool solidAsBlanks = false;
        // Mode 7: a monochrome monitor's dark, normal and intense levels, as
        // foreground and background, in place of the 16 colours.
        bool monochrome = false;
        std::uint32_t level[3] = {};
        std::uint32_t levelBackground[3] = {};
    };

private:
    // The part of the display the terminal shows.
    struct View {
        int top = 0;
        int rows = 0;
        int columns = 0;
    };
    using RowHashes = std::array<std::uint64_t, pc::maxRows>;

    View placeView(const pc::TextGrid& grid);
    void clearIfNeeded(const pc::TextGrid& grid, class ByteWriter& out);
    void setTerminalPalette(const TextColours& colours, ByteWriter& out);
    // When the display scrolled, lets the terminal scroll too, so only the
    // new rows are written.
    void scrollLikeTheDisplay(const View& view, const RowHashes& wanted, ByteWriter& out);
    void writeChangedCells(const pc::TextView& grid, const View& view, const TextColours& colours, ByteWriter& out);
    void moveToCell(const pc::TextView& grid, const View& view, const TextColours& colours, int row, int column,
                    ByteWriter& out);
    void placeCursor(const pc::VgaAdapter& vga, const View& view, ByteWriter& out);
    // The terminal's default colours, for whatever may paint beyond our cells.
    void resetPen(ByteWriter& out);

    struct ShownCell {
        std::uint32_t foreground = 0;
        std::uint32_t background = 0;
        std::uint8_t character = 0;
        bool blink = false;
        bool known = false;
    };

    ColourDepth depth_;
    bool solidAsBlanks_;
    int terminalRows_ = 25;
    int terminalColumns_ = 80;
    int viewTop_ = 0;
    int shownRows_ = 0;     // the display geometry of the last frame
    int shownColumns_ = 0;
    bool clearNeeded_ = true;
    Pen pen_{};
    int cursorRow_ = -1;    // where the terminal's cursor stands, -1 unknown
    int cursorColumn_ = -1;
    int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
    int cursorStyle_ = -1;    // the DECSCUSR style last set
    bool cursorHiddenForFrame_ = false;
    bool ranOut_ = false;
    bool paletteKnown_ = false;  // the terminal's palette holds shownPalette_
    std::array<std::uint32_t, 16> shownPalette_{};
    std::array<ShownCell, pc::maxRows * pc::maxColumns> shown_{};
    // Per terminal row, a hash of the display cells it shows; 0 when unknown.
    RowHashes shownRowHash_{};
    std::unique_ptr<std::uint8_t[]> buffer_;
};

// Where the show is drawn: on the alternate screen, or (a terminal without
// one, or that ignores it) on the main screen, cleared first.
enum class ScreenUse : std::uint8_t { alternate, main };

// Everything that gives the terminal back as it was found: leaves the
// alternate screen (or, on the main screen, clears the show away), prints the
// display's rows above its cursor (in `depth`, which is never the terminal's
// palette; the cells written keep their background, black too, and only the
// blanks before a row's first glyph and after its last are the terminal's
// own), gives back the palette (`paletteReset`, empty when it was never
// changed), resets colours and shows the cursor. Pure and allocation free, so
// the signal handlers can use bytes made by it in advance.
std::size_t renderRestore(const pc::VgaAdapter& vga, ColourDepth depth, int terminalColumns,
                          std::span<const std::uint8_t> paletteReset, ByteWriter& out,
                          ScreenUse screen = ScreenUse::alternate);
// What a stop gives back: the same without printing the display.
void renderSuspend(std::span<const std::uint8_t> paletteReset, ByteWriter& out,
                   ScreenUse screen = ScreenUse::alternate);
// What a start (and a continue) takes: the alternate screen (or the main
// screen, cleared), cursor hidden.
void renderTakeOver(ByteWriter& out, ScreenUse screen = ScreenUse::alternate);
// Asks for the terminal's colours 0..15 (OSC 4), then for its primary device
// attributes: every terminal answers the latter, after whatever it answers
// of the former.
void renderPaletteQuery(ByteWriter& out);
// Sets palette entry `index` to a colour as the terminal reported it ("rgb:ffff/0000/0000").
void renderPaletteEntry(int index, std::span<const std::uint8_t> colourText, ByteWriter& out);
// Sets palette entry `index` to `rgb` and asks for it back, then for the
// device attributes: a terminal that takes palette changes answers `rgb`.
void renderPaletteCheck(int index, std::uint32_t rgb, ByteWriter& out);
// A colour as a terminal reports it ("rgb:R/G/B", 1 to 4 hex digits each) as 0xRRGGBB.
bool parseReportedColour(std::span<const std::uint8_t> colourText, std::uint32_t& rgb);

}  // namespace host
