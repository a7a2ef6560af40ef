"""Screen 1, the title: the VaLMoRiX logo over the spaced PRESENTS line.

Heavy carved letters drawn by hand cell by cell (the maps below): stems
three cells wide, small counters, capitals V L M R X eight text rows high
(rows 7 to 14) and a lowered x-height for a o i (rows 9 to 14), so eight
heavy letters fit in columns 3 to 79. The V and the X are drawn at half-
column resolution: the V's outer and inner edges all step half a cell a
row, its notch open down to row 11; the X's two arms, two and a half
cells wide, cross in row 11, parted by dark grey slits where they first
touch, with a black seam between its left foot and the i. The M's diagonals stop in a point
at row 12 over a black wedge; the a's terminal curls down apart from its
bowl, the L's foot rises in a spur, the R's leg slants out half a cell a row,
the i's dot floats over the capitals.

The letters are chrome on one grey ramp, lit from the upper left, with
one horizon for the whole word at the foot of row 11: white top caps,
light grey, the sky darkening (▒ dark grey on light grey in row 10)
into a dark grey row 11, a white half row flashing under it in row 12,
light grey again, and a dark grey ▄ lip closing every foot in row 14.
Across a stroke: white on the lit left edge (a half column), the shaded
right edge light near the top and heavier toward the foot (RIGHT_EDGE),
following the underside of the diagonals, then the dark grey outline.
The horizon runs through the M's notch, whose point is a dark grey ▀.
The R's leg is one slant stepping half a cell a row; the X's arms are
two and a half cells wide. A glint on the V's left arm and a star at
the R's top left corner are the only accents.
The script only finds which edge of its stroke a cell sits on (the
tedious part); the shapes are drawn by hand.

What the records need: row 6 is written into the first record, after the
clear and the moves down to it (about 36 bytes are left for it), so it
holds only the upper half of the i's dot; row 15 stays empty, because the
quoted PRESENTS record starts with the move to row 15 and then to row 16;
the last glyph of row 14 is a bright colour on black other than light
green (a lower half block, whose black upper half the encoder must keep),
so that P needs only its colour.
"""

from canvas import *

# Shapes: '#' full; '^' '_' '[' ']' the upper, lower, left, right half
# (the other half black); 'p' 'b' 'q' 'd' the same halves with the other
# half the dark grey outline; outline alone: 'o' full, 'u' upper, 'n'
# lower, 'l' left, 'r' right; '.' empty. Each letter: eight text rows.
# The V and the X are drawn at half-column resolution ('#' filled, '.'
# empty, two characters a cell) so their diagonals step half a cell a row.
V_HALF = ["#######.........#######.",
          ".#######.......#######..",
          "..#######.....#######...",
          "...#######...#######....",
          "....#######.#######.....",
          ".....#############......",
          "......###########.......",
          ".......#########........"]
A = ["..........",
     "..........",
     "._######_.",
     "]#^...###.",
     "..._#####.",
     "]##^..###.",
     "###..]###.",
     "^########."]
L = ["###.....",
     "###.....",
     "###.....",
     "###.....",
     "###.....",
     "###..._.",
     "#######.",
     "#######."]
M = ["####.....####.",
     "####[...]####.",
     "#####...#####.",
     "#####[.]#####.",
     "###}##.##{###.",
     "###..^^^..###.",
     "###.......###.",
     "###.......###."]
O = ["..........",
     "..........",
     "._######_.",
     "]##^^^##[.",
     "###...###.",
     "###...###.",
     "]##___##[.",
     ".^######^."]
# The R's leg at half-column resolution under its bowl: one slant,
# both its edges stepping half a cell a row, 3.5 cells wide.
R_TOP = ["#######_..",
         "###...###.",
         "###..###^.",
         "#######^.."]
R_LEG_HALF = ["######....#######...",
              "######.....#######..",
              "######......#######.",
              "######.......#######"]
I = [".^^^",
     "....",
     "._##",
     ".###",
     ".###",
     ".###",
     ".###",
     ".###"]
# The X: a \\ arm and a / arm, each two and a half cells wide, crossing
# in row 11; where they first touch (rows 9 and 13) a dark grey slit
# ('x', half a column) keeps them apart. Column 71 holds only the i's
# shadow.
X_HALF = ["..#####......#####",
          "...#####....#####.",
          ".....####x#####...",
          "......########....",
          ".......######.....",
          "......########....",
          "....#####x####....",
          "...#####....#####."]


def from_halves(rows):
    pairs = {"##": "#", ".#": "]", "#.": "[", "..": ".", "#x": "q", "x#": "d"}
    out = []
    for row in rows:
        row = row + "." * (len(row) % 2)
        out.append("".join(pairs[row[j:j + 2]] for j in range(0, len(row), 2)))
    return out


V = from_halves(V_HALF)
X = from_halves(X_HALF)
R = R_TOP + from_halves(R_LEG_HALF)

TOP_ROW = 7
FIRST_COLUMN = 3
LETTERS = [V, A, L, M, O, R, I, X]
# The chrome's horizon: one line for the whole word, at the foot of row
# 11 (the letters' fifth row). Above it the sky darkens to dark grey,
# below it the ground flashes white and falls back to light grey.
HORIZON_K = 4


def logo_map():
    rows = ["".join(letter[k] for letter in LETTERS) for k in range(8)]
    for k, row in enumerate(rows):
        assert len(row) == 77, (k, len(row))
    return rows


W, LG, DG, G = WHITE, LGREY, DGREY, GREEN
BODY = set("#^_[]{}pbqd")
HALVES = {"{": (LEFT, None), "}": (RIGHT, None), "^": (UPPER, None), "_": (LOWER, None), "[": (LEFT, None), "]": (RIGHT, None),
          "p": (LOWER, DG), "b": (UPPER, DG), "q": (RIGHT, DG), "d": (LEFT, DG)}
