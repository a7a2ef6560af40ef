"""Screen 1, the title: the VaLMoRiX logo in chrome over the spaced PRESENTS
line.

The letters are drawn by hand cell by cell (below), all on one design: one
height (text rows 7 to 14, sixteen half-block pixels), stems two columns
wide, bars one cell high, bowls and corners rounded with upper and lower
half blocks, diagonals stepped with half blocks (the V's and M's with side
halves, the R's leg and the X's arms two full blocks between an upper and
a lower half, as heavy as the stems; the L's foot ends in a spur). The lower-case a, o and i stand as high as the capitals, the a's
terminal curling down in two steps, the i's dot standing over them in
row 6.

The chrome is the classic one: a sky of grey, darkest just under the lit
top rim and brightening to white at the horizon in the middle of the
letters, where the white meets the dark green of the reflection directly;
the green lightens to light green at the foot. Each cell's tone is given
by hand, so every letter is shaded on its own: the lit band follows the
bowls' curves and the diagonals' faces, the rounded corners and steps take
the in-between tone. The grey ramp and the green ramp are PRESENTS's own
colours. Light comes from the upper left: the left side of a stroke is lit,
the right side shaded and edged with a dark grey half column (in the
counters too). The dark band under the rim dips and rises from letter to
letter like a far range of hills mirrored in the chrome. One star, in the
open corner of the L.

What the records need: row 6 is written into the first record, after the
clear and the moves down to it (about 36 bytes are left for it), so it
holds only the i's dot, in as few colours;
row 15 stays empty, because the quoted PRESENTS record starts with the move
to row 15 and then to row 16; the last glyph of row 14 is a bright colour
on black other than light green, so that P needs only its colour.
"""

from canvas import *

# Each letter is two maps of eight text rows, drawn by hand. The shape:
# '#' full, '^' upper half, '_' lower half, '[' left half, ']' right half,
# '.' empty. The tone of each cell, by the key in TONES below: a full cell's
# glyph and colours, a half cell's colour. Every letter is shaded on its own
# (the lit band follows a bowl's curve, a diagonal's top face), and the
# rounded corners and steps take the in-between tone (light grey over the
# horizon, green under it).
V = [
    ("##.......##", "tt.......ts"),
    ("]#[.....]#[", "L5L.....L3L"),
    (".##.....##.", ".75.....53."),
    (".]#[...]#[.", ".WWL...W7L."),
    ("..##...##..", "..gg...gg.."),
    ("..]#[.]#[..", "..gag.gag.."),
    ("...##.##...", "...bg.ba..."),
    ("...]###[...", "...gcbag..."),
]
A = [
    ("._######_", ".LttttttL"),
    ("]#^....##", "L5L....5L"),
    (".^.....##", ".L.....7L"),
    ("._#######", ".L7WWWWW5"),
    ("##^....##", "ggg....gg"),
    ("##.....##", "ag.....ag"),
    ("##_..._##", "bag...gbg"),
    ("^########", "gcbbaaaca"),
]
L = [
    ("##.....", "ts....."),
    ("##.....", "5L....."),
    ("##.....", "75....."),
    ("##.....", "W7....."),
    ("##.....", "gg....."),
    ("##.....", "ag....."),
    ("##_..._", "bag...g"),
    ("#######", "cbbbaac"),
]
M = [
    ("####....####", "tttt....ttts"),
    ("##]#[..]#[##", "5LW3L..L3L5L"),
    ("##.##..##.##", "75.W5..53.75"),
    ("##.]#[]#[.##", "W7.W7LW5L.W5"),
    ("##..####..##", "gg..gggg..gg"),
    ("##..]##[..##", "ag..gagg..gg"),
    ("##........##", "ba........ag"),
    ("##........##", "cb........bg"),
]
O = [
    ("._######_.", ".LtttttsL."),
    ("]#^....^#[", "LWL....L3L"),
    ("##......##", "W5......3L"),
    ("##......##", "W7......5L"),
    ("##......##", "gg......gg"),
    ("##......##", "ag......gg"),
    ("]#_...._#[", "gbg....gag"),
    (".^######^.", ".gcbbaagg."),
]
R = [
    ("#######_..", "ttttttsL.."),
    ("##....^##.", "5L....L5L."),
    ("##...._##.", "75....L73."),
    ("#######^..", "W7WW775L.."),
    ("##.^##_...", "gg.gggg..."),
    ("##..^##_..", "ag..gbag.."),
    ("##...^##_.", "ba...gcbg."),
    ("##....^##_", "cb....gcbg"),
]
I = [
    ("^^", "WL"),
    ("##", "5L"),
    ("##", "73"),
    ("##", "W5"),
    ("##", "gg"),
    ("##", "gg"),
    ("##", "ag"),
    ("##", "ca"),
]
X = [
    ("##_...._##", "ttL....Lts"),
    ("^##_.._##^", "L53L..L5LL"),
    (".^##__##^.", ".L75LL73L."),
    ("..^####^..", "..LW7W5L.."),
    ("...####...", "...gggg..."),
    (".._####_..", "..gbgaag.."),
    ("._##^^##_.", ".gbaggbag."),
    ("_##^..^##_", "gcbg..gcbD"),
]

