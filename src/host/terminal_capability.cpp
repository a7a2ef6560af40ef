#include "host/terminal_capability.h"

#include <cstdio>
#include <cstring>

// Last: the terminfo header defines macros (`columns`, `lines`) that no
// other header may meet.
#include <term.h>

namespace host {
namespace {

bool startsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool hasString(const char* name) {
    const char* const value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

bool terminalAddressesCursor(const char* term) {
    if (term == nullptr || *term == '\0') return true;
    if (std::strcmp(term, "dumb") == 0) return false;
    int error = 0;
    TERMINAL* const before = cur_term;
    if (setupterm(term, -1, &error) != 0) return true;
    const bool addresses = hasString("cup");
    del_curterm(set_curterm(before));
    return addresses;
}

TerminalTraits terminalTraits(const TerminalEnvironment& environment) {
    TerminalTraits traits;
    const bool inTmux = environment.tmux != nullptr && *environment.tmux != '\0';
    // GNU screen draws the alternate screen only when told to, and passes no 24-bit colour.
    const bool inScreen = !inTmux && environment.sty != nullptr && *environment.sty != '\0' &&
                          startsWith(environment.term, "screen");
    bool directColour = false;
    int colours = 256;
    bool alternateScreen = true;
    const char* const term = environment.term;
    if (term != nullptr && *term != '\0') {
        int error = 0;
        TERMINAL* const before = cur_term;
        if (setupterm(term, -1, &error) == 0) {
            colours = tigetnum("colors");
            if (colours < 0) colours = 8;  // an entry without colours: the 8 every ANSI terminal has
            directColour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0 || colours >= 0x1000000;
            alternateScreen = hasString("smcup");
            del_curterm(set_curterm(before));
        }
    }
    if (!inScreen && colourDepthFromColorterm(environment.colorterm) == ColourDepth::trueColour) directColour = true;
    // tmux converts 24-bit colour for an outer terminal that lacks it coarsely: it
    // gets it only where the outer terminal has it, and otherwise the 256 chosen here.
    if (inTmux && environment.tmuxOuterRgb >= 0) directColour = environment.tmuxOuterRgb == 1;
    if (inScreen) directColour = false;
    if (directColour) traits.depth = ColourDepth::trueColour;
    else if (colours >= 256) traits.depth = ColourDepth::palette256;
    else if (colours >= 16) traits.depth = ColourDepth::ansi16;
    else traits.depth = ColourDepth::ansi8;
    traits.screen = alternateScreen && !inScreen ? ScreenUse::alternate : ScreenUse::main;
    return traits;
}

int tmuxClientHasRgb() {
    std::FILE* const answer = ::popen("tmux display-message -p '#{client_termfeatures}' 2>/dev/null", "r");
    if (answer == nullptr) return -1;
    char features[512] = {};
    const std::size_t length = std::fread(features, 1, sizeof features - 1, answer);
    const int status = ::pclose(answer);
    // Nothing when no client is attached: tmux cannot say.
    if (status != 0 || length == 0 || features[0] == '\n') return -1;
    // A comma-separated list: "256,RGB,bpaste,...".
    for (char* item = std::strtok(features, ",\n"); item != nullptr; item = std::strtok(nullptr, ",\n"))
        if (std::strcmp(item, "RGB") == 0) return 1;
    return 0;
}

}  // namespace host
