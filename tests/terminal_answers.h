// What a terminal answers when the program asks at start: its 16 colours
// and then its device attributes. Shared by the pseudo-terminal tests.
#pragma once

#include <cstdio>
#include <string>

namespace terminal_answers {

// The palette query's answer: colour i is rgb:i000/0i00/00i0 (hex digit i).
inline std::string palette() {
    std::string answer;
    for (int i = 0; i < 16; ++i) {
        char entry[48];
        std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%x000/0%x00/00%x0\x1b\\", i, i, i, i);
        answer += entry;
    }
    return answer;
}

// The primary device attributes, as xterm answers them.
inline const std::string attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

}  // namespace terminal_answers
