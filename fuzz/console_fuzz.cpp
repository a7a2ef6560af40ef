// The console's ANSI driver under any byte stream, cut into writes anywhere.
//
// The first three bytes choose the geometry, the console's flavour and how
// the rest is cut. Checked after every write: the cursor is on the screen and
// no cell past the grid changed. Checked at the end: cutting the stream
// differently gives the same cells, cursor and console state, and the bytes
// 0x80 to 0x9F are glyphs like any other, never controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "pc/console.h"
#include "pc/text_grid.h"
#include "pc/vga.h"

namespace {

// A guard band of sentinel cells on both sides of the grid's own cells.
constexpr int guardCells = 256;
constexpr pc::Cell sentinel{0xA5, 0x5A};

const std::vector<pc::Cell>& guardBand() {
    static const std::vector<pc::Cell> band(guardCells, sentinel);
    return band;
}

struct Screen {
    std::vector<pc::Cell> memory;  // the grid's memory, with a guard band either side
    pc::TextGrid grid{};
    pc::AnsiConsole console{};

    // A scrolling screen slides down memory three screens long, so that
    // both the slide and the copy back to the start come up.
    static int memoryCellsFor(int rows, bool growing) { return rows * pc::maxColumns * (growing ? 1 : 3); }

    Screen(int rows, bool growing, bool deferred)
        : memory(static_cast<std::size_t>(memoryCellsFor(rows, growing) + 2 * guardCells), sentinel) {
        grid.columns = pc::maxColumns;
        grid.rows = rows;
        pc::fillCells(gridMemory(), grid, 0, rows * pc::maxColumns, pc::Cell{});
        grid.scrolls = !growing;
        console.deferredWrap = deferred;
    }

    std::span<pc::Cell> gridMemory() {
        return std::span(memory).subspan(guardCells, memory.size() - 2 * guardCells);
    }

    void check() const {
        if (grid.cursorRow < 0 || grid.cursorRow >= grid.rows || grid.cursorColumn < 0 ||
            grid.cursorColumn >= grid.columns)
            std::abort();  // cursor off the screen
        const std::size_t after = memory.size() - guardCells;
        if (grid.start < 0 || static_cast<std::size_t>(guardCells + grid.start + grid.rows * grid.columns) > after)
            std::abort();  // the screen slid out of its memory
        if (std::memcmp(memory.data(), guardBand().data(), sizeof(pc::Cell) * guardCells) != 0 ||
            std::memcmp(memory.data() + after, guardBand().data(), sizeof(pc::Cell) * guardCells) != 0)
            std::abort();  // a cell outside the grid's memory was written
    }

    void write(const std::uint8_t* bytes, std::size_t length) {
        pc::consoleWrite(console, gridMemory(), grid, bytes, length);
        check();
    }
};

// The parameters gathered so far matter only inside a sequence; elsewhere
// they are scratch that the next "ESC[" clears.
bool sameSequenceSoFar(const pc::AnsiConsole& x, const pc::AnsiConsole& y) {
    if (x.parser.state != pc::ParserState::csiParameters) return true;
    const pc::ControlSequence& s = x.parser.sequence;
    const pc::ControlSequence& t = y.parser.sequence;
    return s.count == t.count && std::memcmp(s.parameters, t.parameters, sizeof s.parameters[0] * s.count) == 0 &&
           s.parameterOpen == t.parameterOpen && s.privateMarker == t.privateMarker && s.intermediate == t.intermediate;
}

bool sameScreen(const Screen& a, const Screen& b) {
    const pc::AnsiConsole& x = a.console;
    const pc::AnsiConsole& y = b.console;
    return a.memory.size() == b.memory.size() &&
           std::memcmp(a.memory.data(), b.memory.data(), a.memory.size() * sizeof(pc::Cell)) == 0 &&
           a.grid.cursorRow == b.grid.cursorRow && a.grid.cursorColumn == b.grid.cursorColumn &&
           x.parser.state == y.parser.state && sameSequenceSoFar(x, y) && consoleAttribute(x) == consoleAttribute(y) &&
           x.rendition == y.rendition && x.savedRow == y.savedRow &&
           x.savedColumn == y.savedColumn && x.usedRows == y.usedRows && x.wrapPending == y.wrapPending &&
           x.ignoredSequences == y.ignoredSequences;
}

// C1 bytes moved to 0xA0..0xBF, which are glyphs beyond doubt; any other
// byte stays. The two streams must act alike but for the glyphs' codes.
std::uint8_t awayFromC1(std::uint8_t b) { return b >= 0x80 && b <= 0x9F ? static_cast<std::uint8_t>(b ^ 0x30) : b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr int rowChoices[] = {25, 43, 50, 1, 2};
    const int rows = rowChoices[data[0] % 5];
    const bool growing = (data[1] & 1) != 0;
    const bool deferred = (data[1] & 2) != 0;
    std::uint32_t cutSeed = data[2] | (static_cast<std::uint32_t>(data[1]) << 8);
    const std::uint8_t* stream = data + 3;
    const std::size_t length = size - 3;

    Screen whole(rows, growing, deferred);
    whole.write(stream, length);

    // The same bytes in pieces of 0 to 16 bytes, cut where the seed says.
    Screen pieces(rows, growing, deferred);
    std::size_t at = 0;
    while (at < length) {
        cutSeed = cutSeed * 1103515245u + 12345u;
        std::size_t piece = (cutSeed >> 16) % 17;
        if (piece > length - at) piece = length - at;
        pieces.write(stream + at, piece);
        at += piece;
    }
    if (!sameScreen(whole, pieces)) std::abort();  // the split changed the screen

    // Byte by byte, the finest split of all.
    Screen single(rows, growing, deferred);
    for (std::size_t i = 0; i < length; ++i) single.write(stream + i, 1);
    if (!sameScreen(whole, single)) std::abort();

    // C1 bytes act exactly as the glyphs 0xA0..0xBF do.
    std::vector<std::uint8_t> moved(stream, stream + length);
    for (std::uint8_t& b : moved) b = awayFromC1(b);
    Screen shifted(rows, growing, deferred);
    shifted.write(moved.data(), moved.size());
    for (std::size_t i = 0; i < whole.memory.size(); ++i) {
        if (awayFromC1(whole.memory[i].character) != shifted.memory[i].character ||
            whole.memory[i].attribute != shifted.memory[i].attribute)
            std::abort();  // a C1 byte was taken for a control
    }
    if (whole.grid.cursorRow != shifted.grid.cursorRow || whole.grid.cursorColumn != shifted.grid.cursorColumn)
        std::abort();

    // Whatever state the stream left, "ESC[H" homes the cursor; a C1 byte
    // written then is shown in the top-left cell.
    const std::uint8_t home[] = {0x1B, '[', 'H'};
    whole.write(home, sizeof home);
    if (whole.grid.cursorRow != 0 || whole.grid.cursorColumn != 0) std::abort();
    const std::uint8_t c1 = static_cast<std::uint8_t>(0x80 + (data[2] & 0x1F));
    whole.write(&c1, 1);
    if (pc::cellAt(whole.gridMemory(), whole.grid, 0, 0).character != c1) std::abort();
    return 0;
}
