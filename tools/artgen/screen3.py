"""Screen 3: a desert temple at sundown. The front stands whole on the
left: pediment with its sculpture group, entablature and five fluted
columns, each shaft worn its own way. To its right the colonnade fell; one
cracked column still carries its capital, one snapped shaft stands beside
it, a block of the architrave lies at their feet and a drum of the column
has rolled to the foot of the steps, its bedding face turned to us. The sun
hangs low on the right in a dusk sky of wavering strata (blue into
magenta), banded by thin cloud, four soft beams rising from it, two
vultures wheeling over the ruin, black dunes under the glow. The stone is
lit from the right and the columns throw their shadows left down the steps.

Two ramps only: the stone, sun and sand in gold (black, brown, yellow,
white), the sky in dusk (black, blue, magenta, light magenta). The
architecture is cell data (the legend below), the sun, birds, figures and
drum pixel maps; the script only fills, shades the sky's glow and writes
the file. Rows 47-51 repeat row for row, and rows 52-55: the shafts run
straight down; across, no two columns are alike. Rows above 7 hold only a
few stars, so the first records stay light; column 80 is never drawn.
"""

import math

from canvas import *

ROWS = 66
GOLD = [BLACK, BROWN, YELLOW, WHITE]
DUSK = [BLACK, BLUE, MAGENTA, LMAGENTA]

# Cells by letter: glyph, foreground, background.
LEGEND = {
    " ": (0x20, LGREY, BLACK),
    "B": (0x20, BROWN, BROWN),
    "Y": (FULL, YELLOW, BLACK),
    "W": (FULL, WHITE, BLACK),
    "1": (LIGHT, YELLOW, BROWN), "2": (MEDIUM, YELLOW, BROWN), "3": (DARK, YELLOW, BROWN),
    "a": (LIGHT, BROWN, BLACK), "b": (MEDIUM, BROWN, BLACK), "c": (DARK, BROWN, BLACK),
    "^": (UPPER, YELLOW, BROWN), "v": (LOWER, YELLOW, BROWN),
    "-": (UPPER, YELLOW, BLACK), "_": (LOWER, YELLOW, BLACK),
    "=": (UPPER, BROWN, BLACK), ".": (LOWER, BROWN, BLACK),
    '"': (UPPER, WHITE, BROWN), ",": (LOWER, WHITE, BROWN), "~": (UPPER, WHITE, BLACK),
    ">": (RIGHT, YELLOW, BROWN), "<": (LEFT, YELLOW, BROWN),
    ")": (RIGHT, YELLOW, BLACK), "(": (LEFT, YELLOW, BLACK),
    "]": (RIGHT, BROWN, BLACK), "[": (LEFT, BROWN, BLACK),
    "}": (RIGHT, WHITE, BROWN), "{": (LEFT, WHITE, BROWN),
}


def put(cv, row, column, text):
    """Cells from letters; '@' leaves a cell as it is."""
    for i, ch in enumerate(text):
        if ch != "@":
            cv.cell(row, column + i, *LEGEND[ch])


# --- the sky ---------------------------------------------------------------

SUN_X, SUN_Y = 65.5, 59.0  # the disc's centre, pixels
# The disc by hand, 12 pixels wide from x 60, 20 high from y 49: Y yellow,
# W white (whole cells only: white and yellow cannot share one), m the
# cloud bands crossing its foot, '.' the sky.
SUN = [
    "....YYYY....",
    "...YYYYYY...",
    "..YYYYYYYY..",
    ".YYYYYYYYYY.",
    ".YYYYYYYYYY.",
    "YYYYYYWWWYYY",
    "YYYYYYWWWYYY",
    "YYYYYWWWWWYY",
    "YYYYYWWWWWYY",
    "YYYYYYWWWYYY",
    "YYYYYYWWWYYY",
    "YYYYYYYYYYYY",
    "mmmmmmmmmmmm",
    "YYYYYYYYYYYY",
    ".YYYYYYYYYY.",
    "mmmmmmmmmmmm",
    "..YYYYYYYY..",
    "mmmmmmmmmmmm",
    "...YYYYYY...",
    "............",
]

