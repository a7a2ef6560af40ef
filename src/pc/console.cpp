#include "pc/console.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

// New rows that scrolling brings in are blank on black.
constexpr Cell scrollBlank{0x20, 0x07};

void noteRow(AnsiConsole& console, const TextGrid& grid) {
    if (grid.cursorRow + 1 > console.usedRows) console.usedRows = grid.cursorRow + 1;
}

void lineFeed(AnsiConsole& console, TextGrid& grid) {
    if (grid.cursorRow + 1 < grid.rows) {
        ++grid.cursorRow;
    } else if (!console.growingCanvas) {
        scrollUp(grid, scrollBlank);
    }
    noteRow(console, grid);
}

// The attribute from the rendition, inlined into the glyph runs.
[[gnu::always_inline]] inline std::uint8_t attributeOf(const AnsiConsole& console) {
    std::uint8_t fg = ansiToPcColour[console.foreground & 7];
    std::uint8_t bg = ansiToPcColour[console.background & 7];
    if (console.reverse) {
        const std::uint8_t t = fg;
        fg = bg;
        bg = t;
    }
    if (console.bold) fg |= 8;
    if (console.conceal) fg = bg;
    return static_cast<std::uint8_t>((console.blink ? 0x80 : 0) | (bg << 4) | fg);
}

bool isControl(std::uint8_t b) { return b == ESC || b == CR || b == LF; }

#if defined(__SSE2__)
// 0xFF for the first 32 bytes, then 0: a window into it masks the first k bytes.
constexpr std::uint8_t leadingBytes[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Writes cells 16 glyphs at a time while at least 16 remain within `limit`,
// stopping at the first control byte. Returns the glyphs written; the
// caller finishes the last few.
std::size_t copyGlyphs(Cell* cells, const std::uint8_t* bytes, std::size_t limit, std::uint8_t attribute) {
    static_assert(sizeof(Cell) == 2);
    const __m128i esc = _mm_set1_epi8(static_cast<char>(ESC));
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(LF));
    const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
    std::size_t n = 0;
    while (limit - n >= 16) {
        const __m128i glyphs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
        const __m128i controls =
            _mm_or_si128(_mm_cmpeq_epi8(glyphs, esc), _mm_or_si128(_mm_cmpeq_epi8(glyphs, cr), _mm_cmpeq_epi8(glyphs, lf)));
        const unsigned controlMask = static_cast<unsigned>(_mm_movemask_epi8(controls));
        const __m128i low = _mm_unpacklo_epi8(glyphs, attributes);
        const __m128i high = _mm_unpackhi_epi8(glyphs, attributes);
        auto* out = reinterpret_cast<__m128i*>(cells + n);
        if (controlMask == 0) {
            _mm_storeu_si128(out, low);
            _mm_storeu_si128(out + 1, high);
            n += 16;
            continue;
        }
        // Only the cells before the control change; the rest keep what they hold.
        const int run = __builtin_ctz(controlMask);
        const int lowBytes = run * 2 < 16 ? run * 2 : 16;
        const __m128i lowMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leadingBytes + 32 - lowBytes));
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(lowMask, low), _mm_andnot_si128(lowMask, _mm_loadu_si128(out))));
        if (run > 8) {
            const __m128i highMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leadingBytes + 32 - (run * 2 - 16)));
            _mm_storeu_si128(out + 1,
                             _mm_or_si128(_mm_and_si128(highMask, high), _mm_andnot_si128(highMask, _mm_loadu_si128(out + 1))));
        }
        return n + static_cast<std::size_t>(run);
    }
    return n;
}
#else
std::size_t copyGlyphs(Cell*, const std::uint8_t*, std::size_t, std::uint8_t) { return 0; }
#endif

// A sequence's parameters as gathered: `count` values, an empty one being 0.
struct Parameters {
    const int* values;
    int count;
    int first() const { return count > 0 ? values[0] : 0; }
    int orDefault(int index, int fallback) const {
        if (index >= count) return fallback;
        return values[index] == 0 ? fallback : values[index];
    }
};

