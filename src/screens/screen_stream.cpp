/*
 * Plays an art screen record by record through conOut, checking for an I/O error after each step.
 */
#include "screens/screen_stream.h"

using namespace platform;

TextStream conOut;

void drawScreen(ArtScreen screen) {
    openStream(conOut, "CON");
    checkIo();
    for (const ArtRecord& record : screen) {
        writeText(conOut, record);
        writeLineEnd(conOut);
        checkIo();
    }
    closeStream(conOut);
    checkIo();
}
