#include "art_like_stream.h"

#include <cstdio>

namespace streamgen {
namespace {

// xorshift32: small, fast and the same everywhere, unlike the standard
// library's distributions.
struct Random {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// SGR lists of the kind ANSI art uses.
constexpr const char* sgrLists[] = {"0", "0;1", "1;30", "0;31;47", "0;32", "0;33;43", "1;34", "1;35",
                                    "36", "37;40", "30;46", "31;41", "1;37;47", "40", "42", "46", "33"};
constexpr char letters[] = "ANSIartSCRENabcdefghijklmnopq0123456789'[]";

}  // namespace

std::string artLikeStream(std::size_t bytes, std::uint32_t seed, int rows) {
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
            if (untilColour-- == 0) {
                stream += "\x1b[";
                stream += sgrLists[random.below(sizeof sgrLists / sizeof sgrLists[0])];
                stream += 'm';
                untilColour = 2 + static_cast<int>(random.below(5));
            }
            const std::uint32_t pick = random.below(16);
            if (pick == 0) stream += letters[random.below(sizeof letters - 1)];
            else stream += static_cast<char>(0xB0 + random.below(0x30));
        }
    }
    stream.resize(bytes);
    return stream;
}

std::string cursorMoveStream(std::size_t bytes, std::uint32_t seed, int rows) {
    Random random{seed ? seed : 1u};
    std::string stream;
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

}  // namespace streamgen
