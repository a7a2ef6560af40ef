#include "host/key_decoder.h"

#include <string_view>

#include "host/cp437.h"

namespace host {
namespace {

constexpr std::uint8_t esc = 0x1B;

// The BIOS scan codes of an extended key alone and with each modifier.
struct ExtendedKey {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedKey upKey{0x48, 0x48, 0x8D, 0x98}, downKey{0x50, 0x50, 0x91, 0xA0};
constexpr ExtendedKey leftKey{0x4B, 0x4B, 0x73, 0x9B}, rightKey{0x4D, 0x4D, 0x74, 0x9D};
constexpr ExtendedKey homeKey{0x47, 0x47, 0x77, 0x97}, endKey{0x4F, 0x4F, 0x75, 0x9F};
constexpr ExtendedKey pgupKey{0x49, 0x49, 0x84, 0x99}, pgdnKey{0x51, 0x51, 0x76, 0xA1};
constexpr ExtendedKey insKey{0x52, 0x52, 0x92, 0xA2}, delKey{0x53, 0x53, 0x93, 0xA3};
constexpr ExtendedKey centreKey{0x4C, 0x4C, 0x8F, 0x4C};
constexpr ExtendedKey shiftTabKey{0x0F, 0x0F, 0x94, 0xA5};

constexpr ExtendedKey functionKey(int n) {  // n = 1..12
    if (n == 11) return {0x85, 0x87, 0x89, 0x8B};
    if (n == 12) return {0x86, 0x88, 0x8A, 0x8C};
    const auto i = static_cast<std::uint8_t>(n - 1);
    return {static_cast<std::uint8_t>(0x3B + i), static_cast<std::uint8_t>(0x54 + i),
            static_cast<std::uint8_t>(0x5E + i), static_cast<std::uint8_t>(0x68 + i)};
}

// Modifier bits of the xterm form "CSI 1 ; m X": m - 1 = shift 1, alt 2, ctrl 4.
constexpr int shiftBit = 1, altBit = 2, ctrlBit = 4;

void deliver(KeySink& sink, std::uint8_t character, std::uint8_t scan) {
    KeyPress press;
    press.code = pc::KeyCode{character, scan};
    sink.key(press);
}

void deliverExtended(KeySink& sink, const ExtendedKey& key, int modifiers) {
    std::uint8_t scan = key.plain;
    if (modifiers & altBit) scan = key.alt;
    else if (modifiers & ctrlBit) scan = key.ctrl;
    else if (modifiers & shiftBit) scan = key.shift;
    deliver(sink, 0, scan);
}

void deliverBreak(KeySink& sink) {
    KeyPress press;
    press.isBreak = true;
    sink.key(press);
}

std::uint8_t scanOfPrintable(std::uint8_t c) { return scanCodeOfCharacter(unshiftedCharacter(c)); }

// A control byte as the key that types it.
void deliverControl(KeySink& sink, std::uint8_t c) {
    switch (c) {
        case 3: deliverBreak(sink); return;
        case 0: deliver(sink, 0, 0x03); return;  // Ctrl-@ is Ctrl-2, a key without a character
        case 8: deliver(sink, 8, scan::backspace); return;
        case 9: deliver(sink, 9, scan::tab); return;
        case 13: deliver(sink, 13, scan::enter); return;
        case 0x1C: deliver(sink, c, 0x2B); return;
        case 0x1D: deliver(sink, c, 0x1B); return;
        case 0x1E: deliver(sink, c, 0x07); return;
        case 0x1F: deliver(sink, c, 0x0C); return;
        case 0x7F: deliver(sink, 8, scan::backspace); return;  // what terminals send for Backspace
        default: deliver(sink, c, scanCodeOfCharacter(static_cast<std::uint8_t>(c + 'a' - 1))); return;
    }
}

void deliverPrintable(KeySink& sink, std::uint8_t c) { deliver(sink, c, scanOfPrintable(c)); }

// Alt with a character: 0 and the key's scan code (the digit row has its own).
void deliverAlt(KeySink& sink, std::uint8_t c) {
    c = unshiftedCharacter(c);  // Alt-Shift-a is Alt-a
    std::uint8_t scan = 0;
    if (c >= '1' && c <= '9') scan = static_cast<std::uint8_t>(0x78 + (c - '1'));
    else if (c == '0') scan = 0x81;
    else if (c == '-') scan = 0x82;
    else if (c == '=') scan = 0x83;
    else if (c == ' ') {
        deliver(sink, ' ', scan::space);
        return;
    } else scan = scanCodeOfCharacter(c);
    if (scan != 0) deliver(sink, 0, scan);
}

bool isFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool isParameterByte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }

struct Parameters {
    int values[4] = {};
    int count = 0;
    bool privateMarker = false;
};

// "1;5" -> {1, 5}; sub-parameters after ':' are skipped; a leading '<', '=',
// '>' or '?' marks a private form no key uses.
Parameters parseParameters(const std::uint8_t* bytes, int length) {
    Parameters p;
    bool inSub = false;
    bool any = false;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= '<' && b <= '?') {
            p.privateMarker = true;
        } else if (b == ';') {
            if (p.count < 4) ++p.count;
            inSub = false;
            any = true;
        } else if (b == ':') {
            inSub = true;
        } else if (b >= '0' && b <= '9' && !inSub && p.count < 4) {
            p.values[p.count] = p.values[p.count] * 10 + (b - '0');
            if (p.values[p.count] > 100000) p.values[p.count] = 100000;
            any = true;
        }
    }
    if (any && p.count < 4) ++p.count;
    return p;
}

