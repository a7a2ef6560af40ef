// Checks a record stream, as the console device receives it (each record
// followed by CR LF), against the rules of an art screen, and takes its
// figures.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace artc {

struct Violation {
    int record = 0;  // 1-based; 0 for the stream as a whole
    std::string rule;
};

struct StreamFigures {
    int records = 0, distinctRecords = 0, recordBytes = 0, bytesWritten = 0;
    int shortestRecord = 0, longestRecord = 0, fullRecords = 0;  // full: 75 bytes
    int sgr = 0, clears = 0, absoluteMoves = 0, cursorRights = 0, cursorUps = 0, cursorLefts = 0;
    int saves = 0, restores = 0;
    std::vector<int> moveRows;
    int rowEndBoundaries = 0, savedCursorBoundaries = 0, cursorUpBoundaries = 0, cursorUpAtColumnOne = 0;
    int column80Boundaries = 0;
    int glyphsInColumn80 = 0;
    int firstArtRow = 0, lastArtRow = 0, firstColumn = 0, lastColumn = 0;
    int endRow = 0, endColumn = 0;
    std::set<int> sgrValues;
};

struct StreamReport {
    std::vector<Violation> violations;
    StreamFigures figures;
};

StreamReport checkStream(const std::string& stream);
std::vector<std::string> splitRecords(const std::string& stream, bool& endsWithLineEnd);

// Rows scrolled off the top of a screen of `rows` rows by a picture whose
// end row is `endRow`.
inline int rowsScrolled(int endRow, int rows) { return endRow > rows ? endRow - rows : 0; }

}  // namespace artc
