"""Screen 4: a horned skull with cold glowing eyes, before a red splash,
on a block of stone.

Drawn by hand as pixel maps (80 columns, two pixels per text row): SKULL holds
the horns and the skull, one letter per half-block pixel, LEDGE the stone
block and the ground line. Light falls from the upper left. The bone is the
grey ramp (white top, light grey, a dark grey core shadow on the right,
black for outlines and hollows); the horns are the same ramp held darker,
parted from the skull by black; the eyes are the ice ramp (blue, cyan,
light cyan, white); the splash is red. The teeth are given cell by cell
(TEETH_UPPER, TEETH_LOWER) so their edges can be half-column halves.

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
    ".....k.......................................................................",  # 29
    ".....k.................................................................k.....",  # 30
    "....kk............................kkkkkkkkkk...........................kk....",  # 31
    "....kk.........................kkkgwwwwgggddkkk........................kk....",  # 32
    "...kgk.......................kkwgwwwwwwggggddkdkk......................kgk...",  # 33
    "...kgk.....................kkwgwwwwwwwwgggggdkdddkk.....................kk...",  # 34
    "...kgk....................kwwgwwwwwwwwwwgggggdkgdddk....................kk...",  # 35
    "...kkk...................kwggwwwwwwwwwwwgggggdkgddddk...................kdk..",  # 36
    "...kkk...................kwgwwwwwwwwwwwwggggggdkdddddk..................kkk..",  # 37
    "...kgk..................kggwwwwwwwwwwwwwggggggkdgdddddk.................kkk..",  # 38
    "..kggk.................kgwwwwwwwwwwwwwwwgggggggkddddddkk................kgk..",  # 39
    "..kggk................kkgwwwwwwwwwwwwwwwgggggggdkgdddddkk..............kggk..",  # 40
    "..kgggk.............kkgkgwwwwwwwwwwwwwwwgggggggdkddddddkgkk............kggk..",  # 41
    "...kggk............kggkgwwwwwwwwwwwwwwwggggggggddkdddddkgggk..........kgggk..",  # 42
    "...kkkgkk........kkgggkwwwwwwwwwwwwwwwwggggggggdddddddddkgggkkk......kgkgdk..",  # 43
    "...kkggggkk...kkkgggggkwwwwwwwwwwwwwwwwggggggggdddddddddkggggdgkkkkkkgggkdk..",  # 44
    "...kgggggkgkkkgdggggggkwwwwwwwwwwwwwwwgggggggggdddddddddkggggkgggggkggggdkk..",  # 45
    "...kgggggkgggggkggggggkwwwwwwwwwwwwwwwggggggggddddddddddkgggkkgggggkgggddk...",  # 46
    "....kggggkgggggkggggggkwwwwwwwwwwwwwwgggggggggddddddddddkgddkggggggkgggddk...",  # 47
    "....kggggddggggkggggggkwwwwwwwwwwwwwggggggggggddddddddddkdddkdddgggkdddddk...",  # 48
    "....kgggkddggggkgggggdkgwwwwwwwwwwwwgggggggggdddddddddddkdddkddddddkkdddk....",  # 49
    ".....kggkdddgggkgggdddkgwwwwwwwwwwgggggggggggdddddddddddkdddkdddddddkdddk....",  # 50
    ".....kddkddddddkddddddkggwwwwwwwwgggggggggggddddddddddddkdddkdddddddkddk.....",  # 51
    "......kkdddddddkddddddkgggwwwwwwwwwwgggggggggggggggdddddkdddkdddddddkkk......",  # 52
    ".......kdddddddkkdddddkggggwwwwwwwwwwggggggggggggggdddddkdddkdddddkdkk.......",  # 53
    "........kddddddkkddddddkgggggggggggggggggggddddddddddddkdkkkkkkkkkkkk........",  # 54
    ".........kkkkkkkkdddddkkggddgggggggdgggggddddddddddddddkkkkkkkkkkkk..........",  # 55
    "...........kkkkkkkkkkkk.kggdgkkkkkkgggggddddkkkkkkddddk......k...............",  # 56
    "..............kkkkk.....kwwwkkkkkkkkgggggggkkkkkkkkdddk......................",  # 57
    "........................kwwkkkkkkkkkggggggkkkkkkkkkkddk......................",  # 58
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
    "..........................kdddddgggdkkkkkkwddddddkddk........................",  # 72
    "..........................kgddddgggdkkkkkkkwddddkkddk........................",  # 73
    "...........................kdddgggdkkkkkkkkwdddkkddk.........................",  # 74
    "...........................kgddgggdkkkkkkkkkwddkkddk.........................",  # 75
    "...........................kggggggdkkkkdkkkwdddddddk.........................",  # 76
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
    "............................kgggggggggggddddddddddk..........................",  # 96
    ".............................kggggwwwgggdddddddddk...........................",  # 97
    "..............................kggwwwwgggddddddddk............................",  # 98
    "..............................kgggwwwgggddddddddk............................",  # 99
    "...............................kgggggggddddddddk.............................",  # 100
    "................................kggggggdddddddk..............................",  # 101
    ".................................kkggggdddddkk...............................",  # 102
    "...................................kkkkkkkkk.................................",  # 103
]

# Pixel rows 104-113 (text rows 53-57): a cut block under the skull, its top
# lit, its front edge catching the light and chipped, two stones parted by a
# joint, and the ground line running out to both sides with a few pebbles.
LEDGE_Y0 = 104
LEDGE = [
    "..........kdddddddddddddddddddddkkkkkkkkkkkkkkkkkkkkddddddddddddddddddddk........",
    ".........kggggggggggggggggggggddddkkkkkkkkkkkkkkkkdddgggggggggkgggggggggggk.......",
    "........kgggggggwgggggggggggggggggddddddddddddddddgggggggggggkgggggggggggggk......",
    ".......kwwwwwwwwwwwkkwwwwwwwwwwwwwwwwwwwwwwwwwwwgwwwwwwwwwwkwgggggwwwwwggggk......",
    ".......kgggggggggggdkggggggggggggggggggggggggggggggggggggggkdgddddgggggddddk......",
    ".......kgdddddddddddddddddddddddddkddddddddddddddddddddddddkdddddddddddddddk......",
    ".......kgdddddddddddddddddddddddddkdddddddddddddddddddddddddkdddddddddddddkk......",
    ".......kdddddddddddddddddddddddddddkddddddddddddddddddddddddkkdddddddddddkk.......",
    "dddddddddkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkdddddddd",
    "kkdkkkkkkkkdkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkdkkkk",
]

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


def splash_radius(angle):
    step = 2 * math.pi / len(SPLASH_RADII)
    i = int(angle // step) % len(SPLASH_RADII)
    f = (angle - i * step) / step
    a, b = SPLASH_RADII[i], SPLASH_RADII[(i + 1) % len(SPLASH_RADII)]
    return a + (b - a) * (3 * f * f - 2 * f * f * f)


def splash(cv):
    """Red, its rim fading out through the shades."""
    cx, cy = SPLASH_CENTRE
    a = cv.aspect
    for row in range(9, 52):
        for column in range(1, 78):
            x = column - 1
            dx, dy = (x + 0.5 - cx) * a, 2 * row - 1 - cy
            d = math.hypot(dx, dy) - splash_radius(math.atan2(dy, dx) % (2 * math.pi))
            if d < -1.0:
                cv.set(x, 2 * row - 2, RED)
                cv.set(x, 2 * row - 1, RED)
            elif d < 1.2:
                cv.cell(row, column, DARK, RED)
            elif d < 2.6:
                cv.cell(row, column, MEDIUM, RED)
            elif d < 3.8:
                cv.cell(row, column, LIGHT, RED)
    for row, column, shade in DROPS:
        cv.cell(row, column, shade, RED)


def put_map(cv, rows, y0):
    for i, line in enumerate(rows):
        for x, ch in enumerate(line[:77]):
            if ch != ".":
                cv.set(x, y0 + i, PALETTE[ch])
                cv.cells.pop(((y0 + i) // 2 + 1, x + 1), None)


# Teeth, cell by cell, so that the gaps between them are half a column:
# (first column, [cells]) per text row, a cell as glyph, foreground,
# background. Upper row (text rows 42-44): lit edge, body, shaded edge. The
# canines hang lower; one incisor is chipped. Lower row (rows 46-47) in the
# upper row's shade, one tooth lost.
def tooth_cells(kind):
    lit, body, shade = {
        "upper": ((RIGHT, WHITE, BLACK), (RIGHT, DGREY, LGREY), (LEFT, DGREY, BLACK)),
        "upper4": ((RIGHT, WHITE, BLACK), (FULL, LGREY, BLACK), (LEFT, DGREY, BLACK)),
        "far": ((RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)),
        "lower": ((RIGHT, LGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, DGREY, BLACK)),
        "lowfar": ((RIGHT, DGREY, BLACK), (FULL, DGREY, BLACK), (LEFT, BLACK, BLACK)),
    }[kind]
    return lit, body, shade


UPPER_TEETH = [(29, 3, "upper"), (32, 3, "upper"), (35, 4, "upper4"), (39, 4, "upper4"), (43, 3, "far"), (46, 3, "far")]
LOWER_TEETH = [(29, 3, "lower"), (32, 3, "lower"), (35, 3, "lower"), (38, 3, "lower"), (43, 3, "lowfar"), (46, 3, "lowfar")]


def teeth(cv):
    for x0, width, kind in UPPER_TEETH:
        lit, body, shade = tooth_cells(kind)
        for row in (42, 43, 44):
            cells = [lit] + [body] * (width - 2) + [shade]
            if width == 4:
                cells[2] = (RIGHT, DGREY, LGREY) if kind != "far" else body
            for i, c in enumerate(cells):
                cv.cell(row, x0 + i + 1, *c)
    # The incisor chipped: its shaded half broken off short.
    cv.cell(44, 42, UPPER, LGREY, BLACK)
    cv.cell(44, 43, 0x20, LGREY, BLACK)
    # The outermost upper teeth turn away into the dark.
    cv.cell(42, 50, RIGHT, DGREY, BLACK)
    cv.cell(43, 50, UPPER, DGREY, BLACK)
    # Row 45: the mouth's gap, the canines' tips over it, the lower tips below.
    for column in range(29, 51):
        cv.cell(45, column, 0x20, LGREY, BLACK)
    cv.cell(45, 33, UPPER, WHITE, BLACK)
    cv.cell(45, 34, UPPER, LGREY, BLACK)
    cv.cell(45, 45, UPPER, DGREY, BLACK)
    for x0, width, kind in LOWER_TEETH:
        lit, body, shade = tooth_cells(kind)
        tip = [(LOWER, lit[1], BLACK), (LOWER, body[1], BLACK)]
        if x0 == 32:
            tip = []  # under the canine
        for i, c in enumerate(tip):
            cv.cell(45, x0 + i + 1, *c)
        for row in (46, 47):
            for i, c in enumerate([lit] + [body] * (width - 2) + [shade]):
                cv.cell(row, x0 + i + 1, *c)
    # The lost tooth: a dark stub in its socket.
    cv.cell(47, 42, LOWER, DGREY, BLACK)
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
