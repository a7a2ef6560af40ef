"""Screen 1, the title: the VaLMoRiX logo over the spaced PRESENTS line.

Heavy carved letters drawn by hand cell by cell (the maps below): stems
three cells wide, small counters, capitals V L M R X eight text rows high
(rows 7 to 14) and a lowered x-height for a o i (rows 9 to 14), so eight
heavy letters fit in columns 3 to 79. Every letter has a feature of its
own: the V's left arm chiselled at the top, the a's terminal curled down
apart from its bowl, the L's foot rising in a spur, the M's stems parted
from its diagonals by dark slits, the o round on a counter of three cells,
the R's leg kicked out in ▀▄ steps, the i's top cut on the slant and its
dot floating over the capitals, the X's \\ arm passing over its / arm
(dark slits where the / arm goes under) and its left foot cut off the i
by dark half cells.

The letters are chrome (the grey ramp, white to dark grey), lit as forms
from the upper left: the top and left edges of each stroke catch the
light (white), the right and lower edges fall into shade (▓ dark grey on
light grey), so the highlight runs round the bowls and along the lit edges
of the diagonals; a ░ glow sits inside each lit corner and a ░ shade
gathers toward the lower right. The feet's lit edges are a step darker
(light from above). The outline is dark grey, PRESENTS's own: a half cell
on the shaded side of every stroke and slits where strokes meet. No glints:
the lit corners carry the light. The script only looks up which edge of
its stroke a cell sits on (the tedious part); the shapes are drawn by hand.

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
V = ["_###....####",
     "]###[..]###[",
     ".####..####.",
     ".]###[]###[.",
     "..###bb###..",
     "..]######[..",
     "...######...",
     "...]####[..."]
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
     "######.######.",
     "###d#####q###.",
     "###o#####o###.",
     "###.]###[.###."]
O = ["..........",
     "..........",
     "._######_.",
     "]##^^^##[.",
     "###...###.",
     "###...###.",
     "]##___##[.",
     ".^######^."]
R = ["#######_..",
     "###...###.",
     "###..###^.",
     "#######^..",
     "###.^##_..",
     "###..^##_.",
     "###...^##_",
     "###....^##"]
I = [".^^^",
     "....",
     "._##",
     ".###",
     ".###",
     ".###",
     ".###",
     ".###"]
X = [".##...###",
     "^###.###^",
     ".^##_d#^.",
     "..]###[..",
     "..]###[..",
     "._#q^##_.",
     "d###.###_",
     "d##...###"]


# Where a letter's light departs from its edges, by hand: the tone (0 dark
# grey .. 8 white) of a full cell, '.' where the edges decide. The faces
# of the diagonals leaning like \ turn to the light (a streak of ░ white
# runs down them), those leaning like / turn away (░ dark grey); the o's
# highlight runs round its left, the R's and a's counter floors are softer.
V_LIGHT = ["............",
           "..5......3..",
           "...5.....3..",
           "...5....3...",
           "....5...3...",
           ".....5.33...",
           "......3.....",
           "............"]
A_LIGHT = ["..........",
           "..........",
           "..........",
           ".7........",
           "..........",
           "..........",
           "..........",
           "...55....."]
L_LIGHT = ["........",
           "........",
           "........",
           ".5......",
           "........",
           ".3......",
           "..3.....",
           "........"]
M_LIGHT = ["..............",
           "..............",
           "...5.....3....",
           "....5....3....",
           "....5...3.....",
           ".....5.33.....",
           "......3.......",
           ".............."]
O_LIGHT = ["..........",
           "..........",
           "..........",
           "..........",
           ".5....7...",
           ".5....73..",
           "......3...",
           ".........."]
R_LIGHT = ["..........",
           "..........",
           "..........",
           "...77.....",
           ".....5....",
           "......5...",
           "..........",
           ".........."]
I_LIGHT = ["....", "....", "....", "....", "..5.", "....", "....", "...."]
X_LIGHT = [".........",
           "..5......",
           "...5..3..",
           "....5....",
           ".....5...",
           "..3...5..",
           ".........",
           "........."]

TOP_ROW = 7
FIRST_COLUMN = 3
LETTERS = [V, A, L, M, O, R, I, X]
LIGHTS = [V_LIGHT, A_LIGHT, L_LIGHT, M_LIGHT, O_LIGHT, R_LIGHT, I_LIGHT, X_LIGHT]


def logo_map():
    rows = ["".join(letter[k] for letter in LETTERS) for k in range(8)]
    for k, row in enumerate(rows):
        assert len(row) == 77, (k, len(row))
    return rows


W, LG, DG, G = WHITE, LGREY, DGREY, GREEN
# The grey ramp, darkest first: a full cell's glyph, foreground, background.
RAMP = [(FULL, DG, BLACK), (DARK, DG, LG), (MEDIUM, DG, LG), (LIGHT, DG, LG),
        (FULL, LG, BLACK), (LIGHT, W, LG), (MEDIUM, W, LG), (DARK, W, LG),
        (FULL, W, BLACK)]
BODY = set("#^_[]pbqd")
HALVES = {"^": (UPPER, None), "_": (LOWER, None), "[": (LEFT, None), "]": (RIGHT, None),
          "p": (LOWER, DG), "b": (UPPER, DG), "q": (RIGHT, DG), "d": (LEFT, DG)}
OUTLINE = {"o": (FULL, DG, BLACK), "u": (UPPER, DG, BLACK), "n": (LOWER, DG, BLACK),
           "l": (LEFT, DG, BLACK), "r": (RIGHT, DG, BLACK)}


def tone_map():
    """(k, i) -> tone of every body cell, each letter lit on its own."""
    tones = {}
    left = 0
    for letter, fix in zip(LETTERS, LIGHTS):
        width = len(letter[0])
        for k in range(8):
            assert len(letter[k]) == len(fix[k]) == width, (left, k)
            for i, ch in enumerate(letter[k]):
                if ch in BODY:
                    v = light(letter, k, i)
                    if fix[k][i] != ".":
                        assert ch == "#", (left, k, i)
                        v = int(fix[k][i])
                    tones[(k, left + i)] = v
        left += width
    return tones


def light(rows, k, i):
    """How lit the body cell (k, i) of a letter is, 0..8 on the grey ramp:
    lit on the top and left edges of its stroke, shaded on the right and
    lower ones."""
    width = len(rows[0])

    def body(kk, ii):
        return 0 <= kk < 8 and 0 <= ii < width and rows[kk][ii] in BODY

    def run(dk, di):
        n = 0
        while body(k + dk * (n + 1), i + di * (n + 1)) and n < 4:
            n += 1
        return n
    left, right, up, down = run(0, -1), run(0, 1), run(-1, 0), run(1, 0)
    low = k >= 5  # the light falls from above: the feet a step darker
    if left == 0:
        return 7 if low else 8
    if up == 0 and right > 0:
        return 7 if right == 1 else 8
    if right == 0:
        return 1
    if down == 0:
        return 1
    if left == 1 and up <= 1 and not low:
        return 5  # the bevel's glow inside a lit corner
    if right == 1 and down <= 1:
        return 3  # the shade gathering toward the lower right
    return 4


def draw_logo(cv):
    rows = logo_map()
    tones = tone_map()
    for k, row in enumerate(rows):
        for i, ch in enumerate(row):
            r, c = TOP_ROW + k, FIRST_COLUMN + i
            if ch == ".":
                continue
            if ch in OUTLINE:
                cv.cell(r, c, *OUTLINE[ch])
                continue
            v = tones[(k, i)]
            if ch == "#":
                cv.cell(r, c, *RAMP[v])
            else:
                glyph, other = HALVES[ch]
                if other is not None:  # the outline's half over a grey body
                    cv.cell(r, c, glyph, other, LG)
                    continue
                fg = W if v >= 7 else LG if v >= 3 else DG
                cv.cell(r, c, glyph, fg, BLACK)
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


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    draw_logo(cv)
    draw_dot(cv)
    cv.cell(14, 79, LOWER, DG)  # the last glyph before PRESENTS: bright on black
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
