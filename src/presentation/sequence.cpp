/*
 * Runs the show in one fixed order: the first screen and the credits are drawn between an
 * immediate and a timed fade, the other screens after a mode change, with a key awaited after
 * every screen.
 */
#include "presentation/sequence.h"

#include "palette/fader.h"
#include "platform/services.h"
#include "screens/screen_stream.h"

// The program, in the services' own words.
using namespace platform;

namespace {

constexpr std::uint16_t textMode80x50 = textMode80x25 | font8x8Flag;

}  // namespace

// Bit 5 of the start byte is the cursor-off bit; cursorScanLines returns false on it.
void hideCursor() { setCursorShape(0x20, 0x00); }

void showCursor() { setCursorShape(0x07, 0x07); }

void runPresentation() {
    startServices();
    hideCursor();
    readPalette(savedPalette);
    fadeImmediate(savedPalette, true);
    clearScreen();
    drawScreen(artScreens[0]);
    fadeTimed(savedPalette, false);
    readKey();
    for (std::size_t screen = 1; screen < artScreenCount; ++screen) {
        fadeTimed(savedPalette, true);
        setTextMode(textMode80x50);
        hideCursor();
        if (screen != 2) clearScreen();  // screen 3 clears itself
        drawScreen(artScreens[screen]);
        readKey();
    }
    fadeTimed(savedPalette, true);
    setTextMode(textMode80x25);
    hideCursor();
    // Read anew after the mode change, before the fade below alters the palette.
    readPalette(savedPalette);
    fadeImmediate(savedPalette, true);
    writePiped(creditGroupLine);
    writePiped(creditCoderLine);
    fadeTimed(savedPalette, false);
    showCursor();
    exitProgram(0);
}
