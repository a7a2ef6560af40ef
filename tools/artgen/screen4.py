"""Screen 4: a horned skull lit in yellow from the upper left, before a red
disc that fades into the black, on a stone ledge."""

import math

from canvas import *
from shapes import bezier, tube

ROWS = 57
CX = 39.0
LIGHT_DIR = (-0.58, -0.52, 0.63)  # from the upper left, a little in front

# The bone, dark to light: black hollows, brown shadow, yellow, white shine.
BONE = [BLACK, BROWN, YELLOW, WHITE]
HORN = [BLACK, DGREY, LGREY, WHITE]
DISC = [BLACK, RED]


def gauss(x, y, cx, cy, sx, sy):
    return math.exp(-(((x - cx) / sx) ** 2 + ((y - cy) / sy) ** 2))


def ellipsoid_height(x, y, cx, cy, ry, rx):
    nx = (x - cx) / rx
    ny = (y - cy) / ry
    r2 = nx * nx + ny * ny
    return math.sqrt(1.0 - r2) * ry if r2 < 1.0 else None


# The head's volumes: cranium, the cheek plane, upper jaw, lower jaw (pixel
# rows and columns; the lower jaw a little to the right, the head turned a
# touch).
PARTS = [
    (CX - 0.3, 41.0, 27.0, 16.2),
    (CX, 63.0, 10.5, 16.0),
    (CX + 0.2, 76.0, 9.5, 11.0),
    (CX + 0.6, 89.0, 10.5, 10.0),
]


def head_height(x, y):
    """Height of the bone at a point (in pixel rows), or None off the skull."""
    best = None
    for cx, cy, ry, rx in PARTS:
        h = ellipsoid_height(x, y, cx, cy, ry, rx)
        if h is not None and (best is None or h > best):
            best = h
    if best is None:
        return None
    if y > 95 and abs(x - CX - 0.6) > 7.5 - (y - 95) * 0.6:
        return None  # the chin narrows
    h = best
    # The brow shelf: a ridge across above the eyes, heavier over the left one.
    for side, weight in ((-1, 1.0), (1, 0.85)):
        h += 5.5 * weight * gauss(x, y, CX + side * 7.5, 49.0 + side * 0.4, 6.5, 1.8)
    # Temple hollows on either side of the cranium, over the cheekbones.
    h -= 7.0 * gauss(x, y, CX - 14.0, 53.0, 2.4, 5.0)
    h -= 6.0 * gauss(x, y, CX + 13.8, 54.0, 2.2, 4.4)
    # Cheekbones, and the hollows under the eyes between them and the nose.
    h += 5.0 * gauss(x, y, CX - 11.5, 67.0, 3.0, 2.4)
    h += 4.4 * gauss(x, y, CX + 11.6, 67.5, 2.8, 2.2)
    h -= 4.6 * gauss(x, y, CX - 6.0, 68.0, 2.2, 2.0)
    h -= 4.0 * gauss(x, y, CX + 6.4, 68.4, 2.0, 1.8)
    # The hollow of the cheek under the cheekbone, above the jaw.
    h -= 2.4 * gauss(x, y, CX - 11.5, 76.0, 2.5, 3.0)
    h -= 2.4 * gauss(x, y, CX + 11.0, 75.0, 2.2, 3.0)
    return h


def normal_at(x, y, a):
    h0 = head_height(x, y)
    hx0, hx1 = head_height(x - 0.5, y), head_height(x + 0.5, y)
    hy0, hy1 = head_height(x, y - 0.5), head_height(x, y + 0.5)
    if None in (hx0, hx1, hy0, hy1):
        return None
    gx = (hx1 - hx0) / a  # per pixel row of distance
    gy = hy1 - hy0
    n = (-gx, -gy, 1.0)
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + 1.0)
    return n[0] / length, n[1] / length, n[2] / length


def lit(normal):
    lx, ly, lz = LIGHT_DIR
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    return (normal[0] * lx + normal[1] * ly + normal[2] * lz) / n


def bone_levels(cv):
    levels = {}
    for y in range(10, 104):
        for x in range(77):
            px, py = x + 0.5, y + 0.5
            if head_height(px, py) is None:
                continue
            n = normal_at(px, py, cv.aspect)
            if n is None:
                levels[(x, y)] = 1.0  # the very rim: shadow
                continue
            v = lit(n)
            # Light thrown back from the red disc keeps the far side brown.
            v += 0.12 * max(0.0, n[0])
            # Mostly brown or yellow, the planes meeting in a short blend.
            level = 1.0 + min(1.0, max(0.0, (v - 0.38) / 0.3))
            if v > 0.985:
                level = 3.0  # the shine
            levels[(x, y)] = min(3.0, level)
    return levels