TOP_ROW = 7  # the letters' top text row; the foot is row 14
# Each letter and the column of its left edge.
LETTERS = [(V, 3), (A, 14), (L, 24), (M, 32), (O, 45), (R, 56), (I, 67), (X, 70)]

W, LG, DG, G, LGN = WHITE, LGREY, DGREY, GREEN, LGREEN
# A full cell's tone: glyph, foreground, background. The sky's grey ramp,
# darkest first: D 2 4 6 L 3 5 7 W; the ground's green ramp: g a b c G.
TONES = {
    "D": (FULL, DG, BLACK), "2": (DARK, DG, LG), "4": (MEDIUM, DG, LG),
    "6": (LIGHT, DG, LG), "L": (FULL, LG, BLACK), "3": (LIGHT, W, LG),
    "5": (MEDIUM, W, LG), "7": (DARK, W, LG), "W": (FULL, W, BLACK),
    "t": (UPPER, W, LG),  # a lit top rim
    "s": (FULL, LG, BLACK),  # a top rim's shaded end
    "g": (FULL, G, BLACK), "a": (LIGHT, LGN, G), "b": (MEDIUM, LGN, G),
    "c": (DARK, LGN, G), "G": (FULL, LGN, BLACK),
}
# A half cell's colour.
HALF = {"W": W, "L": LG, "D": DG, "g": G, "G": LGN}
SHAPE = {"^": UPPER, "_": LOWER, "[": LEFT, "]": RIGHT}


def cell_map():
    """(row, column) -> (shape, tone)."""
    cells = {}
    for glyph, left in LETTERS:
        for k, (shapes, tones) in enumerate(glyph):
            assert len(shapes) == len(tones) == len(glyph[0][0]), (left, k)
            for i, (shape, tone) in enumerate(zip(shapes, tones)):
                if shape != ".":
                    cells[(TOP_ROW + k, left + i)] = (shape, tone)
    return cells


GREYS = "D246L357W"
# The sky darkens above the bright horizon band, like a far range of hills
# mirrored in the chrome: by column (3 to 79), how far down the grey ramp
# the full cells of rows 8 and 9 step.
HILLS = ("00111122211" "111000111" "1" "1222222" "2" "233332222111" "1"
         "1112223332" "2" "2211111100" "0" "11" "1" "1122221100")
DEPTH = {"0": (-1, 0), "1": (-2, -1), "2": (-2, -2), "3": (-3, -2)}
assert len(HILLS) == 77


def sky_shift(k, column):
    if k not in (1, 2):
        return 0
    return DEPTH[HILLS[column - 3]][k - 1]


def draw_logo(cv):
    cells = cell_map()
    for (row, column), (shape, tone) in cells.items():
        shift = sky_shift(row - TOP_ROW, column)
        if shape == "#" and tone in GREYS and shift:
            tone = GREYS[max(0, GREYS.index(tone) + shift)]
        if shape == "#":
            cv.cell(row, column, *TONES[tone])
        else:
            cv.cell(row, column, SHAPE[shape], HALF[tone])
    return cells


def draw_outline(cv, cells):
    """The shaded side: a dark grey half column right of a letter's full
    right edge where the gap to the next letter is open (not on the top
    rim); a right edge's left half of a dark colour takes the dark grey as
    its right half."""
    for (row, column), (shape, tone) in cells.items():
        nxt = (row, column + 1)
        if nxt in cells or column + 1 > 79:
            continue
        if shape == "#" and row > TOP_ROW:
            cv.cell(row, column + 1, LEFT, DG)
        elif shape == "[":
            char, fg, bg = cv.cells[(row, column)]
            if fg < 8:
                cv.cell(row, column, RIGHT, DG, fg)


def draw_glints(cv):
    """One star, in the open corner of the L, near the top left where the
    light comes from: its centre a white pixel, the arms up and down a
    white and a light grey pixel, the arms to the sides a light grey one.
    And the i's dot over the capitals' line."""
    cv.cell(7, 28, LOWER, LG)
    cv.cell(8, 27, LOWER, LG)
    cv.cell(8, 28, FULL, W)
    cv.cell(8, 29, LOWER, LG)
    cv.cell(9, 28, UPPER, W, LG)
    cv.cell(6, 67, LOWER, W)
    cv.cell(6, 68, LOWER, W)


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    cells = draw_logo(cv)
    draw_outline(cv, cells)
    draw_glints(cv)
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