// What an SGR list does to the rendition, worked out once: which fields it
// sets and to what, packed as foreground (bits 0-2), background (3-5), bold,
// blink, reverse and conceal (bits 6-9).
struct RenditionChange {
    std::uint16_t keep = 0x3FF;
    std::uint16_t set = 0;
    bool unknownParameter = false;
};

constexpr int backgroundShift = 3;
constexpr std::uint16_t boldBit = 1u << 6, blinkBit = 1u << 7, reverseBit = 1u << 8, concealBit = 1u << 9;

void setRenditionField(RenditionChange& change, std::uint16_t mask, std::uint16_t value) {
    change.keep = static_cast<std::uint16_t>(change.keep & ~mask);
    change.set = static_cast<std::uint16_t>((change.set & ~mask) | value);
}

template <typename Value>
RenditionChange renditionChange(const Value* values, int count) {
    RenditionChange change;
    if (count == 0) setRenditionField(change, 0x3FF, 7);  // "ESC[m" is "ESC[0m"
    for (int i = 0; i < count; ++i) {
        const int p = values[i];
        switch (p) {
            case 0: setRenditionField(change, 0x3FF, 7); break;
            case 1: setRenditionField(change, boldBit, boldBit); break;
            case 5: setRenditionField(change, blinkBit, blinkBit); break;
            case 7: setRenditionField(change, reverseBit, reverseBit); break;
            case 8: setRenditionField(change, concealBit, concealBit); break;
            case 22: setRenditionField(change, boldBit, 0); break;
            case 25: setRenditionField(change, blinkBit, 0); break;
            case 27: setRenditionField(change, reverseBit, 0); break;
            case 28: setRenditionField(change, concealBit, 0); break;
            case 39: setRenditionField(change, 7, 7); break;
            case 49: setRenditionField(change, 7 << backgroundShift, 0); break;
            default:
                if (p >= 30 && p <= 37) setRenditionField(change, 7, static_cast<std::uint16_t>(p - 30));
                else if (p >= 40 && p <= 47)
                    setRenditionField(change, 7 << backgroundShift, static_cast<std::uint16_t>((p - 40) << backgroundShift));
                else change.unknownParameter = true;
                break;
        }
    }
    return change;
}

void applyRendition(AnsiConsole& console, const RenditionChange& change) {
    std::uint16_t packed = static_cast<std::uint16_t>(
        (console.foreground & 7) | ((console.background & 7) << backgroundShift) | (console.bold ? boldBit : 0) |
        (console.blink ? blinkBit : 0) | (console.reverse ? reverseBit : 0) | (console.conceal ? concealBit : 0));
    packed = static_cast<std::uint16_t>((packed & change.keep) | change.set);
    console.foreground = static_cast<std::uint8_t>(packed & 7);
    console.background = static_cast<std::uint8_t>((packed >> backgroundShift) & 7);
    console.bold = (packed & boldBit) != 0;
    console.blink = (packed & blinkBit) != 0;
    console.reverse = (packed & reverseBit) != 0;
    console.conceal = (packed & concealBit) != 0;
    if (change.unknownParameter) ++console.ignoredSequences;
}

void eraseInDisplay(AnsiConsole& console, TextGrid& grid, Parameters parameters) {
    const Cell blank{0x20, attributeOf(console)};
    const int here = grid.cursorRow * grid.columns + grid.cursorColumn;
    switch (parameters.first()) {
        case 0: fillCells(grid, here, grid.rows * grid.columns, blank); break;
        case 1: fillCells(grid, 0, here + 1, blank); break;
        case 2:
            fillCells(grid, 0, grid.rows * grid.columns, blank);
            placeCursor(grid, 0, 0);  // as the DOS driver does
            break;
        default: ++console.ignoredSequences; break;
    }
}

void eraseInLine(AnsiConsole& console, TextGrid& grid, Parameters parameters) {
    const Cell blank{0x20, attributeOf(console)};
    const int rowStart = grid.cursorRow * grid.columns;
    const int here = rowStart + grid.cursorColumn;
    switch (parameters.first()) {
        case 0: fillCells(grid, here, rowStart + grid.columns, blank); break;
        case 1: fillCells(grid, rowStart, here + 1, blank); break;
        case 2: fillCells(grid, rowStart, rowStart + grid.columns, blank); break;
        default: ++console.ignoredSequences; break;
    }
}

