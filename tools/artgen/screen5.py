"""Screen 5: a chrome sword, point down, a red serpent coiled about its blade,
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


CHROME = [BLACK, DGREY, LGREY, WHITE]


def chrome_level(u, y):
    """Polished steel across the blade (u from -1 at its lit left edge to 1
    at its right): a bevel line at each edge, the sky's white, a dark band
    where the ground is reflected, the central ridge, the shaded flat."""
    sway = 0.06 * math.sin(y * 0.05) + 0.04 * math.sin(y * 0.17)
    if u < -0.86:
        return 3.0  # the lit bevel
    if u < -0.62 + sway:
        return 2.2
    if u < -0.42 + sway:
        return 0.9  # the dark reflection band
    if u < -0.06:
        return 2.9 - (u + 0.42) * 1.8
    if u < 0.06:
        return 3.0  # the ridge catches the light
    if u < 0.5 + sway:
        return 1.1 + (u - 0.06) * 1.2
    if u < 0.84:
        return 1.9  # light thrown up from below
    return 1.0


def blade(cv):
    levels = {}
    for y in range(BLADE_TOP, TIP + 1):
        hw = half_width(y + 0.5)
        if hw <= 0:
            continue
        for x in range(int(CX - hw - 1), int(CX + hw + 1)):
            d = x + 0.5 - CX
            if abs(d) > hw:
                continue
            levels[(x, y)] = chrome_level(d / max(hw, 0.8), y)
    blend(cv, levels, CHROME)


def chrome(u, t, x, y):
    if u < -0.45:
        return WHITE
    if u < 0.1:
        return LGREY
    if u < 0.7:
        return DGREY
    return LGREY if u > 0.9 else DGREY


def guard(cv):
    """The cross-guard, its two arms each their own: the left sweeps down
    into a hooked barb, the right lifts and curls back over itself."""
    left = bezier([(CX, 68), (CX - 17, 59), (CX - 33, 63), (CX - 41, 83)], 160)
    tube(cv, left, lambda t: 5.5 - 3.6 * t, chrome)
    barb = bezier([(CX - 29, 62), (CX - 37, 54), (CX - 33, 45), (CX - 27, 47)], 60)
    tube(cv, barb, lambda t: 2.6 - 1.7 * t, chrome)
    right = bezier([(CX, 68), (CX + 19, 61), (CX + 35, 62), (CX + 41, 76)], 160)
    tube(cv, right, lambda t: 5.5 - 3.2 * t, chrome)
    curl = bezier([(CX + 32, 62), (CX + 36, 50), (CX + 29, 42), (CX + 25, 50)], 60)
    tube(cv, curl, lambda t: 2.4 - 1.5 * t, chrome)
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
    """The grip wound with dark leather, each turn lit on its upper edge."""
    for y in range(34, 62):
        for x in range(38, 42):
            turn = (y + (x - 38) * 1.7) % 4.0
            lit = x == 38
            if turn < 1.0:
                c = LGREY if lit else DGREY  # the turn's lit edge
            elif turn < 3.0:
                c = DGREY if x < 41 else BLACK
            else:
                c = BLACK
            cv.set(x, y, c)


def pommel(cv):
    boss(cv, CX, 26.0, 8.0)
    # A collar between pommel and grip.
    for y in (33, 34):
        for x in range(36, 44):
            cv.set(x, y, WHITE if x < 39 else LGREY if x < 42 else DGREY)


SCALES = Noise(52, 1.0, 1.0)


def serpent(cv, front):
    """A serpent coiled down the blade: its head at the hilt, its body
    tapering to the tail near the point; the passes behind the blade are
    drawn first. Red back lit light red, pale belly scales."""
    pts = []
    for k in range(0, 400):
        s = 84 + k * 0.17
        t = (s - 84) / 68.0
        phase = 0.095 * (s - 84) + 1.2
        amp = 12.5 * (1 - t * 0.55)
        pts.append((CX + amp * math.sin(phase), s, math.cos(phase) > 0, t))
    segment = []
    for x, y, in_front, t in pts + [(0, 0, not front, 1.0)]:
        if in_front == front:
            segment.append((x, y, t))
        elif len(segment) > 3:
            t0, t1 = segment[0][2], segment[-1][2]
            path = [(px, py) for px, py, _ in segment]
            tube(cv, path, lambda tt, t0=t0, t1=t1: 5.2 * (1 - (t0 + (t1 - t0) * tt)) + 0.9,
                 lambda u, tt, x, y, t0=t0, t1=t1: serpent_shade(u, t0 + (t1 - t0) * tt))
            segment = []
        else:
            segment = []


def serpent_shade(u, t):
    if u > 0.8:
        return BLACK
    if u > 0.25:
        # The belly: pale scales, each parted from the next by a dark line.
        return DGREY if int(t * 70) % 3 == 0 else LGREY
    if u < -0.45:
        return LRED
    return RED


# The head, drawn by hand: resting on the guard's left arm, looking left,
# its tongue flicking out. r red, l light red, k black, w white, g light
# grey (the jaw's pale edge), t the tongue.
HEAD = [
    ".......rrrrrr...",
    ".....rrlllllrrr.",
    "...rrllllllrrrrr",
    "..rllkwlrrrrrrrr",
    ".rrlkkkrrrrrrrrr",
    "rrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrr.",
    "gggggggrrrrrrr..",
    ".gggggggggrrr...",
    "...ggggggg......",
]
TONGUE = [(-1, 6), (-2, 6), (-3, 6), (-4, 5), (-4, 7), (-5, 4), (-5, 8)]


def serpent_head(cv):
    x0, y0 = 20, 70
    colours = {"r": RED, "l": LRED, "k": BLACK, "w": WHITE, "g": LGREY}
    head = set()
    for gy, line in enumerate(HEAD):
        for gx, mark in enumerate(line):
            if mark in colours:
                cv.set(x0 + gx, y0 + gy, colours[mark])
                head.add((x0 + gx, y0 + gy))
    # A black outline parts the head from the steel behind it.
    for (x, y) in {(x + dx, y + dy) for (x, y) in head for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - head:
        if x < x0 + 13:
            cv.set(x, y, BLACK)
    for dx, dy in TONGUE:
        cv.set(x0 + dx, y0 + dy, LRED)
    # The neck, down from the head behind the guard to the first coil.
    neck = bezier([(x0 + 13, y0 + 5), (x0 + 19, y0 + 9), (CX + 7, 84), (CX + 11.5, 88)], 60)
    tube(cv, neck, lambda t: 4.4 + 0.8 * t, lambda u, t, x, y: serpent_shade(u, t * 0.05))


def splash(cv):
    """Blood where the point strikes: a pool spread further to the right,
    its lit rim light red, a crown of uneven spikes and drops flung out."""
    levels = {}
    for y in range(186, 200):
        for x in range(14, 66):
            dx = (x + 0.5 - CX - 2.5) / (15.0 if x > CX else 12.0)
            dy = (y + 0.5 - 199.5) / 6.0
            # Its edge lumpy where the blood ran out unevenly.
            r = math.hypot(dx, dy) + 0.09 * math.sin(x * 1.3) + 0.06 * math.sin(x * 0.47 + 1.0)
            if r < 1.0:
                # Lit from the upper left: a glossy light red on the near
                # side of the pool, blending into its red.
                gloss = math.hypot(dx + 0.35, dy + 0.55)
                levels[(x, y)] = 1.0 + max(0.0, 1.0 - gloss / 0.6) * 1.2
    blend(cv, levels, [BLACK, RED, LRED])
    # The crown of the splash, each spike its own height, and flying drops.
    for x, y0, h in [(29, 189, 3), (33, 184, 6), (37, 187, 4), (45, 183, 7), (49, 188, 4), (54, 190, 3),
                     (25, 192, 2), (58, 192, 2)]:
        for y in range(y0, y0 + h):
            cv.set(x, y, LRED if y == y0 else RED)
    for x, y in [(27, 185), (52, 181), (22, 190), (60, 186), (34, 179), (47, 178), (63, 190), (56, 183)]:
        cv.set(x, y, LRED)
        cv.set(x, y + 1, RED)
    # A run of blood down the blade's point.
    for y in range(172, 186):
        cv.set(CX - 1 + (y // 5) % 2, y, RED if y % 4 else LRED)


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
    cv.layered = True
    serpent(cv, front=False)
    blade(cv)
    serpent(cv, front=True)
    grip(cv)
    pommel(cv)
    guard(cv)
    serpent_head(cv)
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
