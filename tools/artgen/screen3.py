"""Screen 3: a temple at sundown. The front stands on the left:
pediment, entablature and four columns on three steps; at its right end
it turns a square corner, the cornice's lip one cell past the frieze and
architrave, all lit on the sun's side. Beyond, two snapped shafts stand
on the platform, each broken its own way; the top step is broken under
them (a block gone, a crack down the steps, a fragment in front); a drum
and a block lie on the sand. The sun hangs low on the right in a round
glow, sinking behind far hills (a magenta ridge, a nearer blue one); the dusk sky lies in clean bands (black, blue, magenta,
light magenta near the sun) with cloud streaks lit from beneath, two
vultures against the dusk, a young moon lit from the sun's side and a
few stars over them. One light: the low sun on the right. The stone is
lit on its right, the treads brighten towards the sun, the columns throw
their shadows left along the top tread.

Two ramps only: stone, sun and sand in gold (black, brown, yellow, white),
the sky in dusk (black, blue, magenta, light magenta). Flat areas of one
colour with stepped half-block edges; shade cells only where a form turns
or the light eases (the shafts' roundness, a short hand-over on each
tread, the glow's edge). Shade cells over black show a black seam in the
9-dot cell, so no field of them on black: the tympanum is solid brown.
The sky's band edges and the pediment's slope are given as numbers, the
sun, moon, clouds, birds, shafts, capitals, corner, relief, drum and
block as letters; the script fills and writes.

Rows 47-51 repeat row for row, and rows 52-55 (the shafts run straight
down, each its own, weathered only in their upper drums, rows 41-46; the
right stump's lowest drum differs from the one over it, which parts 52
from 51); row 46 ends on the same cell as the shafts' rows (the right
stump's lit edge), so row 47 starts from the same colours as 48-51.
Rows above 7 hold only stars and the moon's horn, so the first records
stay light; column 80 is never drawn. Yellow and white cannot share a
cell with the light-magenta glow, so the disc's sides step in whole cells.
"""

from canvas import *

ROWS = 66

PIX = {"k": BLACK, "b": BLUE, "m": MAGENTA, "M": LMAGENTA, "B": BROWN, "Y": YELLOW, "W": WHITE}

# Cells by letter: glyph, foreground, background.
LEGEND = {
    " ": (0x20, LGREY, BLACK),
    "B": (0x20, BROWN, BROWN),
    "Y": (FULL, YELLOW, BLACK),
    "W": (FULL, WHITE, BLACK),
    "1": (LIGHT, YELLOW, BROWN), "2": (MEDIUM, YELLOW, BROWN), "3": (DARK, YELLOW, BROWN),
    "^": (UPPER, YELLOW, BROWN), "v": (LOWER, YELLOW, BROWN),
    '"': (UPPER, WHITE, BROWN), ",": (LOWER, WHITE, BROWN),
    "-": (UPPER, YELLOW, BLACK), "_": (LOWER, YELLOW, BLACK),
    "~": (UPPER, WHITE, BLACK), "w": (LOWER, WHITE, BLACK),
    "=": (UPPER, BROWN, BLACK), ".": (LOWER, BROWN, BLACK),
    ">": (RIGHT, YELLOW, BROWN), "<": (LEFT, YELLOW, BROWN),
    ")": (RIGHT, YELLOW, BLACK), "(": (LEFT, YELLOW, BLACK),
    "]": (RIGHT, BROWN, BLACK), "[": (LEFT, BROWN, BLACK),
    "}": (RIGHT, WHITE, BROWN), "{": (LEFT, WHITE, BROWN),
    "|": (LEFT, WHITE, BLACK),
    "a": (LIGHT, BROWN, BLACK), "b": (MEDIUM, BROWN, BLACK), "c": (DARK, BROWN, BLACK),
}


def put(cv, row, column, text):
    """Cells from letters; '@' leaves a cell as it is."""
    for i, ch in enumerate(text):
        if ch != "@":
            cv.cell(row, column + i, *LEGEND[ch])


