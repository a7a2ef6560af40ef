"""Screen 5: a chrome sword standing point up on its pommel in a pool of
blood, a green serpent wound about its grip and rearing beside the guard, a
crescent moon across from it. No letters.

The picture is 100 rows; the 50-row screen keeps rows 52-101 at the end (the
43-row one rows 59-101), so the blade's point leads in from above while the
picture scrolls and the guard (rows 60-65), the wrapped grip, the pommel, the
serpent and the pool all stand in the rows that stay. Rows 1-9 stay empty:
the first record only clears and moves to row 10.

Drawn by hand, in the scene's order: the guard, pommel, serpent's head and
the pool's edge are pixel maps below (one letter a colour); the blade is a
row-by-row table of its half-width in half columns, so each step of its
taper is a side half block; its planes are the chrome ramp with a reflected
horizon. Three ramps: chrome (black, dark grey, light grey, white) for the
steel, blood (black, red, light red, yellow) for the blood and the stone,
foliage (black, green, light green, yellow) for the serpent. Light comes
from the upper left.

The outer ripple on the blood runs off both sides of the screen: it writes
column 80 on rows 93, 94, 97 and 98 and the lines go on after the wrap,
which the records need."""

from canvas import *
from shapes import bezier, tube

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

# Half-width of the blade in half columns, row by row from the point (row 10)
# to the guard (row 59): a quick point, then edges all but parallel.
WIDTH = [1, 1, 2, 3, 4, 5, 6, 7] + [8] * 21 + [9] * 21
BLADE_TOP = 10
HORIZON_L, HORIZON_R = 54, 55  # rows where each flat's reflection turns to ground
# Blood run down the lit flat beside the ridge: rows it covers, and where
# it swells into a bead two half columns wide.
RUN = range(15, 60)
BEADS = {24, 34, 35, 46, 47, 48, 57, 58, 59}


def flat_level(row, lit):
    """The chrome ramp level (0 black .. 3 white) of a flat of the blade: the
    sky brightening down to the horizon, then the dark ground."""
    horizon = HORIZON_L if lit else HORIZON_R
    if row < horizon:
        t = (row - BLADE_TOP) / (horizon - BLADE_TOP)
        return 2.0 + 1.0 * t if lit else 1.0 + 1.1 * t
    t = (row - horizon) / 5.0
    return 1.0 + 1.2 * t if lit else 1.0 + 0.7 * t


def blade(cv):
    for k, hw in enumerate(WIDTH):
        row = BLADE_TOP + k
        spans = {}
        for i in range(2 * hw):
            h = CENTRE_H - hw + i
            if i == 0:
                spans[h] = WHITE  # the lit edge
            elif i == 2 * hw - 1 and hw > 1:
                spans[h] = LGREY  # light thrown back on the shaded edge
            elif i == hw - 1:
                spans[h] = WHITE  # the ridge's lit face
            elif i == hw:
                spans[h] = DGREY  # and its shadow
            elif i < hw:
                spans[h] = flat_level(row, True)
            else:
                spans[h] = flat_level(row, False)
        if row in RUN:
            spans[CENTRE_H - 2] = RED
            if row in BEADS:
                spans[CENTRE_H - 3] = RED
        for column in range(1, COLUMNS + 1):
            a, b = spans.get(2 * column - 2), spans.get(2 * column - 1)
            if a is None and b is None:
                continue
            if isinstance(a, float) and isinstance(b, float):
                cv.cell(row, column, *tone_cell((a + b) / 2, CHROME))
                continue
            solid = lambda v: BLACK if v is None else CHROME[int(round(v))] if isinstance(v, float) else v
            cv.cell(row, column, *half_cell(solid(a), solid(b)))


CHROME = [BLACK, DGREY, LGREY, WHITE]


# --- the guard, grip and pommel -------------------------------------------

# The cross-guard, 24 columns (some two and a half blade widths), its
# centre block over the blade's base, the arms tapering to knobs turned up
# toward the point, a glint along the left arm. Columns 29-52, from pixel
# row 118 (text row 60).
GUARD = [
    "..w...kwwwwwggggdk...g..",
    ".wwg..kwggggggdddk..ggd.",
    ".wgd..kwggggggdddk..gdd.",
    "kwgdwwwwwwwwgggggggggddk",
    "kgggggwwwwwggggggggggddk",
    "kdgggggggggggggddddggddk",
    ".kdddddggggggdddddddddk.",
    "..kkkkddddddddddddkkkk..",
    ".......kkwgggddkk.......",
    "........kwgggddk........",
    "........kkkkkkkk........",
]
GUARD_X, GUARD_Y = 28, 118
GRIP_X, GRIP_Y0, GRIP_Y1 = 37, 129, 159

