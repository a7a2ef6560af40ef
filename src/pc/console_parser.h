// The console's byte parser: a state machine after the DEC parser diagram,
// cut down to what the console device knows, one function a state.
//
//   ground ──ESC──> escape ──"["──> csiParameters ──final──> ground (perform)
//     │ glyph runs, CR, LF   │ other: dropped       │ too many parameters
//     │                      v                      v
//     └────────────────── ground <──final────── csiIgnore
//
//   In escape, csiParameters and csiIgnore a C0 control is carried out
//   where it stands and the sequence goes on: CR and LF act as in ground,
//   the others mean nothing to this console; CAN and SUB drop the sequence.
//
// In ground every byte but ESC, CR and LF is a glyph. Inside "ESC[" the
// digits and ";" build the parameters, "<=>?" are private markers and
// 0x20..0x2F intermediates (both kept, for the performer to judge), 0x40..0x7E
// is the final. ":" and any byte from 0x7F up break the sequence and are
// swallowed with it; an ESC drops it and starts anew. The parser only
// recognises: it hands glyph runs, line controls, complete sequences and
// dropped ones to a performer, which acts on them and alone knows what a
// sequence means. A write may end anywhere; the state carries to the next.
//
// Art sends the same few short sequences over and over (a screen's SGR
// lists). A performer that can repeat what it did for one (see
// `RemembersSequences`) is spared reading it again: a sequence of at most
// eight bytes after "ESC[" that the write holds whole is known by those
// bytes, in one of 256 slots, once the performer has said it keeps what the
// sequence did; when the same bytes come again the parser only names the
// slot. This made the art-like stream 48% faster, the catalogue 12%.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

inline constexpr int consoleMaxParameters = 16;
inline constexpr int consoleMaxParameterValue = 9999;
// How many short sequences the parser knows by their bytes at once.
inline constexpr int rememberedSequenceSlots = 256;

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
    std::uint8_t privateMarker = 0;  // '<' '=' '>' '?' when the sequence carries one
    std::uint8_t intermediate = 0;   // the last byte from 0x20..0x2F, if any
    // For a performer that remembers sequences: the slot this one is known
    // by from now on if the performer keeps what it did, or -1 (not short,
    // not whole in the write, or a control inside it).
    int rememberAs = -1;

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
    // The bytes after "ESC[" up to and including the final of each short
    // sequence the performer keeps, in the slot they hash to; 0 when empty
    // (a sequence's bytes are never 0: they end in a final).
    std::uint64_t rememberedSequences[rememberedSequenceSlots] = {};
    // The bytes the sequence being read is known by if it is kept. They end
    // at the first byte with bit 6 set; one that does not end the sequence
    // there breaks it, so a sequence performed whole ends at that byte.
    std::uint64_t slotBytes = 0;
};

// What a performer offers the parser (checked where the parser is used):
//   glyphs(bytes, n)    n >= 1 glyph bytes, none of them ESC, CR or LF
//   carriageReturn()    CR
//   lineFeed()          LF
//   perform(sequence)   a complete "ESC[" sequence
//   dropSequence()      a sequence abandoned: an escape other than "ESC[",
//                       a byte that breaks it, an ESC, CAN or SUB inside
//                       it, or a parameter beyond the bound
template <typename Performer>
concept ConsolePerformer = requires(Performer& p, const std::uint8_t* bytes, std::size_t n, const ControlSequence& s) {
    p.glyphs(bytes, n);
    p.carriageReturn();
    p.lineFeed();
    p.perform(s);
    p.dropSequence();
};

// A performer that remembers sequences sets `remembersSequences`, and then
//   perform(sequence)   returns true when it has kept what it did under
//                       `sequence.rememberAs` (never for -1)
//   repeatSequence(k)   the sequence it kept under slot k came again, byte
//                       for byte: do what was done then. A slot given anew
//                       to another sequence comes with its perform() first.
template <typename Performer>
concept RemembersSequences = Performer::remembersSequences && requires(Performer& p, const ControlSequence& s) {
    { p.perform(s) } -> std::same_as<bool>;
    p.repeatSequence(0);
};