def stamp(cv, x0, y0, art, clear_cells=True):
    """A pixel map; '.' leaves the pixel as it is."""
    for j, line in enumerate(art):
        for i, ch in enumerate(line):
            if ch != ".":
                if clear_cells:
                    cv.cells.pop(((y0 + j) // 2 + 1, x0 + i + 1), None)
                cv.set(x0 + i, y0 + j, PIX[ch])


def through(points, x):
    """The height of a hand-drawn line (pixel column, pixel row) at x."""
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        if xa <= x <= xb:
            return round(ya + (yb - ya) * (x - xa) / (xb - xa))
    return points[-1][1]


# --- the sky ---------------------------------------------------------------

# The band edges, by hand: black over blue, blue over magenta, magenta
# over light magenta (the last only on the sun's side; it sinks behind the
# temple).
EDGE_BLUE = [(0, 25), (9, 23), (20, 24), (31, 22), (44, 23), (56, 21), (67, 22), (79, 20)]
EDGE_MAGENTA = [(0, 47), (12, 45), (24, 46), (36, 43), (48, 42), (58, 40), (68, 41), (79, 43)]
EDGE_LIGHT = [(0, 99), (42, 99), (46, 70), (52, 64), (58, 61), (66, 60), (74, 61), (79, 62)]

SUN_COLUMN, SUN_ROW = 66, 31  # the disc's middle cell
# The round glow about the sun, light magenta: half widths in cells for
# each pixel row from the top of it (y 38); a whole number ends on a half
# cell (a side half block over the sky's dark tone).
GLOW_TOP = 38
GLOW = [3, 4.5, 5.5, 6.5, 7, 7.5, 8, 8.5, 9, 9, 9.5, 10, 10, 10, 10.5, 10.5, 11, 11, 11, 11, 11, 11, 11, 11, 11,
        11, 11, 11, 11, 11, 10.5, 10.5, 10, 10, 10, 9.5, 9, 9, 0]
# The disc in whole cells (yellow and white cannot share a cell with the
# glow): half widths per text row from row 27, and the white core's.
SUN_HALF = {27: 2, 28: 3, 29: 4, 30: 4, 31: 4, 32: 4, 33: 4, 34: 3, 35: 2}
CORE_HALF = {29: 1, 30: 2, 31: 2, 32: 2, 33: 1}

# Cloud streaks, lit from beneath by the low sun: k black, b blue, m
# magenta, M light magenta; (first pixel column, first pixel row, map).
CLOUDS = [
    # high in the blue, a long dark streak, its underside catching the glow
    (1, 27, ["...............kkkkkkkk.......................",
             ".........kkkkkkkkkkkkkkkkkkkk.................",
             "....kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...........",
             "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....",
             "..kkkkkmmmmmmmmmkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
             "......mmmmmmmmmmmmmmmmmmmmkkkkkkkkmmmmmmmmm...",
             "..................mmmmmmmmmmmmmmmmmmmmm......."]),
    # a second high streak to the right, under the moon
    (53, 32, ["..........kkkkk.........",
              "....kkkkkkkkkkkkkkkk.....",
              "kkkkkkkkkkkkkkkkkkkkkkkk.",
              "..kkkmmmmmmkkkkkkkkkkkkkk",
              "......mmmmmmmmmmmmmmmmm..",
              ]),
    # across the magenta and the top of the glow, blue, its underside
    # light towards the sun
    (34, 44, ["...................bbbbbbbbbb..............",
              "..........bbbbbbbbbbbbbbbbbbbbbbbbb........",
              "...bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...",
              "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
              "....mmmmmmmmmmbbbbbbbbbbbbbbbbbbbbbbbbbbb..",
              "..........mmmmmmmmmmmmmMMMMMMMMMMMMMMMM...."]),
    # a short one low on the right of the sun
    (72, 56, ["....mmmm.", ".mmmmmmmm", "mmmmmmmmm"]),
]
# Thin streaks crossing the foot of the sun and its glow: pixel row,
# first and last pixel column.
STREAKS = [(63, 55, 76), (64, 57, 74), (67, 59, 79), (70, 53, 72)]

# Wisps of the band below drawn out just above each band edge: pixel row,
# first and last pixel column, colour.
WISPS = [(19, 30, 43, BLUE), (20, 25, 49, BLUE), (17, 58, 65, BLUE), (18, 54, 71, BLUE), (21, 5, 14, BLUE),
         (22, 2, 7, BLUE), (16, 74, 78, BLUE),
         (40, 0, 9, MAGENTA), (41, 0, 17, MAGENTA), (43, 21, 30, MAGENTA), (38, 44, 55, MAGENTA),
         (39, 40, 60, MAGENTA), (36, 62, 70, MAGENTA), (37, 60, 76, MAGENTA), (44, 8, 14, MAGENTA)]

# A young moon high over the sun, lit from below left (the sun's side), and the stars.
MOON = [(6, 71, LEFT), (7, 71, FULL), (7, 72, LEFT), (8, 71, RIGHT), (8, 72, FULL), (8, 73, FULL),
        (8, 74, LEFT), (9, 73, RIGHT), (9, 74, FULL), (9, 75, FULL), (9, 76, LOWER), (9, 77, LOWER),
        (9, 78, LOWER)]  # cells (row, column, glyph): the horns taper in half cells
STARS = [(14, 8), (40, 9), (3, 17), (27, 13), (57, 11), (66, 19), (35, 19), (47, 15), (8, 12), (62, 16),
         (22, 19), (31, 10)]


def sky(cv):
    for x in range(79):
        eb, em, el = through(EDGE_BLUE, x), through(EDGE_MAGENTA, x), through(EDGE_LIGHT, x)
        for y in range(8, 80):
            colour = BLACK if y < eb else BLUE if y < em else MAGENTA if y < el else LMAGENTA
            cv.set(x, y, colour)
    glow_edges = []
    glow_cells = set()
    for j, half in enumerate(GLOW):
        y = GLOW_TOP + j
        for x in range(79):
            d = abs(x + 0.5 - (SUN_COLUMN - 0.5))
            if d <= half - 0.5:
                cv.set(x, y, LMAGENTA)
                glow_cells.add((y // 2 + 1, x + 1))
            elif d <= half and y % 2 == 0 and GLOW[j + 1:j + 2] == [half]:
                glow_edges.append((y // 2 + 1, x + 1, RIGHT if x < SUN_COLUMN else LEFT))
    for y, a, b, colour in WISPS:
        for x in range(a, b + 1):
            cv.set(x, y, colour)
        # thicker in the middle, so each tapers to its ends
        for x in range(a + (b - a) // 4, b + 1 - (b - a) // 4):
            cv.set(x, y + 1, colour)
    for row, column, glyph in glow_edges:
        top, bottom = cv.cell_pixels(row, column)
        if top == bottom and top < 8:
            cv.cell(row, column, glyph, LMAGENTA, top)
    for x, y in STARS:
        if cv.get(x, y) == BLACK:  # only in the dark above the blue
            cv.set(x, y, WHITE if (x + y) % 3 else BLUE)
    for row, column, glyph in MOON:
        top, bottom = cv.cell_pixels(row, column)
        cv.cell(row, column, glyph, WHITE, top if glyph == LOWER else BLACK)
    for x0, y0, art in CLOUDS:
        stamp(cv, x0, y0, art)
    for row, half in SUN_HALF.items():
        for column in range(SUN_COLUMN - half, SUN_COLUMN + half + 1):
            core = abs(column - SUN_COLUMN) <= CORE_HALF.get(row, -1)
            for y in (2 * row - 2, 2 * row - 1):
                cv.set(column - 1, y, WHITE if core else YELLOW)
    for y, a, b in STREAKS:
        for x in range(a, b + 1):
            cv.set(x, y, MAGENTA)
    for x0, y0, art in BIRDS:
        stamp(cv, x0, y0, [line.replace("#", "k") for line in art])
    # far hills under the glow: a magenta ridge, a nearer blue one, then
    # the black of the plain the tag stands in (from row 40)
    for x in range(48, 79):
        far, near = through(FAR_HILL, x), through(NEAR_HILL, x)
        for y in range(far, 112):
            cv.set(x, y, MAGENTA if y < near else BLUE if y < 78 else BLACK)



# Two vultures wheeling over the ruin, black against the glow.
BIRDS = [
    (38, 50, ["#.#.........#.#", ".###.......###.", "..####.#.####..", "....#######....", "......###......",
              ".......#......."]),
    (70, 50, ["#.......#", ".##.#.##.", "...###..."]),
]
FAR_HILL = [(48, 74), (51, 73), (55, 71), (58, 72), (62, 73), (67, 74), (71, 73), (74, 72), (76, 71), (79, 72)]
NEAR_HILL = [(48, 76), (53, 75), (57, 76), (61, 77), (66, 76), (70, 75), (74, 76), (79, 77)]



# --- the temple ---------------------------------------------------------------

AXIS = 25.0               # pixel x of the roof's ridge
APEX_Y, BASE_Y = 48, 64   # the raking cornice's top at the ridge and at the ends
FRONT_X0, FRONT_X1 = 0, 50


def rake_y(x):
    return APEX_Y + abs(x + 0.5 - AXIS) * (BASE_Y - APEX_Y) / (AXIS - FRONT_X0)


def pediment(cv):
    """Raking cornices lit along their top (white on the sun's side), their
    brown face, and under them an unbroken band of shadow following the
    slope pixel by pixel (three pixels on the shaded left, two on the
    sunny right; on the left it runs down to the cell's foot so it
    steps in clean half cells). The tympanum behind is plain brown,
    darkening into black towards the eaves; no relief (at this height
    carved figures read as specks)."""
    for x in range(FRONT_X0, FRONT_X1):
        top = round(rake_y(x))
        right = x + 0.5 > AXIS
        shadow_end = top + (4 if right else 5)
        if x < 5 or x > 45:
            shadow_end += 1  # the eaves, deepest in shade
        for y in range(top, BASE_Y):
            e = y - top
            colour = (WHITE if right else YELLOW) if e == 0 else BROWN if e < 3 else \
                BLACK if y <= shadow_end else BROWN
            cv.set(x, y, colour)




# The entablature, columns 1 to 51, rows 33 to 38: the cornice lit along
# its top (33), its shadow (34), the frieze with its triglyphs (35-36),
# the architrave lit along its top (37) over its shadow (38). The corner
# at the right faces the sun.
ENTABLATURE = {
    33: "^" * 43 + '""""}',
    34: "=" * 48,
    35: "B" * 46 + ">",
    36: "B" * 46 + ">",
    37: "^" * 43 + '"""' + ">",
    38: "=" * 46 + ">",
}
FRONT = [2, 15, 28, 41]  # each shaft's first text column
# Triglyphs, two rows of three cells, over each column and each bay (first
# columns; bays and columns differ in width, so the spacing alternates).
TRIGLYPHS = [4, 10, 17, 24, 30, 37, 43]
TRIGLYPH = "]))"


# The front's right end is a squared corner: the cornice's lip (rows
# 33-34) one cell past the frieze and architrave, its end face lit white,
# the black of its soffit under it; below, the bands end together at
# column 47 on a lit edge. The pediment's foot is cut at the lip's line.
CORNER_X = 47  # the last pixel column of stone in the pediment's foot


def fracture(cv, sky_px):
    for y in range(54, 66):
        for x in range(CORNER_X + 1, 52):
            cv.set(x, y, sky_px[y][x])
        if y >= round(rake_y(CORNER_X)):
            cv.set(CORNER_X, y, WHITE)
    for row in range(35, 39):
        for x in range(47, 52):
            for y in (2 * row - 2, 2 * row - 1):
                cv.set(x, y, sky_px[y][x])
    for row, text in ENTABLATURE.items():
        put(cv, row, 1, text)
    for s in TRIGLYPHS:
        put(cv, 35, s, TRIGLYPH)
        put(cv, 36, s, TRIGLYPH)


def entablature(cv):
    for row, text in ENTABLATURE.items():
        put(cv, row, 1, text)


# The shaft, lit from the right: its shade edge, brown, light and dark
# shade of yellow, yellow, the highlight a cell in from the lit edge.
SHAFT = "]B13YY|"
# Four columns (an even count: the ridge stands over the middle bay), each
# its own: capital (abacus 39, echinus 40) from the cell before the shaft;
# the shaft for rows 47-55; and its upper drums (rows 41-46), weathered
# each its own way, row by row.
COLUMNS_ART = {
    # the lit edge bitten away for two rows
    2: ["^^^^^^^\"^", "=BB13YYY-", SHAFT,
        [SHAFT, SHAFT, "]B13YY ", "]B13Y| ", SHAFT, SHAFT]],
    # a crack down the shade side; the highlight a cell further in
    15: ["v^^^^^^\"^", "=BB13YYY-", "]B13YY|",
         ["]B13YY|", "]B]3YY|", "]B]3YY|", "]B13]Y|", "]B13YY|", "]B13YY|"]],
    # weathered: a darker streak down the lit side; the shade edge chipped
    28: ["^^^^^^\"\"_", "=BB13YYY-", "]B132Y|",
         ["]B132Y|", "]B132Y|", "]B132Y|", " B132Y|", " [132Y|", "]B132Y|"]],
    # the corner column, broader in its shade; an upper drum set askew
    41: ["^^^^^^\"\"\"", "=BB13YYY-", "]BB3YY|",
         ["]B3YYY|", "]B3YYY|", "]B3YYY|", "=====~-", "]BB3YY|", "]BB3YY|"]],
}


def colonnade(cv):
    for row in range(39, 56):
        put(cv, row, 1, " " * 51)  # the porch in its shade
    for s, (abacus, echinus, shaft, upper) in COLUMNS_ART.items():
        put(cv, 39, s - 1, abacus)
        put(cv, 40, s - 1, echinus)
        for row in range(41, 56):
            put(cv, row, s, upper[row - 41] if row < 47 else shaft)


# The ruin: two snapped shafts on the platform, each broken its own way
# (first column, rows of the break from the top, its shaft): the left one,
# nearer the sun and brighter, with a V notch between two lit horns; the
# right one a tone darker (no white), its break slanting up to the sun
# with a black crack running down from it. Row 46 ends on the right
# shaft's lit edge, as rows 47-55 do. The right one's lowest drum (52-55)
# is less weathered than the drums over it.
RUIN = [
    (55, 43, [" _W  w ", "]BY_ W(", "]B3Y_W("], "]B3YYY|", "]B3YYY|"),
    (66, 44, ["    _w ", "  _^ Y(", "]B1]3Y("], "]BB13Y(", "]B13YY("),
]


def ruin(cv):
    for s, top, art, shaft, lowest in RUIN:
        for j, text in enumerate(art):
            put(cv, top + j, s, text)
        for row in range(top + len(art), 56):
            put(cv, row, s, shaft if row < 52 else lowest)


# --- the ground ---------------------------------------------------------------

# Three steps, each a tread (56, 58, 60) over a brown riser with the
# black line of shade under the nose (57, 59, 61). The treads carry the
# light: full yellow under the sun on the right, the nose alone lit over
# a brown tread towards the left, each step turning at its own place;
# white glints only at the right. The sun throws each column's shadow
# left, slanting down the steps. Noses chipped by hand (a
# notch: the tread's lower half gone into the shade line). Under the ruin
# the top step is broken: a block gone at the right end with its lit
# broken face, a crack stepping down through the three steps, and a
# fragment lying in front of them.
# Each column's shadow (shaft's first column: cells reaching in under it
# and out to the left on the top tread); on each lower tread it lies
# further left, so the shadows run down the steps slanting away from the
# sun. Each its own length and slant.
CAST = {2: (1, 1), 15: (1, 4), 28: (0, 5), 41: (1, 4), 55: (0, 4), 66: (1, 3)}
STEP_SHIFT = {2: 3, 15: 3, 28: 2, 41: 3, 55: 2, 66: 3}
# the top course sunk between and beside the broken shafts
SAG = [(48, 51), (63, 65)]
# last column of the shaded tread (its nose lit, ^), of medium, of dark shade
TURNS = {56: (31, 34, 38), 58: (27, 30, 35), 60: (35, 39, 42)}
# the joints between the treads' blocks, by hand
JOINTS = {56: [9, 22, 36, 47, 59, 70], 58: [5, 17, 31, 44, 57, 68], 60: [12, 26, 40, 52, 65, 75]}
CHIPS = {56: [5, 24, 25, 47, 58], 58: [9, 33, 52, 53, 71], 60: [3, 15, 16, 39, 61, 76]}
GLINTS = {58: [68, 77], 60: [73]}
# The crack (row, column, cell) and the broken end of the top step.
CRACK = [(56, 63, "("), (57, 63, " "), (58, 64, "("), (59, 64, " "), (60, 64, ")"), (61, 64, " ")]
BREAK = {56: (73, "|" + "." * 6), 57: (73, "[" + "      ")}


def cast(row, column):
    """Medium shade of brown on black where a column's shadow falls
    (None elsewhere); light shade at its soft far end."""
    for s, (near, far) in CAST.items():
        shift = (row - 56) // 2 * STEP_SHIFT[s]
        a, b = s - far - shift, s + near - shift
        if a <= column <= b:
            return "a" if column == a else "b"
    return None


def steps(cv):
    for row in (56, 58, 60):
        shaded = TURNS[row][0]
        for column in range(1, 80):
            lit = "^" if column <= shaded else "Y"
            ch = lit
            shadow = cast(row, column)
            sag = row == 56 and any(a <= column <= b for a, b in SAG)
            if shadow:
                ch = "." if sag else shadow
            elif sag:
                ch = "_"
            elif column in JOINTS[row]:
                ch = ")" if lit == "Y" else "]"
            elif column in CHIPS[row]:
                ch = "-"
            elif column in GLINTS.get(row, []):
                ch = "W"
            put(cv, row, column, ch)
            put(cv, row + 1, column, ".")
    for row, (column, text) in BREAK.items():
        put(cv, row, column, text)
    for row, column, ch in CRACK:
        put(cv, row, column, ch)


# Loose stones on the sand, each lit on its top and right, a black rim
# and its shadow to the left (first pixel column, first pixel row, map).
STONES = [
    (3, 124, ["...kkkk..", "..kBBYYk.", "kkBBBBYYk", "kkkkkkkk."]),
    (11, 129, ["..kkk.", "kkBBYk", "kkkkk."]),
    (34, 126, ["..kkk.", "kkBYYk", "kkkkk."]),
    (41, 123, ["....kkkkk..", "...kBBBYYk.", "kkkBBBBBYYk", "kkkkBBBBBYk", ".kkkkkkkkk."]),
    (49, 128, ["..kkkk.", "kkBBYYk", "kkkkkk."]),
    (76, 127, ["..kk", "kkBY", "kkkk"]),
]


def sand(cv):
    for y in range(122, 132):
        for x in range(79):
            cv.set(x, y, BROWN)
    for x in range(79):
        cv.set(x, 122, BLACK)  # the last riser's foot in its own shade
    for x0, y0, art in STONES:
        stamp(cv, x0, y0, art)


# A drum of a fallen column lying on the sand: its side lit along the top,
# brown below, and its end, turned to the sun, white, with the dowel hole;
# a black rim parts it from the sand; its shadow falls to the left.
DRUM = (58, 124, [
    "...kkkkkkkkkk...",
    "..kYYYYYYYYYkWk.",
    ".kYYYYYYYYYkWWWk",
    ".kBBBBBBBBBkWWWk",
    ".kBBBBBBBBBkYWWk",
    ".kBBBBBBBBBkYWWk",
    "..kkkkkkkkkkYWk.",
    "....kkkkkkkkkk..",
])
DRUM_SHADOW = [(130, 53, 60), (131, 50, 62)]


# A block fallen onto the sand, tilted: its top lit, its face brown, its
# end to the sun white, a black rim; its shadow to the left.
BLOCK = (20, 123, [
    "......kkk.",
    "...kkkYYWk",
    ".kkYYYYYWk",
    ".kYYYYBBWk",
    ".kYBBBBBWk",
    ".kBBBBBBWk",
    ".kBBBBBBWk",
    "..kkkkkkk.",
])
BLOCK_SHADOW = [(128, 16, 21), (129, 13, 21), (130, 10, 21), (131, 8, 20)]


# A fragment of the broken step lying in front of the steps: its top lit,
# its broken end white to the sun, its shadow left.
FRAGMENT = (74, 121, [".kkkk", "kYYYW", "kBBYW", "kBBBk", ".kkk."])
FRAGMENT_SHADOW = [(124, 71, 74), (125, 69, 74)]


def fallen_drum(cv):
    for y, a, b in DRUM_SHADOW + BLOCK_SHADOW + FRAGMENT_SHADOW:
        for x in range(a, b + 1):
            cv.set(x, y, BLACK)
    stamp(cv, *DRUM)
    stamp(cv, *BLOCK)
    stamp(cv, *FRAGMENT)


def caption(cv):
    draw_caption(cv, 41, 53, lambda i, ch: CYAN if i < 12 else LBLUE)


def main():
    cv = Canvas(ROWS, seed=3)
    cv.layered = True
    sky(cv)
    sky_px = [line[:] for line in cv.px]
    pediment(cv)
    entablature(cv)
    fracture(cv, sky_px)
    colonnade(cv)
    ruin(cv)
    steps(cv)
    sand(cv)
    fallen_drum(cv)
    for row in range(40, 43):
        for column in range(52, 80):
            cv.clear_cell(row, column)
    caption(cv)
    for row in range(1, ROWS + 1):
        cv.clear_cell(row, 80)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Temple at Sundown")
    print("demoted", canvas.demoted)