// A sequence without private markers or intermediates, performed.
void dispatchCsi(AnsiConsole& console, TextGrid& grid, std::uint8_t final, Parameters parameters) {
    console.wrapPending = false;
    const int row = grid.cursorRow, column = grid.cursorColumn;
    switch (final) {
        case 'm': applyRendition(console, renditionChange(parameters.values, parameters.count)); break;
        case 'J': eraseInDisplay(console, grid, parameters); break;
        case 'K': eraseInLine(console, grid, parameters); break;
        case 'H':
        case 'f': placeCursor(grid, parameters.orDefault(0, 1) - 1, parameters.orDefault(1, 1) - 1); break;
        case 'A': placeCursor(grid, row - parameters.orDefault(0, 1), column); break;
        case 'B': placeCursor(grid, row + parameters.orDefault(0, 1), column); break;
        case 'C': placeCursor(grid, row, column + parameters.orDefault(0, 1)); break;
        case 'D': placeCursor(grid, row, column - parameters.orDefault(0, 1)); break;
        case 's':
            console.savedRow = row;
            console.savedColumn = column;
            break;
        case 'u': placeCursor(grid, console.savedRow, console.savedColumn); break;
        default: ++console.ignoredSequences; break;
    }
    if (final != 'm') noteRow(console, grid);
}

void startSequence(AnsiConsole& console) {
    console.parameterCount = 0;
    console.parameterStarted = false;
    console.privateMarker = false;
    for (int& p : console.parameters) p = 0;
}

// One byte inside "ESC[": parameters, separators, private markers, the final.
void csiByte(AnsiConsole& console, TextGrid& grid, std::uint8_t b) {
    if (b >= '0' && b <= '9') {
        if (!console.parameterStarted) {
            if (console.parameterCount == consoleMaxParameters) {
                console.state = ConsoleState::ignoreCsi;  // too many: drop the sequence whole
                ++console.ignoredSequences;
                return;
            }
            ++console.parameterCount;
            console.parameterStarted = true;
        }
        int& p = console.parameters[console.parameterCount - 1];
        p = p * 10 + (b - '0');
        if (p > consoleMaxParameterValue) p = consoleMaxParameterValue;
    } else if (b == ';') {
        if (!console.parameterStarted) {
            if (console.parameterCount == consoleMaxParameters) {
                console.state = ConsoleState::ignoreCsi;
                ++console.ignoredSequences;
                return;
            }
            ++console.parameterCount;  // an empty parameter counts as 0
        }
        console.parameterStarted = false;
    } else if (b == '?' || b == '=' || b == '>' || b == '<') {
        console.privateMarker = true;
    } else if (b >= 0x20 && b <= 0x2F) {
        console.privateMarker = true;  // intermediates: no meaning to this driver
    } else if (b >= 0x40 && b <= 0x7E) {
        console.state = ConsoleState::ground;
        if (console.privateMarker) {
            console.wrapPending = false;
            ++console.ignoredSequences;
        } else {
            dispatchCsi(console, grid, b, Parameters{console.parameters, console.parameterCount});
        }
    } else if (b == ESC) {
        console.state = ConsoleState::escape;
        ++console.ignoredSequences;  // the unfinished sequence is dropped
    } else {
        console.state = ConsoleState::ground;  // malformed: swallowed with the sequence
        ++console.ignoredSequences;
    }
}

// A plain sequence, "ESC[" digits and ";" and a final, as read in one go.
struct PlainSequence {
    int values[consoleMaxParameters];
    int count = 0;
    std::uint8_t final = 0;
};

