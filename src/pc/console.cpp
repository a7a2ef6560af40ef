#include "pc/console.h"

namespace pc {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

// New rows that scrolling brings in are blank on black.
constexpr Cell scrollBlank{0x20, 0x07};

void noteRow(AnsiConsole& console, const TextGrid& grid) {
    if (grid.cursorRow + 1 > console.usedRows) console.usedRows = grid.cursorRow + 1;
}

void lineFeed(AnsiConsole& console, TextGrid& grid) {
    if (grid.cursorRow + 1 < grid.rows) {
        ++grid.cursorRow;
    } else if (!console.growingCanvas) {
        scrollUp(grid, scrollBlank);
    }
    noteRow(console, grid);
}

// Glyphs up to the next ESC, CR or LF go straight into the cells.
std::size_t writeGlyphRun(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes,
                          std::size_t length) {
    const std::uint8_t attribute = consoleAttribute(console);
    std::size_t i = 0;
    for (; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b == ESC || b == CR || b == LF) break;
        if (console.wrapPending) {
            console.wrapPending = false;
            grid.cursorColumn = 0;
            lineFeed(console, grid);
        }
        grid.at(grid.cursorRow, grid.cursorColumn) = Cell{b, attribute};
        if (grid.cursorColumn + 1 < grid.columns) {
            ++grid.cursorColumn;
        } else if (console.deferredWrap) {
            console.wrapPending = true;
        } else {
            grid.cursorColumn = 0;
            lineFeed(console, grid);
        }
    }
    if (i > 0) noteRow(console, grid);
    return i;
}

int parameterOr(const AnsiConsole& console, int index, int fallback) {
    if (index >= console.parameterCount) return fallback;
    const int value = console.parameters[index];
    return value == 0 ? fallback : value;
}

void selectGraphicRendition(AnsiConsole& console) {
    if (console.parameterCount == 0) {
        console.parameters[0] = 0;
        console.parameterCount = 1;
    }
    bool unknownParameter = false;
    for (int i = 0; i < console.parameterCount; ++i) {
        const int p = console.parameters[i];
        switch (p) {
            case 0:
                console.foreground = 7;
                console.background = 0;
                console.bold = console.blink = console.reverse = console.conceal = false;
                break;
            case 1: console.bold = true; break;
            case 5: console.blink = true; break;
            case 7: console.reverse = true; break;
            case 8: console.conceal = true; break;
            case 22: console.bold = false; break;
            case 25: console.blink = false; break;
            case 27: console.reverse = false; break;
            case 28: console.conceal = false; break;
            case 39: console.foreground = 7; break;
            case 49: console.background = 0; break;
            default:
                if (p >= 30 && p <= 37) console.foreground = static_cast<std::uint8_t>(p - 30);
                else if (p >= 40 && p <= 47) console.background = static_cast<std::uint8_t>(p - 40);
                else unknownParameter = true;
                break;
        }
    }
    if (unknownParameter) ++console.ignoredSequences;
}

void eraseInDisplay(AnsiConsole& console, TextGrid& grid) {
    const Cell blank{0x20, consoleAttribute(console)};
    const int here = grid.cursorRow * grid.columns + grid.cursorColumn;
    switch (console.parameterCount > 0 ? console.parameters[0] : 0) {
        case 0: fillCells(grid, here, grid.rows * grid.columns, blank); break;
        case 1: fillCells(grid, 0, here + 1, blank); break;
        case 2:
            fillCells(grid, 0, grid.rows * grid.columns, blank);
            placeCursor(grid, 0, 0);  // as the DOS driver does
            break;
        default: ++console.ignoredSequences; break;
    }
}

void eraseInLine(AnsiConsole& console, TextGrid& grid) {
    const Cell blank{0x20, consoleAttribute(console)};
    const int rowStart = grid.cursorRow * grid.columns;
    const int here = rowStart + grid.cursorColumn;
    switch (console.parameterCount > 0 ? console.parameters[0] : 0) {
        case 0: fillCells(grid, here, rowStart + grid.columns, blank); break;
        case 1: fillCells(grid, rowStart, here + 1, blank); break;
        case 2: fillCells(grid, rowStart, rowStart + grid.columns, blank); break;
        default: ++console.ignoredSequences; break;
    }
}

