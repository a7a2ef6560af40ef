"""Screen 4: a horned skull with cold glowing eyes, before a red splash,
on a block of stone.

Drawn by hand as pixel maps (80 columns, two pixels per text row): SKULL holds
the horns and the skull, one letter per half-block pixel, LEDGE the stone
block and the ground line. Light falls from the upper left. The bone is the
grey ramp: the crown lit as a dome (a small white highlight on its upper
left, light grey round it, the dark grey core shadow curving round the
right, the light's edges stepped by half columns, a short suture and a
temporal ridge as form lines), black for outlines and hollows. The
horns are the same ramp: crescents tapering from the root to a one-pixel
point, the root laid over the temple and parted from it by a bowed black
contour, the tones following the horn's round section (lit from the upper
left, the right horn a step darker), each ridge drawn as its own curve (a
groove, its lip lighter). Below the sockets each side has one cheekbone
plane and one hollow under it; the nasal opening a dark grey rim on its lit
side, a light inner wall on the other. The eyes are the ice ramp (blue,
cyan, light cyan, white); the splash is the fire ramp, a light red heart in
red, the red hard-edged against the black with spikes, drips and droplets.
The teeth are in the pixel map: the upper row an arch (the middle teeth
longest and lightest, the gum line dropping to the sides, each tip rounded
and different), the lower row shorter, a black gap between the rows; the
jaw round them (rami down from the cheekbones, lit edge on the left, dark
grey on the right, the angles stepping in to a square chin that sits on
the stone over its contact shadow);
TOOTH_GAPS turns each tooth's last column into a half column, so the gaps
between teeth are half a column wide. The block under the skull is three
slabs of different heights, chipped light on their top edges, cracks at an
angle, broken off at both ends.

The picture runs from row 6 to 57 (end row 58); the key-wait frame is rows
9-58, on EGA 16-58: the horn tips stand on row 16 (pixel rows 31-32), so
the horns are whole on both. Rows 6-8 hold only a few embers above the
splash, so the first record stays light. The caption stands alone on row 52, columns 3-29, on black.
"""

import math

from canvas import *

ROWS = 57
CX = 39.0

PALETTE = {"k": BLACK, "d": DGREY, "g": LGREY, "w": WHITE, "r": RED, "R": LRED,
           "b": BLUE, "c": CYAN, "C": LCYAN}

