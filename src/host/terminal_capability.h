// What the terminal named by TERM can do, from the terminfo database and
// the environment it runs in.
#pragma once

#include "host/terminal_frame.h"

namespace host {

// It can address the cursor: it is not "dumb", nor one whose terminfo entry
// lacks cursor addressing. A name terminfo does not know is given the
// benefit of the doubt.
bool terminalAddressesCursor(const char* term);

// What the environment says of the terminal, as the program finds it.
struct TerminalEnvironment {
    const char* term = nullptr;       // TERM
    const char* colorterm = nullptr;  // COLORTERM
    const char* tmux = nullptr;       // TMUX: inside tmux
    const char* sty = nullptr;        // STY: inside GNU screen
    // Inside tmux: whether the terminal tmux draws on takes 24-bit colour
    // (its "RGB" feature); -1 when unknown.
    int tmuxOuterRgb = -1;
};

struct TerminalTraits {
    ColourDepth depth = ColourDepth::palette256;  // how colours are written without the terminal's palette
    ScreenUse screen = ScreenUse::alternate;
};

// 24-bit colour where the terminal says it has it (COLORTERM, terminfo's RGB
// or Tc, tmux's outer terminal), else as many colours as terminfo's entry
// counts (256, 16, 8); the main screen where the entry has no alternate
// screen or GNU screen ignores it (its default).
TerminalTraits terminalTraits(const TerminalEnvironment& environment);

// Asks the tmux server of this session whether its client's terminal has
// the RGB feature: 1 yes, 0 no, -1 when tmux does not say.
int tmuxClientHasRgb();

}  // namespace host