int modifiersOf(const Parameters& p, int index) {
    if (p.count <= index || p.values[index] < 1) return 0;
    return p.values[index] - 1;
}

bool cursorKeyOfFinal(std::uint8_t final, ExtendedKey& key) {
    switch (final) {
        case 'A': key = upKey; return true;
        case 'B': key = downKey; return true;
        case 'C': key = rightKey; return true;
        case 'D': key = leftKey; return true;
        case 'H': key = homeKey; return true;
        case 'F': key = endKey; return true;
        case 'E': key = centreKey; return true;
        case 'P': key = functionKey(1); return true;
        case 'Q': key = functionKey(2); return true;
        case 'R': key = functionKey(3); return true;
        case 'S': key = functionKey(4); return true;
        default: return false;
    }
}

// The vt220 "CSI n ~" numbers (with rxvt's shifted function keys).
bool tildeKey(int number, ExtendedKey& key, int& extraModifiers) {
    extraModifiers = 0;
    switch (number) {
        case 1: case 7: key = homeKey; return true;
        case 2: key = insKey; return true;
        case 3: key = delKey; return true;
        case 4: case 8: key = endKey; return true;
        case 5: key = pgupKey; return true;
        case 6: key = pgdnKey; return true;
        case 11: case 12: case 13: case 14: case 15: key = functionKey(number - 10); return true;
        case 17: case 18: case 19: case 20: case 21: key = functionKey(number - 11); return true;
        case 23: key = functionKey(11); return true;
        case 24: key = functionKey(12); return true;
        case 25: case 26: key = functionKey(number - 22); extraModifiers = shiftBit; return true;
        case 28: case 29: key = functionKey(number - 23); extraModifiers = shiftBit; return true;
        case 31: case 32: case 33: case 34: key = functionKey(number - 24); extraModifiers = shiftBit; return true;
        default: return false;
    }
}

