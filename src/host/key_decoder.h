// Turns the bytes a terminal sends for key presses into BIOS key codes.
//
// Printable characters and controls become their character code (UTF-8
// characters their code page 437 code, where it has one); function, cursor
// and editing keys in their CSI, SS3, rxvt, Linux console, vt220, modifier
// and CSI u forms become 0 and the PC scan code. The byte 3 (Ctrl-C) is the
// break key. A lone Esc is a key once 50 ms pass without a following byte; an
// unknown sequence is swallowed whole. A sequence split across reads decodes
// as if it came in one. The terminal's answers to the host's queries (OSC
// strings, device attributes) are never keys: palette colours and device
// attributes go to the sink as such, anything else is swallowed. A string
// ends at BEL, ST (ESC \ or the byte 0x9C) or at an ESC that begins
// something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "host/keys.h"

namespace host {

class KeySink {
public:
    virtual void key(const KeyPress& press) = 0;
    // "OSC 4 ; index ; colour": the terminal's colour `index` (0..15) is
    // `colourText`, printable ASCII as the terminal wrote it ("rgb:ffff/0000/0000").
    virtual void paletteReported(int index, std::span<const std::uint8_t> colourText) {
        (void)index;
        (void)colourText;
    }
    // The answer to a primary device attributes request ("CSI ? ... c").
    virtual void attributesReported() {}

protected:
    ~KeySink() = default;
};

class KeyDecoder {
public:
    static constexpr std::uint64_t loneEscapeUs = 50000;
    static constexpr std::uint64_t noDeadline = std::numeric_limits<std::uint64_t>::max();

    // Decodes bytes that arrived at nowUs; keys go to the sink in order.
    void feed(const std::uint8_t* bytes, std::size_t length, std::uint64_t nowUs, KeySink& sink);
    // Call when no byte is waiting: settles what is overdue (a lone Esc).
    void expire(std::uint64_t nowUs, KeySink& sink);
    // When expire has something to settle; noDeadline when nothing waits.
    std::uint64_t deadlineUs() const;

private:
    void decodeByte(std::uint8_t byte, KeySink& sink);
    void startFresh(std::uint8_t byte, KeySink& sink);
    void finishCsi(KeySink& sink);
    void finishSs3(KeySink& sink);
    void clearPending();
    // Inside an OSC string: collects it up to BEL or ST.
    void stringByte(std::uint8_t byte, KeySink& sink);
    void finishString(KeySink& sink);

    static constexpr int maxSequenceBytes = 32;
    std::uint8_t sequence_[maxSequenceBytes] = {};
    int sequenceLength_ = 0;     // 0: not inside an escape sequence
    bool sequenceTooLong_ = false;
    int utf8Needed_ = 0;         // continuation bytes still to come
    char32_t utf8Value_ = 0;
    static constexpr int maxStringBytes = 64;
    bool inString_ = false;      // after "ESC ]"
    bool stringEscape_ = false;  // an ESC inside the string: ST when a backslash follows
    bool stringTooLong_ = false;
    int stringLength_ = 0;
    std::uint8_t string_[maxStringBytes] = {};
    std::uint64_t pendingSinceUs_ = 0;  // when the waiting sequence began
    std::uint64_t feedUs_ = 0;
};

}  // namespace host
