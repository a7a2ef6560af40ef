// The console's byte parser: a state machine after the DEC parser diagram,
// cut down to what the console device knows.
//
//   ground ──ESC──> escape ──"["──> csiParameters ──final──> ground (perform)
//     │ glyph runs, CR, LF     │ other: dropped        │ too many parameters
//     │                        v                       v
//     └──────────────────── ground <──final────── csiIgnore
//
// Every byte but ESC, CR and LF is a glyph. Inside "ESC[" the digits and ";"
// build the parameters, "<=>?" are private markers and 0x20..0x2F
// intermediates (both kept, for the performer to judge), 0x40..0x7E is the
// final. Any other byte breaks the sequence and is swallowed with it; an ESC
// drops it and starts anew. The parser only recognises: it hands glyph runs,
// line controls, complete sequences and dropped ones to a performer, which
// acts on them. A write may end anywhere; the state carries to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

inline constexpr int consoleMaxParameters = 16;
inline constexpr int consoleMaxParameterValue = 9999;

enum class ParserState : std::uint8_t { ground, escape, csiParameters, csiIgnore };

// One control sequence as gathered: a bounded list of parameters (an empty
// one, as in "ESC[;5H", counts as 0), any private marker and intermediate,
// and the final byte.
struct ControlSequence {
    // One slot beyond the bound: the sixteenth ";" readies a seventeenth
    // that is never counted.
    int parameters[consoleMaxParameters + 1] = {};
    // Once complete, how many parameters there are. While the sequence is
    // being read: how many ";" have closed; parameters[count] is the one
    // being read (0 until its first digit), and `parameterOpen` says
    // whether it has a digit yet.
    int count = 0;
    bool parameterOpen = false;
    std::uint8_t final = 0;
    // A word of their own, set and tested together: shared with the bytes
    // above, the test would read what separate stores just wrote and stall.
    alignas(4) std::uint8_t privateMarker = 0;  // '<' '=' '>' '?' when the sequence carries one
    std::uint8_t intermediate = 0;              // the last byte from 0x20..0x2F, if any

    int first() const { return count > 0 ? parameters[0] : 0; }
    // A parameter where 0 or absent means `fallback`, as for cursor moves.
    int orDefault(int index, int fallback) const {
        if (index >= count || parameters[index] == 0) return fallback;
        return parameters[index];
    }
    bool plain() const { return privateMarker == 0 && intermediate == 0; }
};

struct ConsoleParser {
    ParserState state = ParserState::ground;
    ControlSequence sequence{};
};

// What a performer offers the parser (checked where the parser is used):
//   glyphs(bytes, n)    n >= 1 glyph bytes, none of them ESC, CR or LF
//   carriageReturn()    CR
//   lineFeed()          LF
//   perform(sequence)   a complete "ESC[" sequence
//   dropSequence()      a sequence abandoned: an escape other than "ESC[",
//                       a byte that breaks it, an ESC inside it, or a
//                       parameter beyond the bound
template <typename Performer>
concept ConsolePerformer = requires(Performer& p, const std::uint8_t* bytes, std::size_t n, const ControlSequence& s) {
    p.glyphs(bytes, n);
    p.carriageReturn();
    p.lineFeed();
    p.perform(s);
    p.dropSequence();
};

namespace parser_detail {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

inline bool isLineControl(std::uint8_t b) { return b == ESC || b == CR || b == LF; }
inline bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// How many bytes from bytes[at] on are glyphs: the length of the run before
// the first ESC, CR or LF within the write's `length` bytes. Sixteen bytes a
// step; the last few of a write are looked at as the end of its last
// sixteen, so a run there costs no loop either.
inline std::size_t glyphRunLength(const std::uint8_t* bytes, std::size_t at, std::size_t length) {
#if defined(__SSE2__)
    const __m128i esc = _mm_set1_epi8(static_cast<char>(ESC));
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CR));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(LF));
    const auto controlsAt = [&](std::size_t from) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        const __m128i controls =
            _mm_or_si128(_mm_cmpeq_epi8(block, esc), _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        return static_cast<unsigned>(_mm_movemask_epi8(controls));
    };
    std::size_t n = at;
    while (length - n >= 16) {
        const unsigned mask = controlsAt(n);
        if (mask != 0) return n - at + static_cast<std::size_t>(__builtin_ctz(mask));
        n += 16;
    }
    if (length >= 16 && n < length) {
        // Bit 16 stands for the end of the write, past the last byte.
        const unsigned mask = (controlsAt(length - 16) | 0x10000u) >> (16 - (length - n));
        return n - at + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#else
    std::size_t n = at;
#endif
    while (n < length && !isLineControl(bytes[n])) ++n;
    return n - at;
}

// Escape: only "[" leads on; a second ESC drops the first and starts again.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t escape(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t i) {
    const std::uint8_t b = bytes[i++];
    if (b == '[') {
        ControlSequence& s = parser.sequence;
        s.count = 0;
        s.parameters[0] = 0;
        s.parameterOpen = false;
        s.privateMarker = 0;
        s.intermediate = 0;
        parser.state = ParserState::csiParameters;
        return i;
    }
    if (b != ESC) parser.state = ParserState::ground;
    performer.dropSequence();
    return i;
}

inline bool isParameterByte(unsigned digit) {
    // Digits and ";" ('0' + 11), given as byte - '0': bit d of 0xBFF is set for them.
    return (digit < 12) & (((0xBFFu >> (digit & 15)) & 1u) != 0);
}

// The parameter being read, kept in registers while a write lasts.
struct ParameterCollector {
    int count;    // as ControlSequence::count
    int value;    // parameters[count]
    bool open;    // it has a digit

