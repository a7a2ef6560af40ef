// The terminal frames under any sequence of display changes: cells, console
// writes (with their scrolling), palette registers, mode switches, cursor
// shapes, terminal resizes and redraws, in each way of writing colours.
//
// Checked for every frame: it holds nothing but our own sequences and
// printable UTF-8; read back through a terminal emulator (libvterm), the
// terminal shows the display: glyphs, the colours that can be seen, the
// cursor; nothing outside the display is coloured.
#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "host/cp437.h"
#include "host/terminal_frame.h"
#include "pc/console.h"
#include "pc/vga.h"
#include "../tests/terminal_expect.h"

namespace {

using host::ColourDepth;

// A palette entry: "OSC 4 ; index ; rgb:hh/hh/hh ST", `at` on the ESC.
std::size_t paletteEntryLength(std::span<const std::uint8_t> bytes, std::size_t at) {
    static constexpr char shape[] = "\x1b]4;#;rgb:xx/xx/xx\x1b\\";  // # one or two digits, x a hex digit
    std::size_t i = at;
    for (const char* p = shape; *p; ++p) {
        if (i >= bytes.size()) return 0;
        const char b = static_cast<char>(bytes[i]);
        if (*p == '#') {
            if (b < '0' || b > '9') return 0;
            ++i;
            if (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
        } else if (*p == 'x') {
            if (!((b >= '0' && b <= '9') || (b >= 'a' && b <= 'f'))) return 0;
            ++i;
        } else {
            if (b != *p) return 0;
            ++i;
        }
    }
    return i - at;
}

// Our own sequences: CSI with decimal parameters, "?" only in the modes we
// set, " q" for the cursor style, palette entries; nothing else. `at` is on the ESC.
std::size_t ownSequenceLength(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + 1 < bytes.size() && bytes[at + 1] == ']') return paletteEntryLength(bytes, at);
    if (at + 2 >= bytes.size() || bytes[at + 1] != '[') return 0;
    std::size_t i = at + 2;
    const bool privateMode = bytes[i] == '?';
    if (privateMode) ++i;
    const std::size_t parametersStart = i;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i >= bytes.size()) return 0;
    const std::size_t parameterBytes = i - parametersStart;
    const auto parametersAre = [&](const char* text) {
        return parameterBytes == std::strlen(text) && std::memcmp(&bytes[parametersStart], text, parameterBytes) == 0;
    };
    const std::uint8_t final = bytes[i];
    if (privateMode) {
        if ((final == 'h' || final == 'l') && (parametersAre("2026") || parametersAre("25"))) return i + 1 - at;
        return 0;
    }
    if (final == ' ' && i + 1 < bytes.size() && bytes[i + 1] == 'q') return i + 2 - at;
    switch (final) {
        case 'm': case 'H': case 'C': case 'J': case 'r': case 'S': return i + 1 - at;
        default: return 0;
    }
}