namespace parser_detail {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

inline bool isLineControl(std::uint8_t b) { return b == ESC || b == CR || b == LF; }

// What a byte is to a sequence being read.
enum class SequenceByte : std::uint8_t {
    parameter,     // a digit or ";"
    final,         // 0x40..0x7E
    marker,        // "<=>?"
    intermediate,  // 0x20..0x2F
    escape,        // ESC: a new sequence
    carriageReturn,
    lineFeed,
    control,       // any other C0 control: nothing to this console
    cancel,        // CAN, SUB: the sequence is dropped
    breaking,      // ":" and 0x7F up: dropped, and the byte with it
};

constexpr std::array<SequenceByte, 256> sequenceBytes = [] {
    std::array<SequenceByte, 256> table{};
    table.fill(SequenceByte::breaking);
    for (int b = 0x00; b < 0x20; ++b) table[b] = SequenceByte::control;
    for (int b = 0x20; b < 0x30; ++b) table[b] = SequenceByte::intermediate;
    for (int b = '0'; b <= '9'; ++b) table[b] = SequenceByte::parameter;
    table[';'] = SequenceByte::parameter;
    for (int b = '<'; b <= '?'; ++b) table[b] = SequenceByte::marker;
    for (int b = 0x40; b <= 0x7E; ++b) table[b] = SequenceByte::final;
    table[ESC] = SequenceByte::escape;
    table[CR] = SequenceByte::carriageReturn;
    table[LF] = SequenceByte::lineFeed;
    table[0x18] = SequenceByte::cancel;
    table[0x1A] = SequenceByte::cancel;
    return table;
}();

// Where the glyphs from bytes[at] on end: the first ESC, CR or LF within
// the write's `length` bytes, or `length`. Sixteen bytes a step; the last
// few of a write are looked at as the end of its last sixteen, so a run
// there costs no loop either.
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

// A C0 control met inside a sequence, carried out where it stands. Returns
// false for CAN and SUB, which end the sequence.
template <typename Performer>
bool controlInSequence(ConsoleParser& parser, Performer& performer, SequenceByte kind) {
    parser.sequence.rememberAs = -1;  // its bytes no longer say all it did
    switch (kind) {
        case SequenceByte::carriageReturn: performer.carriageReturn(); return true;
        case SequenceByte::lineFeed: performer.lineFeed(); return true;
        case SequenceByte::cancel:
            parser.state = ParserState::ground;
            performer.dropSequence();
            return false;
        default: return true;
    }
}

inline void startSequence(ControlSequence& s) {
    s.count = 0;
    s.parameters[0] = 0;
    s.parameterOpen = false;
    s.privateMarker = 0;
    s.intermediate = 0;
    s.rememberAs = -1;
}

// A short sequence: its bytes from just after "ESC[" to its final, at most
// eight, as one word, and how many they are.
struct ShortSequence {
    std::uint64_t bytes = 0;  // 0: no final in the eight bytes
    unsigned length = 0;
};

// Reads the eight bytes at `bytes`, which the write must hold (reading
// fewer near a write's end cost the screens 2-4% for a gain of at most 2.5%
// on 77-byte writes). The first byte with bit 6 set (0x40..0x7F, 0xC0 up)
// ends a sequence or breaks it; either way the word ends there. Bytes
// before it that would break the sequence do no harm: a sequence is only
// ever known once the performer has been given it whole.
inline ShortSequence shortSequence(const std::uint8_t* bytes) {
    if constexpr (std::endian::native != std::endian::little) return {};
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t high = word & 0x4040404040404040ull;
    if (high == 0) return {};
    const unsigned last = static_cast<unsigned>(std::countr_zero(high)) / 8;
    return {word & (~0ull >> (56 - 8 * last)), last + 1};
}

inline int sequenceSlot(std::uint64_t sequence) {
    return static_cast<int>((sequence * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(unsigned{rememberedSequenceSlots})));
}

// The first step inside "ESC[", where the write holds eight more bytes: a
// short sequence known by its bytes is repeated, and the parser moves past
// it to ground; one not known yet gets the slot it would be kept in.
// Returns where the parser goes on.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t tryRememberedSequence(ConsoleParser& parser, Performer& performer,
                                                                const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    if (length - i < 8) return i;
    const ShortSequence found = shortSequence(bytes + i);
    if (found.bytes == 0) return i;
    const int slot = sequenceSlot(found.bytes);
    if (parser.rememberedSequences[slot] == found.bytes) {
        parser.state = ParserState::ground;
        performer.repeatSequence(slot);
        return i + found.length;
    }
    parser.sequence.rememberAs = slot;
    parser.slotBytes = found.bytes;
    return i;
}