def carve(levels, test, value):
    for p in list(levels):
        if test(p[0] + 0.5, p[1] + 0.5):
            levels[p] = value


def eyes(cv, levels):
    """Sockets under the brow, each its own shape, a cold glow deep inside,
    round and uneven, fading out through the shades."""
    a = cv.aspect
    sockets = [  # centre, radius across (columns) and down (pixel rows), tilt
        (CX - 8.0, 58.6, 4.9, 7.6, 0.16),
        (CX + 8.1, 59.2, 4.6, 7.1, -0.2),
    ]
    hollow = set()
    for ex, ey, rx, ry, tilt in sockets:
        def inside(x, y, ex=ex, ey=ey, rx=rx, ry=ry, tilt=tilt):
            dx, dy = (x - ex) / rx, (y - ey) / ry
            # The brow presses the top flat; the outer corner droops.
            dy -= tilt * dx
            ang = math.atan2(dy, dx)
            wobble = 1.0 + 0.07 * math.sin(3 * ang + ex) + 0.05 * math.cos(5 * ang)
            return dx * dx + (dy * 1.25 if dy < 0 else dy) ** 2 < wobble * wobble

        for p in levels:
            if inside(p[0] + 0.5, p[1] + 0.5):
                hollow.add(p)
        # The socket's rim below darkens into it.
        for p in list(levels):
            if p not in hollow and any((p[0] + dx, p[1] + dy) in hollow for dx, dy in ((0, -1), (0, -2), (1, -1), (-1, -1))):
                levels[p] = min(levels[p], 1.0)
    for p in hollow:
        levels[p] = 0.0
    # The glow: its own centre in each socket, off true, its rim uneven,
    # fading out through the shades into the dark of the socket.
    glows = [(CX - 8.6, 59.4, 3.7), (CX + 7.7, 60.2, 3.2)]
    for row in range(25, 35):
        for column in range(20, 60):
            x = column - 1
            ys = (2 * row - 2, 2 * row - 1)
            for gx, gy, r in glows:
                ds = []
                for y in ys:
                    d = math.hypot((x + 0.5 - gx) * a, y + 0.5 - gy)
                    ang = math.atan2(y + 0.5 - gy, (x + 0.5 - gx) * a)
                    ds.append(d / r / (1.0 + 0.14 * math.sin(2 * ang + gx) + 0.08 * math.cos(3 * ang)))
                if min(ds) > 2.1 or not all((x, y) in hollow for y in ys):
                    continue
                if max(ds) < 1.0:
                    for y, d in zip(ys, ds):
                        cv.set(x, y, WHITE if d < 0.32 else LCYAN if d < 0.68 else CYAN)
                else:
                    d = sum(ds) / 2
                    if d < 1.2:
                        cv.cell(row, column, DARK, CYAN)
                    elif d < 1.45:
                        cv.cell(row, column, MEDIUM, CYAN)
                    elif d < 1.75:
                        cv.cell(row, column, LIGHT, CYAN)
                    elif d < 2.05:
                        cv.cell(row, column, LIGHT, BLUE)
                    else:
                        continue
                for y in ys:
                    levels.pop((x, y), None)
                break
    return hollow


def nose(levels):
    def inside(x, y):
        if not 66.5 <= y < 77.5:
            return False
        t = (y - 66.5) / 11.0
        w = 0.5 + 2.7 * math.sin(min(1.0, t * 1.25) * math.pi / 2)
        if t > 0.8:
            w *= 1.0 - (t - 0.8) * 2.2
        d = x - CX - 0.2
        # Two nostrils: the septum's ridge shows at the foot.
        if t > 0.62 and abs(d - 0.3) < 0.55:
            return False
        return -w * 1.08 < d < w

    carve(levels, inside, 0.0)
    # The bone round the nose falls away into it.
    for p in list(levels):
        if levels[p] > 0 and any(levels.get((p[0] + dx, p[1] + dy), 1) == 0.0 for dx, dy in ((1, 0), (-1, 0), (0, 1))):
            levels[p] = min(levels[p], 1.2)


