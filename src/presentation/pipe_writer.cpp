/*
 * Writes one line through screenOut, turning "|NN" codes into changes of textAttribute, with an
 * I/O check after each character written.
 */
#include <cstring>

#include "platform/services.h"
#include "presentation/sequence.h"

using namespace platform;

namespace {

// Tested in this order; the first equal one wins.
constexpr char pipeCodes[15][3] = {"15", "14", "13", "12", "11", "10", "09", "08",
                                   "07", "06", "05", "04", "03", "02", "01"};

}  // namespace

void writePiped(std::string_view text) {
    // The text is worked on as a copy of at most 255 bytes; anything longer is cut there.
    unsigned char copy[255];
    const std::size_t length = text.size() < sizeof copy ? text.size() : sizeof copy;
    std::memcpy(copy, text.data(), length);
    std::size_t p = 0;
    while (p < length) {
        if (copy[p] == '|') {
            if (p + 2 >= length) break;  // a code cut short by the end is dropped
            for (int i = 0; i < 15; ++i) {
                if (copy[p + 1] == pipeCodes[i][0] && copy[p + 2] == pipeCodes[i][1]) {
                    // "09" is at index 6, so 15 - 6 gives 9. An unknown code changes nothing but
                    // is still skipped.
                    textAttribute = static_cast<std::uint8_t>(15 - i);
                    break;
                }
            }
            p += 3;
        } else {
            writeChar(screenOut, copy[p]);
            checkIo();
            ++p;
        }
    }
    writeLineEnd(screenOut);
    checkIo();
}
