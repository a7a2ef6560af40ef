"""Screen 3: a desert temple under a blazing sun, its right wing fallen:
the pediment and entablature broken off, one column snapped, a drum
lying on the steps."""

import math

from canvas import *
from shapes import sphere_light

ROWS = 66
SUN_X, SUN_Y = 36.5, 29.0
COLUMN_XS = [2, 12, 22, 32, 42, 52, 62, 72]  # left edge of each shaft, 6 wide
CRACKED = 22  # the column split by a crack from top to foot
SNAPPED = 72  # the column broken off under its capital
SUN = [BLACK, RED, BROWN, YELLOW, WHITE]


def break_x(y):
    """The broken end of the temple's right wing, by pixel row: stone left
    of it stands, right of it fell."""
    jag = [0, 2, 1, 3, 2, 2, 4, 3, 5, 3, 4, 6, 5, 4, 6, 7, 5, 6, 8, 7]
    return 44 + jag[int(y) % len(jag)] * 0.6 + max(0.0, (y - 70) * 0.2)


# The rays: (angle in degrees from the right, clockwise; length past the
# disc, in pixel rows; width at the root). Irregular, each its own.
RAYS = [(-90, 17, 0.12), (-69, 11, 0.08), (-47, 28, 0.11), (-24, 12, 0.07), (-3, 36, 0.1), (16, 16, 0.07),
        (38, 22, 0.09), (63, 8, 0.07), (116, 9, 0.07), (141, 25, 0.09), (163, 14, 0.07), (184, 40, 0.1),
        (205, 13, 0.07), (227, 27, 0.1), (249, 10, 0.07)]
SUN_R = 13.0


def sky(cv):
    """The sun: a white core, yellow, its rim fading through the shades
    into red and black; rays of unequal length fading out to their tips."""
    a = cv.aspect
    levels = {}
    for y in range(8, 72):
        for x in range(79):
            dx, dy = (x + 0.5 - SUN_X) * a, y + 0.5 - SUN_Y
            r = math.hypot(dx, dy)
            ang = math.degrees(math.atan2(dy, dx))
            v = None
            if r < SUN_R + 3.5:
                core = math.hypot(dx + 2.0, dy + 2.5)
                v = 4.0 if core < 4.2 else 3.0 + max(0.0, (7.5 - core) / 3.3)
                if r > SUN_R - 1.5:
                    v = 3.0 - (r - (SUN_R - 1.5)) / 5.0 * 2.6
            for at, length, width in RAYS:
                d = (ang - at + 540) % 360 - 180
                along = (r - SUN_R) / length
                if 0 <= along < 1.0 and abs(d) < math.degrees(width) * (1.0 - along * 0.85) * 0.75:
                    w = 2.9 - along * 2.6
                    v = w if v is None else max(v, w)
            if v is not None and v > 0.2:
                levels[(x, y)] = min(4.0, v)
    blend(cv, levels, SUN)


def temple_stands(x, y):
    return x + 0.5 < break_x(y)


def pediment(cv):
    apex_x, apex_y, base_y = 39.5, 40.0, 68.0
    half = 39.0
    levels = {}
    for y in range(int(apex_y), int(base_y)):
        w = half * (y + 0.5 - apex_y) / (base_y - apex_y)
        for x in range(79):
            d = abs(x + 0.5 - apex_x)
            if d > w or not temple_stands(x, y):
                continue
            depth = w - d  # how far inside the raking edge, in columns
            edge_rows = depth * (base_y - apex_y) / half
            if edge_rows < 1.5:
                v = 3.0 if x + 0.5 < apex_x or edge_rows < 0.8 else 2.0
            elif edge_rows < 3.0:
                v = 2.0
            elif edge_rows < 4.2:
                v = 1.0  # the shadow under the raking cornice
            else:
                # The tympanum's face, lit more towards the left.
                v = 2.0 + 0.5 * max(0.0, (apex_x - x) / 39.0)
            if y >= base_y - 2:
                v = 1.0 if y == base_y - 1 else 2.0
            levels[(x, y)] = v
    # The broken face: darker where the stone split.
    for (x, y) in list(levels):
        if not temple_stands(x + 1, y):
            levels[(x, y)] = 1.0
    blend(cv, levels, [BLACK, DGREY, BROWN, YELLOW])
    # The winged sun in the tympanum, inlaid in turquoise and lapis; its
    # right wing broke away with the stone.
    cx, cy = 39.5, 58.0
    for y in range(50, 66):
        for x in range(79):
            if not temple_stands(x + 1, y):
                continue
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


# The frieze's metopes, each carved its own: a boss, a rosette, a chipped
# one, a plain one, a cracked one, in their places between the triglyphs.
METOPES = ["boss", "rosette", "chipped", "boss", "plain", "rosette", "cracked"]


