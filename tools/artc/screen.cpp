/*
 * Runs bytes through the console into a Screen's cells and copies those cells out as pictures with
 * their blanks normalised.
 */
#include "screen.h"

#include <cstdint>

namespace artc {

// The cells and the grid must agree in size: 0 rows means 1000 * 80 = 80000 cells and no
// scrolling.
Screen::Screen(int rows, bool deferredWrap)
    : cells_(static_cast<std::size_t>((rows == 0 ? canvasRows : rows) * screenColumns)) {
    grid_.columns = screenColumns;
    grid_.rows = rows == 0 ? canvasRows : rows;
    grid_.scrolls = rows != 0;
    console_.deferredWrap = deferredWrap;
}

void Screen::write(std::string_view bytes) {
    pc::consoleWrite(console_, cells_, grid_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool Picture::rowBlank(int row) const {
    for (int column = 1; column <= screenColumns; ++column)
        if (!isBlank(at(row, column))) return false;
    return true;
}

Picture capture(const Screen& screen, int fromRow, int toRow) {
    Picture picture;
    picture.rows = toRow - fromRow + 1;
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = 1; column <= screenColumns; ++column) picture.cells.push_back(normalised(screen.at(row, column)));
    return picture;
}

Picture captureArt(const Screen& canvas) {
    int lastRow = 0;
    // The last row with art wins. A blank canvas leaves lastRow at 0, and capture then gives 0 - 1
    // + 1 = 0 rows and no cells.
    for (int row = 1; row <= canvas.grid().rows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            if (!isBlank(canvas.at(row, column))) lastRow = row;
    return capture(canvas, 1, lastRow);
}

}  // namespace artc
