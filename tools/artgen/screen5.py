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
blocks), its faces shaded across and not along, three runs of blood of
their own lengths on it. Three ramps: chrome (black, dark grey, light grey, white) for the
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


# The faces shaded across, the same all down the blade: the lit face from its
# white edge through the shades of white on light grey to the ridge; a line
# of shadow under the ridge; the shaded face from light grey down to dark
# grey at its edge. Keyed by the column's distance from the ridge (the ridge
# runs between columns 40 and 41).
LIT_FACE = {1: (LIGHT, WHITE, LGREY), 2: (MEDIUM, WHITE, LGREY), 3: (DARK, WHITE, LGREY)}
SHADED_FACE = {1: (LEFT, DGREY, LGREY), 2: (LIGHT, DGREY, LGREY), 3: (MEDIUM, DGREY, LGREY),
               4: (DARK, DGREY, LGREY)}
# The sky's reflection: a band two rows deep crossing both faces, falling a
# row a column from left to right, where each face is a step lighter.
LIGHT_BANDS = (28, 29, 47, 48)  # two bands, falling a row every three columns
LIT_SKY = {1: (DARK, WHITE, LGREY), 2: (FULL, WHITE, BLACK), 3: (FULL, WHITE, BLACK)}
SHADED_SKY = {1: (LEFT, DGREY, LGREY), 2: (0x20, LGREY, LGREY), 3: (0x20, LGREY, LGREY),
              4: (LIGHT, DGREY, LGREY)}


def blade_cell(row, column, first, last):
    left_half, right_half = 2 * column - 2, 2 * column - 1
    a, b = first <= left_half <= last, first <= right_half <= last
    if not (a or b):
        return None
    if not a:
        return (RIGHT, WHITE, BLACK)  # the lit edge, half a column
    if not b:
        return (LEFT, DGREY, BLACK)  # the shaded edge
    if left_half == first:
        return (FULL, WHITE, BLACK)
    sky = row - (column - 36) // 3 in LIGHT_BANDS
    if column <= 40:
        return (LIT_SKY if sky else LIT_FACE).get(41 - column, (FULL, WHITE, BLACK))
    if right_half == last and column > 44:
        return (LEFT, DGREY, BLACK)
    # Nearer the guard the shaded face takes up more of the light the
    # blood and the pool throw back: a step lighter below a line slanting
    # down toward the edge, so the change runs across the face, not along it.
    key = column - 40
    if row >= 38 + 5 * key:
        key -= 1
    if row < 20 + 3 * key:
        key += 1
    return (SHADED_SKY if sky else SHADED_FACE).get(key, (FULL, DGREY, BLACK)) if key >= 1 else (FULL, LGREY, BLACK)


# The blood, three runs of their own lengths from under the point toward the
# guard, each thickening as it comes down, a light-red edge on its lit side
# and a bead at its foot; the longest spills over the guard. Cells by hand:
# (row, column, char, fore, back).
def run_cells():
    cells = []
    # Each run written a letter a row: t a thread (half a column), c a
    # column, w a column with light red on its lit side, b a bead (the
    # thread swelling to a whole column for a row before it thins again).
    def run(column, top, forms, lit_face):
        for k, form in enumerate(forms):
            row = top + k
            if lit_face:
                thread = (row, column, RIGHT, RED, LGREY)
                lit = (row, column - 1, RIGHT, LRED, LGREY)
            else:
                thread = (row, column, LEFT, DGREY, RED)
                lit = (row, column, LEFT, LRED, RED)
            if form == "t":
                cells.append(thread)
            elif form == "s":  # the thread wavering half a column over
                cells.append((row, column, LEFT, RED, LGREY) if lit_face else (row, column, RIGHT, DGREY, RED))
            elif form in "cb":
                cells.append((row, column, 0x20, RED, RED))
            elif form == "w":
                cells.extend([lit] if not lit_face else [lit, (row, column, 0x20, RED, RED)])
    # The long run beside the ridge, into the guard.
    run(40, 22, "ttssbtttsscctttbccccwccwcccbwwccwwwwcw", True)
    # A short one down the lit face, ending in a bead.
    run(38, 29, "tssbttcccw", True)
    cells += [(39, 37, LEFT, WHITE, RED), (39, 38, 0x20, RED, RED), (40, 38, UPPER, RED, LGREY)]
    # One down the shaded face, longer, its bead just above the last step.
    run(43, 36, "tssbttswwbwwcw", False)
    cells += [(50, 43, 0x20, RED, RED), (50, 44, LEFT, RED, LGREY), (51, 43, UPPER, RED, LGREY)]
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
HEAD = [
    ".........kkkkk......",
    "......kkkfffffkk....",
    "....kkffffffffffek..",
    "..kkfffeeeffffffeek.",
    ".kfffffeyyefffffeeek",
    "kffffffeeefffffeeeee",
    "kfffffffffffeeeeeeee",
    "keffffeeeeeeeeeeeeee",
    ".kkkkkkkkkkkeeeeeeee",
    ".w.w.rrrrrrrkkeeeeee",
    ".w...oorrrrrrkeeeeee",
    "......orrrrrkeeeeeee",
    "...kkyyykrrrkyyeeeee",
    "..kyyyyyyykkkyyyyeee",
    "...keeeeyyyyyyyyyeek",
    "....kkkkkeeeeeeeek..",
]
HEAD_X, HEAD_Y = 6, 121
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
    put_map(cv, HEAD_X, HEAD_Y, HEAD)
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
RIPPLES = [(9.0, 2.1, LRED, None), (18.0, 4.6, LRED, None), (29.0, 7.6, LRED, None)]
RIPPLE_DROP = [0.0, 1.2, 4.6, 5.0]  # the wider, the nearer their centres: the pool is seen from above
GLINTS = [(31, 177), (31, 176), (22, 178)]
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
    for k, (rx, ry, colour, gap) in enumerate(RIPPLES):
        ring(cv, cx, cy + RIPPLE_DROP[k], rx, ry, colour, gap)
    # The hilt seen again in the blood under the pommel, broken by the
    # ripples: dashes of dark grey, one of light grey, shortening as they go.
    for y, a, b, c in HILT_IN_BLOOD:
        for x in range(a, b + 1):
            if cv.get(x, y) == RED:
                cv.set(x, y, c)
    ring(cv, *TAIL_RING, LRED)
    # The lip of the blood catching the light at its near left, where it
    # bulges toward the eye, one glint on it.
    for x, y in [(10, 191), (10, 192), (11, 193), (12, 194), (13, 195), (14, 195)]:
        if cv.get(x, y) == RED:
            cv.set(x, y, LRED)
    cv.set(11, 193, YELLOW)
    # Glints of the light on the inner ripples, on the side toward it.
    for x, y in GLINTS:
        if cv.get(x, y) == LRED:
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
HEAD_SHADES = [
    (63, 15, LOWER, YELLOW, GREEN), (63, 16, RIGHT, YELLOW, BLACK),  # the eye, under its brow, slit
]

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
                    (37, 29, WHITE), (36, 29, LGREY), (35, 29, DGREY), (37, 28, LGREY), (37, 27, DGREY),
                    (37, 31, DGREY)]:
        cv.set(x, y, c)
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
