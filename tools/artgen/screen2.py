"""Screen 2: a gnarled tree on a rocky hill, a ruined arch against a blood
red moon."""

import math

from canvas import *
from shapes import bezier, tube, sphere_light, rock_polygon, facets, facet_light

ROWS = 75


def moon(cv):
    cx, cy, ry = 62.0, 97.0, 27.0
    craters = Noise(7, 4.0, 3.0)
    fine = Noise(8, 1.6, 1.2)
    for y in range(cv.height):
        for x in range(COLUMNS):
            v = sphere_light(cv, cx, cy, ry, x, y, light=(-0.7, -0.5, 0.5))
            if v is None:
                continue
            c = RED
            if v > 0.86 + (fine(x, y) - 0.5) * 0.12:
                c = LRED
            elif v < 0.75 and craters(x, y) > 0.62:
                c = DGREY if craters(x, y) > 0.74 else BLACK
            cv.set(x, y, c)


def moon_glow(cv):
    """Where the moon's rim runs steeply, half blocks cannot step it: a dark
    shade cell in the rim's colour softens it into a glow instead."""
    placed = 0
    for row in range(37, 62):
        for column in range(40, 62):
            top, bottom = cv.cell_pixels(row, column)
            if top in (RED, LRED) and bottom in (RED, LRED):
                left = cv.cell_pixels(row, column - 1)
                if placed < 17 and left == (BLACK, BLACK) and (row, column - 1) not in cv.cells:
                    cv.cell(row, column - 1, DARK, top if top == bottom else RED, BLACK)
                    placed += 1
                break
        for column in range(79, 63, -1):
            top, bottom = cv.cell_pixels(row, column - 1)
            if top in (RED, LRED) and bottom in (RED, LRED):
                if placed < 17 and cv.cell_pixels(row, column) == (BLACK, BLACK) and (row, column) not in cv.cells:
                    cv.cell(row, column, DARK, RED, BLACK)
                    placed += 1
                break
    return placed


def stars(cv):
    for x, y, c in [(4, 14, DGREY), (12, 13, WHITE), (70, 16, WHITE), (76, 30, DGREY), (66, 52, WHITE),
                    (3, 60, DGREY), (78, 12, DGREY), (60, 24, DGREY), (73, 60, DGREY), (45, 70, DGREY),
                    (9, 78, WHITE), (50, 62, WHITE), (2, 40, WHITE)]:
        cv.set(x, y, c)


def hill_top(x):
    return 116 - 15 * math.exp(-((x - 60) / 20.0) ** 2) - 5 * math.exp(-((x - 12) / 10.0) ** 2)


def boulder_tone(v):
    return BLACK if v < 0.1 else DGREY if v < 0.42 else LGREY if v < 0.8 else WHITE


def hill(cv):
    # Bare earth, brown with a few darker patches: it lets the stones read.
    earth = Noise(3, 10.0, 5.0)
    for x in range(COLUMNS):
        top = int(hill_top(x))
        for y in range(top, cv.height):
            cv.set(x, y, DGREY if earth(x, y) > 0.8 else BROWN)
    rng = cv.rng
    # Few, large boulders, back to front, all lit from the upper left: each a
    # rounded stone with a black outline and a dark foot on the earth.
    boulders = [(6, 112, 11), (46, 116, 10), (74, 110, 11), (12, 124, 8), (64, 128, 13),
                (36, 138, 13), (8, 142, 12), (76, 146, 10), (52, 150, 9)]
    for x, y, ry in sorted(boulders, key=lambda b: b[1]):
        pts = rock_polygon(rng, x, y, ry, cv.aspect, sides=8, jitter=0.1)
        mask = cv.polygon_mask(pts)
        # The shadow the stone casts down and to the right.
        for (px, py) in mask:
            if (px + 2, py + 2) not in mask:
                cv.set(px + 2, py + 2, BLACK if cv.get(px + 2, py + 2) == DGREY else DGREY)
        cv.outline(mask, BLACK)
        rx = ry / cv.aspect
        for (px, py) in mask:
            # Light on a flattened dome: the lower part faces the ground.
            v = sphere_light(cv, x, y - ry * 0.1, ry * 1.12, px, py, light=(-0.6, -0.7, 0.4))
            v = 0.0 if v is None else v
            v -= 0.25 * max(0.0, (py + 0.5 - y) / ry)  # the underside in shadow
            cv.set(px, py, boulder_tone(v))
    # Grass in the hollows along the hill's crest.
    grass = Noise(5, 2.0, 1.0)
    for x in range(COLUMNS):
        top = int(hill_top(x))
        for y in range(top - 2, top + 3):
            if grass(x, y) > 0.55 and cv.get(x, y) in (BLACK, BROWN, DGREY):
                cv.set(x, y, LGREEN if grass(x, y) > 0.7 else GREEN)


