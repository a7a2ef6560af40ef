#include "pc/text_grid.h"

#include <cstring>

namespace pc {

void fillCells(TextGrid& grid, int fromIndex, int toIndex, Cell blank) {
    // Four cells a store: clearing the screen and scrolling do this often.
    static_assert(sizeof(Cell) == 2);
    std::uint16_t pair;
    std::memcpy(&pair, &blank, sizeof pair);
    const std::uint64_t four = pair * 0x0001000100010001ull;
    Cell* cell = grid.cells + fromIndex;
    int count = toIndex - fromIndex;
    for (; count >= 4; count -= 4, cell += 4) std::memcpy(static_cast<void*>(cell), &four, sizeof four);
    for (; count > 0; --count) *cell++ = blank;
}

void scrollUp(TextGrid& grid, Cell blank) {
    const int rowCells = grid.columns;
    std::memmove(grid.cells, grid.cells + rowCells,
                 sizeof(Cell) * static_cast<std::size_t>(rowCells * (grid.rows - 1)));
    fillCells(grid, rowCells * (grid.rows - 1), rowCells * grid.rows, blank);
}

}  // namespace pc