// CSI u: a Unicode key code with modifiers.
void deliverCodepoint(KeySink& sink, int codepoint, int modifiers) {
    switch (codepoint) {
        case 9:
            if (modifiers & shiftBit) deliverExtended(sink, shiftTabKey, modifiers & ~shiftBit);
            else deliver(sink, 9, scan::tab);
            return;
        case 13: deliver(sink, 13, scan::enter); return;
        case 27: deliver(sink, 27, scan::esc); return;
        case 127: case 8: deliver(sink, 8, scan::backspace); return;
        default: break;
    }
    if (codepoint < 0x20) {
        deliverControl(sink, static_cast<std::uint8_t>(codepoint));
        return;
    }
    if (codepoint < 0x7F) {
        auto c = static_cast<std::uint8_t>(codepoint);
        if (modifiers & altBit) {
            deliverAlt(sink, c);
            return;
        }
        if ((modifiers & ctrlBit) && ((c >= '@' && c <= '_') || (c >= 'a' && c <= 'z'))) {
            deliverControl(sink, static_cast<std::uint8_t>(c & 0x1F));
            return;
        }
        if ((modifiers & shiftBit) && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
        deliverPrintable(sink, c);
        return;
    }
    const int code = cp437FromUnicode(static_cast<char32_t>(codepoint));
    if (code > 0) deliver(sink, static_cast<std::uint8_t>(code), 0);
}

// "rgb:R/G/B", each of 1 to 4 hex digits: a colour as terminals report it.
bool isColourText(const std::uint8_t* text, int length) {
    if (length < 9 || std::string_view(reinterpret_cast<const char*>(text), 4) != "rgb:") return false;
    int components = 1, digits = 0;
    for (int i = 4; i < length; ++i) {
        const std::uint8_t c = text[i];
        if (c == '/') {
            if (digits == 0 || ++components > 3) return false;
            digits = 0;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
            if (++digits > 4) return false;
        } else {
            return false;
        }
    }
    return components == 3 && digits > 0;
}

}  // namespace

void KeyDecoder::clearPending() {
    sequenceLength_ = 0;
    sequenceTooLong_ = false;
}

void KeyDecoder::feed(const std::uint8_t* bytes, std::size_t length, std::uint64_t nowUs, KeySink& sink) {
    feedUs_ = nowUs;
    for (std::size_t i = 0; i < length; ++i) decodeByte(bytes[i], sink);
}

void KeyDecoder::expire(std::uint64_t nowUs, KeySink& sink) {
    if (deadlineUs() > nowUs) return;
    if (inString_) {
        // Esc then ']' typed slowly is Alt with it; a string closed by a lone
        // Esc with nothing after it is whole; any other is dropped.
        if (stringEscape_) finishString(sink);
        else if (stringLength_ == 0) deliverAlt(sink, ']');
        inString_ = stringEscape_ = false;
    } else if (sequenceLength_ == 1) {
        deliver(sink, 27, scan::esc);
    } else if (sequenceLength_ == 2) {
        deliverAlt(sink, sequence_[1]);  // Esc then '[' or 'O', typed slowly: Alt with it
    }
    clearPending();
    utf8Needed_ = 0;
}

std::uint64_t KeyDecoder::deadlineUs() const {
    if (sequenceLength_ == 0 && utf8Needed_ == 0 && !inString_) return noDeadline;
    return pendingSinceUs_ + loneEscapeUs;
}

void KeyDecoder::startFresh(std::uint8_t b, KeySink& sink) {
    if (b == esc || b >= 0x80) pendingSinceUs_ = feedUs_;
    if (b == esc) {
        sequence_[0] = esc;
        sequenceLength_ = 1;
        return;
    }
    if (b < 0x20 || b == 0x7F) {
        deliverControl(sink, b);
        return;
    }
    if (b < 0x7F) {
        deliverPrintable(sink, b);
        return;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        utf8Needed_ = 1;
        utf8Value_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8Needed_ = 2;
        utf8Value_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8Needed_ = 3;
        utf8Value_ = b & 0x07;
    }
    // Anything else is not UTF-8 and types nothing.
}

