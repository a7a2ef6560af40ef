"""Screen 4: a horned skull lit in yellow, before a red disc in a grey halo."""

import math

from canvas import *
from shapes import bezier, tube

ROWS = 57
CX = 39.0
LIGHT_DIR = (-0.62, -0.42, 0.66)  # from the upper left
# The bone ramp, dark to light, and where each tone begins.
BONE = [BLACK, BROWN, YELLOW, WHITE]
BONE_FROM = [0.0, 0.16, 0.5, 0.99]
# Cells whose light lies this close to the brown/yellow step are shaded.
SOFT = 0.09


def backdrop(cv):
    cy, ry = 56.0, 42.0
    a = cv.aspect
    for y in range(12, 104):
        for x in range(77):
            r = math.hypot((x + 0.5 - CX) * a, y + 0.5 - cy)
            if r < ry:
                cv.set(x, y, RED)
            elif r < ry + 3:
                cv.set(x, y, LGREY)
    # The halo fades out in shades of grey: one cell ring each.
    for row in range(6, 53):
        for column in range(1, 78):
            y = 2 * row - 1.5
            r = math.hypot((column - 0.5 - CX) * a, y - cy)
            d = r - (ry + 3)
            if 0 <= d < 1.8 and row >= 7:
                cv.cell(row, column, DARK, LGREY, BLACK)
            elif 1.8 <= d < 3.6 and row >= 8:
                cv.cell(row, column, MEDIUM, DGREY, BLACK)


def ellipsoid(x, y, cx, cy, ry, rx, a):
    """Height and normal of an ellipsoid at a pixel, or None."""
    nx = (x + 0.5 - cx) / rx
    ny = (y + 0.5 - cy) / ry
    r2 = nx * nx + ny * ny
    if r2 >= 1.0:
        return None
    nz = math.sqrt(1.0 - r2)
    return nz * ry, (nx, ny, nz)


def lit(normal):
    lx, ly, lz = LIGHT_DIR
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    return max(0.0, (normal[0] * lx + normal[1] * ly + normal[2] * lz) / n)


def bone(v):
    tone = BONE[0]
    for colour, start in zip(BONE, BONE_FROM):
        if v >= start:
            tone = colour
    return tone


LIGHT_AT = {}


def skull(cv):
    a = cv.aspect
    parts = [
        (CX, 42.0, 27.0, 16.0),  # cranium
        (CX, 64.0, 10.0, 16.5),  # cheekbones
        (CX, 76.0, 10.0, 10.0),  # upper jaw
        (CX, 90.0, 11.0, 9.5),  # lower jaw
    ]
    mask = set()
    for y in range(10, 104):
        for x in range(77):
            best = None
            for cx, cy, ry, rx in parts:
                hit = ellipsoid(x, y, cx, cy, ry, rx, a)
                if hit and (best is None or hit[0] > best[0]):
                    best = hit
            if best is None:
                continue
            if y > 96 and abs(x + 0.5 - CX) > 8:
                continue
            mask.add((x, y))
            # Some light comes back from the red disc: the shadow side stays brown.
            v = 0.18 + 0.82 * lit(best[1]) - (0.1 if best[1][2] < 0.3 else 0.0)
            LIGHT_AT[(x, y)] = v
            cv.set(x, y, bone(v))
    cv.outline(mask, BLACK)
    return mask