void dispatchCsi(AnsiConsole& console, TextGrid& grid, std::uint8_t final) {
    console.wrapPending = false;
    if (console.privateMarker) {
        ++console.ignoredSequences;
        return;
    }
    const int row = grid.cursorRow, column = grid.cursorColumn;
    switch (final) {
        case 'm': selectGraphicRendition(console); break;
        case 'J': eraseInDisplay(console, grid); break;
        case 'K': eraseInLine(console, grid); break;
        case 'H':
        case 'f': placeCursor(grid, parameterOr(console, 0, 1) - 1, parameterOr(console, 1, 1) - 1); break;
        case 'A': placeCursor(grid, row - parameterOr(console, 0, 1), column); break;
        case 'B': placeCursor(grid, row + parameterOr(console, 0, 1), column); break;
        case 'C': placeCursor(grid, row, column + parameterOr(console, 0, 1)); break;
        case 'D': placeCursor(grid, row, column - parameterOr(console, 0, 1)); break;
        case 's':
            console.savedRow = row;
            console.savedColumn = column;
            break;
        case 'u': placeCursor(grid, console.savedRow, console.savedColumn); break;
        default: ++console.ignoredSequences; break;
    }
    if (final != 'm') noteRow(console, grid);
}

void startSequence(AnsiConsole& console) {
    console.parameterCount = 0;
    console.parameterStarted = false;
    console.privateMarker = false;
    for (int& p : console.parameters) p = 0;
}

// One byte inside "ESC[": parameters, separators, private markers, the final.
void csiByte(AnsiConsole& console, TextGrid& grid, std::uint8_t b) {
    if (b >= '0' && b <= '9') {
        if (!console.parameterStarted) {
            if (console.parameterCount == consoleMaxParameters) {
                console.state = ConsoleState::ignoreCsi;  // too many: drop the sequence whole
                ++console.ignoredSequences;
                return;
            }
            ++console.parameterCount;
            console.parameterStarted = true;
        }
        int& p = console.parameters[console.parameterCount - 1];
        p = p * 10 + (b - '0');
        if (p > consoleMaxParameterValue) p = consoleMaxParameterValue;
    } else if (b == ';') {
        if (!console.parameterStarted) {
            if (console.parameterCount == consoleMaxParameters) {
                console.state = ConsoleState::ignoreCsi;
                ++console.ignoredSequences;
                return;
            }
            ++console.parameterCount;  // an empty parameter counts as 0
        }
        console.parameterStarted = false;
    } else if (b == '?' || b == '=' || b == '>' || b == '<') {
        console.privateMarker = true;
    } else if (b >= 0x20 && b <= 0x2F) {
        console.privateMarker = true;  // intermediates: no meaning to this driver
    } else if (b >= 0x40 && b <= 0x7E) {
        console.state = ConsoleState::ground;
        dispatchCsi(console, grid, b);
    } else if (b == ESC) {
        console.state = ConsoleState::escape;
        ++console.ignoredSequences;  // the unfinished sequence is dropped
    } else {
        console.state = ConsoleState::ground;  // malformed: swallowed with the sequence
        ++console.ignoredSequences;
    }
}

}  // namespace

std::uint8_t consoleAttribute(const AnsiConsole& console) {
    std::uint8_t fg = ansiToPcColour[console.foreground & 7];
    std::uint8_t bg = ansiToPcColour[console.background & 7];
    if (console.reverse) {
        const std::uint8_t t = fg;
        fg = bg;
        bg = t;
    }
    if (console.bold) fg |= 8;
    if (console.conceal) fg = bg;
    return static_cast<std::uint8_t>((console.blink ? 0x80 : 0) | (bg << 4) | fg);
}

void resetConsole(AnsiConsole& console) {
    const bool growing = console.growingCanvas;
    const bool deferred = console.deferredWrap;
    console = AnsiConsole{};
    console.growingCanvas = growing;
    console.deferredWrap = deferred;
}

void consoleWrite(AnsiConsole& console, TextGrid& grid, const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = bytes[i];
        switch (console.state) {
            case ConsoleState::ground:
                if (b == ESC) {
                    console.state = ConsoleState::escape;
                    ++i;
                } else if (b == CR) {
                    console.wrapPending = false;
                    grid.cursorColumn = 0;
                    ++i;
                } else if (b == LF) {
                    console.wrapPending = false;
                    lineFeed(console, grid);
                    ++i;
                } else {
                    i += writeGlyphRun(console, grid, bytes + i, length - i);
                }
                break;
            case ConsoleState::escape:
                ++i;
                if (b == '[') {
                    startSequence(console);
                    console.state = ConsoleState::csi;
                } else {
                    // two-byte escapes mean nothing here; a second ESC drops the first
                    if (b != ESC) console.state = ConsoleState::ground;
                    ++console.ignoredSequences;
                }
                break;
            case ConsoleState::csi:
                ++i;
                csiByte(console, grid, b);
                break;
            case ConsoleState::ignoreCsi:
                ++i;
                if (b >= 0x40 && b <= 0x7E) console.state = ConsoleState::ground;
                else if (b == ESC) console.state = ConsoleState::escape;
                else if (b < 0x20 || b > 0x7E) console.state = ConsoleState::ground;
                break;
        }
    }
}

}  // namespace pc
