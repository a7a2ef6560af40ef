#include "pc/text_grid.h"

#include <cstring>

namespace pc {

void fillCells(std::span<Cell> memory, const TextGrid& grid, int fromIndex, int toIndex, Cell blank) {
    // Four cells a store: clearing the screen and scrolling do this often.
    static_assert(sizeof(Cell) == 2);
    std::uint16_t pair;
    std::memcpy(&pair, &blank, sizeof pair);
    const std::uint64_t four = pair * 0x0001000100010001ull;
    Cell* cell = screenCells(memory, grid) + fromIndex;
    int count = toIndex - fromIndex;
    // Eight cells a step, which gcc makes one wide store: a cleared screen is thousands.
    for (; count >= 8; count -= 8, cell += 8) {
        std::memcpy(static_cast<void*>(cell), &four, sizeof four);
        std::memcpy(static_cast<void*>(cell + 4), &four, sizeof four);
    }
    for (; count >= 4; count -= 4, cell += 4) std::memcpy(static_cast<void*>(cell), &four, sizeof four);
    for (; count > 0; --count) *cell++ = blank;
}

void scrollUp(std::span<Cell> memory, TextGrid& grid, Cell blank) {
    const int rowCells = grid.columns;
    const int screenCells = rowCells * grid.rows;
    if (static_cast<std::size_t>(grid.start + screenCells + rowCells) <= memory.size()) {
        grid.start += rowCells;
    } else {
        std::memmove(memory.data(), memory.data() + grid.start + rowCells,
                     sizeof(Cell) * static_cast<std::size_t>(screenCells - rowCells));
        grid.start = 0;
    }
    fillCells(memory, grid, screenCells - rowCells, screenCells, blank);
}

}  // namespace pc
