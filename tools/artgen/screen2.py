"""Screen 2: a gnarled tree on a rocky hill, a ruined arch against a blood
red moon."""

import math

from canvas import *
from shapes import bezier, tube, sphere_light, rock_polygon, facets, facet_light

ROWS = 75


MOON_X, MOON_Y, MOON_R = 64.0, 98.0, 21.5  # its top stays below the caption's row


def moon(cv):
    """A low moon, lit from behind the hill: a bright core, the red of its
    disc, then its glow fading through the shades into the black."""
    a = cv.aspect
    mottle = Noise(7, 3.0, 2.5)
    levels = {}
    for y in range(60, cv.height):
        for x in range(40, COLUMNS):
            d = math.hypot((x + 0.5 - MOON_X) * a, y + 0.5 - MOON_Y) / MOON_R
            # The core sits a little up and left of the disc's centre.
            dc = math.hypot((x + 0.5 - MOON_X + 2.5) * a, y + 0.5 - MOON_Y + 4.0) / MOON_R
            if d < 1.0:
                v = 1.0 + max(0.0, 1.0 - dc / 0.62) * 1.6 + (mottle(x, y) - 0.5) * 0.35
                levels[(x, y)] = max(1.0, min(2.4, v))
            elif d < 1.3:
                levels[(x, y)] = 1.0 - (d - 1.0) / 0.3
    blend(cv, levels, [BLACK, RED, LRED], edge=0.6)


def stars(cv):
    for x, y, c in [(4, 14, DGREY), (12, 13, WHITE), (70, 16, WHITE), (76, 30, DGREY), (66, 52, WHITE),
                    (3, 60, DGREY), (78, 12, DGREY), (60, 24, DGREY), (73, 60, DGREY), (45, 70, DGREY),
                    (9, 78, WHITE), (50, 62, WHITE), (2, 40, WHITE)]:
        cv.set(x, y, c)


def hill_top(x):
    return 116 - 8 * math.exp(-((x - 60) / 20.0) ** 2) - 5 * math.exp(-((x - 12) / 10.0) ** 2)


def boulder_tone(v):
    return BLACK if v < 0.1 else DGREY if v < 0.42 else LGREY if v < 0.8 else WHITE


