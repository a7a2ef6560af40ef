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
    Cell* cells = nullptr;  // rows * columns, row by row
    int columns = 80;
    int rows = 25;
    int cursorRow = 0;      // 0-based
    int cursorColumn = 0;   // 0-based

    Cell& at(int row, int column) { return cells[row * columns + column]; }
    const Cell& at(int row, int column) const { return cells[row * columns + column]; }
};

// Every cursor move ends here, so no caller can leave the cursor off the grid.
inline void placeCursor(TextGrid& grid, int row, int column) {
    grid.cursorRow = row < 0 ? 0 : (row >= grid.rows ? grid.rows - 1 : row);
    grid.cursorColumn = column < 0 ? 0 : (column >= grid.columns ? grid.columns - 1 : column);
}

void fillCells(TextGrid& grid, int fromIndex, int toIndex, Cell blank);
// Moves every row up by one; the new bottom row is filled with `blank`.
void scrollUp(TextGrid& grid, Cell blank);

}  // namespace pc