def entablature(cv):
    # Cornice (rows 35-36), frieze (37-40), architrave (41-43), broken off
    # on the right.
    for x in range(79):
        for y, c in ((68, YELLOW), (69, BROWN), (70, BROWN), (71, BLACK)):
            if temple_stands(x, y):
                cv.set(x, y, c)
        for y in range(72, 80):
            if not temple_stands(x, y):
                continue
            k = (x - 2) % 10
            panel = METOPES[min(len(METOPES) - 1, (x - 2) // 10)]
            if y in (72, 79):
                c = DGREY
            elif k in (0, 2, 4):
                c = DGREY if k != 2 else BROWN  # a triglyph's grooves over each column
            elif k == 1 or k == 3:
                c = YELLOW if k == 1 else BROWN
            else:
                c = BROWN
                if panel == "boss" and k in (6, 7) and 74 <= y <= 77:
                    c = YELLOW if y < 76 and k == 6 else DGREY if k == 7 and y > 75 else BROWN if k == 7 else YELLOW
                elif panel == "rosette" and (k, y) in ((7, 74), (6, 75), (8, 75), (7, 76), (7, 75)):
                    c = YELLOW if (k, y) != (7, 75) else DGREY
                elif panel == "chipped" and k >= 7 and y >= 76 - (k - 7):
                    c = BLACK if k + y > 84 else DGREY
                elif panel == "cracked" and (k, y) in ((6, 73), (6, 74), (7, 75), (7, 76), (8, 77), (8, 78)):
                    c = BLACK
            cv.set(x, y, c)
        for y in range(80, 86):
            if not temple_stands(x, y):
                continue
            c = YELLOW if y == 80 else DGREY if y == 85 else BROWN
            cv.set(x, y, c)
    # The broken ends: a dark face where the stone split.
    for y in range(68, 86):
        x = int(break_x(y) - 0.5)
        if cv.get(x, y) != BLACK:
            cv.set(x, y, DGREY)


# A fluted shaft lit from the upper left, shading across through the
# shades into its shadow side: the same cells on every row.
SHAFT = [(RIGHT, YELLOW, BLACK), (FULL, YELLOW, BROWN), (DARK, YELLOW, BROWN), (MEDIUM, YELLOW, BROWN),
         (LIGHT, YELLOW, BROWN), (RIGHT, DGREY, BROWN)]


def haze_cell(row):
    """Cells of the sky seen between the columns, by row: haze growing
    towards the horizon, then the far sand. Rows 47 to 51 alike, and rows 52
    to 55."""
    if row <= 46:
        return (LIGHT, CYAN, BLACK)
    if row <= 51:
        return (LIGHT, LCYAN, CYAN)
    return (DARK, BROWN, BLACK)


def colonnade(cv):
    # The floor of the portico, in the columns' shade.
    cv.rect(0, 110, 79, 114, DGREY)
    cv.hline(0, 78, 113, BROWN)
    for row in range(44, 56):
        for column in range(1, 80):
            cv.cell(row, column, *haze_cell(row))
    for x0 in COLUMN_XS:
        # Capital: abacus and echinus, rows 44-46 (the snapped column has none).
        for row in range(44, 47):
            for x in range(x0 - 1, x0 + 8):
                cv.cells.pop((row, x + 1), None)
        for y in range(86, 92):
            left = x0 - (1 if y < 88 else 0)
            right = x0 + 6 + (1 if y < 88 else 0)
            for x in range(left, right):
                c = YELLOW if y in (86, 88) else DGREY if y in (87, 91) else BROWN
                if x == right - 1 and y > 87:
                    c = DGREY
                if x0 == SNAPPED:
                    # Broken off: a jagged stump, the sky behind it.
                    top = 89 + (x * 7) % 3
                    c = None if y < top else (YELLOW if y == top and x < x0 + 4 else DGREY if y == top else BROWN)
                    if c is None:
                        cv.set(x, y, BLACK)
                        row, column = y // 2 + 1, x + 1
                        cv.cell(row, column, *haze_cell(row))
                        continue
                if x0 == CRACKED and (x, y) in ((x0 + 3, 87), (x0 + 3, 88), (x0 + 4, 89), (x0 + 4, 90), (x0 + 4, 91)):
                    c = BLACK
                cv.set(x, y, c)
        # Shaft: the same cells on every row from 47 to 55.
        for row in range(47, 56):
            for i, cell in enumerate(SHAFT):
                if x0 == CRACKED and i == 3:
                    cell = (LEFT, BLACK, BROWN)  # the crack runs down the shaft
                cv.cell(row, x0 + i + 1, *cell)
        # Base: a torus on a plinth, rows 56-57.
        for y in range(110, 114):
            for x in range(x0 - 1, x0 + 7):
                c = YELLOW if y == 110 else BROWN if y < 112 else DGREY if y == 112 else BROWN
                if x == x0 + 6:
                    c = DGREY
                cv.set(x, y, c)
    # The crack goes on through the base.
    for y in (110, 111, 112):
        cv.set(CRACKED + 4 + (y - 110) % 2, y, BLACK)


def steps(cv):
    sand = Noise(41, 9.0, 4.0)
    for k, (top, bottom) in enumerate([(114, 118), (118, 122), (122, 126)]):
        for y in range(top, bottom):
            for x in range(79):
                c = YELLOW if y == top else DGREY if y == bottom - 1 else BROWN
                cv.set(x, y, c)
    # Drifted sand in front, rippled by the wind.
    levels = {}
    for y in range(126, cv.height):
        for x in range(79):
            wave = math.sin(x * 0.12 + y * 0.9 + sand(x, y) * 3.0)
            levels[(x, y)] = 1.0 + (0.55 if wave > 0.8 else 0.0) + (1.0 if wave > 0.95 else 0.0) - (1.0 if wave < -0.93 else 0.0)
    for x in range(79):
        drift = int(8 * math.exp(-((x - 6) / 10.0) ** 2) + 5 * math.exp(-((x - 73) / 7.0) ** 2))
        for y in range(126 - drift, 126):
            levels[(x, y)] = 2.0 if y == 126 - drift else 1.0 + 0.5 * ((126 - y) / max(1, drift))
    blend(cv, levels, [DGREY, BROWN, YELLOW])


def fallen_drum(cv):
    """A drum of the snapped column, lying on the steps below it along the
    step: its round end towards the left, its fluted side lit from above,
    its broken end jagged, its shadow on the stone."""
    a = cv.aspect
    cx, cy, ry = 60.0, 119.0, 5.0
    jag = [2, 0, 1, 3, 1, 2, 0, 2, 3, 1, 0]
    levels = {}
    for y in range(int(cy - ry), int(cy + ry)):
        u = (y + 0.5 - cy) / ry
        end = int(cx + 9 + jag[(y - int(cy - ry)) % len(jag)])
        for x in range(int(cx), end):
            v = 3.0 - (u + 1.0) * 1.15
            if int((u + 1.0) * 3.0 + 0.5) % 2 == 1 and abs(u) < 0.8:
                v -= 0.55  # a flute running along the drum
            if x == end - 1:
                v = min(v, 1.2)  # the broken face
            levels[(x, y)] = max(0.6, v)
    for y in range(int(cy - ry), int(cy + ry)):
        for x in range(int(cx - 3), int(cx + 3)):
            d = math.hypot((x + 0.5 - cx) / 2.4, (y + 0.5 - cy) / ry)
            if d <= 1.0:
                rim_lit = (x + 0.5 - cx) + (y + 0.5 - cy) / ry * 2 < 0
                levels[(x, y)] = (2.8 if rim_lit else 1.2) if d > 0.7 else 2.0 - 0.4 * (y + 0.5 - cy) / ry
    for x in range(int(cx - 2), int(cx + 13)):
        cv.set(x + 1, int(cy + ry) + 1, DGREY)
    # Its outline: black on the shadow side, dark grey where the light is.
    for (x, y) in {(x + dx, y + dy) for (x, y) in levels for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - set(levels):
        cv.set(x, y, BLACK if y >= cy - 1 or x > cx + 6 else DGREY)
    blend(cv, levels, [BLACK, DGREY, BROWN, YELLOW])


def caption(cv):
    # The tag in the open sky where the right wing fell.
    draw_caption(cv, 41, 53, lambda i, ch: CYAN if i < 12 else LBLUE)


def main():
    cv = Canvas(ROWS, seed=3)
    cv.layered = True
    sky(cv)
    pediment(cv)
    entablature(cv)
    colonnade(cv)
    steps(cv)
    fallen_drum(cv)
    # Open sky round the tag.
    for row in range(40, 43):
        for column in range(53, 80):
            cv.clear_cell(row, column)
    caption(cv)
    # Rows above 5 are empty; row 5 holds only the tip of the upright ray.
    for y in range(8):
        cv.px[y] = [BLACK] * COLUMNS
    for row in range(1, 7):
        for column in range(1, COLUMNS + 1):
            if row < 5 or not 36 <= column <= 38:
                cv.cells.pop((row, column), None)
    for y in (8, 9, 10, 11):
        for x in range(COLUMNS):
            if not 35 <= x <= 37:
                cv.px[y][x] = BLACK
    for row in range(1, ROWS + 1):
        cv.clear_cell(row, 80)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Temple of the Noon Sun")
    print("demoted", canvas.demoted)