# Thin clouds, lit from below by the low sun: row, first and last column,
# how much lighter than the sky round them (on the ramp; their ends half
# as much).
CLOUDS = [
    (28, 51, 57, 0.5), (29, 48, 55, 0.75), (24, 72, 79, 0.5), (25, 74, 78, 0.75),
    (33, 50, 57, 0.5), (34, 53, 58, 0.75), (34, 73, 79, 0.75), (35, 71, 79, 0.5),
    (37, 57, 62, 0.5), (31, 75, 79, 0.5),
    (12, 3, 17, 0.5), (13, 9, 21, 0.5), (11, 40, 52, 0.5), (14, 60, 77, 0.5), (15, 66, 74, 0.5),
    (16, 26, 45, 0.5), (17, 31, 38, 0.5), (19, 2, 14, 0.5), (20, 51, 70, 0.5), (21, 57, 64, 0.75),
    (22, 18, 33, 0.5), (23, 38, 47, 0.5), (18, 73, 79, 0.5), (26, 4, 12, 0.5), (10, 64, 71, 0.5),
]

STARS = [(5, 14, WHITE, LOWER), (6, 61, BLUE, UPPER), (8, 33, WHITE, UPPER), (9, 4, BLUE, LOWER),
         (10, 71, WHITE, LOWER), (11, 23, BLUE, UPPER), (12, 47, WHITE, LOWER), (13, 9, WHITE, UPPER),
         (14, 77, BLUE, LOWER), (16, 38, BLUE, UPPER), (17, 2, BLUE, LOWER), (19, 29, WHITE, LOWER),
         (15, 56, BLUE, UPPER)]

# The vultures, black against the glow.
BIRDS = [
    (44, 57, ["#.#.........#.#", ".###.......###.", "..####.#.####..", "....#######....", "......###......",
              ".......#......."]),
    (51, 48, ["#.......#", ".##.#.##.", "...###..."]),
]

# A far ruin on the dunes, black against the glow: two columns and a lintel.
FAR_RUIN = (72, 65, ["#######", ".#...#.", ".#...#.", ".#...##", ".#...#.", ".#...#.", ".#...#.", "##..###"])
# The far dunes' crest against the sky (pixel column, pixel row).
CREST = [(46, 73), (50, 71), (54, 73), (59, 76), (63, 75), (68, 73), (73, 74), (77, 72), (79, 73)]


# The strata of the dusk sky: how many pixels each column's bands sag, by hand.
STRATA = "0000111122223333322221111000001111222233344443333222111100000111122223332221110"


# Four soft beams up from the sun: angle in degrees (0 to the right, 90
# straight up), half width in degrees, how far they reach in pixels.
BEAMS = [(152, 3.0, 60), (124, 2.5, 42), (98, 2.0, 36), (63, 2.5, 30)]


def beam(x, y):
    dx, dy = (x - SUN_X) * 1.7, SUN_Y - y
    r = math.hypot(dx, dy)
    if r < 12:
        return 0.0
    a = math.degrees(math.atan2(dy, dx))
    lift = 0.0
    for at, half, reach in BEAMS:
        if abs(a - at) < half and r < reach * 1.7:
            lift = max(lift, 0.35 * (1 - r / (reach * 1.7)) + 0.25)
    return lift


def glow(x, y):
    """The sky's level on the dusk ramp at pixel (x, y): brightening evenly
    down to the horizon, and more round the low sun."""
    d = math.hypot((x - SUN_X) * 0.9, (y - SUN_Y) * 1.1)
    return min(2.6, 0.1 + (y - 20) * 0.043 + 0.9 * math.exp(-(d / 30.0) ** 2))