    // One parameter byte, by arithmetic, not branches: the digits come in no
    // pattern. A digit extends the parameter being read; ";" moves on to the
    // next, which starts at 0.
    void collect(ControlSequence& s, unsigned digit) {
        const bool separator = digit > 9;
        int next = value * 10 + static_cast<int>(digit);
        next = next > consoleMaxParameterValue ? consoleMaxParameterValue : next;
        value = next & (static_cast<int>(separator) - 1);  // a mask: gcc would branch on a choice
        count += static_cast<int>(separator);
        s.parameters[count] = value;
        open = !separator;
    }
};

// CSI parameters: digits and separators into the bounded collector, markers
// and intermediates noted, up to the final. Digits and ";" take no branch
// of their own (see `collect`), so the loop costs the same whatever the
// list looks like.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t csiParameters(ConsoleParser& parser, Performer& performer,
                                                        const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    ControlSequence& s = parser.sequence;
    ParameterCollector c{s.count, s.parameters[s.count], s.parameterOpen};
    const auto keep = [&] {
        s.count = c.count;
        s.parameterOpen = c.open;
    };
    for (;;) {
        // Art's parameters are one or two digits: taken whole while three
        // bytes of the write remain, the number of digits chosen without a
        // branch. Anything else (a third digit, an empty parameter, the
        // bound) is left to the byte loop below.
        while (!c.open && length - i >= 3 && c.count < consoleMaxParameters) {
            const unsigned first = static_cast<unsigned>(bytes[i]) - '0';
            if (first > 9) break;
            const unsigned second = static_cast<unsigned>(bytes[i + 1]) - '0';
            const unsigned third = static_cast<unsigned>(bytes[i + 2]) - '0';
            const unsigned two = second <= 9;
            // Masks, not choices: gcc would branch on those, and the digits come in no pattern.
            const unsigned after = second + ((third - second) & (0u - two));
            if (after <= 9) break;
            c.value = static_cast<int>(first + (first * 9 + second) * two);
            s.parameters[c.count] = c.value;
            // Written as a choice, which gcc makes a conditional move from
            // two sums worked out beforehand: a shorter wait than adding `two`.
            if (two) i += 2;
            else i += 1;
            if (after != ';' - '0') {
                c.open = true;
                break;
            }
            ++i;
            ++c.count;
            c.value = 0;
            s.parameters[c.count] = 0;
        }
        while (i < length) {
            const unsigned digit = static_cast<unsigned>(bytes[i]) - '0';
            if (!isParameterByte(digit)) break;
            // Past the sixteenth ";" any parameter byte starts one too many:
            // the sequence is dropped whole.
            if (c.count == consoleMaxParameters) {
                keep();
                parser.state = ParserState::csiIgnore;
                performer.dropSequence();
                return i + 1;
            }
            ++i;
            c.collect(s, digit);
        }
        if (i == length) {
            keep();
            return i;
        }
        const std::uint8_t b = bytes[i++];
        if (isFinal(b)) {
            s.count = c.count + (c.open ? 1 : 0);
            s.parameterOpen = false;
            s.final = b;
            parser.state = ParserState::ground;
            performer.perform(s);
            return i;
        }
        if (b >= '<' && b <= '?') {
            s.privateMarker = b;
        } else if (b >= 0x20 && b <= 0x2F) {
            s.intermediate = b;
        } else {
            keep();
            // ESC starts a new sequence; anything else is swallowed with this one.
            parser.state = b == ESC ? ParserState::escape : ParserState::ground;
            performer.dropSequence();
            return i;
        }
    }
}

// CSI ignore: the rest of a dropped sequence, up to its final.
inline std::size_t csiIgnore(ConsoleParser& parser, const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    while (i < length) {
        const std::uint8_t b = bytes[i++];
        if (b == ESC) {
            parser.state = ParserState::escape;
            return i;
        }
        if (isFinal(b) || b < 0x20 || b > 0x7E) {
            parser.state = ParserState::ground;
            return i;
        }
    }
    return i;
}

// Ground: glyph runs and line controls go straight to the performer; an ESC
// leaves. Returns where it stopped.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t ground(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t i,
                   std::size_t length) {
    while (i < length) {
        const std::size_t run = glyphRunLength(bytes, i, length);
        if (run > 0) {
            performer.glyphs(bytes + i, run);
            i += run;
            if (i == length) break;
        }
        switch (bytes[i++]) {
            case CR: performer.carriageReturn(); break;
            case LF: performer.lineFeed(); break;
            default:  // ESC: on to the escape state, and through it while the write lasts
                parser.state = ParserState::escape;
                if (i == length) return i;
                i = escape(parser, performer, bytes, i);
                if (parser.state == ParserState::csiParameters) i = csiParameters(parser, performer, bytes, i, length);
                if (parser.state != ParserState::ground) return i;
                break;
        }
    }
    return i;
}

}  // namespace parser_detail

// Parses `length` bytes, handing what they hold to the performer in order.
template <ConsolePerformer Performer>
void parseConsole(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        switch (parser.state) {
            case ParserState::ground: i = parser_detail::ground(parser, performer, bytes, i, length); break;
            case ParserState::escape: i = parser_detail::escape(parser, performer, bytes, i); break;
            case ParserState::csiParameters:
                i = parser_detail::csiParameters(parser, performer, bytes, i, length);
                break;
            case ParserState::csiIgnore: i = parser_detail::csiIgnore(parser, bytes, i, length); break;
        }
    }
}

}  // namespace pc
