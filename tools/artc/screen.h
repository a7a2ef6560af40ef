// An 80-column console of the project's own kind, with the cells it draws
// into: a fixed number of rows that scroll, or a tall canvas that never does.
#pragma once

#include <string_view>
#include <vector>

#include "pc/console.h"
#include "pc/text_grid.h"

namespace artc {

inline constexpr int screenColumns = 80;
// Rows of the never-scrolling canvas; a picture must end above its last row.
inline constexpr int canvasRows = 1000;

class Screen {
public:
    // rows == 0 gives the growing canvas.
    explicit Screen(int rows, bool deferredWrap = false);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void write(std::string_view bytes);
    pc::TextView grid() const { return pc::textView(cells_, grid_); }
    const pc::AnsiConsole& console() const { return console_; }
    // 1-based picture coordinates.
    pc::Cell at(int row, int column) const { return grid().at(row - 1, column - 1); }
    int cursorRow() const { return grid_.cursorRow + 1; }
    int cursorColumn() const { return grid_.cursorColumn + 1; }

private:
    std::vector<pc::Cell> cells_;
    pc::TextGrid grid_;
    pc::AnsiConsole console_;
};

// A blank is a space on black: its foreground (and blink) cannot be seen.
inline bool isBlank(pc::Cell cell) { return cell.character == 0x20 && (cell.attribute & 0x70) == 0; }
inline pc::Cell normalised(pc::Cell cell) { return isBlank(cell) ? pc::Cell{0x20, 0x07} : cell; }

// A picture: cells row by row, 80 a row, blanks normalised; `rows` is the
// last row that holds art.
struct Picture {
    int rows = 0;
    std::vector<pc::Cell> cells;
    pc::Cell at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)];
    }
    bool rowBlank(int row) const;
};

// Rows fromRow..toRow (1-based) of a screen, as a picture of that many rows
// (trailing blank rows included, so pictures of screens compare row by row).
Picture capture(const Screen& screen, int fromRow, int toRow);
// The whole drawing of a canvas, cut after its last art row.
Picture captureArt(const Screen& canvas);

}  // namespace artc
