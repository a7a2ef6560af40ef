#include "pc/text_grid.h"

#include <cstring>

namespace pc {

void fillCells(TextGrid& grid, int fromIndex, int toIndex, Cell blank) {
    for (int i = fromIndex; i < toIndex; ++i) grid.cells[i] = blank;
}

void scrollUp(TextGrid& grid, Cell blank) {
    const int rowCells = grid.columns;
    std::memmove(grid.cells, grid.cells + rowCells,
                 sizeof(Cell) * static_cast<std::size_t>(rowCells * (grid.rows - 1)));
    fillCells(grid, rowCells * (grid.rows - 1), rowCells * grid.rows, blank);
}

}  // namespace pc