// Escape: only "[" leads on; a second ESC drops the first and starts again.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t escape(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t i,
                                                 std::size_t length) {
    const std::uint8_t b = bytes[i++];
    if (b == '[') {
        startSequence(parser.sequence);
        parser.state = ParserState::csiParameters;
        if constexpr (RemembersSequences<Performer>) return tryRememberedSequence(parser, performer, bytes, i, length);
        return i;
    }
    const SequenceByte kind = sequenceBytes[b];
    if (kind >= SequenceByte::carriageReturn && kind <= SequenceByte::cancel) {
        controlInSequence(parser, performer, kind);
        return i;
    }
    if (b != ESC) parser.state = ParserState::ground;
    performer.dropSequence();
    return i;
}

// The parameter being read, a local while its bytes last.
struct ParameterCollector {
    int count;       // as ControlSequence::count
    unsigned value;  // parameters[count]
    bool open;       // it has a digit

    // One digit or ";", with no branch on which: in art the two come in no
    // pattern a predictor learns. A digit extends the parameter being read;
    // ";" moves on to the next, which starts at 0.
    void collect(ControlSequence& s, std::uint8_t b) {
        const unsigned digit = static_cast<unsigned>(b) - '0';
        const bool separator = digit > 9;
        unsigned next = value * 10 + (digit & 15u);
        next = next > consoleMaxParameterValue ? consoleMaxParameterValue : next;
        value = next & (static_cast<unsigned>(separator) - 1u);
        count += static_cast<int>(separator);
        s.parameters[count] = static_cast<int>(value);
        open = !separator;
    }

    void keep(ControlSequence& s) const {
        s.count = count;
        s.parameterOpen = open;
    }
};

// Digits and ";" from bytes[i] on, while the write lasts and the bound
// holds. Returns where they stop: at the write's end, at the first other
// byte, or at a parameter byte past the bound (`count` then at the bound).
inline std::size_t collectParameters(ControlSequence& s, ParameterCollector& c, const std::uint8_t* bytes, std::size_t i,
                                     std::size_t length) {
    for (; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (sequenceBytes[b] != SequenceByte::parameter) break;
        // Past the sixteenth ";" any parameter byte starts one too many.
        if (c.count == consoleMaxParameters) break;
        c.collect(s, b);
    }
    return i;
}

// Parameters of one or two digits, each with the byte after it, taken whole
// while three bytes of the write remain: art's are all of that kind, and a
// step a parameter in place of a step a byte made the screens 3-5% faster.
// Anything else (a third digit, an empty parameter, the bound, the write's
// end) is left to `collectParameters`. Returns where it stopped.
inline std::size_t readShortParameters(ControlSequence& s, ParameterCollector& c, const std::uint8_t* bytes, std::size_t i,
                                       std::size_t length) {
    while (!c.open && length - i >= 3 && c.count < consoleMaxParameters) {
        const unsigned first = static_cast<unsigned>(bytes[i]) - '0';
        if (first > 9) break;
        const unsigned second = static_cast<unsigned>(bytes[i + 1]) - '0';
        const unsigned third = static_cast<unsigned>(bytes[i + 2]) - '0';
        // Whether the parameter has two digits, and the byte after it,
        // chosen by masks: the number of digits comes in no pattern.
        const unsigned two = second <= 9;
        const unsigned after = second + ((third - second) & (0u - two));
        if (after <= 9) break;  // a third digit
        c.value = first + (first * 9 + second) * two;
        s.parameters[c.count] = static_cast<int>(c.value);
        const std::size_t digits = 1 + two;
        if (after != ';' - '0') {  // the parameter is the last: its final or another byte follows
            i += digits;
            c.open = true;
            break;
        }
        i += digits + 1;
        ++c.count;
        c.value = 0;
        s.parameters[c.count] = 0;
    }
    return i;
}

