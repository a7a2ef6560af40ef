/*
 * Builds byte strings of console output with ANSI escape sequences, from orderly coloured rows to
 * deliberately malformed control sequences. Each generator seeds its own Random and keeps its
 * state in locals, so calls share nothing. Each appends whole units (a row, a move with its glyph,
 * a run, a sequence) until the requested size is reached, then trims the string to that size. The
 * order of draws is part of the output: adding, dropping or moving one changes the bytes that
 * follow it.
 */
#include "art_like_stream.h"

#include <cstdio>
#include <string>

namespace streamgen {
namespace {

// xorshift32: small, fast and the same everywhere, unlike the standard
// library's distributions.
struct Random {
    // Must not be zero: shifts and XORs of zero give zero, so the sequence would never leave it.
    // From state 1 the first result is 270369.
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Gives 0 to n - 1; n must not be zero, as it is the divisor.
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// SGR lists of the kind ANSI art uses.
constexpr const char* sgrLists[] = {"0", "0;1", "1;30", "0;31;47", "0;32", "0;33;43", "1;34", "1;35",
                                    "36", "37;40", "30;46", "31;41", "1;37;47", "40", "42", "46", "33"};
constexpr char letters[] = "ANSIartSCRENabcdefghijklmnopq0123456789'[]";

}  // namespace

std::string artLikeStream(std::size_t bytes, std::uint32_t seed, int rows) {
    // Seed 0 is replaced by 1, so those two seeds give the same stream.
    Random random{seed ? seed : 1u};
    std::string stream;
    stream.reserve(bytes + 128);
    stream += "\x1b[40m\x1b[2J";
    int row = 0;
    char move[24];
    while (stream.size() < bytes) {
        std::snprintf(move, sizeof move, "\x1b[%d;1H", row % rows + 1);
        stream += move;
        ++row;
        int untilColour = 0;
        for (int column = 0; column < 80; ++column) {
            // The test reads the value before the decrement, so a count of 2 set at column 0
            // brings the next colour at column 3. Colours thus last 3 to 7 cells, and column 0
            // starts with one.
            if (untilColour-- == 0) {
                stream += "\x1b[";
                stream += sgrLists[random.below(sizeof sgrLists / sizeof sgrLists[0])];
                stream += 'm';
                untilColour = 2 + static_cast<int>(random.below(5));
            }
            const std::uint32_t pick = random.below(16);
            // The - 1 keeps the terminating NUL of the array out of the draw.
            if (pick == 0) stream += letters[random.below(sizeof letters - 1)];
            else stream += static_cast<char>(0xB0 + random.below(0x30));
        }
    }
    // May cut inside an escape sequence. It also trims the nine opening bytes when fewer were
    // asked for, in which case the loop never ran.
    stream.resize(bytes);
    return stream;
}

std::string cursorMoveStream(std::size_t bytes, std::uint32_t seed, int rows) {
    Random random{seed ? seed : 1u};
    std::string stream;
    // A pass starts below the requested size and adds at most 17 bytes, so the string does not
    // reallocate.
    stream.reserve(bytes + 32);
    char move[32];
    while (stream.size() < bytes) {
        std::snprintf(move, sizeof move, "\x1b[%u;%uH", 1 + random.below(static_cast<std::uint32_t>(rows)),
                      1 + random.below(80));
        stream += move;
        stream += static_cast<char>(0xB0 + random.below(0x30));
    }
    stream.resize(bytes);
    return stream;
}

std::string distinctListStream(std::size_t bytes, std::uint32_t seed, int rows) {
    Random random{seed ? seed : 1u};
    const auto sgrParameter = [&] {
        // Nineteen equally likely values: 0-7 become 30-37, 8-15 become 40-47 (10 gives 42), and
        // 16, 17 and 18 become 0, 1 and 5.
        const std::uint32_t pick = random.below(19);
        if (pick < 8) return 30 + static_cast<int>(pick);
        if (pick < 16) return 40 + static_cast<int>(pick - 8);
        return pick == 16 ? 0 : (pick == 17 ? 1 : 5);
    };
    std::string stream;
    stream.reserve(bytes + 64);
    stream += "\x1b[0m\x1b[2J";
    char sequence[32];
    // Counts glyphs and forward steps since the last CR LF; an absolute move leaves it unchanged.
    int column = 0;
    int rowEnd = 60 + static_cast<int>(random.below(21));
    while (stream.size() < bytes) {
        // Out of 64, one value gives an absolute move and three a forward move; the other sixty go
        // straight to the SGR list.
        const std::uint32_t move = random.below(64);
        if (move == 0) {
            std::snprintf(sequence, sizeof sequence, "\x1b[%u;%uH", 1 + random.below(static_cast<std::uint32_t>(rows)),
                          1 + random.below(40));
            stream += sequence;
        } else if (move < 4) {
            const int forward = 1 + static_cast<int>(random.below(6));
            std::snprintf(sequence, sizeof sequence, "\x1b[%dC", forward);
            stream += sequence;
            column += forward;
        }
        const int parameters = 1 + static_cast<int>(random.below(3));
        stream += "\x1b[";
        for (int p = 0; p < parameters; ++p) {
            if (p > 0) stream += ';';
            stream += std::to_string(sgrParameter());
        }
        stream += 'm';
        const int run = 1 + static_cast<int>(random.below(8));
        for (int g = 0; g < run; ++g) {
            const std::uint32_t pick = random.below(8);
            // One glyph in eight is a space, one a shade (0xB0 to 0xB2), and the other six are
            // blocks (0xDB to 0xDF).
            stream += static_cast<char>(pick == 0 ? ' ' : (pick == 1 ? 0xB0 + random.below(3) : 0xDB + random.below(5)));
        }
        column += run;
        if (column >= rowEnd) {
            stream += "\r\n";
            column = 0;
            rowEnd = 60 + static_cast<int>(random.below(21));
        }
    }
    stream.resize(bytes);
    return stream;
}

std::string randomCsiStream(std::size_t bytes, std::uint32_t seed) {
    Random random{seed ? seed : 1u};
    std::string stream;
    stream.reserve(bytes + 128);
    const auto printable = [&] { return static_cast<char>(0x20 + random.below(0x5F)); };
    const auto number = [&] {
        // Mostly short, now and then past any bound.
        const std::uint32_t digits = random.below(8) == 0 ? 1 + random.below(12) : random.below(4);
        std::string n;
        for (std::uint32_t d = 0; d < digits; ++d) n += static_cast<char>('0' + random.below(10));
        return n;
    };
    while (stream.size() < bytes) {
        const std::uint32_t text = random.below(12);
        for (std::uint32_t t = 0; t < text; ++t) stream += printable();
        if (random.below(16) == 0) stream += random.below(2) ? "\r\n" : "\n";
        // Drawn once and used three times: for the lone escape, the long parameter list and the
        // switch below. Values 6 to 15 get no special treatment.
        const std::uint32_t kind = random.below(16);
        if (kind == 0) {  // an escape other than "ESC["
            stream += '\x1b';
            stream += static_cast<char>(0x20 + random.below(0x5F));
            continue;
        }
        stream += "\x1b[";
        if (random.below(6) == 0) stream += static_cast<char>('<' + random.below(4));
        // At most sixteen: libvterm 0.1.4 writes past its sixteen arguments.
        const std::uint32_t parameters = kind == 1 ? 9 + random.below(8) : random.below(5);
        for (std::uint32_t p = 0; p < parameters; ++p) {
            if (p > 0) stream += ';';
            stream += number();
        }
        if (random.below(8) == 0) stream += static_cast<char>(0x20 + random.below(0x10));
        switch (kind) {
            case 2: stream += static_cast<char>(0x80 + random.below(0x80)); break;  // a byte that breaks it
            case 3: stream += ':'; break;
            case 4: stream += '\x1b'; break;  // an ESC inside: a new one starts
            case 5: stream += random.below(2) ? '\r' : '\n'; break;
            default: break;
        }
        // Added after the breaking bytes too, so cases 2 to 5 are still followed by a byte from
        // 0x40 to 0x7E.
        stream += static_cast<char>(0x40 + random.below(0x3F));
    }
    stream.resize(bytes);
    return stream;
}

}  // namespace streamgen