# Teeth, one by one: (left column, width, gum row, tip row) in pixels, the
# upper row hanging over the lower. Each its own width and length; one
# upper tooth broken short, one lower lost.
UPPER_TEETH = [(29, 3, 80, 85), (32, 3, 80, 87), (35, 4, 80, 88), (39, 4, 80, 88), (43, 3, 80, 84), (46, 3, 80, 86)]
LOWER_TEETH = [(30, 3, 87, 92), (33, 3, 88, 92), (40, 3, 89, 92), (43, 3, 88, 92), (46, 3, 87, 91)]


def tooth(levels, left, width, gum, tip, upper):
    """A rounded tooth lit from the upper left: a shine down its lit side,
    yellow across, shading to brown on its far side and at its gum, its tip
    rounded off into the dark between the teeth."""
    step = 1 if tip > gum else -1
    for y in range(gum, tip + step, step):
        for i in range(width):
            x = left + i
            at_tip = y == tip
            if at_tip and i in (0, width - 1):
                continue  # rounded off
            v = 2.3 if i < width - 1 else 1.45
            if i == 0 and not at_tip and abs(y - gum) >= 2 and x < CX and upper:
                v = 2.9  # the shine
            if y == gum:
                v = 1.2
            if at_tip:
                v = min(v, 1.9)
            if not upper:
                v -= 0.45  # in the upper row's shade
            if x > CX + 4:
                v -= 0.3  # the far side of the face
            levels[(x, y)] = max(1.0, v)


def teeth(cv, levels):
    # The mouth behind the teeth: dark from the upper jaw to the lower.
    for y in range(80, 93):
        for x in range(28, 50):
            if (x, y) in levels and 28.5 < x < 49.5 - (y - 78) * 0.05:
                levels[(x, y)] = 0.0
    for left, width, gum, tip in LOWER_TEETH:
        tooth(levels, left, width, tip, gum, False)  # rooted below, tip up
    for left, width, gum, tip in UPPER_TEETH:
        tooth(levels, left, width, gum, tip, True)
    # The broken tooth's jagged end.
    levels[(44, 84)] = 0.0
    levels[(43, 83)] = 1.2


def brow_shine(levels):
    """The highlight along the brow shelf's lit top, broken, longer on the
    left where the light falls."""
    for x0, x1 in ((CX - 12, CX - 7), (CX - 5, CX - 3)):
        for x in range(int(x0), int(x1)):
            for y in (46, 47):
                if levels.get((x, y), 0) >= 1.6:
                    levels[(x, y)] = 3.0


def crack(levels):
    crack = [(48, 18), (47, 19), (47, 20), (49, 22), (48, 23), (50, 25), (50, 26), (49, 28), (51, 30), (52, 32), (53, 33)]
    for (x, y) in crack:
        levels[(x, y)] = 0.0
        if (x + 1, y + 1) in levels:
            levels[(x + 1, y + 1)] = min(levels[(x + 1, y + 1)], 1.0)
    branch = [(50, 27), (52, 27), (53, 28)]
    for (x, y) in branch:
        levels[(x, y)] = 0.0


def backdrop(cv):
    """The red disc, lit evenly, its rim fading through the shades."""
    cy, ry = 54.0, 43.0
    a = cv.aspect
    for row in range(6, 52):
        for column in range(1, 78):
            x, y = column - 1, 2 * row - 1
            r = math.hypot((x + 0.5 - CX) * a, y - cy)
            # The rim is ragged, as if the glow flickered.
            ragged = ry + 1.4 * math.sin(math.atan2(y - cy, x - CX) * 7 + 0.6)
            d = r - ragged
            if d < -1.0:
                cv.set(x, 2 * row - 2, RED)
                cv.set(x, 2 * row - 1, RED)
            elif d < 0.9:
                cv.cell(row, column, DARK, RED)
            elif d < 2.6:
                cv.cell(row, column, MEDIUM, RED)
            elif d < 4.6 or d < 6.0 and row == 51:
                cv.cell(row, column, LIGHT, RED)


def horn_levels(cv, side, rings, pts, thick):
    levels = {}
    path = bezier(pts, 160)

    def shade(u, t, x, y):
        # Across the horn: lit side white, falling to dark grey and black;
        # along it, raised rings at irregular places, darker in their groove.
        # A few flat tones across: the lit edge, the grey, the shade blended
        # into it, the dark underside.
        v = 3.0 if u < -0.55 else 2.0 if u < -0.1 else 1.5 if u < 0.4 else 1.0 if u < 0.8 else 0.3
        for at, width in rings:
            d = (t - at) / width
            if -1.0 < d < 0.3:
                v = min(v, 1.0 if u < 0.4 else 0.0)  # the groove
            elif 0.3 <= d < 1.2 and u < 0.6:
                v = min(3.0, v + 1.0)  # the ring's lit lip
        levels[(x, y)] = v
        return None

    tube(cv, path, lambda t: thick * (1 - t) ** 0.9 + 0.8, shade)
    return levels


