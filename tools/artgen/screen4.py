"""Screen 4: a horned skull with cold glowing eyes, before a red splash,
on a block of stone.

Drawn by hand as pixel maps (80 columns, two pixels per text row): SKULL holds
the horns and the skull, one letter per half-block pixel, LEDGE the stone
block and the ground line. Light falls from the upper left. The bone is the
grey ramp (white top, light grey, a dark grey core shadow on the right,
black for outlines and hollows); the horns are the same ramp held darker,
parted from the skull by black; the eyes are the ice ramp (blue, cyan,
light cyan, white); the splash is the fire ramp, a light red heart in red,
its rim one dark and one light shade into the black. The teeth are given
cell by cell (UPPER_TEETH, MOUTH_TIPS, LOWER_TEETH) so that their edges and
the gaps between them can be half columns.

The picture runs from row 6 to 57 (end row 58); the key-wait frame is rows
9-58, on EGA 16-58: the horn tips stand on row 16 (pixel row 30). Rows 6-8
hold only a few embers above the splash, so the first record stays light.
The caption stands alone on row 52, columns 3-29, on black.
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
    "......g......................................................................",  # 29
    ".....wd.................................................................g....",  # 30
    ".....wgd..........................kkkkkkkkkk............................gd...",  # 31
    "....wgdd.......................kkkgwwwwgggddkkk........................ggd...",  # 32
    "....wggd.....................kkwgwwwwwwggggddddkk......................gdd...",  # 33
    "....dddd...................kkwgwwwwwwwwgggggdddddkk....................ggdd..",  # 34
    "...wwgdd..................kwwgwwwwwwwwwwggggdddddddk..................ggddd..",  # 35
    "...wggddd................kwggwwwwwwwwwwwggggddddddddk.................ddddd..",  # 36
    "...wgggdd................kwgwwwwwwwwwwwwggggdddddddddk................wggddd.",  # 37
    "..wwggddd...............kggwwwwwwwwwwwwwggggddddddddddk..............gggdddd.",  # 38
    "..wgggdddd.............kgwwwwwwwwwwwwwwwggggddddddddddkk.............gggdddd.",  # 39
    "..dddddddd..........kkkkgwwwwwwwwwwwwwwwggggdddddddddddkk............gggdddd.",  # 40
    ".wwgggdddd........kkwwgkgwwwwwwwwwwwwwwwggggdddddddddddkgkk.........dddddddd.",  # 41
    ".wggggddddd.....kkwwggkgwwwwwwwwwwwwwwwgggggdddddddddddkgggkk.......wgggdddd.",  # 42
    ".wgggggdddd...kkwdwgggkwwwwwwwwwwwwwwwwgggggddddddddddddkggggkk....ggggddddd.",  # 43
    ".wggggggdddd..wwgkggggkwwwwwwwwwwwwwwwwggggggggdddddddddkggggdgk..gggggddddd.",  # 44
    ".wggggggdddwwdwggkggggkgwwwwwwwwwwwwwwgggggggggdddddddddkggggkggggggggggdddd.",  # 45
    "..wgggggdddggkgggkgggdkgwwwwwwwwwwwwwwggggggggddddddddddkggggkggggggggdddddd.",  # 46
    "..dggggddddggkgggkgdddkgwwwwwwwwwwwwwgggggggggddddddddddkddggkgggggggddddddd.",  # 47
    "...dgggddddggkggdkddddkggwwwwwwwwwwwggggggggggddddddddddkddddkggggddddddddd..",  # 48
    "....dddgdddddkdddkddddkggwwwwwwwwwwwgggggggggdddddddddddkddddkdggdddddddddd..",  # 49
    ".....ddddddddkdddkddddkgggwwwwwwwwgggggggggggdddddddddddkddddkdddddddddddd...",  # 50
    "......dddddddkdddkddddkgggwwwwwwwgggggggggggddddddddddddkddddkdddddddddddd...",  # 51
    ".......ddddddkdddkddddkgggwwwwwwwwwwgggggggggggggggdddddkddddkddddddddddd....",  # 52
    "........dddddkdddkddddkggggwwwwwwwwwwggggggggggggggdddddkddddkdddddddddd.....",  # 53
    ".........ddddkdddkdddddkgggggggggggggggggggddddddddddddkdddddkddddddddd......",  # 54
    "..........dddkdddkdddkkkggddgkkkgggdgggdgdddddddkkkddddkkkdddkddddddd........",  # 55
    "............dkdddkdkk.k.kggdkkkkdddggggdddddddkkkkkdddk...kkdkddddd..........",  # 56
    "..............kkkkk.....kwwkkkkkkkddgggggggddkkkkkkkddk.....kkkkd............",  # 57
    "........................kwwkkkkkkdddggggggddkkkkkkkkddk......................",  # 58
    ".......................kwwwkkkkbkkkkkgggggkkkkbkkkkkdddk.....................",  # 59
    ".......................kwwwkkkbcbkkkkgggggkkkbcbkkkkdddk.....................",  # 60
    "......................kwwwwkkbcCcbkkkgggggkkbcCcbkkkddddk....................",  # 61
    "......................kwwwwkbcCwCcbkkgggggkbcCwCcbkkddddk....................",  # 62
    "......................kwwwwkbcCwCcbkkgggggkkbcCcbkkkddddk....................",  # 63
    "......................kwwwwkkbcCcbkkkgggggkkkbcbkkgggdddk....................",  # 64
    "......................kwwwwkkkbcbkkdgggggggkkkbkkkgggdddk....................",  # 65
    "......................kwwwwwkkkbkkddgggggggkkkkkkggdddddk....................",  # 66
    "......................kgwwwwwkkkkdkgggggggggkkkkkdddddddk....................",  # 67
    ".......................kgwwwwwkkkkggggggggggdkkkkddddddk.....................",  # 68
    ".......................kgwwwwwwwggggggkkggggggggdddddddk.....................",  # 69
    "........................kggwwgggggggdkkkkwgdddddddddddk......................",  # 70
    ".........................kggdddgggggdkkkkkwddddddddddk.......................",  # 71
    "..........................kdddddgggdkkkkkkgddddddkddk........................",  # 72
    "..........................kgddddgggdkkkkkkkgddddkkddk........................",  # 73
    "...........................kdddgggdkkkkkkkkgdddkkddk.........................",  # 74
    "...........................kgddgggdkkkkkkkkkgddkkddk.........................",  # 75
    "...........................kggggggdkkkkdkkkgdddddddk.........................",  # 76
    "...........................kgggggggdkkkdkkkddddddddk.........................",  # 77
    "...........................kggggggggkkggkkdddddddddk.........................",  # 78
    "...........................kgggggggggkggkgdddddddddk.........................",  # 79
    "...........................kgddddddddddddddddddddddk.........................",  # 80
    "...........................kgkkkkkkkkkkkkkkkkkkkkkdk.........................",  # 81
    "...........................kkggggggggggggdddddddddkk.........................",  # 82
    "...........................kkggggggggggggdddddddddkk.........................",  # 83
    "...........................kkggggggggggggdddddddddkk.........................",  # 84
    "...........................kkggggggggggggdddddddddkk.........................",  # 85
    "...........................kkggggggggggggdddddddddkk.........................",  # 86
    "..........................kkkggggggggggggdddddddddkkk........................",  # 87
    "..........................kkkggggggggggggdddddddddkkk........................",  # 88
    "..........................kgkggggggggggggdddddddddkdk........................",  # 89
    "..........................kgkggggggggggggdddddddddkdk........................",  # 90
    "..........................kgkggggggggggggdddddddddkdk........................",  # 91
    "..........................kgkggggggggggggdddddddddkdk........................",  # 92
    "...........................kkgggggggggggddddddddddkk.........................",  # 93
    "...........................kgkkkkkkkkkkkkkkkkkkkkkdk.........................",  # 94
    "............................kgddddddddddddddddddddk..........................",  # 95
    "............................kwwgggggggggddddddddddk..........................",  # 96
    ".............................kwwggggggggdddddddddk...........................",  # 97
    "..............................kwwgggwwggddddddddk............................",  # 98
    "..............................kwggggwgggddddddddk............................",  # 99
    "...............................kwggggggddddddddk.............................",  # 100
    "................................kggggggdddddddk..............................",  # 101
    ".................................kkggggdddddkk...............................",  # 102
    "...................................kkkkkkkkk.................................",  # 103
]

# Pixel rows 104-113 (text rows 53-57): a cut block under the skull, three
# stones of unequal widths, its top lit and speckled, the skull's shadow on
# it, its front edge catching the light and chipped, its left end lit, a
# crack down the middle stone, and the ground line running out to both
# sides with a few pebbles.
LEDGE_Y0 = 104
LEDGE = [
    "..........gggggggggggggggggggggddddkkkkkkkkkddddggggggggggggggggggggg........",  # 104
    ".........gggggwggggggggggwggggggdddddkkkkkdddddgggggggggggwgggggggdggg.......",  # 105
    "........wggggggggggggdggggggggggggdddddddddddgggggdgggggggggggggggggggk......",  # 106
    "........wwwwwwwwwwwddwwwwwwwwwwwwwwwwwwwwwwwgwwwwwwwwggggggggdggggggggk......",  # 107
    "........gddddddddddkkddddddddkgdddddddddddddddddddddddkgdddddkddddddddk......",  # 108
    "........gddddddddddkdddddddddkgdddddddddkdddddddddddddkgddddddddddddddk......",  # 109
    "........gddddddddddddddddddddkgddddddddddkddddddddddddkddddddddddddddkk......",  # 110
    "........dddddddddddddddddddddkddddddddddddkdddddddddddkddddddddddddddkk......",  # 111
    "dddggddkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkddgdd",  # 112
    "kdkkkddkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkdkkd",  # 113
]

# Text row 56 of the block's face from column 10: D a dark shade, M a
# medium one, anything else the pixels as drawn.
FOOT_COLUMN = 10
FOOT = "DDDDDD..DDDDDDDDDDDD|DDDDD..DDDD..DDDDDDDDDDD|MMMMM.MMMMMMMMM"

# The splash: its radius (pixel rows) every 15 degrees from the right, going
# clockwise; lobes where the red flew further.
SPLASH_CENTRE = (CX, 62.0)
SPLASH_RADII = [38, 41, 37, 36, 39, 35, 37, 40, 36, 38, 42, 37,
                40, 36, 44, 38, 37, 43, 39, 36, 41, 38, 45, 39]
# Drops flung past the rim: (row, column, shade).
DROPS = [(12, 22, LIGHT), (13, 57, MEDIUM), (14, 58, LIGHT), (17, 14, MEDIUM), (21, 10, LIGHT),
         (30, 67, MEDIUM), (33, 69, LIGHT), (44, 9, LIGHT), (46, 68, LIGHT), (49, 14, LIGHT)]
# Embers over the splash, in the rows that scroll away first.
EMBERS = [(6, 41, LOWER, RED), (7, 35, LIGHT, RED), (8, 46, UPPER, LRED), (9, 30, LIGHT, RED), (10, 49, MEDIUM, RED)]


INNER = 0.8  # the hot core of the splash, light red, inside the red


def splash_radius(angle):
    step = 2 * math.pi / len(SPLASH_RADII)
    i = int(angle // step) % len(SPLASH_RADII)
    f = (angle - i * step) / step
    a, b = SPLASH_RADII[i], SPLASH_RADII[(i + 1) % len(SPLASH_RADII)]
    return a + (b - a) * (3 * f * f - 2 * f * f * f)


def splash(cv):
    """A light red heart, a band of medium shade into the red, the red's
    rim a dark and a light shade into the black: few bands, so the sides,
    where the rim runs down a column, stay clean."""
    cx, cy = SPLASH_CENTRE
    a = cv.aspect
    for row in range(9, 52):
        for column in range(1, 78):
            x = column - 1
            dx, dy = (x + 0.5 - cx) * a, 2 * row - 1 - cy
            distance = math.hypot(dx, dy)
            radius = splash_radius(math.atan2(dy, dx) % (2 * math.pi))
            d, inner = distance - radius, distance - radius * INNER
            if inner < -0.8:
                cv.set(x, 2 * row - 2, LRED)
                cv.set(x, 2 * row - 1, LRED)
            elif inner < 0.9:
                cv.cell(row, column, MEDIUM, LRED, RED)
            elif d < -0.8:
                cv.set(x, 2 * row - 2, RED)
                cv.set(x, 2 * row - 1, RED)
            elif d < 0.9:
                cv.cell(row, column, DARK, RED)
            elif d < 2.6:
                cv.cell(row, column, LIGHT, RED)
    for row, column, shade in DROPS:
        cv.cell(row, column, shade, RED)


def put_map(cv, rows, y0):
    for i, line in enumerate(rows):
        for x, ch in enumerate(line[:77]):
            if ch != ".":
                cv.set(x, y0 + i, PALETTE[ch])
                cv.cells.pop(((y0 + i) // 2 + 1, x + 1), None)


# Teeth, cell by cell, so that the gaps between them are half a column: a
# tooth is its lit edge (the right half of a cell), its body, its shaded
# edge (a left half), the black of the gap on either side. Upper row on text
# rows 42-44, its middle cells' tips rounding down into row 45; the canines
# hang a half row lower, one incisor is chipped, the teeth toward the far
# side darker. Lower row on rows 46-47, tips up into row 45, in the upper
# row's shade; one tooth lost.
UPPER_TEETH = [  # first column (1-based), [lit edge, body..., shaded edge]
    (30, [(RIGHT, WHITE, BLACK), (FULL, LGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (33, [(RIGHT, WHITE, BLACK), (FULL, LGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (36, [(RIGHT, WHITE, BLACK), (FULL, WHITE, BLACK), (FULL, LGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (40, [(RIGHT, WHITE, BLACK), (FULL, LGREY, BLACK), (RIGHT, DGREY, LGREY), (LEFT, DGREY, BLACK)]),
    (44, [(RIGHT, LGREY, BLACK), (FULL, LGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (47, [(RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)]),
]
# Row 45, the mouth's gap: (column, glyph, foreground) for the tips of both rows.
MOUTH_TIPS = [(31, UPPER, LGREY), (34, UPPER, WHITE), (35, UPPER, DGREY), (37, UPPER, WHITE), (38, UPPER, LGREY),
              (45, UPPER, LGREY), (46, UPPER, DGREY), (48, UPPER, DGREY),
              (32, LOWER, DGREY), (38, LOWER, DGREY), (39, LOWER, LGREY), (41, LOWER, DGREY), (49, LOWER, DGREY)]
LOWER_TEETH = [
    (30, [(RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (33, [(RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (36, [(RIGHT, LGREY, BLACK), (RIGHT, DGREY, LGREY), (LEFT, DGREY, BLACK)]),
    (39, [(RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (45, [(RIGHT, DGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)]),
    (48, [(RIGHT, DGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, BLACK, BLACK)]),
]


def teeth(cv):
    for row in range(42, 48):
        for column in range(28, 52):
            cv.cell(row, column, 0x20, LGREY, BLACK)
    for column, cells in UPPER_TEETH:
        for row in (42, 43, 44):
            for i, c in enumerate(cells):
                cv.cell(row, column + i, *c)
    # The incisor chipped: its shaded half broken off short.
    cv.cell(44, 42, UPPER, DGREY, BLACK)
    cv.cell(44, 43, 0x20, LGREY, BLACK)
    # The last upper tooth, turning away into the dark.
    cv.cell(42, 50, RIGHT, DGREY, BLACK)
    cv.cell(43, 50, UPPER, DGREY, BLACK)
    for column, char, colour in MOUTH_TIPS:
        cv.cell(45, column, char, colour, BLACK)
    for column, cells in LOWER_TEETH:
        for row in (46, 47):
            for i, c in enumerate(cells):
                cv.cell(row, column + i, *c)
    # The lost tooth: a dark stub in its socket.
    cv.cell(47, 43, LOWER, DGREY, BLACK)


def soften(cv, rows, columns):
    """Where two neighbouring tones of the bone meet side by side in whole
    cells, the darker cell takes a medium shade of the lighter one: one
    cell of dither along the boundary, not a hard stair."""
    order = {WHITE: 3, LGREY: 2, DGREY: 1}
    for row in rows:
        solid = {}
        for column in columns:
            top, bottom = cv.cell_pixels(row, column)
            if top == bottom and top in order and (row, column) not in cv.cells:
                solid[column] = top
        for column, tone in solid.items():
            for side in (-1, 1):
                other = solid.get(column + side)
                if other is not None and order[other] == order[tone] + 1:
                    light, dark = other, tone
                    if dark == DGREY:
                        cv.cell(row, column, MEDIUM, DGREY, LGREY)
                    else:
                        cv.cell(row, column, MEDIUM, light, dark)
                    break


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


def thin_grooves(cv, columns, rows):
    """The rings' grooves across the horns, a column wide in pixels, drawn
    as half columns: the groove's black on the left, the lip's tone on the
    right."""
    for column in columns:
        for row in rows:
            here, lip = cv.cell_pixels(row, column), cv.cell_pixels(row, column + 1)
            if here == (BLACK, BLACK) and lip[0] == lip[1] != BLACK and (row, column) not in cv.cells:
                cv.cell(row, column, RIGHT, lip[0], BLACK)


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
    # The block's face weathered darker toward its foot, stone by stone.
    for i, ch in enumerate(FOOT):
        if ch in "DM":
            cv.cell(56, FOOT_COLUMN + i, DARK if ch == "D" else MEDIUM, DGREY, BLACK)
    thin_outline(cv, range(16, 52), range(2, 77))
    thin_grooves(cv, (14, 18, 62), range(22, 30))
    round_hollows(cv, range(28, 41), range(26, 53))
    round_tips(cv, range(14, 24), list(range(1, 13)) + list(range(64, 78)))
    soften(cv, range(16, 52), range(20, 60))
    teeth(cv)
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
