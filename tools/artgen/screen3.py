"""Screen 3: a desert temple, seen from the front, under a blazing sun."""

import math

from canvas import *
from shapes import sphere_light

ROWS = 66
SUN_X, SUN_Y = 39.5, 30.0
COLUMN_XS = [2 + 10 * k for k in range(8)]  # left edge of each shaft, 5 wide
# A fluted shaft lit from the upper left: cells (char, fg, bg).
SHAFT = [(RIGHT, YELLOW, BROWN), (FULL, YELLOW, BROWN), (MEDIUM, YELLOW, BROWN), (0x20, LGREY, BROWN),
         (LEFT, DGREY, BROWN)]


def y_of(row):
    return 2 * row - 2


def sky(cv):
    """The sun and its rays over a black sky; haze in cyan lower down."""
    a = cv.aspect
    for y in range(cv.height):
        for x in range(79):
            dx, dy = (x + 0.5 - SUN_X) * a, y + 0.5 - SUN_Y
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            # Eight long rays tapering to points, eight short ones between.
            k = (ang / (2 * math.pi) * 16) % 2.0
            major = min(k, 2.0 - k) if False else None
            phase = (ang / (2 * math.pi) * 8) % 1.0
            off = min(phase, 1.0 - phase)  # 0 on a long ray's axis
            minor_off = abs(phase - 0.5)
            if r < 9:
                c = WHITE if r < 7.5 else LGREY
            elif r < 12:
                c = YELLOW
            elif r < 13.5:
                c = BROWN
            elif r < 15:
                c = RED
            elif r < 36 and off < 0.16 * (36 - r) / 21:
                c = YELLOW if off < 0.07 * (36 - r) / 21 and r < 30 else BROWN if r < 32 else RED
            elif r < 24 and minor_off < 0.09 * (24 - r) / 9:
                c = BROWN if r < 21 else RED
            else:
                c = None
            if c is not None:
                cv.set(x, y, c)
    # The sun's core: white on light grey, with a ring of yellow on brown.
    for row in range(5, 24):
        for column in range(1, 80):
            top, bottom = cv.cell_pixels(row, column)
            if top == LGREY and bottom == LGREY and (row + column) % 2 == 0:
                pass


def haze_cell(row):
    """Cells of the sky seen between the columns, by row: haze growing
    towards the horizon, then the far sand."""
    if row <= 44:
        return (LIGHT, CYAN, BLACK)
    if row <= 46:
        return (MEDIUM, CYAN, BLACK)
    if row <= 51:
        return (LIGHT, LCYAN, CYAN)
    return (DARK, BROWN, BLACK)


def pediment(cv):
    apex_x, apex_y, base_y = 39.5, 40.0, 68.0
    half = 39.0
    for y in range(int(apex_y), int(base_y)):
        w = half * (y + 0.5 - apex_y) / (base_y - apex_y)
        for x in range(79):
            d = abs(x + 0.5 - apex_x)
            if d > w:
                continue
            depth = w - d  # how far inside the raking edge, in columns
            edge_rows = depth * (base_y - apex_y) / half
            if edge_rows < 1.5:
                c = YELLOW if x + 0.5 < apex_x or edge_rows < 0.8 else BROWN
            elif edge_rows < 3.0:
                c = BROWN
            elif edge_rows < 4.2:
                c = DGREY
            else:
                c = BROWN
            if y >= base_y - 2:
                c = DGREY if y == base_y - 1 else BROWN
            cv.set(x, y, c)
    # The winged sun in the tympanum, inlaid in turquoise and lapis.
    cx, cy = 39.5, 58.0
    for y in range(50, 66):
        for x in range(79):
            v = sphere_light(cv, cx, cy, 5.5, x, y)
            dx, dy = (x + 0.5 - cx) * cv.aspect, y + 0.5 - cy
            if v is not None:
                cv.set(x, y, WHITE if v > 0.85 else YELLOW if v > 0.4 else BROWN)
            elif math.hypot(dx, dy) < 7.0:
                cv.set(x, y, CYAN)
            elif abs(dx) < 34 and -4 < dy < 3 - abs(dx) / 9:
                # Feathers: rows of light blue and cyan, tips drooping outwards.
                band = int(dy + abs(dx) / 12 + 4)
                cv.set(x, y, [LCYAN, CYAN, LBLUE, CYAN, LBLUE, DGREY, DGREY][min(band, 6)])