def hill(cv):
    # Bare earth, brown with a few darker patches: it lets the stones read.
    # The earth: brown, lit along the crest, soft darker hollows shading
    # through the shades, darker towards the foot of the picture.
    earth = Noise(3, 12.0, 5.0)
    ground = {}
    for x in range(COLUMNS):
        top = int(hill_top(x))
        for y in range(top, cv.height):
            hollow = max(0.0, earth(x, y) - 0.6) / 0.4
            v = 2.0 - hollow * 1.1 - max(0.0, (y - 138) / 14.0) * 0.5
            ground[(x, y)] = max(1.0, round(v * 2.0) / 2.0)
    for x, y in ground:
        cv.cells.pop((y // 2 + 1, x + 1), None)
    blend(cv, ground, [BLACK, DGREY, BROWN])
    rng = cv.rng
    # Few, large stones, back to front, each its own: (x, y, size, sides,
    # jitter, squash, lean). Lit from the upper left; each sits sunk in the
    # earth, a dark foot and a tuft of grass along its base.
    boulders = [(6, 112, 12, 7, 0.16, 0.95, 0.2), (46, 117, 10, 9, 0.1, 0.8, -0.1), (75, 112, 10, 6, 0.22, 1.1, 0.3),
                (12, 125, 9, 8, 0.14, 0.85, -0.3), (64, 130, 14, 10, 0.12, 0.75, 0.1), (36, 139, 13, 7, 0.2, 0.9, -0.2),
                (8, 144, 13, 9, 0.18, 1.0, 0.25), (76, 147, 11, 5, 0.25, 1.0, 0.0), (52, 151, 10, 8, 0.15, 0.85, 0.4)]
    tufts = Noise(6, 1.1, 1.0)
    for x, y, ry, sides, jitter, squash, lean in sorted(boulders, key=lambda b: b[1]):
        pts = rock_polygon(rng, x, y, ry, cv.aspect, sides=sides, jitter=jitter)
        pts = [(px + (y - py) * lean * 0.3, y + (py - y) * squash) for px, py in pts]
        mask = cv.polygon_mask(pts)
        if not mask:
            continue
        # The shadow the stone casts on the earth, down and to the right,
        # dark at its foot and softer further out.
        bottom = max(py for _, py in mask)
        for (px, py) in mask:
            for dx, dy, c in ((1, 1, BLACK), (2, 1, DGREY), (3, 2, DGREY), (2, 2, BLACK)):
                q = (px + dx, py + dy)
                if q not in mask and q[1] <= bottom + 2:
                    cv.cells.pop((q[1] // 2 + 1, q[0] + 1), None)
                    cv.set(q[0], q[1], c if cv.get(*q) != BLACK else BLACK)
        levels = {}
        height = max(py for _, py in mask) - min(py for _, py in mask) + 1
        bottom = max(py for _, py in mask)
        for (px, py) in mask:
            # Light on a flattened dome: the lower part faces the ground.
            v = sphere_light(cv, x, y - ry * 0.15 * squash, ry * 1.1 * squash, px, py, light=(-0.6, -0.7, 0.4))
            v = 0.0 if v is None else v
            v -= 0.3 * max(0.0, (py + 0.5 - y) / (ry * squash))
            levels[(px, py)] = max(0.8, min(3.0, 0.5 + v * 3.0))
        for px, py in levels:
            cv.cells.pop((py // 2 + 1, px + 1), None)
        blend(cv, levels, [BLACK, DGREY, LGREY, WHITE])
        # Sunk in the grass: tufts over the stone's foot.
        for (px, py) in mask:
            if py >= bottom - 1 - int(tufts(px, 0) * 2) and tufts(px, py) > 0.42:
                cv.set(px, py, GREEN if tufts(px, py) < 0.7 else LGREEN)
    # Grass in the hollows along the hill's crest.
    grass = Noise(5, 2.0, 1.0)
    for x in range(COLUMNS):
        top = int(hill_top(x))
        for y in range(top - 2, top + 3):
            if grass(x, y) > 0.55 and cv.get(x, y) in (BLACK, BROWN, DGREY):
                cv.set(x, y, LGREEN if grass(x, y) > 0.7 else GREEN)
    # Against the moon the crest's grass stands dark: blades of uneven
    # height up into the red.
    blades = Noise(9, 0.6, 1.0)
    for x in range(46, COLUMNS):
        top = int(hill_top(x))
        h = int(blades(x, 0) ** 2 * 9) - 1
        for y in range(top - h, top):
            if cv.get(x, y) in (RED, LRED):
                cv.set(x, y, BLACK if y < top - 1 or x % 3 else GREEN)


def ruin(cv):
    """A broken arch against the moon: dark stone, its rims touched red by
    the light behind it, a few joints in dark grey."""
    base = 108
    jag = Noise(11, 1.3, 1.0)
    stone = set()
    for left, right, top in [(57, 60, 86), (71, 74, 93)]:
        for x in range(left, right + 1):
            t = top + int(jag(x, 0) * 5)
            for y in range(t, base):
                stone.add((x, y))
    cx, cy = 66.0, 94.0
    for y in range(76, 96):
        for x in range(56, 76):
            dx = (x + 0.5 - cx) * cv.aspect
            dy = y + 0.5 - cy
            r = math.hypot(dx, dy)
            # The arch broke off right of its crown.
            if 9.0 <= r <= 14.5 and dy < 0 and x < 68 + int(jag(x, y) * 2):
                stone.add((x, y))
    joints = Noise(12, 1.8, 1.2)
    for (x, y) in stone:
        behind = [cv.get(x + dx, y) for dx in (-1, 1) if (x + dx, y) not in stone]
        if any(c in (RED, LRED) for c in behind):
            c = RED  # the rim, lit from behind
        elif (x, y - 1) not in stone and cv.get(x, y - 1) in (RED, LRED):
            c = RED
        else:
            c = DGREY if joints(x, y) > 0.72 and y % 4 == 1 else BLACK
        cv.set(x, y, c)
    for x0, y0, w in [(62, 104, 3), (67, 106, 2), (53, 107, 3)]:
        cv.rect(x0, y0, x0 + w, y0 + 2, BLACK)
        cv.hline(x0, x0 + w - 1, y0, DGREY)


GRAIN = Noise(21, 9.0, 1.0)  # sampled at (t * length, u * ridges): ridges run along the limb
BREAKS = Noise(22, 2.0, 1.0)


BARK = [BLACK, DGREY, BROWN, YELLOW]


def bark(u, t, length=60.0, ridges=3.0, bias=0.0):
    """The bark's level on its ramp, lit from the upper left, in bands along
    the limb so each tone runs long down the trunk: brown on the lit side
    with a faint yellow sheen, a light shade into the dark grey turning
    away, black at the shadow edge. The furrows follow the limb, wobbling
    slowly, each a step darker than the band it crosses."""
    wobble = (GRAIN(t * length * 0.4, 0.0) - 0.5) * 0.35
    phase = ((u + 1.0) * ridges * 0.5 + wobble) % 1.0
    u += bias
    if u > 0.86:
        return 0.0
    v = 2.0 if u < -0.1 else 1.75 if u < 0.25 else 1.0 if u < 0.7 else 0.5
    if phase < 0.18 and -0.8 < u < 0.7:
        v = {2.0: 1.25, 1.75: 1.0, 1.0: 0.5}[v]  # a furrow
    elif u < -0.55 and bias == 0.0 and BREAKS(t * length * 0.15, 0.0) > 0.35:
        v = 2.25  # the sheen on the lit side
    return v


def tree(cv):
    covered = set()
    levels = {}

    def limb(points, r0, r1, length=60.0, ridges=3.0, bias=0.0):
        path = bezier(points, 120)

        def shade(u, t, x, y):
            levels[(x, y)] = bark(u, t, length, ridges, bias)
            return None

        cache = tube(cv, path, lambda t: r0 + (r1 - r0) * t, shade)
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
    blend(cv, levels, BARK)
    # One knot hollow, dark inside with a lit lower lip.
    m = cv.ellipse_mask(23, 98, 3.0)
    cv.fill(m, BLACK)
    for (x, y) in cv.outline(m, DGREY):
        if y > 98 and x < 24:
            cv.set(x, y, BROWN)
    # A black silhouette where the bark meets earth or stone.
    cv.outline(covered, BLACK, only_clear_of=(BROWN, DGREY, LGREY, WHITE, GREEN, LGREEN))


def foliage(cv):
    """Leaf clumps, back to front: the far ones small light on dark green,
    the near ones lit light green with yellow tips; each its own size and
    ragged rim. The tones blend through the shades across each clump."""
    leaves = Noise(31, 1.4, 1.3)
    clumps = [
        # (cx, cy, ry, depth): depth 0 is farthest back.
        (22, 30, 12, 0), (38, 24, 13, 0), (53, 35, 9, 0), (8, 40, 10, 0), (30, 16, 10, 0), (14, 53, 8, 0),
        (44, 46, 9, 0),
        (15, 24, 10, 1), (47, 16, 8, 1), (58, 29, 7, 1), (26, 42, 11, 1), (40, 36, 9, 1), (4, 30, 7, 1),
        (31, 28, 10, 2), (18, 46, 8, 2), (50, 44, 7, 2), (62, 38, 5, 2), (8, 56, 6, 2), (36, 52, 7, 2),
        (22, 17, 8, 3), (39, 12, 6, 3), (52, 22, 7, 3), (28, 57, 5, 3), (44, 30, 8, 3), (6, 46, 5, 3),
        (12, 34, 7, 3), (34, 41, 5, 3), (20, 61, 4, 3), (56, 48, 5, 3),
        (72, 38, 4, 2), (79, 45, 3, 3), (66, 44, 4, 3),
    ]
    levels = {}
    for cx, cy, ry, depth in clumps:
        for y in range(int(cy - ry - 1), int(cy + ry + 2)):
            for x in range(int(cx - ry), int(cx + ry + 1)):
                v = sphere_light(cv, cx, cy, ry, x, y)
                if v is None:
                    continue
                # A ragged rim: the edge of a clump is leaves, not a circle.
                rim = math.hypot((x + 0.5 - cx) * cv.aspect / ry, (y + 0.5 - cy) / ry)
                n = leaves(x, y)
                if rim > 0.74 and n < 0.42 + (rim - 0.74):
                    continue
                below = (y + 0.5 - cy) / ry
                v += (n - 0.5) * 0.25 - 0.4 * max(0.0, below - 0.05)
                # Depth: the far clumps stay in the dark greens.
                top = (1.55, 1.9, 2.4, 2.95)[depth]
                levels[(x, y)] = max(0.0, min(top, 0.35 + v * 2.6 - (3 - depth) * 0.25))
    blend(cv, levels, [BLACK, GREEN, LGREEN, YELLOW])


def silhouette_bough(cv):
    """A low bough reaching across the moon's shoulder: black twigs and a
    few leaves, dark against the red."""
    path = bezier([(33, 98), (42, 90), (49, 84), (56, 81), (60, 80)], 80)
    tube(cv, path, lambda t: 1.6 * (1 - t) + 0.6, lambda u, t, x, y: BLACK)
    for x, y in [(58, 78), (59, 78), (60, 79), (61, 79), (57, 79), (55, 80), (54, 79), (62, 80), (63, 81),
                 (52, 82), (51, 81), (56, 77), (61, 77)]:
        cv.set(x, y, BLACK)
    for x, y in [(58, 77), (61, 78), (54, 78)]:
        cv.set(x, y, GREEN)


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
    cv.layered = True
    stars(cv)
    moon(cv)
    hill(cv)
    ruin(cv)
    tree(cv)
    foliage(cv)
    silhouette_bough(cv)
    for y in range(10):
        cv.px[y] = [BLACK] * COLUMNS
    # The crown's top row stays light: it shares the first record.
    for column in range(1, COLUMNS + 1):
        for row in range(1, 7):
            cv.cells.pop((row, column), None)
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
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Old Tree on the Hill")
    print("demoted", canvas.demoted)
