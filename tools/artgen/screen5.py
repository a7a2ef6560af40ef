"""Screen 5: a chrome sword standing point up on its pommel in a pool of
blood, a green serpent wound about its grip and rearing beside the guard, a
crescent moon across from it. No letters.

The picture is 100 rows; the 50-row screen keeps rows 52-101 at the end (the
43-row one rows 59-101), so the blade's point leads in from above while the
picture scrolls and the guard (rows 60-65), the wrapped grip, the pommel, the
serpent and the pool all stand in the rows that stay. Rows 1-9 stay empty:
the first record only clears and moves to row 10.

Drawn by hand, in the scene's order: the guard, pommel, serpent's head and
the pool's edge are pixel maps below (one letter a colour); the blade is
one straight taper whose edges step out half a column in turn (side half
blocks), bevelled: a hard ridge, a flat white lit facet, a flat light-grey
shaded facet with a dark line along the ridge; runs of blood of their own
lengths on it, each swelling to a drop, the long ones flooding onto the
guard. The pool's ripples are broken arcs, the hilt's reflection a
tapering column of dark grey shades under the pommel. Three ramps: chrome (black, dark grey, light grey, white) for the
steel, blood (black, red, light red, yellow) for the blood and the stone,
foliage (black, green, light green, yellow) for the serpent. Light comes
from the upper left.

The blood's thin edge (FILM) runs off both sides of the screen at the
pool's widest rows: it writes column 80 and the lines go on after the wrap,
which the records need.

The serpent is drawn as pixel maps in screen5_serpent.py: one tube of even
thickness, the far side of the coil drawn before the hilt and the rest
after it, so the grip stands between them."""

from canvas import *
from screen5_serpent import BACK, BACK_XY, FRONT, FRONT_XY, TAIL, TAIL_XY

ROWS = 100
CENTRE_H = 80  # the sword's axis in half columns: between columns 40 and 41

COLOURS = {
    "k": BLACK, "d": DGREY, "g": LGREY, "w": WHITE,
    "r": RED, "o": LRED, "y": YELLOW,
    "e": GREEN, "f": LGREEN,
}


def put_map(cv, x0, y0, rows, mask=None):
    for gy, line in enumerate(rows):
        for gx, mark in enumerate(line):
            if mark in COLOURS:
                cv.set(x0 + gx, y0 + gy, COLOURS[mark])
                if mask is not None:
                    mask.add((x0 + gx, y0 + gy))


def half_cell(left, right):
    """A cell split down the middle; one side must be a dark colour."""
    if left == right:
        return (FULL, left, BLACK) if left >= 8 else (0x20, LGREY, left)
    if left >= 8 and right >= 8:
        right = dark_of(right)  # the shaded side gives way
    if right < 8:
        return (LEFT, left, right)
    return (RIGHT, right, left)


# --- the blade -----------------------------------------------------------

BLADE_TOP, BLADE_BOTTOM = 10, 59
# The point: half-width in half columns for its first eight rows.
POINT = [1, 1, 2, 3, 4, 5, 6, 7]
# Below the point the blade widens in one straight taper to the guard, its
# left and right edges stepping out half a column in turn every nine rows or
# so, each step a side half block: rows where each side steps.
STEP_L, STEP_R = (27, 45), (36, 53)


def blade_edges(row):
    """The first and last half column of the blade at a row."""
    k = row - BLADE_TOP
    if k < len(POINT):
        return CENTRE_H - POINT[k], CENTRE_H + POINT[k] - 1
    left = 7 + sum(row >= r for r in STEP_L)
    right = 7 + sum(row >= r for r in STEP_R)
    return CENTRE_H - left, CENTRE_H + right - 1


# The blade bevelled like a sword's: a hard ridge between columns 40 and
# 41, the lit facet on its left flat white, the shaded facet on its right
# flat light grey with a thin dark-grey line along the ridge and a
# dark-grey edge; the same all down its length.
LIT, RIDGE_SHADOW, SHADED = (FULL, WHITE, BLACK), (LEFT, DGREY, LGREY), (0x20, LGREY, LGREY)


