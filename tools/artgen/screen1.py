"""Screen 1, the title: the VaLMoRiX logo in chrome over the spaced PRESENTS
line.

The letters are drawn by hand cell by cell (below), all on one design: one
height (text rows 7 to 14, sixteen half-block pixels), stems two columns
wide, bars one cell high, bowls and corners rounded with upper and lower
half blocks, diagonals stepped with half blocks (the V's arms with side
halves, the R's leg and the X's bars with a lower and an upper half on each
side of a full block). The lower-case a, o and i stand as high as the
capitals, the i's dot standing over them in row 6.

The chrome is the classic one: a light sky of white over light grey above a
hard horizon at the middle of the letters, and below it a darker
reflection of green ground, darkest under the horizon, with light green
coming in only at the foot. Dark
grey is kept for the horizon line, the shaded sides and the outline, so the
logo's two ramps (grey, green) are PRESENTS's own colours. Light comes from
the upper left: a stem's left column is lit, its right column shaded and
edged with a dark grey half column. A thin dark grey line carries the
horizon through the gaps and counters from column 3 to 79, and a few
glints (0xC4 rays) flash off the letters' top corners.

What the records need: row 6 is written into the first record, after the
clear and the moves down to it (about 36 bytes are left for it), so it
holds only the glint over the o and the i's dot, in as few colours;
row 15 stays empty, because the quoted PRESENTS record starts with the move
to row 15 and then to row 16; the last glyph of row 14 is a bright colour
on black other than light green, so that P needs only its colour.
"""

from canvas import *

# Cell shapes: '#' full, '^' upper half, '_' lower half, '[' left half,
# ']' right half, '.' empty. Eight text rows per letter.
V = [
    "##.......##",
    "]#[.....]#[",
    ".##.....##.",
    ".]#[...]#[.",
    "..##...##..",
    "..]#[.]#[..",
    "...##.##...",
    "....###....",
]
A = [
    ".._#####_",
    "..]^..^##",
    ".......##",
    "_########",
    "##^...^##",
    "##.....##",
    "##_..._##",
    "^########",
]
L = [
    "##.....",
    "##.....",
    "##.....",
    "##.....",
    "##.....",
    "##.....",
    "##_....",
    "######[",
]
M = [
    "####....####",
    "##]#[..]#[##",
    "##.##..##.##",
    "##.]#[]#[.##",
    "##..####..##",
    "##..]##[..##",
    "##........##",
    "##........##",
]
O = [
    "._######_.",
    "]#^....^#[",
    "##......##",
    "##......##",
    "##......##",
    "##......##",
    "]#_...._#[",
    ".^######^.",
]
R = [
    "#######_..",
    "##....^#[.",
    "##...._#[.",
    "#######^..",
    "##..^#_...",
    "##...^#_..",
    "##....^#_.",
    "##.....^#_",
]
I = [
    "^^",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
    "##",
]
X = [
    "^#_...._#^",
    ".^#_.._#^.",
    "..^#__#^..",
    "...^##^...",
    "..._##_...",
    ".._#^^#_..",
    "._#^..^#_.",
    "_#^....^#_",
]

TOP_ROW = 7  # the letters' top text row; the foot is row 14
# Each letter and the column of its left edge.
LETTERS = [(V, 3), (A, 14), (L, 24), (M, 32), (O, 45), (R, 56), (I, 67), (X, 70)]

# The chrome, by the letter's text row k (0 top .. 7 foot) and the side of
# the stroke: a full cell's glyph, foreground and background.
W, LG, DG, G, LGN = WHITE, LGREY, DGREY, GREEN, LGREEN
FULL_CELL = [
    # lit (left column)      middle                 shaded (right column)
    [(UPPER, W, LG), (UPPER, W, LG), (UPPER, W, LG)],
    [(MEDIUM, W, LG), (LIGHT, W, LG), (FULL, LG, BLACK)],
    [(DARK, W, LG), (MEDIUM, W, LG), (LIGHT, W, LG)],
    [(FULL, W, BLACK), (DARK, W, LG), (MEDIUM, W, LG)],
    [(UPPER, DG, G), (UPPER, DG, G), (UPPER, DG, G)],
    [(FULL, G, BLACK), (LIGHT, DG, G), (MEDIUM, DG, G)],
    [(LIGHT, LGN, G), (FULL, G, BLACK), (LIGHT, DG, G)],
    [(DARK, LGN, G), (MEDIUM, LGN, G), (LIGHT, LGN, G)],
]
# Half cells: the colour of the upper pixel, of the lower pixel, and of a
# side half (both pixels), by row and side.
TOP_PX = [[W] * 3, [LG] * 3, [LG] * 3, [W, W, LG],
          [DG] * 3, [G] * 3, [G] * 3, [LGN, G, G]]
