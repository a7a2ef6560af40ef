// The emulated PC as a whole: what the services drive and the hosts show.
#pragma once

#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/vga.h"

namespace pc {

// The console device delivers bytes at the pace of a 57,600 bps line, so a
// picture taller than the screen is seen scrolling while it is drawn.
inline constexpr int consoleBytesPerSecond = 7200;

struct Machine {
    VgaAdapter vga{};
    AnsiConsole console{};
    KeyBuffer keyboard{};
};

}  // namespace pc