void KeyDecoder::stringByte(std::uint8_t b, KeySink& sink) {
    if (stringEscape_) {
        stringEscape_ = false;
        // ESC and something else closes the string too (rxvt-unicode ends its
        // answers with a lone ESC), and a new sequence begins: with this ESC,
        // or, when the byte is another ESC, with that one.
        finishString(sink);
        if (b == '\\') return;
        startFresh(esc, sink);
        if (b != esc) decodeByte(b, sink);
        return;
    }
    if (b == 0x07 || b == 0x9C) {  // BEL, or ST in its 8-bit form
        finishString(sink);
    } else if (b == esc) {
        stringEscape_ = true;
    } else if (b < 0x20) {
        // No answer holds a control: this is a key, and the string was none.
        inString_ = false;
        startFresh(b, sink);
    } else if (stringLength_ < maxStringBytes) {
        string_[stringLength_++] = b;
    } else {
        stringTooLong_ = true;
    }
}

void KeyDecoder::finishString(KeySink& sink) {
    inString_ = false;
    if (stringTooLong_) return;
    // "4;N;COLOUR": a colour of the palette.
    if (stringLength_ < 5 || string_[0] != '4' || string_[1] != ';') return;
    int at = 2, index = 0;
    while (at < stringLength_ && at < 5 && string_[at] >= '0' && string_[at] <= '9')
        index = index * 10 + (string_[at++] - '0');
    if (at == 2 || at >= stringLength_ || string_[at] != ';' || index > 15) return;
    ++at;
    if (!isColourText(string_ + at, stringLength_ - at)) return;
    sink.paletteReported(index, {string_ + at, static_cast<std::size_t>(stringLength_ - at)});
}

void KeyDecoder::decodeByte(std::uint8_t b, KeySink& sink) {
    if (inString_) {
        stringByte(b, sink);
        return;
    }
    if (utf8Needed_ > 0) {
        if ((b & 0xC0) == 0x80) {
            utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
            if (--utf8Needed_ == 0) {
                const int code = cp437FromUnicode(utf8Value_);
                if (code > 0) deliver(sink, static_cast<std::uint8_t>(code), 0);
            }
            return;
        }
        utf8Needed_ = 0;  // a broken character is dropped; the byte starts afresh
    }
    if (sequenceLength_ == 0) {
        startFresh(b, sink);
        return;
    }
    const int at = sequenceLength_;
    if (at < maxSequenceBytes) sequence_[at] = b;
    else sequenceTooLong_ = true;
    sequenceLength_ = at < maxSequenceBytes ? at + 1 : at;

    if (at == 1) {  // the byte after Esc
        if (b == '[' || b == 'O') return;
        clearPending();
        if (b == ']') {  // an OSC string, an answer of the terminal's
            inString_ = true;
            stringEscape_ = stringTooLong_ = false;
            stringLength_ = 0;
            return;
        }
        if (b == esc) {
            deliver(sink, 27, scan::esc);
            startFresh(b, sink);
        } else if (b == 0x7F) {
            deliver(sink, 0, 0x0E);  // Alt-Backspace
        } else if (b >= 0x20 && b < 0x7F) {
            deliverAlt(sink, b);
        } else {
            deliver(sink, 27, scan::esc);
            startFresh(b, sink);
        }
        return;
    }
    const bool ss3 = sequence_[1] == 'O';
    const bool linuxConsole = !ss3 && at >= 2 && sequence_[2] == '[';
    if (linuxConsole && at == 2) return;  // "ESC [ [" then one letter
    if (linuxConsole && at == 3) {
        clearPending();
        if (b >= 'A' && b <= 'E') deliverExtended(sink, functionKey(b - 'A' + 1), 0);
        else if (b < 0x20 || b >= 0x7F) startFresh(b, sink);
        return;
    }
    // rxvt ends some keys with '$', which is otherwise an intermediate byte.
    const bool rxvtFinal = !ss3 && b == '$';
    if (isParameterByte(b) || (isIntermediateByte(b) && !rxvtFinal)) return;
    if (isFinalByte(b) || rxvtFinal) {
        if (!sequenceTooLong_) {
            if (ss3) finishSs3(sink);
            else finishCsi(sink);
        } else if (!ss3 && b == 'c' && sequence_[2] == '?') {
            sink.attributesReported();  // a terminal with many features says so at length
        }
        clearPending();
        return;
    }
    // A control or non-ASCII byte breaks the sequence off: swallow what came
    // so far and take the byte as itself.
    clearPending();
    startFresh(b, sink);
}