# Pixel rows 28-103 (text rows 15-52), columns 0-76; "." leaves the splash.
SKULL_Y0 = 28
SKULL = [
    ".............................................................................",  # 28
    ".............................................................................",  # 29
    "......................................................................k......",  # 30
    ".......k..........................kkkkkkkkkk.........................kgk.....",  # 31
    "......kwk......................kkkgwwwgggdddkkk......................kgdk....",  # 32
    "......kwk....................kkggwwwwwggggdddddkk....................kgdk....",  # 33
    ".....kwgk..................kkggwwwwwwwgggggddddddkk..................kggdk...",  # 34
    ".....kwgk.................kgggwwwwwwwwggggggdddddddk.................kggdk...",  # 35
    "....kwgdk................kgggwwwwwwwwggggggggdddddddk.................kggdk..",  # 36
    "....kwgdk................kgggwwwwwwwwggggggggddddddddk................kggdk..",  # 37
    "...kwwgdk...............kgggwwwwwwwwwgggggggggdddddddgk...............kwgdk..",  # 38
    "...kwggdk..............kggggwwwwwwwwggggggggggdddddddgkk.............kwggdk..",  # 39
    "..kwwgggdk............kkkgggwwwwwwwwgggggggggggdddddddgkk...........kwwgddk..",  # 40
    "..kwwggggdk.........kkwwwkggwwwwwwwggggggggggggddddddkkkk..........kwwggddk..",  # 41
    "...kwgggggdkk...kkkkgwwwwkgggwwwwwgggggggggggggdddddkggggkkk..kkkkkwgggddk...",  # 42
    "...kgggggdgwgkkkggwwwwwwwwkggwwwwggggggggggggggddddkggggggdgkkggwwgggggdk....",  # 43
    "....kggdggwwwwwwwwwwwwwwwwkdggwwgggggggggggggggddddkgggggggdggggdgggggdk.....",  # 44
    "....kgdggggwwwwwwwwwwwwwwwkgdgggggggggggggggggdddddkgggggggdggggdgggddkkk....",  # 45
    "....kdggggggdggwwdwwwwwgggkgdgggggggggggggggggddddkgggggggggdggggdgddkkk.....",  # 46
    ".....kgggggdgggggdggggggggkggdgggggggggggggggdddddkgggggggggdggggkgdkkk......",  # 47
    ".....kdddggdggggdggggggggggkgdgggggggggggggggdddddkgggggggggdgdddkgkk........",  # 48
    "......kkddgdggggdggggggggggkggdgggggggggggggddddddkdddggggddkgddkkkk.........",  # 49
    "........kddgkdggdgggggggggkgggdgggggggggggggddddddkddddddddkgdddkkk..........",  # 50
    ".........kkkkdddgkggggggggkggggdggggggggggggdddddddkdddddddkgdkkkk...........",  # 51
    "............kkddgkddddddddkgwwwwwwgggggggggggggggggkddddddkgdkkk.............",  # 52
    "..............kkkgkdddddddkwwwwwwwwggggggggggggggggkddddddkkkkk..............",  # 53
    "................kkkddddddkgggggggggggggggggdddddddddkddddkkkk................",  # 54
    "..................kkkkkkkgddgkkkgggdgggdgdddddddkkkdkkkkkkk..................",  # 55
    ".....................kkkkwgdkkkkdddggggdddddddkkkkkdddkkk....................",  # 56
    "........................kwgkkkkkkkddgggggggddkkkkkkkddk......................",  # 57
    "........................kwgkkkkkkdddggggggddkkkkkkkkddk......................",  # 58
    ".......................kwggkkkkbbkkkkgggggkkkbkkkkkkdddk.....................",  # 59
    ".......................kwggkkbccCbkkkgggggkkbccbkkkkdddk.....................",  # 60
    "......................kwgggkbcCCCCbkkgggggkbcCCcbkkkddddk....................",  # 61
    "......................kwgggkbcCwCccbkgggggkbCwCccbkkddddk....................",  # 62
    "......................kwgggkbccwccbkkgggggkkbCcbbkkkddddk....................",  # 63
    "......................kwgggkkbbccbkkkgggggkkkbbkkkgggdddk....................",  # 64
    "......................kwgggkkkkbbkkdgggggggkkkkkkkgggdddk....................",  # 65
    "......................kwggggkkkkkkddgggggggkkkkkkggdddddk....................",  # 66
    "......................kwggggwkkkkdkgggggggggkkkkkdddddddk....................",  # 67
    ".......................kggggwwkkkkggggggggggdkkkkddddddk.....................",  # 68
    ".......................kggggwwwwggggggkkggggggggdddddddk.....................",  # 69
    "........................kgwwwgggggggdkkkkwgdddddddddddk......................",  # 70
    ".........................kggggggggggdkkkkkgdddddgggddk.......................",  # 71
    "..........................kggddddggdkkkkkkgddddgggddk........................",  # 72
    "..........................kgdddddggdkkkkkkkgddddddddk........................",  # 73
    "...........................kgdddggdkkkkkkkkgdddddddk.........................",  # 74
    "...........................kggddggdkkkkkkkkkdddddddk.........................",  # 75
    "...........................kgggdggdkkkkdkkkgdddddddk.........................",  # 76
    "...........................kgggggggdkkkdkkkgdddddddk.........................",  # 77
    "...........................kggggggggdkkdkkdddddddddk.........................",  # 78
    "...........................kggggggggggggdddddddddddk.........................",  # 79
    "...........................kwgggggggggkkkkkkgggdddddk.........................",  # 80
    "...........................kwggggggdddddddddddgdddddk........................",  # 81
    "............................kwgggggwwwwwwkggggdddddk.........................",  # 82
    "............................kwgggggwwwwwwkggggdddddk.........................",  # 83
    "............................kwddkggwwwwwwkggggdddddk.........................",  # 84
    "............................kwddkggwwwwwwkggggkddddk.........................",  # 85
    ".............................kddkggwwwwwwkggggkdddk..........................",  # 86
    ".............................kddkggwwwwwwkggggddddk..........................",  # 87
    ".............................kwggggwwwwwwkgggdddddk..........................",  # 88
    ".............................kwgddkwwwwwkkkkkdddddk..........................",  # 89
    "..............................kwddkggkkkkkkggkdddk...........................",  # 90
    "..............................kwddkggkwwgggggkdddk...........................",  # 91
    "..............................kwddkggwwwgggggddddk...........................",  # 92
    "..............................kwgggggwwwggggdddddk...........................",  # 93
    "...............................kwggggwwwgggdddddk............................",  # 94
    "...............................kwggggggggggdddddk............................",  # 95
    "................................kwggggggggdddddk.............................",  # 96
    "................................kwggggggggdddddk.............................",  # 97
    ".................................kwggggggdddddk..............................",  # 98
    ".................................kwgwwwwgdddddk..............................",  # 99
    "..................................kwwwwwwddddk...............................",  # 100
    "...................................kwwwwddddk................................",  # 101
    "....................................kwgddddk.................................",  # 102
    ".....................................kddddk..................................",  # 103
]

