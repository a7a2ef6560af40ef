#include "pc/console.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {
namespace {

// The attribute a rendition writes with.
constexpr std::uint8_t attributeOf(std::uint16_t bits) {
    namespace r = rendition;
    std::uint8_t fg = ansiToPcColour[bits & r::foreground];
    std::uint8_t bg = ansiToPcColour[(bits & r::background) >> r::backgroundShift];
    if (bits & r::reverse) {
        const std::uint8_t t = fg;
        fg = bg;
        bg = t;
    }
    if (bits & r::bold) fg = static_cast<std::uint8_t>(fg | 8);
    if (bits & r::conceal) fg = bg;
    return static_cast<std::uint8_t>((bits & r::blink ? 0x80 : 0) | (bg << 4) | fg);
}

// New rows that scrolling brings in are blank on black.
constexpr Cell scrollBlank{0x20, 0x07};

// Final bytes of the sequences the console performs.
enum Final : std::uint8_t {
    CUU = 'A',  // cursor up
    CUD = 'B',  // cursor down
    CUF = 'C',  // cursor forward
    CUB = 'D',  // cursor back
    CUP = 'H',  // cursor position
    HVP = 'f',  // the same, by its other name
    ED = 'J',   // erase in display
    EL = 'K',   // erase in line
    SGR = 'm',  // select graphic rendition
    SCP = 's',  // save cursor position
    RCP = 'u',  // restore cursor position
};

// Writes `count` glyphs into consecutive cells with one attribute. A run
// shorter than sixteen is written as two overlapping stores of its size
// class (8, 4), as memcpy does its short copies: no loop, and nothing read
// or written past the run.
[[gnu::always_inline]] inline void storeGlyphs(Cell* cells, const std::uint8_t* bytes, std::size_t count, std::uint8_t attribute) {
#if defined(__SSE2__)
    static_assert(sizeof(Cell) == 2);
    if (count >= 4) {  // below four, no register is worth filling
        // Broadcast from a register: _mm_set1_epi8 goes through the stack
        // here, and the narrow store and wide load stall on each other.
        const __m128i attributes = _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(attribute * 0x01010101u)), 0);
        auto* out = reinterpret_cast<std::uint8_t*>(cells);
        const auto store16 = [&](std::size_t cell, __m128i v) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * cell), v);
        };
        if (count >= 16) {
            const auto sixteenAt = [&](std::size_t at) {
                const __m128i glyphs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
                store16(at, _mm_unpacklo_epi8(glyphs, attributes));
                store16(at + 8, _mm_unpackhi_epi8(glyphs, attributes));
            };
            for (std::size_t n = 0; n + 16 <= count; n += 16) sixteenAt(n);
            sixteenAt(count - 16);  // the last few again, as the end of a full sixteen
            return;
        }
        if (count >= 8) {
            const auto eightAt = [&](std::size_t at) {
                const __m128i glyphs = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + at));
                store16(at, _mm_unpacklo_epi8(glyphs, attributes));
            };
            eightAt(0);
            eightAt(count - 8);
            return;
        }
        const auto fourAt = [&](std::size_t at) {
            std::uint32_t four;
            std::memcpy(&four, bytes + at, sizeof four);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * at),
                             _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), attributes));
        };
        fourAt(0);
        fourAt(count - 4);
        return;
    }
#endif
    if (std::endian::native == std::endian::little && (count == 2 || count == 3)) {  // two overlapping pairs of cells
        const auto pairAt = [&](std::size_t at) {
            const std::uint32_t pair = bytes[at] | std::uint32_t{attribute} << 8 |
                                       std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{attribute} << 24;
            std::memcpy(static_cast<void*>(cells + at), &pair, sizeof pair);
        };
        pairAt(0);
        pairAt(count - 2);
        return;
    }
    for (std::size_t n = 0; n < count; ++n) cells[n] = Cell{bytes[n], attribute};
}

// What one SGR parameter does to the rendition, packed in a word: the low
// half is the bits it keeps, the high half the bits it sets. A parameter
// this console does not know keeps all and sets `unknownSgr`, above the
// rendition's bits, which every entry keeps: ORed along a list at no cost.
constexpr std::uint32_t unknownSgr = 1u << 15;

constexpr std::uint32_t sgrEffect(std::uint16_t changed, std::uint16_t to) {
    return static_cast<std::uint16_t>(~changed) | static_cast<std::uint32_t>(to) << 16;
}

// One effect after another, as one: the bits both keep, and what the
// first sets and the second keeps or the second sets.
constexpr std::uint32_t thenEffect(std::uint32_t first, std::uint32_t second) {
    const std::uint32_t keeps = first & second & 0xFFFFu;
    const std::uint32_t sets = ((first >> 16) & second) | second >> 16;
    return keeps | sets << 16;
}

