// A grid of text cells with a cursor: the memory the console and the direct
// screen writer draw into. The VGA adapter owns one; artc uses a tall one.
#pragma once

#include <cstdint>

namespace pc {

struct Cell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
};

struct TextGrid {
    Cell* cells = nullptr;  // the screen: rows * columns, row by row
    int columns = 80;
    int rows = 25;
    int cursorRow = 0;      // 0-based
    int cursorColumn = 0;   // 0-based
    bool scrolls = true;    // false for a canvas taller than any picture
    // Memory the screen may slide down when it scrolls, as the adapter's
    // start address does: `cells` lies within it, with room beyond. A grid
    // without it (0 cells) scrolls by moving its rows.
    Cell* memory = nullptr;
    int memoryCells = 0;

    Cell& at(int row, int column) { return cells[row * columns + column]; }
    const Cell& at(int row, int column) const { return cells[row * columns + column]; }
};

// The cursor's only movers: every write of the cursor, by the console and
// by the direct screen output alike, goes through these, so no caller can
// leave it off the grid.

// To (row, column), 0-based, stopping at the edges.
inline void placeCursor(TextGrid& grid, int row, int column) {
    grid.cursorRow = row < 0 ? 0 : (row >= grid.rows ? grid.rows - 1 : row);
    grid.cursorColumn = column < 0 ? 0 : (column >= grid.columns ? grid.columns - 1 : column);
}

inline void carriageReturn(TextGrid& grid) { grid.cursorColumn = 0; }

// `cells` to the right, by one who knows they end inside the row (as a
// glyph run that stops short of the last column): nothing to clamp.
inline void moveAlongRow(TextGrid& grid, int cells) { grid.cursorColumn += cells; }

void fillCells(TextGrid& grid, int fromIndex, int toIndex, Cell blank);
// Moves every row up by one; the new bottom row is filled with `blank`.
// With memory to spare the screen's start moves on a row and nothing is
// copied; only where the memory ends do the rows go back to its start.
void scrollUp(TextGrid& grid, Cell blank);

// One row down in the same column; on the bottom row the screen scrolls up
// and the row brought in is `blank`. A grid that does not scroll (a canvas)
// keeps the cursor on its last row.
inline void lineFeed(TextGrid& grid, Cell blank) {
    if (grid.cursorRow + 1 < grid.rows) ++grid.cursorRow;
    else if (grid.scrolls) scrollUp(grid, blank);
}

// Past the cell just written: one column right, and from the last column at
// once to the start of the next row.
inline void advanceCursor(TextGrid& grid, Cell blank) {
    if (grid.cursorColumn + 1 < grid.columns) {
        ++grid.cursorColumn;
    } else {
        carriageReturn(grid);
        lineFeed(grid, blank);
    }
}

}  // namespace pc