# Pixel rows 104-113 (text rows 53-57): the block under the skull, three
# slabs whose tops stand at different heights (the middle one highest, the
# chin's shadow on it), light chipped along their top edges in short runs,
# the joints and cracks running at an angle, both ends broken off in a
# diagonal fracture down to the ground line.
LEDGE_Y0 = 104
LEDGE = [
    "..............................wwgkkkkkkkkkkkkkkkgggg.........................",  # 104
    "..........ggwwwggggggggggggg.ggggdddkkkkkkkddddggggggg.......................",  # 105
    ".........gwwggggggggwwwgggggggwwwgddddddddddddgggwwggg.gwwwgggggggggggg......",  # 106
    "........gwwwwgggggggwwwwggggggwwwwggggggggggggggwwwwgggwwwggggggwwwgggggg....",  # 107
    ".......gdddddddkdddddddddddddkgddddddddddkdddddddddddkkgdddddddddddddddddd...",  # 108
    "......gdddddddddkddddddddddddkgdddddddddkdddddddddddddkdddddddddkddddddddd...",  # 109
    ".....gdddddddddddkdddddddddddkddddddddddkkddddddddddddkkdddddddkddddddddddd..",  # 110
    "...ggdddddddddddddkddddddddddkdddddddddkddkddddddddddddkddddddkddddddddddddd.",  # 111
    ".ggddddddkkdddddddddddkkkddddkddddddkkkddddddddddddddddkkdddkkddddddddkkddddd",  # 112
    "ddkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkdd",  # 113
]

# The splash: its radius (pixel rows) every 15 degrees from the right, going
# clockwise; lobes where the red flew further.
SPLASH_CENTRE = (CX, 62.0)
SPLASH_RADII = [38, 41, 37, 36, 39, 35, 37, 40, 36, 38, 42, 37,
                40, 36, 44, 38, 37, 43, 39, 36, 41, 38, 45, 39]
# Spikes where the red flew out: (angle in degrees from the right,
# clockwise; length in pixel rows past the rim; half width in degrees).
SPIKES = [(8, 9, 3), (24, 5, 4), (152, 6, 3), (166, 11, 3), (178, 4, 5), (196, 13, 2.5),
          (208, 5, 4), (224, 8, 3), (238, 4, 4), (252, 6, 2.5), (266, 4, 3), (281, 7, 2),
          (296, 6, 4), (309, 9, 3), (322, 4, 4), (334, 11, 2.5), (348, 6, 3)]
# Drips running down from the lower lobes, drawn cell by cell from their
# first row: F a full cell, L / R the left / right half of it, W two full
# cells (it and the next), V the top half, U the top halves of it and the
# next, O a bead (a full cell, the near halves of the cells beside it)
# over V. Each is its own width and ends in a rounded bead.
DRIPS = [(20, 44, "FFRRFOV"), (55, 45, "WFLLLFOV"), (23, 45, "FLOV"), (58, 42, "FROV")]
# Droplets flung past the spikes, solid red, one to three half-block pixels:
# (column, pixel row, size); gathered in line with a few spikes, falling
# in size away from the splash.
DROPLETS = [(10, 48, 3), (8, 47, 2), (5, 45, 1), (19, 28, 2), (17, 25, 1), (16, 21, 1),
            (31, 17, 1), (46, 16, 1), (58, 22, 3), (60, 19, 2), (62, 16, 1), (70, 37, 2),
            (73, 35, 1), (71, 70, 2), (74, 71, 1), (9, 75, 2), (6, 77, 1), (62, 78, 1)]
# Embers over the splash, in the rows that scroll away first.
EMBERS = [(6, 41, LOWER, RED), (7, 35, LOWER, RED), (8, 53, UPPER, LRED), (9, 30, LOWER, RED), (10, 49, UPPER, RED)]


# The hot core of the splash, light red inside the red: its own radius
# (pixel rows) every 15 degrees, as SPLASH_RADII, so it bulges in lobes
# where the blood splashed thickest and falls back between them.
HEART_RADII = [33, 26, 30, 22, 26, 24, 22, 25, 21, 27, 32, 26,
               35, 27, 31, 36, 25, 30, 34, 26, 28, 24, 33, 28]