// What a parameter a list does not have does: keeps all, sets nothing.
constexpr std::uint32_t noEffect = sgrEffect(0, 0);

constexpr int sgrParameters = 50;

// One entry more, unknown, stands for every parameter from 50 up.
constexpr std::array<std::uint32_t, sgrParameters + 1> sgrEffects = [] {
    namespace r = rendition;
    std::array<std::uint32_t, sgrParameters + 1> table{};
    table.fill(sgrEffect(0, unknownSgr));
    table[0] = sgrEffect(r::all, r::initial);
    table[1] = sgrEffect(r::bold, r::bold);
    table[5] = sgrEffect(r::blink, r::blink);
    table[7] = sgrEffect(r::reverse, r::reverse);
    table[8] = sgrEffect(r::conceal, r::conceal);
    table[22] = sgrEffect(r::bold, 0);
    table[25] = sgrEffect(r::blink, 0);
    table[27] = sgrEffect(r::reverse, 0);
    table[28] = sgrEffect(r::conceal, 0);
    for (int colour = 0; colour < 8; ++colour) {
        table[30 + colour] = sgrEffect(r::foreground, static_cast<std::uint16_t>(colour));
        table[40 + colour] = sgrEffect(r::background, static_cast<std::uint16_t>(colour << r::backgroundShift));
    }
    table[39] = sgrEffect(r::foreground, 7);
    table[49] = sgrEffect(r::background, 0);
    return table;
}();

// The attribute of every rendition, so an SGR list costs one look-up.
constexpr std::array<std::uint8_t, rendition::all + 1> renditionAttributes = [] {
    std::array<std::uint8_t, rendition::all + 1> table{};
    for (std::size_t bits = 0; bits < table.size(); ++bits) table[bits] = attributeOf(static_cast<std::uint16_t>(bits));
    return table;
}();

// The console as the parser's performer: it acts on what the parser finds.
class Performer {
public:
    Performer(AnsiConsole& console, const std::span<Cell>& memory, TextGrid& grid)
        : console_(console), memory_(memory), grid_(grid) {}

    [[gnu::always_inline]] void glyphs(const std::uint8_t* bytes, std::size_t length) {
        const std::uint8_t attribute = console_.attribute;
        const int startColumn = grid_.cursorColumn;
        // Most runs end inside the row they start on: the column moves on by
        // their length and stays on the grid, with no clamp and no wrap.
        if (!console_.wrapPending && length < static_cast<std::size_t>(grid_.columns - startColumn)) {
            // The cursor first: stores into cell memory could reach it, as
            // far as the compiler knows, and it would be read again after them.
            Cell* const cells = &cellAt(memory_, grid_, grid_.cursorRow, startColumn);
            moveAlongRow(grid_, static_cast<int>(length));
            noteRow();
            storeGlyphs(cells, bytes, length, attribute);
            return;
        }
        while (length > 0) {
            if (console_.wrapPending) {
                console_.wrapPending = false;
                wrap();
            }
            const int column = grid_.cursorColumn;
            const std::size_t room = static_cast<std::size_t>(grid_.columns - column);
            const std::size_t n = length < room ? length : room;
            const int here = grid_.cursorRow * grid_.columns + column;
            storeGlyphs(screenCells(memory_, grid_) + here, bytes, n, attribute);
            bytes += n;
            length -= n;
            if (n < room) {
                placeCursor(grid_, grid_.cursorRow, column + static_cast<int>(n));
                break;
            }
            // The last glyph went into the last column.
            placeCursor(grid_, grid_.cursorRow, grid_.columns - 1);
            if (console_.deferredWrap) console_.wrapPending = true;
            else wrap();
        }
        noteRow();
    }

    void carriageReturn() {
        console_.wrapPending = false;
        pc::carriageReturn(grid_);
    }

    void lineFeed() {
        console_.wrapPending = false;
        pc::lineFeed(memory_, grid_, scrollBlank);
        noteRow();
    }