def horns(cv):
    left = horn_levels(cv, -1, [(0.13, 0.045), (0.27, 0.04), (0.35, 0.03), (0.52, 0.04), (0.6, 0.03), (0.77, 0.035)],
                       [(CX - 12, 39), (CX - 28, 42), (CX - 39, 25), (CX - 31, 10)], 6.8)
    right = horn_levels(cv, 1, [(0.09, 0.04), (0.23, 0.045), (0.38, 0.03), (0.46, 0.035), (0.68, 0.04)],
                        [(CX + 12, 38), (CX + 27, 43), (CX + 37, 28), (CX + 32, 12)], 6.4)
    for levels in (left, right):
        for x, y in levels:
            cv.cells.pop((y // 2 + 1, x + 1), None)
        blend(cv, levels, HORN, edge=0.6)
    return left, right


def ledge(cv):
    """A slab of stone: its top lit, a bright front edge chipped here and
    there, the face below it shading down into the dark, cracks running
    down it with a lit lip, the skull's shadow on the top."""
    chips = {14: 2, 15: 1, 33: 1, 52: 2, 53: 2, 54: 1, 70: 1}
    cracks = [(9, 107, [0, 1, 1, 2, 2, 3]), (27, 107, [0, 0, -1, -1]), (44, 107, [0, 1, 0, 1, 2, 2]),
              (61, 108, [0, -1, -1, -2, -2]), (72, 107, [0, 0, 1])]
    levels = {}
    for y in range(104, 113):
        for x in range(77):
            fx = x / 76.0
            # In bands, each a long run of one tone: the top, the front edge
            # catching the light, the face darkening downwards and away from
            # the light.
            far = 0.25 if fx > 0.55 else 0.0
            if y < 106:
                v = 2.25 - far
            elif y == 106:
                v = 3.0
            elif y < 110:
                v = 1.75 - far
            elif y < 112:
                v = 1.0
            else:
                v = 0.5
            depth = chips.get(x)
            if depth and 105 <= y < 106 + depth:
                v = 1.0 if y < 105 + depth else 0.5
            levels[(x, y)] = v
    for x, y, path in cracks:
        for k, dx in enumerate(path):
            p = (x + dx, y + k)
            if p in levels:
                levels[p] = 0.4
                q = (p[0] + 1, p[1])
                if q in levels:
                    levels[q] = min(2.6, levels[q] + 0.5)  # the crack's lit lip
    # The skull's shadow on the top, soft at its ends.
    for (x, y), v in list(levels.items()):
        d = abs(x + 0.5 - CX - 2.0)
        if y < 107 and d < 13.0:
            levels[(x, y)] = min(v, 1.1 + max(0.0, (d - 8.0) / 5.0) * 1.5)
    blend(cv, levels, HORN)


def caption(cv):
    # The tag on the black below the disc's rim, left of the jaw, over the stone.
    draw_caption(cv, 52, 3, lambda i, ch: (LCYAN if ch.isupper() else CYAN) if i < 12 else LBLUE)


def main():
    cv = Canvas(ROWS, seed=4)
    backdrop(cv)
    horns(cv)
    levels = bone_levels(cv)
    # The bone's rim: brown against the disc.
    edge = {p for p in levels if any((p[0] + dx, p[1] + dy) not in levels for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    for p in edge:
        levels[p] = min(levels[p], 1.0)
    eyes(cv, levels)
    nose(levels)
    teeth(cv, levels)
    crack(levels)
    brow_shine(levels)
    for p in levels:
        cv.set(p[0], p[1], BLACK)
        row, column = p[1] // 2 + 1, p[0] + 1
        cv.cells.pop((row, column), None)
    blend(cv, levels, BONE)
    ledge(cv)
    caption(cv)
    for y in range(10):
        cv.px[y] = [BLACK] * COLUMNS
    # Row 6 shares the first record with the clear: only the horns' tips.
    for column in range(1, 81):
        cv.clear_cell(6, column)
    cv.cell(6, 9, LOWER, LGREY)
    cv.cell(6, 72, LOWER, DGREY)
    for row in range(1, ROWS + 1):
        for column in (78, 79, 80):
            cv.clear_cell(row, column)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Horned One")
    print("demoted", canvas.demoted)