def heart_radius(angle):
    step = 2 * math.pi / len(HEART_RADII)
    i = int(angle // step) % len(HEART_RADII)
    f = (angle - i * step) / step
    a, b = HEART_RADII[i], HEART_RADII[(i + 1) % len(HEART_RADII)]
    return a + (b - a) * (3 * f * f - 2 * f * f * f)


def splash_radius(angle):
    step = 2 * math.pi / len(SPLASH_RADII)
    i = int(angle // step) % len(SPLASH_RADII)
    f = (angle - i * step) / step
    a, b = SPLASH_RADII[i], SPLASH_RADII[(i + 1) % len(SPLASH_RADII)]
    return a + (b - a) * (3 * f * f - 2 * f * f * f)


def spiked_radius(angle):
    r = splash_radius(angle)
    degrees = math.degrees(angle)
    for a, length, width in SPIKES:
        off = abs((degrees - a + 180) % 360 - 180)
        if off < width:
            r += length * (1 - off / width) ** 1.5
    return r


def splash(cv):
    """A light red heart in the red, the red hard-edged against the black:
    both edges stepped by half blocks, top and bottom halves where they run
    across, side halves where they run down."""
    cx, cy = SPLASH_CENTRE
    a = cv.aspect

    def inside(x, y):  # x in columns (fractional), y in pixel rows
        dx, dy = (x - cx) * a, y - cy
        return math.hypot(dx, dy) < spiked_radius(math.atan2(dy, dx) % (2 * math.pi))

    def heart(x, y):
        # Only beside the skull: over the crown it would show as a sliver.
        dx, dy = (x - cx) * a, y - cy
        return dy > -26 and math.hypot(dx, dy) < heart_radius(math.atan2(dy, dx) % (2 * math.pi))

    for row in range(10, 52):  # the spikes end below the frame's top row
        for column in range(1, 78):
            x = column - 1
            dx, dy = (x + 0.5 - cx) * a, 2 * row - 1 - cy
            distance = math.hypot(dx, dy)
            radius = heart_radius(math.atan2(dy, dx) % (2 * math.pi))
            if distance - radius < -2 and dy > -25:
                cv.set(x, 2 * row - 2, LRED)
                cv.set(x, 2 * row - 1, LRED)
                continue
            for test, colour, under in ((heart, LRED, RED), (inside, RED, BLACK)):
                quads = [test(x + fx, 2 * row - 2 + fy) for fy in (0.5, 1.5) for fx in (0.25, 0.75)]
                top, bottom = quads[0] or quads[1], quads[2] or quads[3]
                left, right = quads[0] and quads[2], quads[1] and quads[3]
                if all(quads):
                    cv.set(x, 2 * row - 2, colour)
                    cv.set(x, 2 * row - 1, colour)
                elif left != right:
                    cv.cell(row, column, LEFT if left else RIGHT, colour, under)
                elif top != bottom or top:
                    cv.set(x, 2 * row - 2, colour if top else under)
                    cv.set(x, 2 * row - 1, colour if bottom else under)
                else:
                    continue
                break
    for column, first, cells in DRIPS:
        for row, code in enumerate(cells, first):
            for c in ((column, column + 1) if code in "WU" else (column,)):
                cv.cells.pop((row, c), None)
                if code == "O":
                    cv.cell(row, c - 1, RIGHT, RED)
                    cv.cell(row, c + 1, LEFT, RED)
                if code in "FWO":
                    cv.set(c - 1, 2 * row - 2, RED)
                    cv.set(c - 1, 2 * row - 1, RED)
                elif code in "VU":
                    cv.set(c - 1, 2 * row - 2, RED)
                    cv.set(c - 1, 2 * row - 1, BLACK)
                else:
                    cv.cell(row, c, LEFT if code == "L" else RIGHT, RED)
    for column, y, size in DROPLETS:
        x = column - 1
        cv.set(x, y, RED)
        if size >= 2:
            cv.set(x, y + 1, RED)
        if size >= 3:
            cv.set(x + 1, y + (y % 2 == 0), RED)


def put_map(cv, rows, y0):
    for i, line in enumerate(rows):
        for x, ch in enumerate(line[:77]):
            if ch != ".":
                cv.set(x, y0 + i, PALETTE[ch])
                cv.cells.pop(((y0 + i) // 2 + 1, x + 1), None)


# The gaps between the teeth are half a column: each tooth's last column is
# its body's tone on the left half and black on the right (column, first
# row, last row, tone).
TOOTH_GAPS = [(35, 43, 44, "g"), (38, 42, 45, "w"), (44, 43, 44, "g"), (37, 46, 47, "g"), (40, 47, 47, "w"),
              (43, 47, 47, "g")]

def round_heart(cv, rows, columns):
    """Where the light red heart's edge steps a whole column from one row
    to the next, the corner cell of the stair goes half back to red (a side
    half block), so the heart's edge steps by half columns."""
    def solid(row, column, tone):
        return (row, column) not in cv.cells and cv.cell_pixels(row, column) == (tone, tone)

    corners = []
    for row in rows:
        for column in columns:
            if not solid(row, column, LRED):
                continue
            for side, glyph in ((-1, RIGHT), (1, LEFT)):
                if not solid(row, column + side, RED):
                    continue
                if solid(row - 1, column, RED) or solid(row + 1, column, RED):
                    corners.append((row, column, glyph))
                    break
    for row, column, glyph in corners:
        cv.cell(row, column, glyph, LRED, RED)


def round_stair(cv, rows, columns, inner, outer):
    """The same for any two tones of the bone (the crown's highlight in the
    light grey, the light grey in the dark grey): the stair's corner cells
    become side halves. A bright tone cannot be a background, so the
    darker half is then the foreground, drawn on the other side."""
    def solid(row, column, tone):
        return (row, column) not in cv.cells and cv.cell_pixels(row, column) == (tone, tone)

    corners = []
    for row in rows:
        for column in columns:
            if not solid(row, column, inner):
                continue
            for side, glyph in ((-1, RIGHT), (1, LEFT)):
                if not solid(row, column + side, outer):
                    continue
                if solid(row - 1, column, outer) or solid(row + 1, column, outer):
                    corners.append((row, column, glyph))
                    break
    for row, column, glyph in corners:
        if outer < 8:
            cv.cell(row, column, glyph, inner, outer)
        else:
            cv.cell(row, column, LEFT if glyph == RIGHT else RIGHT, outer, inner)


def tooth_gaps(cv):
    for column, first, last, tone in TOOTH_GAPS:
        for row in range(first, last + 1):
            cv.cell(row, column, LEFT, PALETTE[tone], BLACK)


def thin_outline(cv, rows, columns):
    """A whole black cell of outline between the red and the bone is a
    column wide, twice as thick as the outline across the top: where the
    edge runs straight down, half of it goes back to red (a side half
    block), so the line keeps one weight all round."""
    grey = (DGREY, LGREY, WHITE)
    for row in rows:
        for column in columns:
            if (row, column) in cv.cells or cv.cell_pixels(row, column) != (BLACK, BLACK):
                continue
            left, right = cv.cell_pixels(row, column - 1), cv.cell_pixels(row, column + 1)
            free = (row, column - 1) not in cv.cells and (row, column + 1) not in cv.cells
            if not free:
                continue
            if left == (RED, RED) and right[0] in grey and right[1] in grey:
                cv.cell(row, column, RIGHT, BLACK, RED)
            elif right == (RED, RED) and left[0] in grey and left[1] in grey:
                cv.cell(row, column, LEFT, BLACK, RED)


def thin_ridges(cv, rows, columns):
    """The grooves between the horns' rings are a pixel column wide, as
    wide as a cell: drawn as half columns instead, the groove on the left
    half and the ring's lip (the lighter cell to its right) on the right,
    so the ridges read as fine lines."""
    lighter = {BLACK: (DGREY, LGREY, WHITE), DGREY: (LGREY,)}
    for row in rows:
        for column in columns:
            if (row, column) in cv.cells or (row, column + 1) in cv.cells:
                continue
            groove, lip = cv.cell_pixels(row, column), cv.cell_pixels(row, column + 1)
            body = cv.cell_pixels(row, column - 1)
            if groove[0] != groove[1] or lip[0] != lip[1] or body[0] != body[1]:
                continue
            g, l = groove[0], lip[0]
            if g not in lighter or l not in lighter[g] or body[0] not in lighter[g]:
                continue
            if g == BLACK:
                cv.cell(row, column, RIGHT, l, BLACK)
            else:
                cv.cell(row, column, LEFT, DGREY, LGREY)


def round_hollows(cv, rows, columns):
    """The sockets' and the nose's sides step a whole column from one text
    row to the next; where a black cell juts out past the rows above and
    below, half of it goes back to the bone beside it (a side half block),
    so the hollow's curve steps by half columns."""
    grey = (DGREY, LGREY, WHITE)

    def solid(row, column, tones):
        top, bottom = cv.cell_pixels(row, column)
        return top == bottom and top in tones and (row, column) not in cv.cells

    for row in rows:
        for column in columns:
            if not solid(row, column, (BLACK,)):
                continue
            jut = not solid(row - 1, column, (BLACK,)) or not solid(row + 1, column, (BLACK,))
            if not jut:
                continue
            left, right = cv.cell_pixels(row, column - 1), cv.cell_pixels(row, column + 1)
            if solid(row, column - 1, grey) and solid(row, column + 1, (BLACK,)):
                cv.cell(row, column, LEFT, left[0], BLACK)
            elif solid(row, column + 1, grey) and solid(row, column - 1, (BLACK,)):
                cv.cell(row, column, RIGHT, right[0], BLACK)


def round_tips(cv, rows, columns):
    """The horns' tips against the black step a whole column a row; where
    an edge cell juts out past the rows above or below, half of it goes
    back to black."""
    grey = (DGREY, LGREY, WHITE)

    def solid(row, column, tones):
        top, bottom = cv.cell_pixels(row, column)
        return top == bottom and top in tones and (row, column) not in cv.cells

    for row in rows:
        for column in columns:
            if not solid(row, column, grey):
                continue
            tone = cv.cell_pixels(row, column)[0]
            open_above = solid(row - 1, column, (BLACK,)) or solid(row + 1, column, (BLACK,))
            if not open_above:
                continue
            if solid(row, column - 1, (BLACK,)) and solid(row, column + 1, grey):
                cv.cell(row, column, RIGHT, tone, BLACK)
            elif solid(row, column + 1, (BLACK,)) and solid(row, column - 1, grey):
                cv.cell(row, column, LEFT, tone, BLACK)


# A short suture down the crown, right of the highlight: half columns of
# dark grey on the light grey, zigzagging (row, column, half).
SUTURE = [(17, 40, LEFT), (18, 40, RIGHT), (19, 41, LEFT), (20, 40, RIGHT), (21, 40, LEFT)]


def suture(cv):
    for row, column, half in SUTURE:
        if cv.cell_pixels(row, column) == (LGREY, LGREY):
            cv.cell(row, column, half, DGREY, LGREY)


def jaw_edge(cv):
    """The left ramus's lit edge is half a column: the outline's cell goes
    white on its right half, the white pixel column beside it light grey,
    so the edge reads as a fine line of light, not a stripe."""
    for row in range(42, 49):
        if cv.cell_pixels(row, 28) == (BLACK, BLACK) and cv.cell_pixels(row, 29) == (WHITE, WHITE):
            cv.cell(row, 28, RIGHT, WHITE, BLACK)
            cv.set(28, 2 * row - 2, LGREY)
            cv.set(28, 2 * row - 1, LGREY)


def caption(cv):
    # The tag on the black left of the jaw, over the stone.
    for column in range(1, 32):
        cv.clear_cell(52, column)
    draw_caption(cv, 52, 3, lambda i, ch: (LCYAN if ch.isupper() else CYAN) if i < 12 else LBLUE)


def main():
    cv = Canvas(ROWS, seed=4)
    splash(cv)
    put_map(cv, SKULL, SKULL_Y0)
    put_map(cv, LEDGE, LEDGE_Y0)
    thin_outline(cv, range(16, 52), range(2, 77))
    round_heart(cv, range(18, 52), range(2, 77))
    thin_ridges(cv, range(21, 29), list(range(2, 23)) + list(range(58, 77)))
    round_hollows(cv, range(28, 41), range(26, 53))
    round_tips(cv, range(14, 24), list(range(1, 13)) + list(range(64, 78)))
    # the crown's light stepped by half columns, no dither seams
    round_stair(cv, range(16, 24), range(27, 40), WHITE, LGREY)
    round_stair(cv, range(16, 27), range(38, 53), LGREY, DGREY)
    suture(cv)
    jaw_edge(cv)
    tooth_gaps(cv)
    caption(cv)
    for row in range(1, 9):
        for column in range(1, 81):
            cv.clear_cell(row, column)
    for row, column, char, colour in EMBERS:
        cv.cell(row, column, char, colour)
    for row in range(1, ROWS + 1):
        for column in (78, 79, 80):
            cv.clear_cell(row, column)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Horned One")
    print("demoted", canvas.demoted)