OUTLINE = {"o": (FULL, DG, BLACK), "u": (UPPER, DG, BLACK), "n": (LOWER, DG, BLACK),
           "l": (LEFT, DG, BLACK), "r": (RIGHT, DG, BLACK)}


# The shaded right edge of a stroke by row: light near the top, heavier
# toward the foot, on both sides of the horizon.
RIGHT_EDGE = {0: (LIGHT, DG, LG), 1: (LIGHT, DG, LG), 2: (MEDIUM, DG, LG), 3: (DARK, DG, LG),
              5: (MEDIUM, DG, LG), 6: (DARK, DG, LG), 7: (FULL, DG, BLACK)}


def letter_cells(rows):
    """(k, i) -> (glyph, fg, bg) of a letter's body cells. By row: white
    top caps, light grey, the sky darkening (▒) into a dark grey row at
    the horizon, a white half row under it, light grey again, and a dark
    grey ▄ lip closing every foot. Across a stroke: white on the lit left
    edge (a half column), the shaded right edge changing down the stroke
    (RIGHT_EDGE), then the outline."""
    width = len(rows[0])
    hk = HORIZON_K

    def body(kk, ii):
        return 0 <= kk < 8 and 0 <= ii < width and rows[kk][ii] in BODY

    def full(kk, ii):
        return 0 <= kk < 8 and 0 <= ii < width and rows[kk][ii] in "#pbqd"

    out = {}
    for k in range(8):
        for i, ch in enumerate(rows[k]):
            if ch not in BODY:
                continue
            if ch in HALVES and HALVES[ch][1] is not None:
                out[(k, i)] = (HALVES[ch][0], DG, LG)
                continue
            if ch != "#":
                glyph = HALVES[ch][0]
                if k == hk or ch == "[":
                    fg = DG  # the horizon runs through; the shaded half step
                elif ch == "^" and k == 7:
                    fg = DG  # a rounded foot's rim
                elif ch == "]" or (ch == "_" and not body(k - 1, i)) or (ch == "^" and k == hk + 1):
                    fg = W  # a lit left edge, a top cap, the flash under the horizon
                else:
                    fg = LG
                out[(k, i)] = (glyph, fg, BLACK)
                continue
            left_open = (not full(k, i - 1) or (i > 0 and rows[k][i - 1] in "[")) \
                and not (i > 0 and rows[k][i - 1] == "}")
            right_open = not body(k, i + 1)
            top_open = not body(k - 1, i) or rows[k - 1][i] == "^"
            if k == hk:
                cell = (FULL, DG, BLACK)
            elif k == 7:
                cell = RIGHT_EDGE[7] if right_open else (LOWER, DG, LG)
            elif top_open and left_open:
                cell = (FULL, W, BLACK)
            elif right_open:
                cell = RIGHT_EDGE[k]
            elif top_open or k == hk + 1:
                cell = (FULL, W, BLACK) if left_open else (UPPER, W, LG)
            elif left_open:
                cell = (LEFT, W, LG)
            elif k == hk - 1:
                cell = (MEDIUM, DG, LG)  # the sky darkening above the horizon
            else:
                cell = (FULL, LG, BLACK)
            out[(k, i)] = cell
    return out


def draw_logo(cv):
    rows = logo_map()
    left = 0
    for letter in LETTERS:
        for (k, i), cell in letter_cells(letter).items():
            cv.cell(TOP_ROW + k, FIRST_COLUMN + left + i, *cell)
        left += len(letter[0])
    for k, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in OUTLINE:
                cv.cell(TOP_ROW + k, FIRST_COLUMN + i, *OUTLINE[ch])
    # The shaded side: a dark grey half column right of every stroke whose
    # right half is filled, where the next cell is open.
    for k, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in "#]d" and i + 1 < 77 and rows[k][i + 1] == ".":
                cv.cell(TOP_ROW + k, FIRST_COLUMN + i + 1, LEFT, DG)
    return rows


def draw_dot(cv):
    """The i's dot, floating over the capitals' line: its upper half in
    row 6, its lower half in row 7."""
    cv.cell(6, 68, LOWER, W)
    cv.cell(6, 69, LOWER, W)
    cv.cell(6, 70, LOWER, LG)


# A glint where the light from the upper left catches the V's arm: a
# white centre with short half-cell arms up, down and to the left (the
# R's star is the other accent).
GLINTS = {(8, 6): (LOWER, W, LG), (9, 6): (FULL, W, BLACK), (10, 6): (UPPER, W, LG), (9, 5): (RIGHT, W, LG)}

# The M's middle: the horizon carried across the foot of its notch, and
# the point under it a dark grey ▀ half row.
M_MIDDLE = {(11, 39): (LOWER, DG, BLACK),
            (12, 38): (UPPER, DG, BLACK), (12, 39): (UPPER, DG, BLACK), (12, 40): (UPPER, DG, BLACK)}


def draw_glints(cv):
    for (row, column), cell in list(GLINTS.items()) + list(M_MIDDLE.items()):
        cv.cell(row, column, *cell)


# Where the X's \\ arm passes over its / arm: its shaded edge above the
# crossing and its lit edge below it, drawn over the arm beneath.
X_OVER = {}


def draw_star(cv):
    """A star where the light strikes the R's top left corner: rays up
    into row 6 and out to the left, thin half cells."""
    cv.cell(6, 57, LEFT, W)
    cv.cell(7, 56, UPPER, W)
    cv.cell(7, 55, UPPER, LG)


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    draw_logo(cv)
    draw_dot(cv)
    draw_glints(cv)
    draw_star(cv)
    for (row, column), cell in X_OVER.items():
        cv.cell(row, column, *cell)
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