void KeyDecoder::finishCsi(KeySink& sink) {
    const std::uint8_t final = sequence_[sequenceLength_ - 1];
    const Parameters p = parseParameters(sequence_ + 2, sequenceLength_ - 3);
    if (p.privateMarker) {
        if (final == 'c' && sequence_[2] == '?') sink.attributesReported();  // no key has this form
        return;
    }
    ExtendedKey key{};
    int extra = 0;
    switch (final) {
        case '~': case '$': case '^': case '@':
            if (p.count < 1 || !tildeKey(p.values[0], key, extra)) return;
            if (final == '$') extra |= shiftBit;
            if (final == '^') extra |= ctrlBit;
            if (final == '@') extra |= ctrlBit | shiftBit;
            deliverExtended(sink, key, modifiersOf(p, 1) | extra);
            return;
        case 'Z': deliverExtended(sink, shiftTabKey, modifiersOf(p, 1) & ~shiftBit); return;
        case 'u':
            if (p.count >= 1) deliverCodepoint(sink, p.values[0], modifiersOf(p, 1));
            return;
        case 'a': deliverExtended(sink, upKey, shiftBit); return;  // rxvt's shifted arrows
        case 'b': deliverExtended(sink, downKey, shiftBit); return;
        case 'c': deliverExtended(sink, rightKey, shiftBit); return;
        case 'd': deliverExtended(sink, leftKey, shiftBit); return;
        default: break;
    }
    if (!cursorKeyOfFinal(final, key)) return;
    // "CSI A" or "CSI 1 ; 5 A"; a lone number ("CSI 2 A") is no key.
    if (p.count == 1 && p.values[0] > 1) return;
    deliverExtended(sink, key, modifiersOf(p, 1));
}

void KeyDecoder::finishSs3(KeySink& sink) {
    const std::uint8_t final = sequence_[sequenceLength_ - 1];
    const Parameters p = parseParameters(sequence_ + 2, sequenceLength_ - 3);
    // Modifiers come as "ESC O 5 P" or "ESC O 1 ; 5 P".
    const int modifiers = p.count >= 2 ? modifiersOf(p, 1) : modifiersOf(p, 0);
    ExtendedKey key{};
    if (cursorKeyOfFinal(final, key)) {
        deliverExtended(sink, key, modifiers);
        return;
    }
    switch (final) {
        case 'a': deliverExtended(sink, upKey, ctrlBit); return;  // rxvt's control arrows
        case 'b': deliverExtended(sink, downKey, ctrlBit); return;
        case 'c': deliverExtended(sink, rightKey, ctrlBit); return;
        case 'd': deliverExtended(sink, leftKey, ctrlBit); return;
        case 'M': deliver(sink, 13, scan::enter); return;  // keypad Enter
        default: break;
    }
    // The application keypad: "ESC O j" to "ESC O y" and "ESC O X".
    struct KeypadKey {
        std::uint8_t final, character, scan;
    };
    constexpr KeypadKey keypad[] = {
        {'j', '*', 0x37}, {'k', '+', 0x4E}, {'l', ',', 0x33}, {'m', '-', 0x4A}, {'n', '.', 0x53},
        {'o', '/', 0x35}, {'p', '0', 0x52}, {'q', '1', 0x4F}, {'r', '2', 0x50}, {'s', '3', 0x51},
        {'t', '4', 0x4B}, {'u', '5', 0x4C}, {'v', '6', 0x4D}, {'w', '7', 0x47}, {'x', '8', 0x48},
        {'y', '9', 0x49}, {'X', '=', 0x0D}};
    for (const KeypadKey& k : keypad) {
        if (k.final == final) {
            deliver(sink, k.character, k.scan);
            return;
        }
    }
}

}  // namespace host