def sky(cv):
    """The glow in whole cells, a quarter step of the ramp at a time: a
    tone, then the next over it in light, medium and dark shade."""
    for row in range(7, 41):
        for column in range(1, 80):
            v = glow(column - 0.5, 2 * row - 1.5 - int(STRATA[column - 1]) * (1.0 if row < 30 else 0.5))
            v = min(2.75, v + beam(column - 0.5, 2 * row - 1.5))
            for r, c0, c1, lift in CLOUDS:
                if r == row and c0 <= column <= c1:
                    v = min(2.75, v + (lift / 2 if column in (c0, c1) else lift))
            q = round(v * 4) / 4.0
            k, f = int(q), q - int(q)
            if q <= 0 or (q <= 0.25 and row < 9):
                continue
            lo, hi = DUSK[k], DUSK[min(3, k + 1)]
            if f == 0:
                cell = (0x20, lo, lo) if lo else None
                under = lo
            else:
                cell = ({0.25: LIGHT, 0.5: MEDIUM, 0.75: DARK}[f], hi, lo)
                under = lo if hi == LMAGENTA or f < 0.5 else hi
            if cell:
                cv.cell(row, column, *cell)
            layered, cv.layered = cv.layered, False
            cv.set(column - 1, 2 * row - 2, under)
            cv.set(column - 1, 2 * row - 1, under)
            cv.layered = layered
    for row, column, colour, glyph in STARS:
        if (row, column) not in cv.cells:  # only in the dark above the glow
            cv.cell(row, column, glyph, colour, BLACK)
    for j, line in enumerate(SUN):
        for i, ch in enumerate(line):
            if ch != ".":
                cv.set(60 + i, 49 + j, {"Y": YELLOW, "W": WHITE, "m": MAGENTA}[ch])
    for x0, y0, art in BIRDS:
        for j, line in enumerate(art):
            for i, ch in enumerate(line):
                if ch == "#":
                    cv.set(x0 + i, y0 + j, BLACK)
    x0, y0, art = FAR_RUIN
    for j, line in enumerate(art):
        for i, ch in enumerate(line):
            if ch == "#":
                cv.set(x0 + i, y0 + j, BLACK)
    # The dunes: black from the crest down, a brown rim where they face the sun.
    for (xa, ya), (xb, yb) in zip(CREST, CREST[1:]):
        for x in range(xa, xb):
            top = round(ya + (yb - ya) * (x - xa) / (xb - xa))
            for y in range(top, 90):
                cv.set(x, y, BLACK)
            if yb > ya:
                cv.set(x, top, BROWN)


# --- the temple ---------------------------------------------------------------

AXIS = 24.0
APEX_Y, BASE_Y = 50, 66


def rake_y(x):
    return APEX_Y + abs(x + 0.5 - AXIS) * (BASE_Y - APEX_Y) / (AXIS + 0.5)


# The pediment's sculpture, pixel maps lit from the right (y yellow, w
# white, k the shadow it throws on the tympanum): a standing god in the
# middle, a figure kneeling to him, one with a staff, two reclining in the
# corners. (first pixel column, first pixel row, map)
FIGURES = [
    (22, 55, ["..yw.", "..yw.", "..kw.", ".yyyw", "y.yyw", "y.yyw", "..yyw", ".kyyw", "kyyyw", "kyyyw",
              "k.y.w"]),
    (15, 60, ["...yw", "...yw", ".yyyk", "kyyyw", "kyy.w", "kyyyw"]),
    (29, 58, ["w.yw.", "w.yw.", "wkyyw", "wkyyw", "w.yyw", "wkyyw", "wkyy.", "wk.y."]),
    (9, 63, ["...yw.", ".kyyyw", "kyyyyw"]),
    (35, 63, [".wy...", "kyyyy.", "kyyyyk"]),
]


