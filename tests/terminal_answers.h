// What a terminal answers when the program asks at start: its 16 colours
// and then its device attributes. Shared by the pseudo-terminal tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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

// How each terminal answers a colour query and the device attributes, as
// captured from the terminal itself.
struct AnswerForm {
    const char* terminal;
    const char* colourEnd;   // what closes each colour answer; nullptr: no colour answers
    const char* attributes;  // its device attributes
};

inline const std::vector<AnswerForm>& answerForms() {
    static const std::vector<AnswerForm> forms = {
        {"xterm", "\x1b\\", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
        {"rxvt-unicode", "\x1b", "\x1b[?1;2c"},  // a lone ESC closes each colour
        {"st", "\a", "\x1b[?6c"},
        {"konsole", "\a", "\x1b[?62;1;4c"},
        {"kitty", "\x1b\\", "\x1b[?62;c"},
        {"alacritty", "\x1b\\", "\x1b[?6c"},
        {"vte", "\x1b\\", "\x1b[?65;1;9c"},
        {"8-bit ST", "\x9c", "\x1b[?62c"},
        {"tmux", nullptr, "\x1b[?1;2c"},
        {"screen", nullptr, "\x1b[?1;2c"},
    };
    return forms;
}

// The colour answer for colour `index` in 16-bit components.
inline std::string colourAnswer(int index, unsigned rgb, const char* end) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x%s", index, (rgb >> 16) & 255,
                  (rgb >> 16) & 255, (rgb >> 8) & 255, (rgb >> 8) & 255, rgb & 255, rgb & 255, end);
    return entry;
}

// The whole answer of a terminal of this form to the start's query: the 16
// colours (colour i as i * 0x111111), then the attributes.
inline std::string startAnswer(const AnswerForm& form) {
    std::string answer;
    if (form.colourEnd)
        for (int i = 0; i < 16; ++i) answer += colourAnswer(i, static_cast<unsigned>(i) * 0x111111u, form.colourEnd);
    return answer + form.attributes;
}

}  // namespace terminal_answers