def blade_cell(row, column, first, last):
    left_half, right_half = 2 * column - 2, 2 * column - 1
    a, b = first <= left_half <= last, first <= right_half <= last
    if not (a or b):
        return None
    if not a:
        return (RIGHT, WHITE, BLACK)  # the lit edge, half a column
    if not b:
        return (LEFT, DGREY, BLACK)  # the shaded edge, half a column
    if column <= 40:
        return LIT
    if column == 41:
        return RIDGE_SHADOW
    if right_half == last:
        return (RIGHT, DGREY, LGREY)  # the shaded edge, a thin dark line
    return SHADED


def facet(column):
    """The blade's colour under a run of blood in a column."""
    return WHITE if column <= 40 else LGREY


# The blood: runs of their own lengths, each starting as a thread, swelling
# and ending in a drop, light red catching the light at its foot; the
# longest, beside the ridge, and one on the shaded facet flood together
# onto the guard. A letter a row: r a thread in the column's right half,
# l in its left half, f the whole column, w the whole column with light red
# on its lit side, d the drop (light red under red), e its round foot.
RUNS = [
    (38, 24, "rrrrrrfffwde"),
    (40, 19, "rrrrrrrrrrrrrffffffffffwfffffffffffffffff"),
    (43, 31, "lllllllffffwfde"),
    (37, 45, "rrrfde"),
    (42, 47, "lllllffffffff"),
]
# Where the two long runs meet at the base and flood onto the guard.
FLOOD = [(56, 39, "r"), (57, 39, "f"), (57, 41, "l"), (58, 39, "f"), (58, 41, "f"),
         (59, 38, "r"), (59, 39, "f"), (59, 41, "f")]


def run_cell(row, column, form):
    under = facet(column)
    if form == "r":
        return (row, column) + half_cell(under, RED)
    if form == "l":
        return (row, column) + half_cell(RED, under)
    if form == "f":
        return (row, column, 0x20, RED, RED)
    if form == "w":
        return (row, column, LEFT, LRED, RED)
    if form == "d":
        return (row, column, LOWER, LRED, RED)
    # e: the drop's round foot, red over the steel
    return (row, column, LOWER, under, RED) if under >= 8 else (row, column, UPPER, RED, under)


def run_cells():
    cells = []
    for column, top, forms in RUNS:
        cells += [run_cell(top + k, column, form) for k, form in enumerate(forms)]
    cells += [run_cell(row, column, form) for row, column, form in FLOOD]
    return cells