# The wound cord of the grip, one turn every five pixels: each column's
# tones from the lit edge of a turn to the groove under it, and how far
# down that column the turn sits, so each turn bows down across the near
# side of the grip and climbs away round it, the same way as the coil.
CORD = [
    [WHITE, LGREY, LGREY, DGREY, BLACK],
    [WHITE, WHITE, LGREY, DGREY, BLACK],
    [LGREY, LGREY, LGREY, DGREY, BLACK],
    [LGREY, LGREY, DGREY, DGREY, BLACK],
    [LGREY, DGREY, DGREY, BLACK, BLACK],
    [DGREY, DGREY, BLACK, BLACK, BLACK],
]
CORD_DROP = [0, 1, 2, 2, 2, 1]


# The pommel: a wheel with a red stone in it, standing in the blood.
# Columns 34-47 from pixel row 160.
POMMEL = [
    ".....kwgk.....",
    "....kwwgdk....",
    "...kwwggddk...",
    "..kwwwggdddk..",
    ".kwwwgggggddk.",
    "kwwwggggggdddk",
    "kwggkkkkkkdddk",
    "kwgkyoorrrkddk",
    "kwgkoorrrrkddk",
    "kggkorrrrrkddk",
    "kggkrrrrrrkddk",
    "kggkkrrrrkkddk",
    "kgggkkkkkkdddk",
    "kgggggdddddddk",
    "kggggddddddddk",
    ".kgggdddddddk.",
    "..kggddddddk..",
    "...kddddddk...",
    "....kkkkkk....",
]
POMMEL_X, POMMEL_Y = 33, 160


def hilt(cv):
    for y in range(GRIP_Y0, GRIP_Y1 + 1):
        for i in range(len(CORD)):
            cv.set(GRIP_X + i, y, CORD[i][(y - CORD_DROP[i]) % 5])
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
    "..kkfffkkkffffffeek.",
    ".kfffffkyykfffffeeek",
    "kffffffkkkffffeeeeee",
    "kfffffffffffeeeeeeee",
    "keffffeeeeeeeeeeeeee",
    ".kkkkkkkkkkkeeeeeeee",
    ".w.w.rrrrrrrkkeeeeee",
    ".w...oorrrrrrkeeeeee",
    "......orrrrrkeeeeeee",
    "...kkyyykrrrkyyeeeee",
    "..kyyyyyyykkkyyyyeee",
    "...kkkkyyyyyyyyyyeek",
    "........kkyyyyyyek..",
]
HEAD_X, HEAD_Y = 6, 121
TONGUE = [(10, 132), (9, 132), (8, 132), (7, 132), (6, 132), (5, 132), (4, 132), (3, 131), (2, 130), (1, 130), (3, 133), (2, 134), (1, 134)]


def serpent_shade(u, t, x, y, length):
    if u > 0.86 or u < -0.96:
        return BLACK
    if u > 0.42:
        # The belly: yellow scales, now and then parted by a line of green.
        return GREEN if int(t * length) % 5 == 0 and u < 0.7 else YELLOW
    if u < -0.38:
        # Chevrons down the lit back, a scale's width apart.
        return GREEN if (t * length * 0.5 + abs(u + 0.7) * 2.0) % 3.0 < 0.8 else LGREEN
    return GREEN