def features(cv):
    a = cv.aspect
    # Eye sockets under a scowling brow: black hollows, a cold glow inside.
    for side in (-1, 1):
        ex = CX + side * 8.0
        for y in range(44, 72):
            for x in range(int(ex - 8), int(ex + 9)):
                dx, dy = (x + 0.5 - ex) * a / 10.0, (y + 0.5 - 58.0) / 8.0
                brow = dy < -0.35 + side * dx * -0.6  # the inner corners slant down
                r = math.hypot(dx, dy)
                if r < 0.95 and not brow:
                    cv.set(x, y, BLACK)
                elif r < 1.12 and not brow and dy > 0:
                    cv.set(x, y, DGREY)
        for y in range(55, 63):
            for x in range(int(ex - 3), int(ex + 4)):
                r = math.hypot((x + 0.5 - ex) * a, (y + 0.5 - 59.0))
                if r < 1.2:
                    cv.set(x, y, WHITE)
                elif r < 2.4:
                    cv.set(x, y, LCYAN)
                elif r < 3.6:
                    cv.set(x, y, CYAN)
                elif r < 4.4:
                    cv.set(x, y, LBLUE)
    # The nose: an inverted heart of shadow.
    for y in range(66, 77):
        w = 2.6 * (y - 65) / 11.0 + 0.4
        for x in range(int(CX - 4), int(CX + 5)):
            d = abs(x + 0.5 - CX)
            if d <= w and not (y > 73 and d < 0.6):
                cv.set(x, y, BLACK)
    # Teeth: upper and lower rows with dark gaps; the mouth's line between.
    for y in range(79, 91):
        for x in range(int(CX - 9), int(CX + 10)):
            dx = x + 0.5 - CX
            if abs(dx) > 9.5 - (y - 79) * 0.15:
                continue
            if y == 85:
                cv.set(x, y, BLACK)
                continue
            gap = int(dx + 20) % 3 == 0
            if gap:
                cv.set(x, y, DGREY if y in (80, 89) else BLACK)
            else:
                # Each tooth lit on its left, its far side and the back ones brown.
                lit_tooth = dx < 2 and int(dx + 20) % 3 == 1
                cv.set(x, y, (WHITE if y in (80, 86) and lit_tooth else YELLOW) if dx < 5 else BROWN)
    # A light red gem set in the brow, and a crack across the crown.
    for (x, y, c) in [(39, 36, LRED), (38, 36, LRED), (39, 37, RED), (38, 37, LRED), (40, 36, RED),
                      (37, 36, RED), (39, 35, WHITE)]:
        cv.set(x, y, c)
    crack = [(48, 18), (47, 20), (49, 22), (48, 24), (50, 26), (49, 28), (51, 30), (52, 32)]
    for (x, y) in crack:
        cv.set(x, y, BLACK)
        cv.set(x, y + 1, BLACK)
        cv.set(x + 1, y + 1, DGREY)


def soften(cv):
    """Shade cells where the bone turns from brown to yellow: the tone of
    the cell's light, as a quarter, half or three quarters of yellow."""
    step = BONE_FROM[2]
    for row in range(7, ROWS):
        for column in range(1, 78):
            ys = (2 * row - 2, 2 * row - 1)
            x = column - 1
            if any((x, y) not in LIGHT_AT for y in ys):
                continue
            if any(cv.get(x, y) not in (BROWN, YELLOW) for y in ys):
                continue  # the features drew here
            v = sum(LIGHT_AT[(x, y)] for y in ys) / 2
            d = (v - step) / SOFT
            if -1.0 < d < 1.0:
                char = LIGHT if d < -0.33 else MEDIUM if d < 0.33 else DARK
                cv.cell(row, column, char, YELLOW, BROWN)


def horn_shade(u, t, x, y):
    # Chrome across the horn, lit side white; rings every so often along it.
    ring = int(t * 11) % 3 == 2 and -0.7 < u < 0.75
    if u > 0.78:
        return BLACK
    if u > 0.25:
        return DGREY
    if u < -0.4:
        return LGREY if ring else WHITE
    return DGREY if ring else LGREY


def horns(cv):
    for side in (-1, 1):
        pts = [(CX + side * 13, 38), (CX + side * 28, 40), (CX + side * 38, 26), (CX + side * 30, 11)]
        path = bezier(pts, 140)
        tube(cv, path, lambda t: 6.5 * (1 - t) + 1.0, horn_shade)


def ledge(cv):
    cracks = Noise(51, 3.0, 1.0)
    for y in range(104, 114):
        for x in range(77):
            if y == 104:
                c = WHITE if x < 24 else LGREY
            elif y == 105:
                c = LGREY if x % 9 else DGREY
            elif y == 113:
                c = BLACK
            else:
                n = cracks(x, y)
                c = BLACK if n > 0.74 else LGREY if n < 0.22 else DGREY
            cv.set(x, y, c)
    # The skull's shadow on the stone.
    for x in range(30, 50):
        cv.set(x, 104, DGREY)
        if 33 <= x <= 46:
            cv.set(x, 105, DGREY)


def caption(cv):
    draw_caption(cv, 52, 3, lambda i, ch: (LCYAN if ch.isupper() else CYAN) if i < 12 else LBLUE)



def main():
    cv = Canvas(ROWS, seed=4)
    backdrop(cv)
    horns(cv)
    skull(cv)
    features(cv)
    soften(cv)
    ledge(cv)
    for column in range(1, 31):
        cv.clear_cell(52, column)
    caption(cv)
    for y in range(10):
        cv.px[y] = [BLACK] * COLUMNS
    # Row 6 shares the first record with the clear: only the horns' tips.
    for column in range(1, 81):
        cv.clear_cell(6, column)
    cv.cell(6, 9, LOWER, WHITE)
    cv.cell(6, 70, LOWER, WHITE)
    for row in range(1, ROWS + 1):
        for column in (78, 79, 80):
            cv.clear_cell(row, column)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Horned One")
    print("demoted", canvas.demoted)