def blade(cv):
    for row in range(BLADE_TOP, BLADE_BOTTOM + 1):
        first, last = blade_edges(row)
        for column in range(first // 2 + 1, last // 2 + 2):
            cell = blade_cell(row, column, first, last)
            if cell:
                cv.cell(row, column, *cell)
    for cell in run_cells():
        cv.cell(*cell)


# --- the guard, grip and pommel -------------------------------------------

# The cross-guard, 24 columns (some two and a half blade widths), its
# centre block over the blade's base, the arms tapering to knobs turned up
# toward the point, a glint along the left arm. Columns 29-52, from pixel
# row 118 (text row 60).
GUARD = [
    ".wg...kwwrrrggggdk...gd.",
    "wwgd..kwgorrrggddk..gddk",
    "wggd.kwwgorrrdddddk.gddk",
    "grrorrwrrrrrgggggggggddk",
    "drggggwwwwgggggggddddddk",
    ".rgggggggggdddddddddddk.",
    "...kgggdddddddddddddk...",
    "......kwggggdddddk......",
    "........kwggdddk........",
    ".........kwgddk.........",
    "..........kkkk..........",
]
GUARD_X, GUARD_Y = 28, 118
GRIP_X, GRIP_Y0, GRIP_Y1 = 37, 129, 159

# The wound cord of the grip over a solid core: each winding's top pixel
# row, its height, and which of its columns catch the white (each its own),
# the last row of a winding the dark-grey core showing in the groove. Each
# winding bows down across the near side of the grip (WIND_DROP) and climbs
# away round it, the same way as the coil. Columns 38-43 (pixels 37-42).
WINDINGS = [(130, 5, (0, 1)), (135, 4, (1,)), (139, 5, (0, 1, 2)), (144, 6, (1, 2)),
            (150, 4, (0,)), (154, 5, (0, 1)), (159, 4, (1,)), (163, 3, ())]
WIND_DROP = [0, 1, 1, 1, 1, 0]
WIND_BASE = [LGREY, LGREY, LGREY, LGREY, DGREY, DGREY]


def grip_pixel(i, r, h, lit):
    if r == h - 1:
        return BLACK if i == 5 else DGREY  # the groove: the core, dark
    if r == 0:
        return WHITE if i in lit else (DGREY if i == 5 else LGREY)
    if r == h - 2 and i >= 3:
        return DGREY
    return WIND_BASE[i]


# The pommel: a wheel with a red stone in it, standing in the blood.
# Columns 34-47 from pixel row 160.
POMMEL = [
    "...kwwggddk...",
    "...kgggdddk...",
    "..kwwgggdddk..",
    ".kwwwggggdddk.",
    "kwwwgggggddddk",
    "kddgddddddddkk",
    "kwggdddddgdddk",
    "kdddddddddddkk",
    "kwwggddddgdddk",
    "kwgdooorrddddk",
    "kwgdorrrrrdddk",
    "kggdrrrrrrdddk",
    "kggddrrrrddddk",
    "kgggggdddddddk",
    ".kgggddddddddk",
    "..kggddddddk..",
    "...dgddddddd..",
    "....dddddd....",
    "..............",
]
POMMEL_X, POMMEL_Y = 33, 160


def hilt(cv):
    # The ferrule under the guard, then the windings down into the pommel.
    for i, c in enumerate([LGREY, WHITE, WHITE, LGREY, DGREY, DGREY]):
        cv.set(GRIP_X + i, GRIP_Y0, c)
    for y in range(GRIP_Y0 + 1, POMMEL_Y + 2):
        for i in range(6):
            cv.set(GRIP_X + i, y, DGREY)
    for top, h, lit in WINDINGS:
        for i in range(6):
            for r in range(h):
                y = top + WIND_DROP[i] + r
                if GRIP_Y0 < y < POMMEL_Y + 2:
                    cv.set(GRIP_X + i, y, grip_pixel(i, r, h, lit))
    put_map(cv, GUARD_X, GUARD_Y, GUARD)
    put_map(cv, POMMEL_X, POMMEL_Y, POMMEL)


# --- the serpent ------------------------------------------------------------

# The head, rearing to the left of the grip with its jaws open: green
# back lit light green, yellow jaw and belly, white fangs, a red mouth and
# a forked tongue.
# Runs of pixels: {y: [(x, letters), ...]}. A wedge, widest at the raised
# crown and the jaw hinge bulging under it, a dark-green brow over the eye;
# the yellow throat carried from the jaw down the front of the thin neck,
# the nape light green.
HEAD = {
    120: [(17, "kkkkkkkk")],
    121: [(15, "kk"), (17, "ffffffff"), (25, "kk")],
    122: [(12, "k"), (13, "f" * 13), (26, "k")],
    123: [(10, "k"), (11, "f" * 15), (26, "e"), (27, "k")],
    124: [(8, "k"), (9, "fff"), (12, "eeeee"), (17, "f" * 9), (26, "ee"), (28, "k")],
    125: [(6, "k"), (7, "f" * 6), (13, "yyky"), (17, "f" * 7), (24, "eeee"), (28, "k")],
    126: [(5, "k"), (6, "f" * 7), (13, "yyky"), (17, "f" * 5), (22, "e" * 6), (28, "k")],
    127: [(5, "k"), (6, "f" * 13), (19, "e" * 9), (28, "k")],
    128: [(5, "k"), (6, "e"), (7, "ffff"), (11, "e" * 17), (28, "k")],
    129: [(6, "k" * 12), (18, "e" * 10), (28, "k")],
    130: [(7, "w"), (9, "w"), (11, "rrrrrrr"), (18, "kk"), (20, "e" * 8), (28, "k")],
    131: [(7, "w"), (12, "oo"), (14, "rrrrr"), (19, "k"), (20, "e" * 7), (27, "k")],
    132: [(12, "o"), (13, "rrrrr"), (18, "k"), (19, "e" * 8), (27, "k")],
    133: [(9, "kk"), (11, "yyy"), (14, "k"), (15, "rrr"), (18, "k"), (19, "yy"), (21, "e" * 6), (27, "k")],
    134: [(8, "k"), (9, "y" * 7), (16, "kkk"), (19, "y" * 5), (24, "ee"), (26, "f"), (27, "k")],
    135: [(9, "k"), (10, "eeee"), (14, "y" * 10), (24, "ee"), (26, "f"), (27, "k")],
    136: [(10, "kkkkk"), (15, "eee"), (18, "y" * 6), (24, "e"), (25, "ef"), (27, "k")],
    137: [(16, "k"), (17, "eeeee"), (22, "yyy"), (25, "e"), (26, "f"), (27, "k")],
    138: [(17, "k"), (18, "e" * 6), (24, "y"), (25, "e"), (26, "f"), (27, "k")],
    139: [(18, "k" * 6), (24, "y"), (25, "e"), (26, "f"), (27, "k")],
    140: [(24, "k"), (25, "y"), (26, "e"), (27, "f"), (28, "k")],
    141: [(24, "k"), (25, "y"), (26, "e"), (27, "f"), (28, "k")],
}


def put_runs(cv, runs):
    for y, parts in runs.items():
        for x0, letters in parts:
            for k, mark in enumerate(letters):
                cv.set(x0 + k, y, COLOURS[mark])


TONGUE = [(10, 132), (9, 132), (8, 132), (7, 132), (6, 132), (5, 132), (4, 132), (3, 131), (2, 130), (1, 130), (3, 133), (2, 134), (1, 134)]


def put_serpent(cv, xy, rows, below=None, over=False):
    """A map of the serpent's body; its black outline is laid only on what
    is not serpent already, so a stretch drawn over another joins it, unless
    it passes in front (over): then its outline parts it from what is behind."""
    x0, y0 = xy
    for gy, line in enumerate(rows):
        if below is not None and y0 + gy >= below:
            break
        for gx, mark in enumerate(line):
            if mark == "k" and not over and cv.get(x0 + gx, y0 + gy) in (GREEN, LGREEN, YELLOW):
                continue
            if mark in COLOURS:
                cv.set(x0 + gx, y0 + gy, COLOURS[mark])


# The belly's scales: a gap of green every few pixels along its yellow,
# following the curve down the neck and round the near turns.
SCALE_MARKS = []

GRIP_IN_SHADOW = []

# Where the tail goes under the blood: the pixel row the map is cut at, and
# the ring of light red about it.
TAIL_UNDER = 182
TAIL_RING = (65.3, 182.2, 3.0, 1.1)


def serpent_behind(cv):
    put_serpent(cv, BACK_XY, BACK)


def serpent_front(cv):
    put_serpent(cv, FRONT_XY, FRONT, below=TAIL_UNDER, over=True)
    for x, y in SCALE_MARKS:
        cv.set(x, y, GREEN)
    # Between the turns the grip in the coil's shadow, dark grey, not a hole.
    for x, y in GRIP_IN_SHADOW:
        cv.set(x, y, DGREY)
    # Under each turn in front, the grip in its shadow: a black parting
    # line, then two pixels of dark grey.
    for x in range(GRIP_X, GRIP_X + 6):
        for y in range(146, 172):
            if cv.get(x, y - 1) == BLACK and cv.get(x, y - 2) in (GREEN, LGREEN, YELLOW) \
                    and cv.get(x, y) in (LGREY, WHITE, DGREY):
                cv.set(x, y, DGREY)
                if cv.get(x, y + 1) in (LGREY, WHITE):
                    cv.set(x, y + 1, DGREY)
    # A contour of the dark green under the body, where its belly turns
    # away from the light onto the black: the neck, the coil and the tail
    # read round, not flat.
    under = [(x, y) for y in range(128, TAIL_UNDER) for x in range(24, 72)
             if cv.get(x, y) == YELLOW and cv.get(x, y + 1) in (BLACK, CLEAR)
             and cv.get(x, y - 1) == YELLOW]
    for x, y in under:
        cv.set(x, y, GREEN)
    put_serpent(cv, TAIL_XY, TAIL, below=TAIL_UNDER)
    put_runs(cv, HEAD)
    for x, y in TONGUE:
        cv.set(x, y, LRED)


# --- the blood --------------------------------------------------------------

# The pool's edge, pixel row by row: (first column, last column), 0-based;
# the far side under the pommel, the near side spilling out toward the
# lower left.
POOL = {
    172: (32, 46), 173: (27, 51), 174: (23, 55), 175: (20, 58), 176: (17, 61),
    177: (15, 63), 178: (13, 65), 179: (12, 67), 180: (11, 68), 181: (10, 69),
    182: (9, 70), 183: (8, 71), 184: (8, 71), 185: (7, 72), 186: (7, 72),
    187: (6, 72), 188: (6, 72), 189: (6, 71), 190: (7, 71), 191: (7, 70),
    192: (8, 69), 193: (9, 67), 194: (10, 65), 195: (11, 62), 196: (12, 58),
    197: (14, 54), 198: (17, 47), 199: (21, 38),
}
# The gloss on its far side, lit from the upper left: (row, first, last).
GLOSS = [(174, 25, 30), (175, 21, 27), (176, 18, 21), (177, 16, 17), (173, 31, 32)]
# The pommel's light broken up in the blood below it, a dash every other
# row, shortening as it goes.
HILT_IN_BLOOD = [(180, 35, 38, DGREY), (180, 40, 44, DGREY), (181, 37, 42, DGREY), (181, 38, 39, LGREY),
                 (184, 36, 39, DGREY), (184, 41, 43, DGREY), (185, 38, 40, LGREY),
                 (188, 38, 42, DGREY), (192, 39, 40, DGREY), (193, 41, 41, DGREY)]
FILM = [(186, 0, 7), (187, 0, 5), (188, 3, 5), (185, 73, 79), (186, 73, 79), (187, 73, 76)]
# Rings on the blood, (centre x, centre y, radius across, radius down): the
# contact ring where the pommel stands in it, and the ripples spreading from
# it; the widest, red on the black, runs off both sides of the screen.
FOOT = (40.0, 177.3)
# (radius across, radius down, drop of the centre, arcs in degrees from
# the right going round the front, thickness at the front): the wider, the
# nearer their centres, as the pool is seen from above.
RIPPLES = [
    (8.5, 2.2, 0.8, [(0, 180), (196, 236), (304, 344)], 2),
    (16.0, 4.4, 2.2, [(8, 62), (84, 158), (192, 228), (316, 338)], 1),
    (26.0, 7.2, 4.4, [(24, 48), (70, 86), (122, 150), (166, 182), (200, 214)], 1),
]
REFLECTION = [(91, 39, 43, MEDIUM), (92, 39, 42, MEDIUM), (93, 40, 43, LIGHT),
              (94, 40, 42, LIGHT), (95, 40, 41, LIGHT), (96, 41, 41, LIGHT)]
GLINTS = [(25, 181), (26, 182), (32, 179), (33, 180)]
# Where the last drop from the guard falls in.
DROP_RING = (29.0, 174.8, 2.6, 0.9)


def pool(cv):
    for y, (a, b) in POOL.items():
        for x in range(a, b + 1):
            cv.set(x, y, RED)
    for y, a, b in GLOSS:
        for x in range(a, b + 1):
            cv.set(x, y, LRED)
    # The blood's thin edge running out to both sides of the screen at its
    # widest: it writes column 80 and the line goes on after the wrap,
    # which the records need.
    for y, a, b in FILM:
        for x in range(a, b + 1):
            cv.set(x, y, RED)


def rings(cv):
    """Drawn after the sword and serpent, so the blood closes over the
    pommel's foot and the tail."""
    for y in range(177, 179):
        for x in range(33, 47):
            cv.set(x, y, RED)
    cx, cy = FOOT
    # The ripples: broken arcs, each wider apart and thinner than the one
    # inside it, the innermost brightest and whole at its front.
    for rx, ry, drop, spans, thick in RIPPLES:
        for a0, a1 in spans:
            arc(cv, cx, cy + drop, rx, ry, a0, a1, thick)
    # The hilt seen again in the blood under the pommel: a tapering column
    # of dark grey through the red, broken where the ripples cross it.
    for row, c0, c1, shade in REFLECTION:
        for column in range(c0, c1 + 1):
            if cv.cell_pixels(row, column) == (RED, RED):
                cv.cell(row, column, shade, DGREY, RED)
    ring(cv, *TAIL_RING, LRED)
    # The lip of the blood catching the light at its near left, where it
    # bulges toward the eye.
    for x, y in [(10, 191), (10, 192), (11, 193), (12, 194), (13, 195), (14, 195)]:
        if cv.get(x, y) == RED:
            cv.set(x, y, LRED)
    # Glints on the ripples' crests on the side toward the light, each a
    # stepped pair beside the light red.
    for x, y in GLINTS:
        cv.set(x, y, YELLOW)
    ring(cv, *DROP_RING, LRED)


# A sheen of light red over the red under the gloss, on the side toward
# the light: (row, first column, last column, shade).
SHEEN = [(89, 12, 17, LIGHT), (89, 18, 21, MEDIUM), (89, 22, 26, LIGHT),
         (90, 10, 12, LIGHT), (90, 13, 16, MEDIUM), (90, 17, 20, LIGHT),
         (91, 9, 13, LIGHT), (91, 14, 15, LIGHT), (92, 10, 12, LIGHT)]


def sheen(cv):
    for row, a, b, shade in SHEEN:
        for column in range(a, b + 1):
            if cv.cell_pixels(row, column) == (RED, RED) and (row, column) not in cv.cells:
                cv.cell(row, column, shade, LRED, RED)


def near_rim(cv):
    """The pool's near edge thins into the dark: its last cell in each
    column a dark shade of red over black."""
    for x in range(COLUMNS):
        ys = [y for y, (a, b) in POOL.items() if a <= x <= b]
        if not ys:
            continue
        row = max(ys) // 2 + 1
        if max(ys) % 2 == 0:
            row -= 1  # the last pixel is a cell's top: shade the cell above
        if cv.cell_pixels(row, x + 1) == (RED, RED) and (row, x + 1) not in cv.cells:
            cv.cell(row, x + 1, DARK, RED, BLACK)


# The columns where the near rim's shadow is two cells deep, by hand.
RIM_DEEP = set(range(19, 26)) | set(range(28, 33)) | set(range(35, 41)) | set(range(43, 48)) | set(range(50, 54))


def front_rim(cv):
    """The pool's near edge, turned away from the light, sinks into the
    dark: its last full cells in each column dark shades of red on black."""
    for x in range(12, 66):
        ys = [y for y, (a, b) in POOL.items() if a <= x <= b]
        row = max(ys) // 2 + 1
        if max(ys) % 2 == 0:
            row -= 1  # the last pixel is a cell's top: begin with the cell above
        # Two cells deep along most of the front, one toward the sides.
        for k, shade in enumerate((MEDIUM, DARK) if x in RIM_DEEP else (MEDIUM,)):
            if cv.cell_pixels(row - k, x + 1) == (RED, RED) and (row - k, x + 1) not in cv.cells:
                cv.cell(row - k, x + 1, shade, RED, BLACK)


def arc(cv, cx, cy, rx, ry, a0, a1, thick):
    """Light red on the red along an ellipse from a0 to a1 degrees; at its
    front (nearer the eye) thick pixels deep."""
    for k in range(a0 * 4, a1 * 4 + 1):
        a = math.radians(k / 4)
        x, y = int(cx + rx * math.cos(a)), int(cy + ry * math.sin(a))
        for t in range(thick if math.sin(a) > 0.6 else 1):
            if cv.get(x, y + t) == RED:
                cv.set(x, y + t, LRED)


def ring(cv, cx, cy, rx, ry, colour, gap=None):
    """An ellipse of pixels; gap (a, b): the part of its far half from a to
    b of the way across from the left left out, behind the pommel."""
    seen = set()
    for k in range(720):
        a = k * math.pi / 360
        if gap is not None and math.pi * (1 + gap[0]) <= a <= math.pi * (1 + gap[1]):
            continue
        x, y = int(cx + rx * math.cos(a)), int(cy + ry * math.sin(a))
        if (x, y) in seen:
            continue
        seen.add((x, y))
        if colour == RED and cv.get(x, y) != BLACK:
            continue  # the outer ripple runs on the black only
        if colour == LRED and cv.get(x, y) != RED:
            continue
        cv.set(x, y, colour)
        # Nearer the eye a ring is seen wider: at its front a pixel more.
        if math.sin(a) > 0.6 and cv.get(x, y + 1) == RED:
            cv.set(x, y + 1, colour)


def drops(cv):
    # From the guard's left knob, a drop hanging.
    for x, y, c in [(29, 125, RED), (29, 126, RED), (29, 127, LRED)]:
        cv.set(x, y, c)


# A crescent moon over the guard's right arm, lit on its left like
# everything under it, across the frame from the serpent's head. Columns
# 63-72 from pixel row 102 (text row 52), above the rows a 43-row screen
# keeps.
MOON_X, MOON_Y = 66, 122
MOON = [
    "....dwgd..",
    "..dgwwgd..",
    ".dwwwgd...",
    ".gwwwgd...",
    "dwwwgd....",
    "gwwwgd....",
    "gwwwd.....",
    "gwwwd.....",
    "gwwwgd....",
    "dwwwgd....",
    ".gwwwgd...",
    ".dwwwwgd..",
    "..dgwwwgd.",
    "....dgwd..",
]


# Side half blocks placed by hand on the serpent's edges where they climb
# or fall a column in a cell: the neck's lit edge and its belly, the ends
# of the coil's turns, the tail's fall to the blood. (row, column, half,
# colour), on black.
SERPENT_EDGES = [
    (70, 25, RIGHT, YELLOW), (71, 26, RIGHT, YELLOW), (73, 27, RIGHT, YELLOW),  # the throat
    (69, 28, LEFT, LGREEN),  # the nape
]

# Side half blocks placed by hand where the pool's ends curve round a
# column a pixel row: (row, column, half), red on black.
POOL_EDGES = [
    (90, 13, RIGHT), (91, 11, RIGHT), (92, 9, RIGHT), (93, 8, RIGHT), (94, 7, RIGHT),
    (97, 9, RIGHT), (98, 11, RIGHT),
    (89, 63, LEFT), (92, 72, LEFT), (93, 73, LEFT), (96, 72, LEFT),
]

# Shades placed by hand on the serpent's head: its lit crown fading back
# into the green of its neck.
HEAD_SHADES = []

# Shades placed by hand on the guard (row, column, shade, fore, back): the
# left arm's sheen, the right arm darkening toward its knob.
GUARD_SHADES = [
    (62, 31, LIGHT, WHITE, LGREY), (62, 32, MEDIUM, WHITE, LGREY), (62, 33, MEDIUM, WHITE, LGREY),
    (62, 34, LIGHT, WHITE, LGREY),
    (62, 44, LIGHT, DGREY, LGREY), (62, 45, MEDIUM, DGREY, LGREY), (62, 46, MEDIUM, DGREY, LGREY),
    (62, 47, DARK, DGREY, LGREY), (62, 48, DARK, DGREY, LGREY), (62, 49, MEDIUM, DGREY, LGREY),
]

# Shades placed by hand on the pommel (row, column, shade, fore, back): the
# white of its lit shoulder fading down its left side, its lit and shaded
# halves meeting through two steps below the stone, a rim of reflected
# light on its right.
POMMEL_SHADES = [
    (86, 35, DARK, WHITE, LGREY), (87, 35, MEDIUM, WHITE, LGREY), (88, 35, LIGHT, WHITE, LGREY),
    (88, 38, LIGHT, DGREY, LGREY), (88, 39, MEDIUM, DGREY, LGREY),
    (85, 46, DARK, DGREY, LGREY), (86, 46, DARK, DGREY, LGREY), (87, 46, DARK, DGREY, LGREY),
]


def glint(cv, x, y, size):
    for k in range(1, size + 1):
        c = LGREY if k < size else DGREY
        for px, py in ((x - k, y), (x + k, y)):
            if cv.get(px, py) == BLACK:
                cv.set(px, py, c)
    for k in range(1, max(2, size - 1) + 1):
        for px, py in ((x, y - k), (x, y + k)):
            if cv.get(px, py) == BLACK:
                cv.set(px, py, LGREY if k == 1 else DGREY)
    cv.set(x, y, WHITE)


def main():
    cv = Canvas(ROWS, seed=5)
    cv.layered = True
    pool(cv)
    drops(cv)
    serpent_behind(cv)
    hilt(cv)
    serpent_front(cv)
    rings(cv)
    blade(cv)
    put_map(cv, MOON_X, MOON_Y, MOON)
    for row, column, shade, fore, back in HEAD_SHADES:
        cv.cell(row, column, shade, fore, back)
    for row, column, half, colour in SERPENT_EDGES:
        cv.cell(row, column, half, colour, BLACK)
    for row, column, half in POOL_EDGES:
        cv.cell(row, column, half, RED, BLACK)
    # Stars in the sky the point climbs through, and one over the
    # serpent's head: two glints of their own sizes, the rest single
    # points, brighter the nearer the sword.
    glint(cv, 64, 62, 3)
    # A glint on the blade's lit edge, its rays only on the sky.
    for x, y, c in [(31, 73, WHITE), (30, 73, DGREY), (32, 73, DGREY), (31, 72, DGREY), (31, 74, DGREY),
]:
        cv.set(x, y, c)
    # A twinkle beside the point, clear of its edge, four arms.
    glint(cv, 35, 24, 2)
    glint(cv, 15, 107, 2)
    for x, y, c in [(18, 38, WHITE), (19, 38, DGREY), (57, 24, LGREY), (26, 84, WHITE), (26, 85, DGREY),
                    (12, 70, DGREY), (72, 30, DGREY), (52, 90, LGREY), (75, 84, DGREY),
                    (76, 146, LGREY), (71, 156, DGREY), (78, 118, DGREY),
                    (58, 111, WHITE), (59, 111, DGREY), (74, 104, LGREY)]:
        cv.set(x, y, c)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Edge of Chrome")
    print("demoted", canvas.demoted)
