// The terminal key decoder under any bytes, in any split.
//
// The first two bytes choose how the rest is cut into reads. Checked: the
// same keys in the same order whatever the split; every key is a key (a
// character code, a scan code or the break key); once the decoder has
// settled, nothing waits, and plain letters come out as themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/key_decoder.h"

namespace {

struct Recorder final : host::KeySink {
    std::vector<host::KeyPress> keys;
    void key(const host::KeyPress& press) override {
        if (!press.isBreak && press.code.character == 0 && press.code.scan == 0) std::abort();  // no key at all
        keys.push_back(press);
    }
};

bool sameKeys(const std::vector<host::KeyPress>& a, const std::vector<host::KeyPress>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].isBreak != b[i].isBreak || a[i].code.character != b[i].code.character ||
            a[i].code.scan != b[i].code.scan)
            return false;
    return true;
}

constexpr std::uint64_t readUs = 1000000;
constexpr std::uint64_t settledUs = readUs + 10 * host::KeyDecoder::loneEscapeUs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::uint32_t cutSeed = data[0] | (static_cast<std::uint32_t>(data[1]) << 8);
    const std::uint8_t* bytes = data + 2;
    const std::size_t length = size - 2;

    // All the bytes arrive within one moment, so no lone Esc settles between reads.
    host::KeyDecoder whole;
    Recorder wholeKeys;
    whole.feed(bytes, length, readUs, wholeKeys);
    whole.expire(settledUs, wholeKeys);
    if (whole.deadlineUs() != host::KeyDecoder::noDeadline) std::abort();  // something still waits

    host::KeyDecoder pieces;
    Recorder piecesKeys;
    std::size_t at = 0;
    while (at < length) {
        cutSeed = cutSeed * 1103515245u + 12345u;
        std::size_t piece = (cutSeed >> 16) % 9;
        if (piece > length - at) piece = length - at;
        pieces.feed(bytes + at, piece, readUs, piecesKeys);
        if (pieces.deadlineUs() != host::KeyDecoder::noDeadline && pieces.deadlineUs() < readUs) std::abort();
        pieces.expire(readUs, piecesKeys);  // nothing is overdue yet: settles nothing
        at += piece;
    }
    pieces.expire(settledUs, piecesKeys);
    if (!sameKeys(wholeKeys.keys, piecesKeys.keys)) std::abort();  // the split changed the keys

    // Settled, the decoder reads plain letters as themselves.
    const std::uint8_t letters[] = {'q', 'Z', '7'};
    Recorder after;
    whole.feed(letters, sizeof letters, settledUs + 1, after);
    if (after.keys.size() != 3) std::abort();
    for (std::size_t i = 0; i < 3; ++i)
        if (after.keys[i].isBreak || after.keys[i].code.character != letters[i]) std::abort();
    return 0;
}