// Reads a whole plain sequence inside this write. Returns the bytes it took,
// or 0 to leave the sequence (cut by the end of the write, or with markers,
// intermediates or too many parameters) to the byte-at-a-time state machine,
// which gives the same result.
std::size_t readPlainSequence(const std::uint8_t* bytes, std::size_t length, PlainSequence& sequence) {
    if (length < 3 || bytes[1] != '[') return 0;
    int count = 0;
    bool started = false;
    for (std::size_t i = 2; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (!started) {
                if (count == consoleMaxParameters) return 0;
                sequence.values[count++] = 0;
                started = true;
            }
            int& p = sequence.values[count - 1];
            p = p * 10 + (b - '0');
            if (p > consoleMaxParameterValue) p = consoleMaxParameterValue;
        } else if (b == ';') {
            if (!started) {
                if (count == consoleMaxParameters) return 0;
                sequence.values[count++] = 0;
            }
            started = false;
        } else if (b >= 0x40 && b <= 0x7E) {
            sequence.count = count;
            sequence.final = b;
            return i + 1;
        } else {
            return 0;
        }
    }
    return 0;
}

// Art repeats a few short sequences endlessly; reading each afresh costs
// more than the rest of the console. Short plain sequences are remembered by
// their bytes (a pure function of them, so a shared table is safe).
struct RememberedSequence {
    std::uint64_t key = 0;      // the bytes after "ESC[", the final included, zero-padded
    std::uint8_t final = 0;
    std::uint8_t count = 0;       // at most 2: no sequence but SGR reads further
    int values[2] = {};
    RenditionChange rendition{};  // for an SGR list
};
static_assert(sizeof(RememberedSequence) <= 32, "two to a cache line");
constexpr std::size_t rememberedSlots = 2048;  // roomy: only the slots in use are ever touched
RememberedSequence rememberedSequences[rememberedSlots];

std::size_t slotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 53) % rememberedSlots;
}

// Where the sequence that starts at `bytes` (an ESC) is remembered, if it
// can be: its final within 8 bytes after the "ESC[".
struct MemoryPlace {
    RememberedSequence* slot = nullptr;  // null: not a sequence to remember
    std::uint64_t key = 0;
    std::size_t bytes = 0;               // the sequence's length, if it is one
    bool remembered() const { return slot != nullptr && slot->key == key; }
};

static_assert(std::endian::native == std::endian::little, "the key reads bytes in little-endian order");

MemoryPlace memoryPlaceOf(const std::uint8_t* bytes, std::size_t length) {
    MemoryPlace place;
    if (length < 3 || bytes[1] != '[') return place;
    // Zeros stand in for bytes past the end of the write: no final among them.
    std::uint64_t chunk = 0;
    if (length >= 10) {
        std::memcpy(&chunk, bytes + 2, sizeof chunk);
    } else {
        for (std::size_t k = 2; k < length; ++k) chunk |= std::uint64_t{bytes[k]} << (8 * (k - 2));
    }
    // The first byte from 0x40 up may be the final; only a sequence
    // remembered with these very bytes matches.
    const std::uint64_t high = chunk & 0xC0C0C0C0C0C0C0C0ull;
    if (high == 0) return place;
    // The key: the bytes up to that one's bit 7. No two sequences share a
    // key, and no key is 0, the mark of an empty slot.
    const std::uint64_t lowestHigh = high & (0 - high);
    place.key = chunk & ((lowestHigh << 2) - 1);
    place.bytes = 2 + static_cast<std::size_t>((__builtin_ctzll(high) >> 3) + 1);
    place.slot = &rememberedSequences[slotOf(place.key)];
    return place;
}

// The parameters of a sequence performed whole are never stored in the
// console: they are of no more use once it is done.
void performRemembered(AnsiConsole& console, TextGrid& grid, const RememberedSequence& sequence) {
    if (sequence.final == 'm') {
        console.wrapPending = false;  // an SGR list touches nothing but the rendition
        applyRendition(console, sequence.rendition);
    } else {
        dispatchCsi(console, grid, sequence.final, Parameters{sequence.values, sequence.count});
    }
}

