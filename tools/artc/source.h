// Reading an ANSI art source: the SAUCE record, then the picture as the
// project's console draws it on a canvas that grows downward.
#pragma once

#include <string>

#include "screen.h"

namespace artc {

struct Sauce {
    bool present = false;
    std::string title, author, group, date;
    int width = 0;  // characters per line, 0 when not given
};

struct Source {
    Sauce sauce;
    std::string text;  // the bytes before the EOF byte and the SAUCE record
};

// Splits off the SAUCE record (and its comment block) and the EOF byte.
// Throws ArtError naming the place of a broken or foreign SAUCE record.
Source splitSource(const std::string& fileBytes);

// Plays the text on the growing canvas and returns what it drew. Throws
// ArtError for a sequence the console would ignore, a blinking cell, a
// picture taller than the canvas or one with no art at all.
Picture interpretSource(const Source& source);

// "line L, column C" of a byte offset in a text.
std::string placeOf(const std::string& text, std::size_t offset);
// A sequence as text: ESC shown as "ESC", other control bytes as \xHH.
std::string printable(std::string_view bytes);

}  // namespace artc
