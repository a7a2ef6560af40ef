// Cuts a picture into the records of an art screen.
//
// Played on the console, record by record with a line end after each, the
// records draw exactly the picture on 80 columns and any number of rows from
// 25 up. The stream clears the screen, enters each of rows 2 to 25 by one
// absolute move (or the wrap after column 80) and later rows by a line end or
// the wrap; where a record must be cut inside a row, the line end is undone
// by a saved cursor (rows 7 to 24), a cursor-up (rows 25 and below) or, just
// before column 80, by going back up to column 80. Rows 1 to 6 are cut only
// at their end. No record exceeds 75 bytes; the last one ends "ESC[0m".
#pragma once

#include <string>
#include <vector>

#include "record_rules.h"
#include "screen.h"

namespace artc {

struct EncodeOptions {
    // Adds "ESC[255D" after the closing "ESC[0m", so the final line end
    // starts from column 1.
    bool endAtColumnOne = false;
};

// Throws ArtError naming the row when the rules cannot carry the picture.
std::vector<std::string> encodePicture(const Picture& picture, const EncodeOptions& options);

// The records as the console device receives them: each followed by CR LF.
std::string recordStream(const std::vector<std::string>& records);

}  // namespace artc