BOTTOM_PX = [[W] * 3, [W, LG, LG], [W, W, LG], [W, W, W],
             [G] * 3, [G] * 3, [LGN, G, G], [LGN, LGN, DG]]
SIDE_PX = [[W, LG, LG], [W, LG, LG], [W, LG, LG], [W, W, LG],
           [G] * 3, [G] * 3, [LGN, G, G], [LGN, G, DG]]


def cell_map():
    """(row, column) -> (shape, letter index, k)."""
    cells = {}
    for index, (glyph, left) in enumerate(LETTERS):
        for k, line in enumerate(glyph):
            for i, shape in enumerate(line):
                if shape != ".":
                    cells[(TOP_ROW + k, left + i)] = (shape, index, k)
    return cells


def draw_logo(cv):
    cells = cell_map()
    full = lambda r, c: cells.get((r, c), (".",))[0] == "#"
    for (row, column), (shape, index, k) in cells.items():
        left_open = not full(row, column - 1)
        right_open = not full(row, column + 1)
        side = 0 if left_open and not right_open else 2 if right_open and not left_open else 1
        above = cells.get((row - 1, column), (".",))[0]
        top_exposed = above in ".^"
        if shape == "#":
            spec = FULL_CELL[k][side]
            if top_exposed and 0 < k < 4:
                spec = (UPPER, W, LG)  # a lit top edge
            cv.cell(row, column, *spec)
        elif shape == "^":
            cv.cell(row, column, UPPER, TOP_PX[k][side])
        elif shape == "_":
            fg = W if k < 4 else BOTTOM_PX[k][side]
            cv.cell(row, column, LOWER, fg)
        else:
            cv.cell(row, column, LEFT if shape == "[" else RIGHT, SIDE_PX[k][side])
    return cells


def draw_outline(cv, cells):
    """The shaded side: a dark grey half column right of a letter's full
    right edge, where the gap to the next letter is open (not on the lit
    top row nor on the horizon line)."""
    for (row, column), (shape, index, k) in cells.items():
        nxt = (row, column + 1)
        if shape == "#" and nxt not in cells and column + 1 <= 79 and k not in (0, 4):
            cv.cell(row, column + 1, LEFT, DG)
        elif shape == "[" and nxt not in cells:
            char, fg, bg = cv.cells[(row, column)]
            if fg < 8:  # a dark half can be the background of the outline
                cv.cell(row, column, RIGHT, DG, fg)


def draw_horizon(cv, cells):
    """The horizon line carried on through the gaps and counters, from the
    V's left to the X's right, just under the letters' dark grey line."""
    row = TOP_ROW + 4
    for column in range(3, 80):
        if (row, column) not in cells and (row, column) not in cv.cells:
            cv.cell(row, column, STROKE, DG)


def draw_glints(cv):
    """A star on the o's crown, its rays in row 6 (the only art there with
    the i's dot); smaller rays off the M's shoulder and the R's bowl."""
    cv.cell(7, 30, STROKE, DG)
    cv.cell(7, 31, STROKE, W)
    cv.cell(7, 32, FULL, W)
    cv.cell(8, 32, UPPER, W, LG)
    cv.cell(7, 63, FULL, W)
    cv.cell(7, 64, STROKE, W)
    cv.cell(7, 65, STROKE, DG)
    cv.cell(6, 49, STROKE, DG)
    cv.cell(6, 50, LOWER, W)
    cv.cell(6, 51, STROKE, W)
    # The i's dot stands over the capitals' line.
    cv.cell(6, 67, LOWER, W)
    cv.cell(6, 68, LOWER, W)
    cv.cell(7, 50, FULL, W)


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    cells = draw_logo(cv)
    draw_outline(cv, cells)
    draw_horizon(cv, cells)
    draw_glints(cv)
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