def outline(cv, mask, keep_out=()):
    for x, y in {(x + dx, y + dy) for x, y in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - mask:
        if (x, y) not in keep_out:
            cv.set(x, y, BLACK)


# The coil: one and a half turns about the grip, seen a little from above,
# so a turn's near half sags below its far half. It winds wider and looser
# as it climbs, and the body thickens toward the head, so no turn repeats
# the one below it.
COIL_X, COIL_Y = 40.0, 160.0
COIL_END = 3.0 * math.pi


def coil_shape(a):
    """(width in columns, sag in pixels, body radius) at angle a."""
    t = a / COIL_END
    return 7.4 + 2.2 * t, 4.4 + 1.6 * t, 2.8 + 0.9 * t


def coil_point(a):
    rx, ry, _ = coil_shape(a)
    rise = 9.5 * a / (2 * math.pi) + 0.9 * (a / (2 * math.pi)) ** 2
    return (COIL_X + rx * math.cos(a), COIL_Y - rise + ry * math.sin(a))


def coil_halves(front):
    """The coil's passes in front of the grip (or behind it), as paths with
    the body's radius at each end."""
    halves = []
    a0 = 0.0 if front else math.pi
    while a0 < COIL_END:
        a1 = min(a0 + math.pi, COIL_END)
        halves.append(([coil_point(a0 + (a1 - a0) * k / 40) for k in range(41)],
                       coil_shape(a0)[2], coil_shape(a1)[2]))
        a0 += 2 * math.pi
    return halves


def body(cv, path, r0, r1, length, climbing=False):
    """One stretch of the serpent. Where it climbs (its path running
    upward), its lit back is to the left of the path and its belly to the
    right, measured across at each pixel row."""
    def across(u, t, x, y):
        if not climbing:
            return u
        cy = y + 0.5
        for (ax, ay), (bx, by) in zip(path, path[1:]):
            if min(ay, by) <= cy <= max(ay, by) and ay != by:
                px = ax + (bx - ax) * (cy - ay) / (by - ay)
                return max(-1.0, min(1.0, (x + 0.5 - px) * cv.aspect / (r0 + (r1 - r0) * t)))
        return u
    mask = tube(cv, path, lambda t: r0 + (r1 - r0) * t,
                lambda u, t, x, y: serpent_shade(across(u, t, x, y), t, x, y, length))
    outline(cv, set(mask))


def serpent_behind(cv):
    for path, r0, r1 in coil_halves(front=False):
        body(cv, path, r0, r1, 12)


def serpent_front(cv):
    # Up out of the blood beside the pommel into the coil.
    rise = bezier([(59, 191), (58, 181), (53, 170), (COIL_X + 7.5, COIL_Y + 2), coil_point(0.0)], 120)
    body(cv, rise, 2.0, 2.7, 50, climbing=True)
    for path, r0, r1 in coil_halves(front=True):
        body(cv, path, r0, r1, 13)
    # Out of the coil's last turn to the head.
    end = coil_point(COIL_END)
    body(cv, bezier([end, (end[0] - 3, end[1] - 4), (27, 133)], 60), 3.7, 4.1, 10)
    put_map(cv, HEAD_X, HEAD_Y, HEAD)
    for x, y in TONGUE:
        cv.set(x, y, LRED)


# --- the blood --------------------------------------------------------------

# The pool's edge, pixel row by row: (first column, last column), 0-based;
# the far side under the pommel, the near side spilling out toward the
# lower left.
POOL = {
    177: (30, 46), 178: (24, 53), 179: (20, 57), 180: (17, 60), 181: (15, 62),
    182: (13, 64), 183: (12, 66), 184: (11, 67), 185: (10, 68), 186: (9, 69),
    187: (8, 69), 188: (8, 70), 189: (7, 70), 190: (7, 70), 191: (8, 69),
    192: (8, 68), 193: (9, 67), 194: (10, 65), 195: (11, 62), 196: (12, 58),
    197: (14, 54), 198: (17, 47), 199: (21, 38),
}
# The gloss on its far side, lit from the upper left: (row, first, last).
GLOSS = [(179, 24, 33), (180, 20, 27), (181, 18, 23), (180, 36, 40), (182, 16, 19),
         (184, 13, 14)]


def pool(cv):
    for y, (a, b) in POOL.items():
        for x in range(a, b + 1):
            cv.set(x, y, RED)
    for y, a, b in GLOSS:
        for x in range(a, b + 1):
            cv.set(x, y, LRED)
    cv.set(25, 179, YELLOW)
    cv.set(26, 179, YELLOW)
    # The pommel's light broken up in the blood below it, a dash a row.
    for y, a, b in [(183, 37, 41), (185, 36, 43), (187, 38, 42), (189, 37, 40), (191, 39, 43),
                    (193, 38, 40), (195, 40, 41)]:
        for x in range(a, b + 1):
            cv.set(x, y, LRED)
    # Rings spreading from where the drops fall and the serpent goes in;
    # the widest runs off both sides of the screen.
    for cx, cy, rx, ry, colour in [(58.5, 191, 4.5, 1.6, LRED), (39.5, 190, 44, 10, RED)]:
        ring(cv, cx, cy, rx, ry, colour)


# A sheen of light red over the red under the gloss, on the side toward
# the light: (row, first column, last column, shade).
SHEEN = [(92, 12, 17, LIGHT), (92, 18, 21, MEDIUM), (92, 22, 27, LIGHT),
         (93, 10, 12, LIGHT), (93, 13, 16, MEDIUM), (93, 17, 20, LIGHT),
         (94, 9, 13, LIGHT), (94, 14, 15, LIGHT), (95, 10, 12, LIGHT)]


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


def ring(cv, cx, cy, rx, ry, colour):
    seen = set()
    for k in range(720):
        a = k * math.pi / 360
        x, y = int(cx + rx * math.cos(a)), int(cy + ry * math.sin(a))
        if (x, y) in seen:
            continue
        seen.add((x, y))
        if colour == RED and cv.get(x, y) != BLACK:
            continue  # the outer ripple runs on the black only
        if colour == LRED and cv.get(x, y) != RED:
            continue
        cv.set(x, y, colour)


def meniscus(cv):
    # Where the pommel stands in the blood, the blood rises round it lit.
    for x, y in [(32, 178), (33, 179), (34, 179), (35, 180), (46, 179), (47, 178), (45, 180),
                 (36, 180), (44, 180)]:
        if cv.get(x, y) == RED:
            cv.set(x, y, LRED)


def drops(cv):
    # Flung up where the serpent goes into the blood, beside it.
    for x, y, c in [(62, 177, LRED), (62, 178, RED), (65, 180, LRED), (60, 174, RED)]:
        cv.set(x, y, c)
    # From the guard's left knob, a drop hanging and two on their way down.
    for x, y, c in [(29, 125, RED), (29, 126, RED), (29, 127, LRED),
                    (29, 151, LRED), (29, 152, RED), (29, 153, RED),
                    (29, 169, LRED), (29, 170, RED)]:
        cv.set(x, y, c)


# A crescent moon over the guard's right arm, lit on its left like
# everything under it, across the frame from the serpent's head. Columns
# 63-72 from pixel row 102 (text row 52), above the rows a 43-row screen
# keeps.
MOON = [
    "....dgwgd.",
    "..dgwwgd..",
    ".dwwwgd...",
    ".gwwgd....",
    "gwwgd.....",
    "gwwgd.....",
    "gwwd......",
    "gwwd......",
    "gwwgd.....",
    "dwwwg.....",
    ".gwwgd....",
    ".dgwwgd...",
    "..ddgwwgd.",
    "....ddgd..",
]


# Pixels set right by hand after the coil is drawn: the belly showing at
# the end of a turn where the back would, a stray scale.
TOUCH = [(50, 148, GREEN), (50, 149, GREEN), (50, 150, GREEN), (49, 162, BLACK)]


# Shades placed by hand on the serpent's head: its lit crown fading back
# into the green of its neck.
HEAD_SHADES = [
    (63, 20, DARK, LGREEN, GREEN), (63, 21, DARK, LGREEN, GREEN), (63, 22, MEDIUM, LGREEN, GREEN),
    (63, 23, LIGHT, LGREEN, GREEN),
    (64, 18, DARK, LGREEN, GREEN), (64, 19, MEDIUM, LGREEN, GREEN), (64, 20, LIGHT, LGREEN, GREEN),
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
    for x, y, c in TOUCH:
        cv.set(x, y, c)
    meniscus(cv)
    near_rim(cv)
    sheen(cv)
    blade(cv)
    glint(cv, 30, 119, 3)
    put_map(cv, 62, 102, MOON)
    for row, column, shade, fore, back in HEAD_SHADES + GUARD_SHADES + POMMEL_SHADES:
        cv.cell(row, column, shade, fore, back)
    # Stars in the sky the point climbs through, and one over the
    # serpent's head: two glints of their own sizes, the rest single
    # points, brighter the nearer the sword.
    glint(cv, 64, 62, 3)
    glint(cv, 15, 107, 2)
    for x, y, c in [(18, 38, WHITE), (19, 38, DGREY), (57, 24, LGREY), (26, 84, WHITE), (26, 85, DGREY),
                    (12, 70, DGREY), (72, 30, DGREY), (52, 90, LGREY), (75, 84, DGREY)]:
        cv.set(x, y, c)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Edge of Chrome")
    print("demoted", canvas.demoted)