// A whole plain sequence inside this write, performed. 0 when there is none.
std::size_t completeSequence(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes, std::size_t length) {
    const MemoryPlace place = memoryPlaceOf(bytes, length);
    if (place.remembered()) {
        performRemembered(console, grid, *place.slot);
        return place.bytes;
    }
    PlainSequence sequence;
    const std::size_t used = readPlainSequence(bytes, length, sequence);
    if (used == 0) return 0;
    if (place.slot != nullptr && used == place.bytes) {
        RememberedSequence& slot = *place.slot;
        slot.key = place.key;
        slot.final = sequence.final;
        slot.count = static_cast<std::uint8_t>(sequence.count < 2 ? sequence.count : 2);
        for (int k = 0; k < slot.count; ++k) slot.values[k] = sequence.values[k];
        slot.rendition = renditionChange(sequence.values, sequence.count);
    }
    dispatchCsi(console, grid, sequence.final, Parameters{sequence.values, sequence.count});
    return used;
}

// Glyphs up to the next ESC, CR or LF go straight into the cells, a row's
// worth at a time: the hot loop does nothing but copy.
std::size_t writeGlyphRun(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes,
                          std::size_t length) {
    const std::uint8_t attribute = attributeOf(console);
    std::size_t i = 0;
    while (i < length && !isControl(bytes[i])) {
        if (console.wrapPending) {
            console.wrapPending = false;
            grid.cursorColumn = 0;
            lineFeed(console, grid);
        }
        Cell* line = grid.cells + grid.cursorRow * grid.columns;
        const int column = grid.cursorColumn;
        const std::size_t room = static_cast<std::size_t>(grid.columns - column);
        const std::size_t limit = length - i < room ? length - i : room;
        std::size_t n = copyGlyphs(line + column, bytes + i, limit, attribute);
        for (; n < limit; ++n) {
            const std::uint8_t b = bytes[i + n];
            if (isControl(b)) break;
            line[column + static_cast<int>(n)] = Cell{b, attribute};
        }
        i += n;
        if (n < room) {  // stopped by a control or the end of the write
            grid.cursorColumn = column + static_cast<int>(n);
            break;
        }
        // The last glyph went into the last column.
        grid.cursorColumn = grid.columns - 1;
        if (console.deferredWrap) {
            console.wrapPending = true;
        } else {
            grid.cursorColumn = 0;
            lineFeed(console, grid);
        }
    }
    if (i > 0) noteRow(console, grid);
    return i;
}

}  // namespace

std::uint8_t consoleAttribute(const AnsiConsole& console) { return attributeOf(console); }

void resetConsole(AnsiConsole& console) {
    const bool growing = console.growingCanvas;
    const bool deferred = console.deferredWrap;
    console = AnsiConsole{};
    console.growingCanvas = growing;
    console.deferredWrap = deferred;
}

void consoleWrite(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        switch (console.state) {
            case ConsoleState::ground:
                // Whole sequences, line ends and glyph runs keep the console
                // on the ground; only a sequence cut by the end of the write
                // (or an unusual one) leaves it.
                while (i < length) {
                    const std::uint8_t g = bytes[i];
                    if (g == ESC) {
                        const std::size_t used = completeSequence(console, grid, bytes + i, length - i);
                        if (used == 0) {
                            console.state = ConsoleState::escape;
                            ++i;
                            break;
                        }
                        i += used;
                    } else if (g == CR) {
                        console.wrapPending = false;
                        grid.cursorColumn = 0;
                        ++i;
                    } else if (g == LF) {
                        console.wrapPending = false;
                        lineFeed(console, grid);
                        ++i;
                    } else {
                        i += writeGlyphRun(console, grid, bytes + i, length - i);
                    }
                }
                break;
            case ConsoleState::escape:
                ++i;
                if (b == '[') {
                    startSequence(console);
                    console.state = ConsoleState::csi;
                } else {
                    // two-byte escapes mean nothing here; a second ESC drops the first
                    if (b != ESC) console.state = ConsoleState::ground;
                    ++console.ignoredSequences;
                }
                break;
            case ConsoleState::csi:
                ++i;
                csiByte(console, grid, b);
                break;
            case ConsoleState::ignoreCsi:
                ++i;
                if (b >= 0x40 && b <= 0x7E) console.state = ConsoleState::ground;
                else if (b == ESC) console.state = ConsoleState::escape;
                else if (b < 0x20 || b > 0x7E) console.state = ConsoleState::ground;
                break;
        }
    }
}

}  // namespace pc