    // Returns whether what it did is kept under `s.rememberAs`: for SGR,
    // whose effect on the rendition is the same wherever it comes.
    [[gnu::always_inline]] bool perform(const ControlSequence& s) {
        console_.wrapPending = false;
        if (!s.plain()) {  // private and intermediate forms mean nothing to this console
            ++console_.ignoredSequences;
            return false;
        }
        // Most of what art sends is SGR: tested first, ahead of the jump table.
        if (s.final == SGR) {
            const std::uint32_t effect = sgrListEffect(s);
            if (s.rememberAs >= 0) console_.rememberedEffects[s.rememberAs] = effect;
            applyRendition(effect);
            return true;
        }
        // Then absolute moves, the rest of what art sends.
        if (s.final == CUP || s.final == HVP) {
            placeCursor(grid_, s.orDefault(0, 1) - 1, s.orDefault(1, 1) - 1);
            noteRow();
            return false;
        }
        const int row = grid_.cursorRow, column = grid_.cursorColumn;
        switch (s.final) {
            case CUU: placeCursor(grid_, row - s.orDefault(0, 1), column); break;
            case CUD: placeCursor(grid_, row + s.orDefault(0, 1), column); break;
            case CUF: placeCursor(grid_, row, column + s.orDefault(0, 1)); break;
            case CUB: placeCursor(grid_, row, column - s.orDefault(0, 1)); break;
            case ED: eraseInDisplay(s.first()); break;
            case EL: eraseInLine(s.first()); break;
            case SCP:
                console_.savedRow = row;
                console_.savedColumn = column;
                break;
            case RCP: placeCursor(grid_, console_.savedRow, console_.savedColumn); break;
            default: ++console_.ignoredSequences; break;
        }
        noteRow();
        return false;
    }

    void dropSequence() { ++console_.ignoredSequences; }

    static constexpr bool remembersSequences = true;
    void repeatSequence(int slot) {
        console_.wrapPending = false;
        applyRendition(console_.rememberedEffects[slot]);
    }

private:
    void wrap() {
        pc::carriageReturn(grid_);
        pc::lineFeed(memory_, grid_, scrollBlank);
    }

    void noteRow() {
        if (grid_.cursorRow + 1 > console_.usedRows) console_.usedRows = grid_.cursorRow + 1;
    }

    // What an SGR list does: each parameter, left to right; an empty list
    // is "0". The effects of the first four are joined as a tree, a
    // parameter the list does not have standing for one that changes
    // nothing: no branch on the list's length, which art varies from list
    // to list. The caller works out the rendition and its attribute once,
    // for the whole list.
    static std::uint32_t sgrListEffect(const ControlSequence& s) {
        const auto effectOf = [&](int i) {
            const auto p = static_cast<unsigned>(s.parameters[i]);
            const std::uint32_t effect = sgrEffects[p < sgrParameters ? p : sgrParameters];
            return i < s.count ? effect : noEffect;
        };
        std::uint32_t effect = thenEffect(thenEffect(effectOf(0), effectOf(1)), thenEffect(effectOf(2), effectOf(3)));
        for (int i = 4; i < s.count; ++i) effect = thenEffect(effect, effectOf(i));
        return s.count == 0 ? sgrEffects[0] : effect;
    }

    void applyRendition(std::uint32_t effect) {
        const std::uint32_t bits = (console_.rendition & effect) | effect >> 16;
        console_.rendition = static_cast<std::uint16_t>(bits & rendition::all);
        console_.attribute = renditionAttributes[bits & rendition::all];
        if (bits & unknownSgr) ++console_.ignoredSequences;
    }

    void eraseInDisplay(int mode) {
        const Cell blank{0x20, console_.attribute};
        const int here = grid_.cursorRow * grid_.columns + grid_.cursorColumn;
        switch (mode) {
            case 0: fillCells(memory_, grid_, here, grid_.rows * grid_.columns, blank); break;
            case 1: fillCells(memory_, grid_, 0, here + 1, blank); break;
            case 2:
                fillCells(memory_, grid_, 0, grid_.rows * grid_.columns, blank);
                placeCursor(grid_, 0, 0);  // as the DOS driver does
                break;
            default: ++console_.ignoredSequences; break;
        }
    }

    void eraseInLine(int mode) {
        const Cell blank{0x20, console_.attribute};
        const int rowStart = grid_.cursorRow * grid_.columns;
        const int here = rowStart + grid_.cursorColumn;
        switch (mode) {
            case 0: fillCells(memory_, grid_, here, rowStart + grid_.columns, blank); break;
            case 1: fillCells(memory_, grid_, rowStart, here + 1, blank); break;
            case 2: fillCells(memory_, grid_, rowStart, rowStart + grid_.columns, blank); break;
            default: ++console_.ignoredSequences; break;
        }
    }

    AnsiConsole& console_;
    // By reference, as the grid: held by value, its two words made the
    // parser's loop about 2% slower on the catalogue.
    const std::span<Cell>& memory_;
    TextGrid& grid_;
};

}  // namespace

std::uint8_t attributeOfRendition(std::uint16_t bits) { return renditionAttributes[bits & rendition::all]; }

void resetConsole(AnsiConsole& console) {
    const bool deferred = console.deferredWrap;
    console = AnsiConsole{};
    console.deferredWrap = deferred;
}

void consoleWrite(AnsiConsole& console, std::span<Cell> memory, TextGrid& grid, const std::uint8_t* bytes,
                  std::size_t length) {
    Performer performer(console, memory, grid);
    parseConsole(console.parser, performer, bytes, length);
}

}  // namespace pc