def pediment(cv):
    """The raking cornices lit along their top, a shadow under them, the
    tympanum set back in shade, lighter towards the sun; a black line
    parts it from the sky."""
    levels = {}
    for y in range(APEX_Y - 1, BASE_Y):
        for x in range(48):
            e = y + 0.5 - rake_y(x)
            if e < -0.2:
                continue
            right = x + 0.5 > AXIS
            if e < 1.3:
                v = 2.0 if right else 1.75
            elif e < 2.6:
                v = 1.3 if right else 1.0
            elif e < 3.6:
                v = 0.0
            else:
                v = 0.8 + 0.35 * (x / 47.0) + 0.15 * (y - APEX_Y) / (BASE_Y - APEX_Y)
            levels[(x, y)] = v
    for x, y in levels:
        cv.cells.pop((y // 2 + 1, x + 1), None)
    blend(cv, levels, GOLD)
    for x in range(48):
        top = math.ceil(rake_y(x) - 0.7)
        cv.set(x, top - 1, BLACK)
        if x + 0.5 > AXIS and x % 7 != 3:
            cv.set(x, top, WHITE if cv.get(x, top) == YELLOW else cv.get(x, top))
    for x0, y0, art in FIGURES:
        for j, line in enumerate(art):
            for i, ch in enumerate(line):
                c = {"y": YELLOW, "w": WHITE, "k": BLACK}.get(ch)
                if c is not None:
                    cv.set(x0 + i, y0 + j, c)
    for x, y, c in ((23, 48, BROWN), (24, 48, YELLOW), (23, 49, BROWN), (24, 49, WHITE), (25, 49, YELLOW)):
        cv.set(x, y, c)


# The entablature, columns 1 to 48: cornice (34-35), dentils (36), frieze
# (37-39, triglyphs and metopes drawn over it), taenia (40), architrave
# (41-42), the soffit's shadow (43). The right end broke away.
ENTABLATURE = {
    34: "=^^^^^^^.^^^^^=^^^^^^^^^^-^^^^^^^^^=^^^^\"^^\"\"^^\"=",
    35: "BBBB.BBBBBB1BBBBBBBcBBBBBBB1BBBBB.BBBBB2BB12B33>",
    36: " ._ ._ ._ ._  _ ._ .. ._ ._ ._ .  ._ __ ._ ._ __",
    37: "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB>)",
    38: "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB3(",
    39: "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.",
    40: "^^^-^^^^^^^^^^=^^^^^^^^^^^^^^^^^^^=^^^^^^^\"^^\"\"^-",
    41: "BB1BB]BBBBBBBB]B1BBBB2B]BBBB1BBB]BBBBB2BB]B21B3(",
    42: "B.BBB]BB1BBBBB]BBBBBBBB[BBB1BBB2]B1BBB2BB]BB3B2 ",
    43: "==.==.====c=.=.===c==.==.====.===c=.===.==c=== ",
}

FRONT = [3, 12, 21, 30, 39]  # each shaft's first text column; shafts are 7 wide
CRACKED, SNAPPED = 58, 70

# Triglyphs: three rows of three cells over the axis of each front column.
TRIGLYPHS = [["]))", "]))", "]))"], ["]))", "]))", "]._"], ["])(", "]))", "]))"],
             ["]))", "]b)", "]))"], ["])}", "]))", "]))"]]

# Metopes, six cells by three between the triglyphs, each its own relief
# lit from the right.
METOPES = [
    ["B1vv1B", "B<YW>B", "B1^^1B"],  # a rosette
    ["BB.vBB", "B1<Y>B", "BB[)1B"],  # a standing figure
    ["BB^\"BB", "B>YY<B", "BB^^1B"],  # an amphora
    ["1= .B2", "[  ]22", "B._ 13"],  # its corner broken away, near the fallen end
]


# The low sun rakes the front from the right: each band brightens towards
# the broken end in stages, the letter a band is drawn in standing for its
# ramp; where two stages meet, the step falls a little differently on
# each row.
RAKE = {
    "^": ["=", "^", "^", "^", "\""],
    "B": ["B", "B", "1", "2", "3"],
}


def raked(text, row, width=48):
    out = []
    for i, ch in enumerate(text):
        if ch in RAKE:
            ramp = RAKE[ch]
            k = min(len(ramp) - 1, max(0, (i + (row * 5) % 3 - 1) * len(ramp) // width))
            ch = ramp[k]
        out.append(ch)
    return "".join(out)


def entablature(cv):
    for row, text in ENTABLATURE.items():
        put(cv, row, 1, text if 37 <= row <= 39 else raked(text, row))
    for n, s in enumerate(FRONT):
        for j, text in enumerate(TRIGLYPHS[n]):
            put(cv, 37 + j, s + 2, text)
    for n, s in enumerate(FRONT[:-1]):
        for j, text in enumerate(METOPES[n]):
            put(cv, 37 + j, s + 5, text)


# Capitals: abacus (44), echinus (45), necking (46), from the column before
# the shaft; then the shaft in two parts (rows 47-51, 52-55); then the
# torus (56) and the plinth (57). Each column its own.
COLUMNS_ART = {
    3: ["]^^^^^^\"(", " =BB23Y- ", " ]B12Y( ", "]Ba2YW(", "]B12YW(", "]B12Y3)", "=^^^^^^\"-"],
    12: ["]^^=^^^^(", " =B123Y- ", " ]B1B3( ", "]B1B3Y(", "]B1]3Y(", "]BB23Y(", "=^^^^^^^-"],
    21: ["]^^^^^\"\"(", " =BB2YY- ", " ]B12Y) ", "]B123W)", "[B123W)", "]B1123(", "=^^^=^^\"-"],
    30: ["]^^^^^^^)", " =B23Y3- ", " ]1B2Y( ", "]1B2YY(", "]1B2Y3(", "]B12YY(", "=^^^^^\"^-"],
    39: ["]^^^^\"\"^(", " =BB3YY- ", " ]B2B3( ", "]B2B3W(", "]B2B3W)", "]B223W(", "=^^^^\"^^-"],
    CRACKED: ["]^^=^^^\"(", " =B]3YY- ", " ]B]2Y( ", "]B]23Y(", "]B1]3Y(", "]B1]2Y)", "=^^^=^\"^-"],
    SNAPPED: [None, None, None, "]B12Y3(", "]BB2YW(", "]B122W(", "=^^^^^\"^-"],
}

# What shows between the front's shafts: the cella wall in its shade, the
# door (columns 28-29) black; rows 47-51, then 52-55.
BAYS = {1: ("a ", "aa"), 10: ("  ", "a "), 19: (" a", "aa"), 28: ("  ", "  "), 37: ("a ", " a"),
        46: ("a  ", "aa ")}


def colonnade(cv):
    for row in range(44, 47):
        put(cv, row, 1, " " * 48)  # the porch under the soffit, in black shade
    for column, (upper, lower) in BAYS.items():
        for row in range(47, 52):
            put(cv, row, column, upper)
        for row in range(52, 56):
            put(cv, row, column, lower)
    for s, art in COLUMNS_ART.items():
        if art[0]:
            put(cv, 44, s - 1, art[0])
            put(cv, 45, s - 1, art[1])
            put(cv, 46, s - 1, art[2])
        for row in range(47, 52):
            put(cv, row, s, art[3])
        for row in range(52, 56):
            put(cv, row, s, art[4])
        put(cv, 56, s - 1, " " + art[5] + " ")
        put(cv, 57, s - 1, art[6])
    # The snapped shaft's break, jagged and lit where it faces up.
    put(cv, 45, SNAPPED, "  ._   ")
    put(cv, 46, SNAPPED, "].vY,_(")
    # A block of the fallen architrave at the foot of the ruin, its top lit.
    put(cv, 56, 49, ".______")
    put(cv, 57, 49, "[B1B23(")
    # The cracked column: the crack through the capital and the base.
    put(cv, 56, CRACKED + 2, "]")


# --- the ground ---------------------------------------------------------------

# The steps: two, each a lit tread two pixels deep (white at the sunny
# end), the black line under its nose and a brown riser. The low sun
# throws each column's shadow left across them, further on the lower step:
# (first, last pixel column) per tread, brown on a tread, black on a riser.
SHADOWS = [
    [(0, 3), (9, 12), (18, 22), (27, 30), (35, 39), (54, 58), (66, 68)],
    [(-3, 0), (5, 10), (14, 17), (22, 26), (31, 36), (50, 54), (62, 64)],
]
# The joints between the steps' blocks, laid without regard to the columns.
JOINTS = [[4, 11, 17, 26, 31, 40, 46, 53, 61, 67, 72], [2, 8, 15, 22, 29, 35, 43, 50, 57, 64, 70, 76]]


def steps(cv):
    """Three steps in whole cells: a lit tread (58, 60, 62; white at the
    sunny end), then its riser with the black line under the nose (59,
    61). The shadows lie on the treads in light shade, their ends on half
    cells, and blacken the risers under them."""
    for k, row in enumerate((58, 60, 62)):
        spans = SHADOWS[min(k, 1)] if k < 2 else [(a - 3, b - 3) for a, b in SHADOWS[1]]
        joints = JOINTS[k % 2]
        for column in range(1, 80):
            x = column - 1
            shade = any(a <= x <= b for a, b in spans)
            starts = any(x == a - 1 for a, b in spans)
            ends = any(x == b + 1 for a, b in spans)
            tread = "1" if shade else "<" if starts else ">" if ends else "W" if x > 74 - k else "Y"
            cv.cells.pop((row, column), None)
            cv.cell(row, column, *LEGEND[tread])
            if row < 62:
                riser = " " if shade or x in joints else "."
                cv.cell(row + 1, column, *LEGEND[riser])
    # Wear on the treads: chips in shade, glints where the edge catches the sun.
    for row, column, text in ((58, 7, "3"), (58, 17, "W"), (58, 25, "3"), (58, 34, "W"), (58, 42, "3"),
                              (58, 46, "W"), (58, 63, "3"), (60, 3, "W"), (60, 13, "3"), (60, 29, "W"),
                              (60, 40, "3"), (60, 47, "W"), (60, 60, "3"), (62, 9, "3"), (62, 26, "W"),
                              (62, 38, "3"), (62, 55, "W")):
        put(cv, row, column, text)
    # Where the top step broke under the ruin, and blocks fallen from it.
    for row, column, text in ((58, 49, "  .1 "), (59, 49, "    "), (58, 75, "  ._"), (59, 76, "   "),
                              (60, 19, "2"), (59, 56, "_"), (61, 66, " "), (60, 36, "W")):
        put(cv, row, column, text)


# The sand in front, rows 63-66, with the drift over the last step's left
# end (62): dusk shade, thin lit crests of wind ripples; row 63 holds the
# last riser where the sand lies against it.
SAND = {
    62: "3YY3.",
    63: "YY3vv.vvvv33vvvv.vvvvv33Yvvvv.vvv3vvv33vvvvv..vvvv3vvvvv3Y3vvvv.vvvvv33vvvv3YYW",
    64: "33^^^^^33333333^^^^^^3333333333^^^^^33333333333^^^^^^^3333333333^^^^33333333YY3",
    65: "33333333^^^^^^333333333333^^^^^33333333333^^^^^^33333333333^^^^^^33333^^^^333Y3",
    66: "222^^^^22222222222^^^^^^^2222222222^^^^^22222222222^^^^^^22222222^^^^^222222333",
}


def ground(cv):
    steps(cv)
    for row, text in SAND.items():
        for i, ch in enumerate(text[:79]):
            cv.cells.pop((row, i + 1), None)
            cv.cell(row, i + 1, *LEGEND[ch])


# The fallen drum, rolled off the ruin onto the foot of the steps, its
# bedding face turned to us: the dowel hole in its middle, lit from the
# right, the shade side brown, a black rim; 15 pixels wide, 14 high.
# White only in whole cells (white and yellow cannot share one).
DRUM = [
    "......kkkkkk...",
    "....kkbyyyyykk.",
    "...kbbyyyyywwk.",
    "..kbbyyyyyywwyk",
    "..kbyyyyyyywwwk",
    ".kbbyyyyyyywwwk",
    ".kbbyyyykyyywwk",
    ".kbbyyyyyyyywwk",
    ".kbbbyyyyyyyyyk",
    ".kkbbyyyyyyyyk.",
    "..kbbbyyyyyyyk.",
    "..kkbbbbyyyyk..",
    "...kkbbbbbbk...",
    ".....kkkkkk....",
]
# Its shadow on the sand and the step, to the left: (pixel row, first, last).
DRUM_SHADOW = [(126, 61, 63), (127, 60, 63), (128, 58, 63), (129, 56, 64), (130, 55, 66), (131, 56, 67)]


def fallen_drum(cv):
    x0, y0 = 62, 118
    for y, a, b in DRUM_SHADOW:
        for x in range(a, b + 1):
            cv.cells.pop((y // 2 + 1, x + 1), None)
            cv.set(x, y, BLACK if x > a + 1 else BROWN)
    for j, line in enumerate(DRUM):
        for i, ch in enumerate(line):
            c = {"y": YELLOW, "w": WHITE, "k": BLACK, "b": BROWN}.get(ch)
            if c is not None:
                cv.cells.pop(((y0 + j) // 2 + 1, x0 + i + 1), None)
                cv.set(x0 + i, y0 + j, c)
    # Cells the drum's edge cuts in the sand keep the sand's lit half.
    for j, line in enumerate(DRUM):
        for i, ch in enumerate(line):
            if ch == ".":
                y = y0 + j
                other = y + 1 if y % 2 == 0 else y - 1
                if (other - y0) in range(len(DRUM)) and DRUM[other - y0][i] != "." and y >= 124:
                    cv.set(x0 + i, y, YELLOW)


def caption(cv):
    draw_caption(cv, 41, 53, lambda i, ch: CYAN if i < 12 else LBLUE)


def main():
    cv = Canvas(ROWS, seed=3)
    cv.layered = True
    sky(cv)
    pediment(cv)
    entablature(cv)
    colonnade(cv)
    ground(cv)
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
