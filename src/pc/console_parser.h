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
//
// Art sends the same few short SGR lists over and over. A performer that
// remembers what it did for one (see `ConsolePerformer`) is spared the
// parameters of a list it has been given before: the parser knows such a
// list by its bytes and only says which one came again.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

inline constexpr int consoleMaxParameters = 16;
inline constexpr int consoleMaxParameterValue = 9999;
// How many short SGR lists the parser knows by their bytes at once.
inline constexpr int rememberedListSlots = 256;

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
    // For a performer that remembers renditions: the slot an SGR list of at
    // most seven bytes is known by from now on, or -1.
    int rememberAs = -1;

    int first() const { return count > 0 ? parameters[0] : 0; }
    // A parameter where 0 or absent means `fallback`, as for cursor moves.
    int orDefault(int index, int fallback) const {
        if (index >= count || parameters[index] == 0) return fallback;
        return parameters[index];
    }
    bool plain() const { return privateMarker == 0 && intermediate == 0; }
    // An SGR whose effect the performer keeps in slot `rememberAs`.
    bool remembered() const { return rememberAs >= 0 && final == 'm' && plain(); }
};

struct ConsoleParser {
    ParserState state = ParserState::ground;
    ControlSequence sequence{};
    // The bytes after "ESC[" up to and including the "m" of each short SGR
    // list the performer remembers, in the slot they hash to; 0 when empty
    // (a list's bytes are never 0: they end in "m").
    std::uint64_t rememberedLists[rememberedListSlots] = {};
};

// What a performer offers the parser (checked where the parser is used):
//   glyphs(bytes, n)    n >= 1 glyph bytes, none of them ESC, CR or LF
//   carriageReturn()    CR
//   lineFeed()          LF
//   perform(sequence)   a complete "ESC[" sequence
//   dropSequence()      a sequence abandoned: an escape other than "ESC[",
//                       a byte that breaks it, an ESC inside it, or a
//                       parameter beyond the bound
// and, if it sets `remembersRenditions`:
//   repeatRendition(k)  the SGR performed with `remembered()` and
//                       `rememberAs` k came again, byte for byte: do what
//                       was done then. A slot given anew to another list
//                       comes with that list's perform() first.
template <typename Performer>
concept ConsolePerformer = requires(Performer& p, const std::uint8_t* bytes, std::size_t n, const ControlSequence& s) {
    p.glyphs(bytes, n);
    p.carriageReturn();
    p.lineFeed();
    p.perform(s);
    p.dropSequence();
};

template <typename Performer>
concept RemembersRenditions = Performer::remembersRenditions && requires(Performer& p) { p.repeatRendition(0); };

namespace parser_detail {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

inline bool isLineControl(std::uint8_t b) { return b == ESC || b == CR || b == LF; }
inline bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Where the glyphs from bytes[at] on end: the first ESC, CR or LF within
// the write's `length` bytes, or `length`. Sixteen bytes a step; the last
// few of a write are looked at as the end of its last sixteen, so a run
// there costs no loop either. The end, not the length, as the next byte's
// place then waits on one sum less.
inline std::size_t glyphRunEnd(const std::uint8_t* bytes, std::size_t at, std::size_t length) {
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
    // A single glyph before the next control, as between cursor moves: no
    // block to search.
    if (length - n >= 2 && !isLineControl(bytes[n]) && isLineControl(bytes[n + 1])) return n + 1;
    while (length - n >= 16) {
        const unsigned mask = controlsAt(n);
        if (mask != 0) return n + static_cast<std::size_t>(__builtin_ctz(mask));
        n += 16;
    }
    if (length >= 16 && n < length) {
        // Bit 16 stands for the end of the write, past the last byte.
        const unsigned mask = (controlsAt(length - 16) | 0x10000u) >> (16 - (length - n));
        return n + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#else
    std::size_t n = at;
#endif
    while (n < length && !isLineControl(bytes[n])) ++n;
    return n;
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
        s.rememberAs = -1;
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

// A short SGR list: its bytes from just after "ESC[" to its "m", at most
// eight, as one word, and how many they are.
struct ShortList {
    std::uint64_t bytes = 0;  // 0: no "m" ends a list in the eight bytes
    unsigned length = 0;
};

// Reads the eight bytes at `bytes`, which the write must hold (reading
// fewer near a write's end was measured to cost more than it saved). The
// first byte from 0x40 up ends a sequence or breaks it; only an "m" there
// makes a candidate. Bytes before it that would break the sequence do no
// harm: a list is only ever known once the performer has been given it whole.
inline ShortList shortList(const std::uint8_t* bytes) {
    if constexpr (std::endian::native != std::endian::little) return {};
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t high = word & 0x4040404040404040ull;
    if (high == 0) return {};
    const unsigned last = static_cast<unsigned>(std::countr_zero(high)) / 8;
    if (((word >> (8 * last)) & 0xFF) != 'm') return {};  // from the word: no second read
    const std::uint64_t kept = ~0ull >> (56 - 8 * last);  // a shift, not a choice: lists come in no order
    return {word & kept, last + 1};
}

inline int listSlot(std::uint64_t list) {
    return static_cast<int>((list * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(unsigned{rememberedListSlots})));
}

// CSI parameters: digits and separators into the bounded collector, markers
// and intermediates noted, up to the final. Digits and ";" take no branch
// of their own (see `collect`), so the loop costs the same whatever the
// list looks like.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t csiParameters(ConsoleParser& parser, Performer& performer,
                                                        const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    ControlSequence& s = parser.sequence;
    // A short SGR list known by its bytes, where the sequence starts and the
    // write holds eight more: the performer repeats what it did for it.
    ShortList list{};
    if constexpr (RemembersRenditions<Performer>) {
        if (s.count == 0 && !s.parameterOpen && s.plain() && length - i >= 8) {
            list = shortList(bytes + i);
            if (list.bytes != 0) {
                const int slot = listSlot(list.bytes);
                if (parser.rememberedLists[slot] == list.bytes) {
                    parser.state = ParserState::ground;
                    performer.repeatRendition(slot);
                    return i + list.length;
                }
                s.rememberAs = slot;
            }
        }
    }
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
            // Written as choices, which gcc makes conditional moves from
            // sums worked out beforehand: a shorter wait than adding `two`.
            if (after != ';' - '0') {
                if (two) i += 2;
                else i += 1;
                c.open = true;
                break;
            }
            if (two) i += 3;  // past the ";" too
            else i += 2;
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
            if constexpr (RemembersRenditions<Performer>) {
                // The final is the first byte from 0x40 up, so this is the list `shortList` read.
                if (s.remembered()) parser.rememberedLists[s.rememberAs] = list.bytes;
            }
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
        const std::size_t runEnd = glyphRunEnd(bytes, i, length);
        if (runEnd > i) {
            performer.glyphs(bytes + i, runEnd - i);
            i = runEnd;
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
// Inlined where it is used, so the performer is that caller's local and
// stays in registers, not read again after every store into cell memory.
template <ConsolePerformer Performer>
[[gnu::always_inline]] inline void parseConsole(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t length) {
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
