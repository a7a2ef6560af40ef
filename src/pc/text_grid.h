// A screen of text in a memory of cells, with a cursor: what the console and
// the direct screen writer draw into. The VGA adapter keeps one in its text
// memory; artc keeps a tall one in its own.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

struct Cell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
};

// Where the screen starts in its memory, its size and its cursor: numbers
// only, so whatever keeps one beside its memory (the adapter, artc's canvas)
// is copied whole by the compiler, and the copy's screen lies in the copy's
// memory. The memory is handed in beside the grid wherever cells are drawn.
struct TextGrid {
    // Cells before the screen's first, as the CRT controller's start address:
    // the screen slides down its memory as it scrolls.
    int start = 0;
    int columns = 80;
    int rows = 25;
    int cursorRow = 0;      // 0-based
    int cursorColumn = 0;   // 0-based
    bool scrolls = true;    // false for a canvas taller than any picture
};

// A look at a screen for those who only read it: the grid's numbers and its
// cells. Made where it is needed and read at once: the next scroll may move
// the screen away from the cells it points to.
struct TextView : TextGrid {
    const Cell* cells = nullptr;  // rows * columns, row by row

    const Cell& at(int row, int column) const { return cells[row * columns + column]; }
};

// The screen's cells in the memory it lies in, from its start on.
inline Cell* screenCells(std::span<Cell> memory, const TextGrid& grid) { return memory.data() + grid.start; }
inline Cell& cellAt(std::span<Cell> memory, const TextGrid& grid, int row, int column) {
    return screenCells(memory, grid)[row * grid.columns + column];
}
inline TextView textView(std::span<const Cell> memory, const TextGrid& grid) {
    return TextView{grid, memory.data() + grid.start};
}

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

// Cells `fromIndex` to `toIndex` of the screen, counted row by row.
void fillCells(std::span<Cell> memory, const TextGrid& grid, int fromIndex, int toIndex, Cell blank);
// Moves every row up by one; the new bottom row is filled with `blank`.
// With memory to spare below the screen its start moves on a row and
// nothing is copied; only where the memory ends do the rows go back to its
// start. A memory just the screen's size always moves its rows.
void scrollUp(std::span<Cell> memory, TextGrid& grid, Cell blank);

// One row down in the same column; on the bottom row the screen scrolls up
// and the row brought in is `blank`. A grid that does not scroll (a canvas)
// keeps the cursor on its last row.
inline void lineFeed(std::span<Cell> memory, TextGrid& grid, Cell blank) {
    if (grid.cursorRow + 1 < grid.rows) ++grid.cursorRow;
    else if (grid.scrolls) scrollUp(memory, grid, blank);
}

// Past the cell just written: one column right, and from the last column at
// once to the start of the next row.
inline void advanceCursor(std::span<Cell> memory, TextGrid& grid, Cell blank) {
    if (grid.cursorColumn + 1 < grid.columns) {
        ++grid.cursorColumn;
    } else {
        carriageReturn(grid);
        lineFeed(memory, grid, blank);
    }
}

}  // namespace pc