// Printable UTF-8: a well-formed character of U+0020 up, no DEL, no C1.
std::size_t printableCharacterLength(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint8_t b = bytes[at];
    if (b >= 0x20 && b < 0x7F) return 1;
    int more = 0;
    char32_t value = 0;
    if ((b & 0xE0) == 0xC0) more = 1, value = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) more = 2, value = b & 0x0F;
    else return 0;  // controls, DEL, stray continuations, and nothing of ours needs four bytes
    if (at + static_cast<std::size_t>(more) >= bytes.size()) return 0;
    for (int k = 1; k <= more; ++k) {
        if ((bytes[at + k] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (bytes[at + k] & 0x3F);
    }
    if (value < 0xA0 || (more == 2 && value < 0x800) || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return 1 + static_cast<std::size_t>(more);
}

void checkBytes(std::span<const std::uint8_t> frame) {
    std::size_t at = 0;
    while (at < frame.size()) {
        const std::size_t n = frame[at] == 0x1B ? ownSequenceLength(frame, at) : printableCharacterLength(frame, at);
        if (n == 0) std::abort();  // a byte outside our sequences and printable UTF-8
        at += n;
    }
}

using terminal_expect::blankGlyph;
using terminal_expect::colourValue;
using terminal_expect::expectedColour;

struct Terminal {
    VTerm* vt;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks{};
    bool cursorVisible = true;

    Terminal(int rows, int columns) : vt(vterm_new(rows, columns)) {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Terminal*>(user)->cursorVisible = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Terminal() { vterm_free(vt); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
};

void checkShown(Terminal& term, const pc::VgaAdapter& vga, const host::TerminalFrame& frame, ColourDepth depth) {
    const int rows = vga.grid.rows < frame.terminalRows() ? vga.grid.rows : frame.terminalRows();
    const int columns = vga.grid.columns < frame.terminalColumns() ? vga.grid.columns : frame.terminalColumns();
    const int top = frame.viewTop();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const pc::Cell want = pc::textView(vga).at(top + row, column);
            VTermScreenCell got{};
            vterm_screen_get_cell(term.screen, VTermPos{row, column}, &got);
            const char32_t gotChar = got.chars[0] == 0 ? U' ' : got.chars[0];
            if (gotChar != host::cp437ToUnicode[want.character] && !(blankGlyph(want.character) && gotChar == U' '))
                std::abort();  // another glyph
            if (!blankGlyph(want.character) &&
                (colourValue(got.fg) != expectedColour(vga, want.attribute & 15, depth) ||
                 (got.attrs.blink != 0) != ((want.attribute & 0x80) != 0)))
                std::abort();  // another foreground
            if ((want.character != 0xDB || (want.attribute & 0x80)) &&
                colourValue(got.bg) != expectedColour(vga, (want.attribute >> 4) & 7, depth))
                std::abort();  // another background
        }
    }
    // Nothing beside or below the display is coloured.
    for (int row = 0; row < frame.terminalRows(); ++row) {
        for (int column = row < rows ? columns : 0; column < frame.terminalColumns(); ++column) {
            VTermScreenCell got{};
            vterm_screen_get_cell(term.screen, VTermPos{row, column}, &got);
            if (colourValue(got.bg) != 0xFFFFFFFFu) std::abort();
        }
    }
    const int cursorRow = vga.grid.cursorRow - top;
    const int startLine = vga.cursorStart & 0x1F, endLine = vga.cursorEnd & 0x1F;
    const bool shown = !pc::cursorHidden(vga) && startLine <= endLine && cursorRow >= 0 && cursorRow < rows &&
                       vga.grid.cursorColumn < columns;
    if (term.cursorVisible != shown) std::abort();
    if (shown) {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(term.vt), &pos);
        if (pos.row != cursorRow || pos.col != vga.grid.cursorColumn) std::abort();
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool empty() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    constexpr ColourDepth depths[] = {ColourDepth::trueColour, ColourDepth::palette256, ColourDepth::terminalPalette};
    const ColourDepth depth = depths[in.next() % 3];
    int terminalRows = 1 + in.next() % 60, terminalColumns = 1 + in.next() % 100;

    static pc::VgaAdapter vga;
    vga = pc::VgaAdapter{};
    pc::setVideoMode(vga, 3, (in.next() & 1) != 0);
    pc::AnsiConsole console;
    host::TerminalFrame frame(depth);
    frame.resize(terminalRows, terminalColumns);
    Terminal term(terminalRows, terminalColumns);

    const auto showFrame = [&] {
        const std::span<const std::uint8_t> bytes = frame.render(vga);
        checkBytes(bytes);
        vterm_input_write(term.vt, reinterpret_cast<const char*>(bytes.data()), bytes.size());
        checkShown(term, vga, frame, depth);
        if (!frame.render(vga).empty()) std::abort();  // nothing changed: nothing to send
    };
    showFrame();
    int operations = 0;
    while (!in.empty() && operations++ < 64) {
        switch (in.next() % 8) {
            case 0: {  // one cell
                const int index = (in.next() | (in.next() << 8)) % (vga.grid.rows * vga.grid.columns);
                pc::screenCells(vga)[index] = pc::Cell{in.next(), in.next()};
                break;
            }
            case 1: {  // bytes through the console, scrolling included
                std::uint8_t bytes[64];
                const std::size_t n = in.next() % sizeof bytes;
                for (std::size_t k = 0; k < n; ++k) bytes[k] = in.next();
                pc::consoleWrite(console, vga.memory, vga.grid, bytes, n);
                break;
            }
            case 2: {  // a palette register
                const int entry = in.next();
                for (int k = 0; k < 3; ++k) vga.dac[3 * entry + k] = in.next() & 63;
                break;
            }
            case 3:  // a mode switch: other geometry, default palette, blank
                pc::setVideoMode(vga, 3, (in.next() & 1) != 0);
                break;
            case 4:
                vga.cursorStart = in.next();
                vga.cursorEnd = in.next();
                break;
            case 5:  // the terminal changes size: the next frame lays all out afresh
                terminalRows = 1 + in.next() % 60;
                terminalColumns = 1 + in.next() % 100;
                vterm_set_size(term.vt, terminalRows, terminalColumns);
                frame.resize(terminalRows, terminalColumns);
                break;
            case 6:
                pc::placeCursor(vga.grid, in.next() % vga.grid.rows, in.next() % vga.grid.columns);
                break;
            case 7:
                showFrame();
                break;
        }
    }
    showFrame();
    return 0;
}