def ruin(cv):
    """A broken arch: dark stone, its left faces catching the light."""
    base = 106
    jag = Noise(11, 1.3, 1.0)
    for left, right, top in [(58, 61, 78), (72, 75, 86)]:
        for x in range(left, right + 1):
            t = top + int(jag(x, 0) * 5)
            for y in range(t, base):
                course = (y // 4) % 2
                joint = y % 4 == 3 or (x + course * 2) % 4 == 0 and y % 4 != 0
                if x == left:
                    c = LGREY if not joint else DGREY
                elif x == right:
                    c = BLACK
                else:
                    c = BLACK if joint else DGREY
                cv.set(x, y, c)
    cx, cy = 67.0, 84.0
    for y in range(66, 90):
        for x in range(58, 76):
            dx = (x + 0.5 - cx) * cv.aspect
            dy = y + 0.5 - cy
            r = math.hypot(dx, dy)
            if 9.0 <= r <= 14.0 and dy < 0 and x < 70 + int(jag(x, y) * 2):
                ang = math.atan2(dy, dx)
                joint = int((ang + math.pi) * 6) % 3 == 0
                cv.set(x, y, LGREY if r > 13.0 and not joint else BLACK if joint else DGREY)
    for x0, y0, w in [(62, 102, 3), (68, 104, 2), (54, 105, 3)]:
        cv.rect(x0, y0, x0 + w, y0 + 2, DGREY)
        cv.hline(x0, x0 + w - 1, y0, LGREY)


GRAIN = Noise(21, 9.0, 1.0)  # sampled at (t * length, u * ridges): ridges run along the limb
BREAKS = Noise(22, 2.0, 1.0)


def bark(u, t, x, y, length=60.0, ridges=3.0, bias=0.0):
    """Bark lit from the upper left: a yellow-touched lit edge, brown face,
    dark grey turning side, black shadow edge; crevices follow the grain."""
    # Crevices: lines of constant u, wobbling a little along the limb and
    # broken into long lengths, so they read as furrows rather than stripes.
    wobble = (GRAIN(t * length, 0.0) - 0.5) * 0.5
    phase = ((u + 1.0) * ridges * 0.5 + wobble) % 1.0
    furrow = phase < 0.3 and BREAKS(t * length * 0.5, u * 2.0) > 0.22
    u += bias
    # Against the night sky the shadow side stays dark grey, so the
    # silhouette holds; black is for its furrows and the deepest edge.
    if u > 0.88:
        return BLACK if BREAKS(t * length, 9.0) > 0.6 else DGREY
    if u > 0.15:
        return BLACK if furrow or u > 0.55 and phase < 0.5 else DGREY
    if u < -0.66:
        # The lit rim: yellow only on ridge tops, between furrows.
        lit = bias == 0.0 and 0.4 < phase < 0.9 and BREAKS(t * length, 5.0) > 0.42
        return YELLOW if lit else BROWN
    return DGREY if furrow else BROWN


def tree(cv):
    covered = set()

    def limb(points, r0, r1, length=60.0, ridges=3.0, bias=0.0):
        path = bezier(points, 120)
        cache = tube(cv, path, lambda t: r0 + (r1 - r0) * t,
                     lambda u, t, x, y: bark(u, t, x, y, length, ridges, bias))
        covered.update(cache)

    # Roots clutching the rocks, then the trunk, then the limbs.
    # Roots run over the stones' crowns and down their sides into the earth.
    limb([(22, 128), (14, 126), (8, 130), (2, 132), (-3, 140)], 4.0, 1.6, 30, 1.0, 0.25)
    limb([(27, 128), (34, 122), (42, 124), (46, 130), (48, 142)], 4.0, 1.4, 30, 1.0, 0.25)
    limb([(25, 130), (22, 140), (26, 146), (24, 154)], 3.4, 1.4, 25, 1.0, 0.25)
    limb([(24, 128), (36, 106), (16, 90), (30, 68)], 10.0, 6.5, 70, 3.0)
    limb([(30, 70), (18, 62), (16, 50), (6, 40)], 5.5, 2.0, 40, 2.0)
    limb([(29, 70), (42, 64), (46, 52), (56, 46)], 5.5, 2.0, 40, 2.0)
    limb([(30, 70), (34, 54), (24, 42), (30, 26)], 5.0, 1.8, 40, 2.0)
    limb([(50, 50), (60, 44), (70, 42), (82, 41)], 1.6, 1.0, 30, 1.0)
    # One knot hollow, dark inside with a lit lower lip.
    m = cv.ellipse_mask(23, 98, 3.0)
    cv.fill(m, BLACK)
    for (x, y) in cv.outline(m, DGREY):
        if y > 98 and x < 24:
            cv.set(x, y, BROWN)
    # A black silhouette where the bark meets earth or stone.
    cv.outline(covered, BLACK, only_clear_of=(BROWN, DGREY, LGREY, WHITE, GREEN, LGREEN))


def foliage(cv):
    leaves = Noise(31, 1.4, 1.3)
    clumps = [
        # (cx, cy, ry, depth): depth 0 is farthest back.
        (22, 30, 12, 0), (38, 24, 12, 0), (52, 34, 10, 0), (8, 40, 10, 0), (30, 16, 10, 0), (14, 52, 9, 0),
        (44, 46, 9, 0),
        (14, 24, 10, 1), (46, 16, 9, 1), (58, 28, 8, 1), (26, 42, 10, 1), (40, 36, 9, 1), (4, 30, 8, 1),
        (30, 28, 10, 2), (18, 46, 9, 2), (50, 44, 7, 2), (62, 38, 6, 2), (8, 56, 7, 2), (36, 52, 7, 2),
        (22, 18, 8, 3), (38, 12, 7, 3), (52, 22, 7, 3), (28, 56, 6, 3), (44, 30, 7, 3), (6, 46, 6, 3),
        (12, 34, 7, 3), (34, 40, 6, 3), (20, 60, 5, 3), (56, 48, 5, 3),
        (72, 38, 4, 2), (79, 45, 4, 3), (66, 44, 4, 3),
    ]
    for cx, cy, ry, depth in clumps:
        for y in range(int(cy - ry - 1), int(cy + ry + 2)):
            for x in range(int(cx - ry), int(cx + ry + 1)):
                v = sphere_light(cv, cx, cy, ry, x, y)
                if v is None:
                    continue
                # A ragged rim: the edge of a clump is leaves, not a circle.
                rim = math.hypot((x + 0.5 - cx) * cv.aspect / ry, (y + 0.5 - cy) / ry)
                n = leaves(x, y)
                if rim > 0.78 and n < 0.45:
                    continue
                # A clump is a volume: its underside sinks to black, its crown
                # turns light green with yellow tips; the leaf noise is kept
                # small so the tones stay in bands.
                below = (y + 0.5 - cy) / ry
                v += (n - 0.5) * 0.3 - (3 - depth) * 0.06 - 0.35 * max(0.0, below - 0.1)
                colour = BLACK if v < 0.14 else GREEN if v < 0.56 else LGREEN if v < 0.9 else YELLOW
                cv.set(x, y, colour)


def caption(cv, row, column):
    def colour_of(i, ch):
        if i < 12:
            return LCYAN if ch.isupper() else CYAN
        if ch.isdigit():
            return LBLUE
        return LBLUE if ch.isupper() else CYAN
    draw_caption(cv, row, column, colour_of)



def main():
    cv = Canvas(ROWS, seed=2)
    stars(cv)
    moon(cv)
    hill(cv)
    ruin(cv)
    tree(cv)
    foliage(cv)
    for y in range(10):
        cv.px[y] = [BLACK] * COLUMNS
    # The crown's top row stays light: it shares the first record.
    for column in range(1, COLUMNS + 1):
        cv.px[10][column - 1] = BLACK
        cv.px[11][column - 1] = BLACK
    for column in (27, 28, 29, 38, 39):
        cv.px[11][column - 1] = GREEN
    # Down to row 25 only row 21 reaches column 80 (its bough), so row 22 is
    # entered by the wrap.
    for row in range(6, 26):
        if row != 21:
            cv.clear_cell(row, 80)
    for row in range(34, 37):
        for column in range(53, 81):
            if row == 35:
                cv.clear_cell(row, column)
    caption(cv, 35, 54)
    print("glow cells", moon_glow(cv))
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Old Tree on the Hill")
    print("demoted", canvas.demoted)