def entablature(cv):
    # Cornice (rows 35-36), frieze (37-40), architrave (41-43).
    for x in range(79):
        cv.set(x, 68, YELLOW)
        cv.set(x, 69, BROWN)
        cv.set(x, 70, BROWN)
        cv.set(x, 71, BLACK)
        for y in range(72, 80):
            k = (x - 2) % 10
            if y in (72, 79):
                c = DGREY
            elif k in (0, 2, 4):
                c = DGREY if k != 2 else BROWN  # a triglyph's grooves over each column
            elif k == 1 or k == 3:
                c = YELLOW if k == 1 else BROWN
            elif k == 7 and 74 <= y <= 77:
                c = YELLOW if y < 76 else BROWN  # a boss on each metope
            else:
                c = BROWN
            cv.set(x, y, c)
        for y in range(80, 86):
            c = YELLOW if y == 80 else DGREY if y == 85 else BROWN
            cv.set(x, y, c)
    # A dark panel for the inscription.
    cv.rect(51, 80, 79, 84, BLACK)
    cv.hline(51, 78, 80, DGREY)


def colonnade(cv):
    # The floor of the portico, in the columns' shade.
    cv.rect(0, 110, 79, 114, DGREY)
    cv.hline(0, 78, 113, BROWN)
    for row in range(44, 56):
        for column in range(1, 80):
            cv.cell(row, column, *haze_cell(row))
    for x0 in COLUMN_XS:
        # Capital: abacus and echinus, rows 44-46.
        for y in range(86, 92):
            left = x0 - (1 if y < 88 else 0)
            right = x0 + 5 + (1 if y < 88 else 0)
            for x in range(left, right):
                c = YELLOW if y in (86, 88) else DGREY if y in (87, 91) else BROWN
                if x == right - 1 and y > 87:
                    c = DGREY
                cv.set(x, y, c)
        for row in range(44, 47):
            for x in range(x0 - 1, x0 + 7):
                cv.cells.pop((row, x + 1), None)
        # Shaft: the same cells on every row from 47 to 55.
        for row in range(47, 56):
            for i, cell in enumerate(SHAFT):
                cv.cell(row, x0 + i + 1, *cell)
        # Base: a torus on a plinth, rows 56-57.
        for y in range(110, 114):
            for x in range(x0 - 1, x0 + 6):
                c = YELLOW if y == 110 else BROWN if y < 112 else DGREY if y == 112 else BROWN
                if x == x0 + 5:
                    c = DGREY
                cv.set(x, y, c)


def steps(cv):
    sand = Noise(41, 9.0, 4.0)
    for k, (top, bottom) in enumerate([(114, 118), (118, 122), (122, 126)]):
        for y in range(top, bottom):
            for x in range(79):
                c = YELLOW if y == top else DGREY if y == bottom - 1 else BROWN
                cv.set(x, y, c)
    # Drifted sand in front, rippled by the wind.
    for y in range(126, cv.height):
        for x in range(79):
            wave = math.sin(x * 0.12 + y * 0.9 + sand(x, y) * 3.0)
            c = YELLOW if wave > 0.82 else DGREY if wave < -0.93 else BROWN
            cv.set(x, y, c)
    for x in range(79):
        drift = int(8 * math.exp(-((x - 6) / 10.0) ** 2) + 6 * math.exp(-((x - 72) / 9.0) ** 2))
        for y in range(126 - drift, 126):
            cv.set(x, y, YELLOW if y == 126 - drift else BROWN)


def caption(cv):
    draw_caption(cv, 41, 53, lambda i, ch: CYAN if i < 12 else LBLUE)



def main():
    cv = Canvas(ROWS, seed=3)
    sky(cv)
    pediment(cv)
    entablature(cv)
    colonnade(cv)
    steps(cv)
    caption(cv)
    # Rows above 5 are empty; row 5 holds only the tips of the rays.
    for y in range(8):
        cv.px[y] = [BLACK] * COLUMNS
    # Row 5 gets the tip of the upright ray, row 6 that ray alone: the first
    # records have room for little more.
    for y in (8, 9, 10, 11):
        for x in range(COLUMNS):
            if not 37 <= x <= 42:
                cv.px[y][x] = BLACK
    cv.px[8] = [BLACK] * COLUMNS
    cv.px[9] = [BLACK] * COLUMNS
    cv.px[9][39] = RED
    cv.px[9][40] = RED
    for row in range(1, ROWS + 1):
        cv.clear_cell(row, 80)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Temple of the Noon Sun")
    print("demoted", canvas.demoted)
