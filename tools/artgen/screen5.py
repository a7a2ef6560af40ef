"""Screen 5: a chrome sword, point down, a red ribbon about its blade,
striking into a splash of blood. No letters."""

import math

from canvas import *
from shapes import bezier, tube, sphere_light

ROWS = 100
CX = 40.0  # the sword's axis, between columns 40 and 41
BLADE_TOP, TAPER_FROM, TIP = 80, 168, 197


def half_width(y):
    if y < TAPER_FROM:
        return 4.6 - 0.6 * (y - BLADE_TOP) / (TAPER_FROM - BLADE_TOP)
    return max(0.0, 4.0 * (TIP - y) / (TIP - TAPER_FROM))


def blade(cv):
    for y in range(BLADE_TOP, TIP + 1):
        hw = half_width(y + 0.5)
        if hw <= 0:
            continue
        # The reflection slides across the facets as the blade goes down.
        shift = 0.12 * math.sin(y * 0.07)
        for x in range(int(CX - hw - 1), int(CX + hw + 1)):
            d = x + 0.5 - CX
            if abs(d) > hw:
                continue
            u = abs(d) / max(hw, 0.8)
            if d < 0:
                if y < 150 and u < 0.22:
                    c = LGREY  # the fuller's lit wall
                elif u < 0.35 + shift:
                    c = WHITE
                elif u < 0.82:
                    c = LGREY
                else:
                    c = WHITE
            else:
                if y < 150 and u < 0.22:
                    c = DGREY
                elif u < 0.5 + shift:
                    c = DGREY
                elif u < 0.8:
                    c = LGREY
                else:
                    c = DGREY
            if y >= TAPER_FROM and abs(d) < 0.6:
                c = WHITE if d < 0 else LGREY
            cv.set(x, y, c)


def chrome(u, t, x, y):
    if u < -0.45:
        return WHITE
    if u < 0.1:
        return LGREY
    if u < 0.7:
        return DGREY
    return LGREY if u > 0.9 else DGREY


def guard(cv):
    for side in (-1, 1):
        pts = [(CX, 68), (CX + side * 18, 60), (CX + side * 34, 64), (CX + side * 41, 84)]
        path = bezier(pts, 160)
        tube(cv, path, lambda t: 5.5 - 3.5 * t, chrome)
        # A barb curling back at each end.
        barb = bezier([(CX + side * 30, 63), (CX + side * 36, 52), (CX + side * 30, 46)], 60)
        tube(cv, barb, lambda t: 2.6 - 1.6 * t, chrome)
    boss(cv, CX, 70.0, 9.0)


def boss(cv, cx, cy, ry):
    """A polished knob with a red stone set in it."""
    for y in range(int(cy - ry - 1), int(cy + ry + 2)):
        for x in range(int(cx - ry), int(cx + ry + 1)):
            v = sphere_light(cv, cx, cy, ry, x, y)
            if v is None:
                continue
            c = DGREY if v < 0.3 else LGREY if v < 0.7 else WHITE
            g = sphere_light(cv, cx, cy, ry * 0.45, x, y)
            if g is not None:
                c = RED if g < 0.75 else LRED if g < 0.95 else WHITE
            cv.set(x, y, c)


def grip(cv):
    for y in range(34, 62):
        for x in range(38, 42):
            band = math.floor((y + (x - 38) * 1.7) / 4.0) % 2
            lit = x == 38
            if band:
                c = LRED if lit else RED
            else:
                c = LGREY if lit else DGREY if x < 41 else BLACK
            cv.set(x, y, c)


def pommel(cv):
    boss(cv, CX, 26.0, 8.0)
    # A collar between pommel and grip.
    for y in (33, 34):
        for x in range(36, 44):
            cv.set(x, y, WHITE if x < 39 else LGREY if x < 42 else DGREY)


def ribbon(cv, front):
    pts = []
    for k in range(0, 420):
        s = 104 + k * 0.16
        phase = 0.1 * (s - 104)
        pts.append((CX + 14 * math.sin(phase) * (1 - (s - 104) / 110), s, math.cos(phase) > 0))
    segment = []
    for x, y, in_front in pts + [(0, 0, not front)]:
        if in_front == front:
            segment.append((x, y))
        elif len(segment) > 3:
            tube(cv, segment, lambda t: 3.4, ribbon_shade)
            segment = []
        else:
            segment = []


def ribbon_shade(u, t, x, y):
    return LRED if u < -0.3 else RED if u < 0.6 else BLACK


def splash(cv):
    for y in range(186, 200):
        for x in range(20, 61):
            dx, dy = (x + 0.5 - CX) / 14.0, (y + 0.5 - 199) / 4.0
            r = math.hypot(dx, dy)
            if r < 1.0:
                cv.set(x, y, RED if r > 0.45 or y > 197 else LRED)
    # The crown of the splash and its flying drops.
    for x, y0, h in [(30, 190, 4), (34, 188, 5), (46, 188, 5), (50, 190, 4), (27, 193, 2), (53, 193, 2)]:
        for y in range(y0, y0 + h):
            cv.set(x, y, LRED if y == y0 else RED)
    for x, y in [(28, 184), (52, 183), (24, 188), (57, 187), (33, 180), (48, 181)]:
        cv.set(x, y, LRED)
        cv.set(x, y + 1, RED)


def glint(cv, x, y, size=3):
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
    ribbon(cv, front=False)
    blade(cv)
    ribbon(cv, front=True)
    grip(cv)
    pommel(cv)
    guard(cv)
    splash(cv)
    glint(cv, 35, 96, 4)
    glint(cv, 45, 140, 3)
    glint(cv, 27, 24, 3)
    glint(cv, 62, 100, 2)
    for y in range(18):
        cv.px[y] = [BLACK] * COLUMNS
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Edge of Chrome")
    print("demoted", canvas.demoted)