// The sequence is complete: handed to the performer, and known by its
// bytes from now on if the performer kept what it did.
template <typename Performer>
[[gnu::always_inline]] inline void finishSequence(ConsoleParser& parser, Performer& performer, std::uint8_t final) {
    ControlSequence& s = parser.sequence;
    s.final = final;
    parser.state = ParserState::ground;
    if constexpr (RemembersSequences<Performer>) {
        const int slot = s.rememberAs;
        if (performer.perform(s) && slot >= 0) parser.rememberedSequences[slot] = parser.slotBytes;
    } else {
        performer.perform(s);
    }
}

// CSI parameters: digits and separators into the bounded list, markers and
// intermediates noted, C0 controls carried out, up to the final.
template <typename Performer>
[[gnu::always_inline]] inline std::size_t csiParameters(ConsoleParser& parser, Performer& performer,
                                                        const std::uint8_t* bytes, std::size_t i, std::size_t length) {
    ControlSequence& s = parser.sequence;
    ParameterCollector c{s.count, static_cast<unsigned>(s.parameters[s.count]), s.parameterOpen};
    for (;;) {
        i = readShortParameters(s, c, bytes, i, length);
        i = collectParameters(s, c, bytes, i, length);
        if (i == length) {
            c.keep(s);
            return i;
        }
        const std::uint8_t b = bytes[i++];
        const SequenceByte kind = sequenceBytes[b];
        if (kind == SequenceByte::final) {
            s.count = c.count + (c.open ? 1 : 0);
            s.parameterOpen = false;
            finishSequence(parser, performer, b);
            return i;
        }
        switch (kind) {
            case SequenceByte::parameter:  // past the bound: the sequence is dropped whole
                c.keep(s);
                parser.state = ParserState::csiIgnore;
                performer.dropSequence();
                return i;
            case SequenceByte::marker: s.privateMarker = b; break;
            case SequenceByte::intermediate: s.intermediate = b; break;
            case SequenceByte::carriageReturn:
            case SequenceByte::lineFeed:
            case SequenceByte::control:
            case SequenceByte::cancel:
                if (!controlInSequence(parser, performer, kind)) {
                    c.keep(s);
                    return i;
                }
                break;
            default:  // ESC starts a new sequence; a breaking byte is swallowed with this one
                c.keep(s);
                parser.state = kind == SequenceByte::escape ? ParserState::escape : ParserState::ground;
                performer.dropSequence();
                return i;
        }
    }
}

// CSI ignore: the rest of a dropped sequence, up to its final.
template <typename Performer>
inline std::size_t csiIgnore(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t i,
                             std::size_t length) {
    while (i < length) {
        const std::uint8_t b = bytes[i++];
        const SequenceByte kind = sequenceBytes[b];
        switch (kind) {
            case SequenceByte::parameter:
            case SequenceByte::marker:
            case SequenceByte::intermediate: break;
            case SequenceByte::escape: parser.state = ParserState::escape; return i;
            case SequenceByte::carriageReturn:
            case SequenceByte::lineFeed:
            case SequenceByte::control: controlInSequence(parser, performer, kind); break;
            default:  // the final, CAN, SUB or a breaking byte: it ends here, already dropped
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
                i = escape(parser, performer, bytes, i, length);
                if (parser.state == ParserState::csiParameters) i = csiParameters(parser, performer, bytes, i, length);
                if (parser.state != ParserState::ground) return i;
                break;
        }
    }
    return i;
}

}  // namespace parser_detail

// Parses `length` bytes, handing what they hold to the performer in order.
// Inlined where it is used, so the performer is that caller's local, which
// no store into cell memory can reach (inlining it made the console 2-5%
// faster).
template <ConsolePerformer Performer>
[[gnu::always_inline]] inline void parseConsole(ConsoleParser& parser, Performer& performer, const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        switch (parser.state) {
            case ParserState::ground: i = parser_detail::ground(parser, performer, bytes, i, length); break;
            case ParserState::escape: i = parser_detail::escape(parser, performer, bytes, i, length); break;
            case ParserState::csiParameters:
                i = parser_detail::csiParameters(parser, performer, bytes, i, length);
                break;
            case ParserState::csiIgnore: i = parser_detail::csiIgnore(parser, performer, bytes, i, length); break;
        }
    }
}

}  // namespace pc
