"""Screen 3: a desert temple at noon. The front stands whole on the left,
pediment, entablature and five fluted columns; to its right the colonnade
fell, leaving one cracked column with its capital and one snapped shaft,
a drum of it lying in the sand. The sun stands high on the right, so the
stone is lit from the right and the columns throw their shadows down the
steps to the left."""

import math

from canvas import *

ROWS = 66
STONE = [BLACK, DGREY, BROWN, YELLOW]
SUN = [BLACK, RED, BROWN, YELLOW, WHITE]

# The temple's front, in pixel columns (text columns 1 to 48), and its axis.
FRONT_L, FRONT_R = 0, 47
AXIS = 24.0
APEX_Y, BASE_Y = 44, 66  # the pediment's apex and the top of its cornice, pixel rows

# Columns: the text column of each shaft's left edge; shafts are 7 wide.
FRONT_SHAFTS = [3, 12, 21, 30, 39]
CRACKED = 58  # standing alone in the ruin, cracked, its capital carrying nothing
SNAPPED = 70  # broken off above the shaft
SHAFT_W = 7

SUN_X, SUN_Y, SUN_R = 65.5, 49.0, 11.0
# The rays: (angle in degrees from the right, clockwise; length past the
# disc in pixel rows; half width at the root in degrees). Each its own.
RAYS = [(-90, 21, 7), (-68, 10, 5), (-47, 19, 6), (-22, 9, 4), (-4, 16, 6), (21, 11, 5), (44, 12, 5),
        (67, 7, 4), (112, 9, 4), (137, 16, 6), (158, 8, 4), (181, 22, 7), (203, 12, 5), (226, 16, 6),
        (248, 11, 5)]


def sky(cv):
    """The sun: a white core, yellow, a rim fading through the shades into
    red and black; rays of unequal length, widest at the root, fading out
    towards their tips and their sides."""
    a = cv.aspect
    levels = {}
    for y in range(14, 78):
        for x in range(79):
            dx, dy = (x + 0.5 - SUN_X) * a, y + 0.5 - SUN_Y
            r = math.hypot(dx, dy)
            ang = math.degrees(math.atan2(dy, dx))
            v = None
            if r < SUN_R:
                core = math.hypot(dx + 2.5, dy + 2.0)
                v = 4.0 if core < 4.0 else 3.0 + max(0.0, (7.0 - core) / 3.0)
                if r > SUN_R - 2.0:
                    v = min(v, 3.0 - (r - (SUN_R - 2.0)) * 0.3)
            elif r < SUN_R + 4.0:
                v = 2.4 - (r - SUN_R) * 0.55  # the glow round the rim
            for at, length, half in RAYS:
                d = abs((ang - at + 540) % 360 - 180)
                along = (r - SUN_R + 1.0) / length
                width = half * 1.7 * (1.0 - along * 0.75)
                if 0 <= along < 1.0 and d < width:
                    w = (2.8 - along * 2.5) * (1.0 - (d / width) ** 2 * 0.6)
                    v = w if v is None else max(v, w)
            if v is not None and v > 0.25:
                levels[(x, y)] = min(4.0, v)
    blend(cv, levels, SUN)


def rake_y(x):
    """The top of the raking cornice above pixel column x."""
    return APEX_Y + abs(x + 0.5 - AXIS) * (BASE_Y - APEX_Y) / (AXIS - FRONT_L + 0.5)


def pediment(cv):
    """The raking cornices, lit on top, a shadow under them, and the
    tympanum set back in their shade, lighter towards its foot."""
    levels = {}
    for y in range(APEX_Y - 1, BASE_Y):
        for x in range(FRONT_L, FRONT_R + 1):
            e = y + 0.5 - rake_y(x)
            if e < -0.2:
                continue
            right = x + 0.5 > AXIS
            if e < 1.3:
                v = 3.0 if right else 2.8
            elif e < 3.3:
                v = 2.35 if right else 1.95
            elif e < 4.6:
                v = 0.9
            else:
                v = 1.4 + 0.55 * (y - APEX_Y) / (BASE_Y - APEX_Y) + 0.2 * (x - AXIS) / 26.0
            levels[(x, y)] = v
    # A crack across the tympanum, from under the cornice down to the left.
    crack = [(22, 56), (22, 57), (21, 58), (21, 59), (20, 60), (20, 61), (19, 62), (18, 63), (18, 64)]
    for p in crack:
        levels[p] = 0.55
    blend(cv, levels, STONE)
    # The lit edge of the right-hand cornice, where the sun strikes it.
    for x in range(int(AXIS), FRONT_R + 1):
        y = int(rake_y(x) + 0.4)
        if cv.get(x, y) == YELLOW and (y // 2 + 1, x + 1) not in cv.cells:
            cv.set(x, y, WHITE)
    # Acroteria: a palmette on the apex, a block at each corner.
    for x, y, c in ((25, 41, YELLOW), (26, 41, WHITE), (25, 42, BROWN), (26, 42, YELLOW), (24, 43, DGREY),
                    (27, 43, YELLOW), (0, 63, BROWN), (0, 64, DGREY), (1, 64, BROWN), (47, 63, YELLOW),
                    (47, 64, YELLOW), (46, 64, BROWN)):
        cv.set(x, y, c)


# The frieze's metopes as pixel maps (7 pixels wide, 6 high): raised
# panels lit from the right, each worn its own way. y yellow, w white,
# k dark grey, # black, '.' the plain face.
METOPES = [
    # whole, a boss in the middle
    ["kkkkkyy", "k..y.wy", "k.kyy.y", "k..k..y", "kkkkkky", "......."],
    # a crack across it
    ["kkkkkyy", "k.#...y", "k..#..y", "k...##y", "kkkkk#y", "......."],
    # a rosette
    ["kkkkkyy", "k.kwy.y", "k.yyw.y", "k..k..y", "kkkkkky", "......."],
    # its corner broken away
    ["kkkk###", "k...#k#", "k....ky", "k.....y", "kkkkkky", "......."],
]


def entablature(cv):
    """The horizontal cornice, the dentils, the frieze of triglyphs and
    metopes, the architrave; rows 34 to 43, text columns 1 to 52."""
    for x in range(FRONT_L, FRONT_R + 1):
        for y, c in ((66, YELLOW), (67, BROWN), (68, BROWN), (69, DGREY)):
            cv.set(x, y, c)
    cv.set(FRONT_R, 66, WHITE)
    for column in range(1, FRONT_R + 2):
        cv.cell(36, column, RIGHT, DGREY, BROWN)  # dentils, their gaps in shade
    # Frieze: rows 37-39 (pixels 72-77), a fillet over it.
    for x in range(FRONT_L, FRONT_R + 1):
        for y in range(72, 78):
            cv.set(x, y, BROWN)
    triglyphs = [s + 2 for s in FRONT_SHAFTS]
    m = 0
    for t in triglyphs:
        for row in (37, 38, 39):
            cv.cell(row, t, RIGHT, DGREY, BROWN)
            cv.cell(row, t + 1, RIGHT, BLACK, BROWN)
            cv.cell(row, t + 2, DARK, YELLOW, BROWN) if row > 37 else cv.cell(row, t + 2, LOWER, YELLOW, BROWN)
    for left in [t + 3 for t in triglyphs[:-1]]:
        art = METOPES[m]
        m += 1
        for j, line in enumerate(art):
            for i, ch in enumerate(line):
                c = {"y": YELLOW, "w": WHITE, "k": DGREY, "#": BLACK}.get(ch)
                if c is not None:
                    cv.set(left + i, 72 + j, c)
    # The end metopes, worn plain.
    for (x, y) in ((1, 73), (2, 74), (45, 74), (46, 73)):
        cv.set(x, y, DGREY)
    # Taenia and architrave: a lit fillet, the face darkening into the shade
    # of its soffit.
    for x in range(FRONT_L, FRONT_R + 1):
        for y, c in ((78, YELLOW), (79, BROWN), (84, BROWN), (85, DGREY)):
            cv.set(x, y, c)
    for column in range(1, FRONT_R + 2):
        cv.cell(41, column, 0x20, BROWN, BROWN)
        cv.cell(42, column, 0x20, BROWN, BROWN)
    


# A fluted shaft, lit from the right: the shadow side, flutes catching the
# light in turn, the lit side and its rim. The same cells on every row.
SHAFT = [(RIGHT, DGREY, BLACK), (DARK, DGREY, BROWN), (MEDIUM, DGREY, BROWN), (LIGHT, YELLOW, BROWN),
         (DARK, YELLOW, BROWN), (FULL, YELLOW, BROWN), (LEFT, YELLOW, BLACK)]


def shaft_cells(s, row):
    cells = list(SHAFT)
    if s == CRACKED:
        # The crack runs down the shaft, jogging one flute at row 52.
        i = 2 if row < 52 else 3
        cells[i] = (LEFT, BLACK, BROWN) if i == 2 else (RIGHT, BLACK, YELLOW if False else BROWN)
    if s == FRONT_SHAFTS[1]:
        cells[6] = (LEFT, BROWN, BLACK) if row >= 52 else cells[6]  # a worn edge low down
    return cells


def behind(row, column):
    """What shows between the shafts, by row: in the portico the cella wall
    in shade, lighter low down where the sand throws light back; outside,
    the open sky and then the far plain. Rows 47 to 51 alike, and rows 52
    to 55."""
    if column <= FRONT_R + 1:
        return (LIGHT, DGREY, BLACK) if row <= 51 else (MEDIUM, DGREY, BLACK)
    if row <= 51:
        return (0x20, LGREY, BLACK)
    return (LIGHT, BROWN, BLACK)


def capital(cv, s, carries):
    """Abacus (row 44), echinus (45), necking (46)."""
    for column in range(s - 1, s + SHAFT_W + 1):
        cv.cell(44, column, UPPER, YELLOW if column > s + 1 else BROWN, BROWN if carries else BLACK)
    cv.cell(44, s + SHAFT_W, UPPER, WHITE, BROWN if carries else BLACK)
    cv.cell(44, s - 1, UPPER, DGREY, BLACK)
    echinus = [(UPPER, DGREY, BLACK), (DARK, DGREY, BROWN), (MEDIUM, YELLOW, BROWN), (DARK, YELLOW, BROWN),
               (FULL, YELLOW, BLACK), (FULL, YELLOW, BLACK), (DARK, YELLOW, BROWN), (UPPER, YELLOW, BLACK)]
    for i, cell in enumerate(echinus):
        cv.cell(45, s - 1 + i + (1 if i == 7 else 0), *cell)
    for i, cell in enumerate(SHAFT):
        cv.cell(46, s + i, *cell)
    cv.cell(46, s, UPPER, DGREY, BLACK)
    cv.cell(46, s + SHAFT_W - 1, UPPER, YELLOW, BLACK)


def base(cv, s):
    """A torus (row 56) on a square plinth (57)."""
    for column in range(s - 1, s + SHAFT_W + 1):
        lit = column > s + 2
        inside = s <= column < s + SHAFT_W
        cv.cell(56, column, LOWER, YELLOW if lit else BROWN if column > s else DGREY, BROWN if inside else BLACK)
        cv.cell(57, column, UPPER, DGREY, YELLOW & 7 if False else BROWN)
    cv.cell(56, s + SHAFT_W, LOWER, WHITE, BLACK)
    cv.cell(57, s + SHAFT_W, UPPER, DGREY, BROWN)
    cv.cell(57, s - 1, UPPER, BLACK, DGREY & 7)


def colonnade(cv):
    for row in range(44, 58):
        for column in range(1, 80):
            cv.cells.pop((row, column), None)
        for y in (2 * row - 2, 2 * row - 1):
            cv.px[y] = [BLACK] * COLUMNS
    for row in range(47, 56):
        for column in range(1, 80):
            cv.cell(row, column, *behind(row, column))
    # The soffit's shadow on the wall behind the capitals.
    for column in range(1, FRONT_R + 2):
        for row in (44, 45, 46):
            cv.cell(row, column, LIGHT if row == 46 else MEDIUM, DGREY, BLACK)
    for s in FRONT_SHAFTS + [CRACKED, SNAPPED]:
        for row in range(47, 56):
            for i, cell in enumerate(shaft_cells(s, row)):
                cv.cell(row, s + i, *cell)
        base(cv, s)
    for s in FRONT_SHAFTS:
        capital(cv, s, True)
    capital(cv, CRACKED, False)
    # The crack through the capital and the base.
    cv.cell(44, CRACKED + 3, UPPER, BLACK, BROWN)
    cv.cell(45, CRACKED + 2, LEFT, BLACK, BROWN)
    cv.cell(46, CRACKED + 2, LEFT, BLACK, BROWN)
    cv.cell(56, CRACKED + 3, RIGHT, BLACK, BROWN)
    cv.cell(57, CRACKED + 4, LEFT, BLACK, BROWN)
    # The snapped shaft: a jagged break, its face lit where it looks up.
    tops = [46, 45, 46, 45, 45, 46, 46]  # the row each cell of the break reaches
    faces = [(LOWER, DGREY, BLACK), (LOWER, BROWN, BLACK), (UPPER, YELLOW, BROWN), (LOWER, YELLOW, BLACK),
             (UPPER, WHITE, YELLOW & 7), (LOWER, YELLOW, BLACK), (LOWER, YELLOW, BLACK)]
    for i in range(SHAFT_W):
        for row in (45, 46):
            if row < tops[i]:
                continue
            cell = faces[i] if row == tops[i] else SHAFT[i]
            cv.cell(row, SNAPPED + i, *cell)


def shadow_at(x, y):
    """Whether the sun, high on the right, leaves pixel (x, y) of the steps
    or the sand in a column's shadow: each shadow falls to the left, more
    so the further it runs down."""
    drop = y - 112
    if drop < 0:
        return False
    for s in FRONT_SHAFTS + [CRACKED, SNAPPED]:
        x0 = s - 1 - drop * 0.25 - 0.5
        x1 = x0 + SHAFT_W + 1 - drop * 0.15
        if x0 <= x < x1:
            return True
    return False


def sand_top(x):
    """The crest of the sand drifted over the steps, by pixel column."""
    return (123 - 6 * math.exp(-((x - 2) / 8.0) ** 2) - 6 * math.exp(-((x - 78) / 6.0) ** 2)
            + 1.5 * math.exp(-((x - 33) / 7.0) ** 2))


DARKER = {YELLOW: BROWN, BROWN: DGREY, DGREY: BLACK, WHITE: YELLOW, BLACK: BLACK}


def steps(cv):
    """Two steps, each a lit tread and a riser in its own shade, the
    columns' shadows running down them; sand drifted over their ends and
    lying in soft dunes in front."""
    for y in range(114, 122):
        k, t = (y - 114) // 4, (y - 114) % 4
        for x in range(79):
            c = YELLOW if t < 2 else BROWN if t == 2 else DGREY
            if x == 0 and t < 2:
                c = BROWN
            if shadow_at(x, y) and t < 2:
                c = BROWN if t == 0 else DARKER[BROWN]  # the shadow on the tread
            cv.set(x, y, c)
    # Where the top steps broke away under the ruin: tumbled blocks.
    for x, y, c in ((76, 114, DGREY), (77, 114, BLACK), (78, 114, BLACK), (78, 115, BLACK), (77, 115, DGREY),
                    (66, 115, DGREY), (67, 116, BLACK), (53, 117, BLACK), (54, 118, DGREY)):
        cv.set(x, y, c)
    levels = {}
    for y in range(112, cv.height):
        for x in range(79):
            top = sand_top(x)
            depth = y + 0.5 - top
            if depth < 0:
                continue
            slope = sand_top(x + 1) - sand_top(x - 1)
            # Lit where the sand falls away to the right, towards the sun;
            # a long soft shade where it rises; a few ripples.
            v = 2.95 if slope > -0.25 else 2.45
            ripple = math.sin(x * 0.16 + y * 1.05 + 2.0 * math.sin(x * 0.05))
            if depth > 2 and ripple > 0.93:
                v -= 0.3
            if shadow_at(x, y) and y < 128:
                v -= 0.55 if y < 125 else 0.3  # the columns' shadows, softening out
            levels[(x, y)] = min(2.95, v)
    blend(cv, levels, STONE + [WHITE])


def fallen_drum(cv):
    """A drum of the snapped column lying in the sand in front of it: its
    round end turned to the sun, lit, the flutes notching its rim; its side
    lit along the top and shading down; its far end broken off jagged and
    in shade; its shadow on the sand to the left."""
    cx, cy, ry = 68.0, 126.0, 4.0  # the centre of the lit end
    rx = 2.3
    jag = [1, 0, 2, 1, 3, 1, 2, 0, 1, 2]
    body = {}
    for y in range(int(cy - ry), int(cy + ry)):
        u = (y + 0.5 - cy) / ry
        start = int(cx - 12 - jag[(y - int(cy - ry)) % len(jag)])
        for x in range(start, int(cx)):
            c = YELLOW if u < -0.3 else BROWN if u < 0.55 else DGREY
            if y - int(cy - ry) in (2, 5):
                c = DARKER[c]  # the flutes running along the drum
            if x == start:
                c = DGREY if u < 0.4 else BLACK  # the broken face, in shade
            body[(x, y)] = c
        span = rx * math.sqrt(max(0.0, 1.0 - u * u))
        for x in range(int(cx - span + 0.5), int(cx + span + 0.5)):
            d = math.hypot((x + 0.5 - cx) / rx, u)
            notch = d > 0.8 and (y + x) % 2 == 0
            body[(x, y)] = BROWN if notch else WHITE if d < 0.35 and u < 0.1 else YELLOW
    shadow = set()
    for y in range(int(cy + ry), int(cy + ry) + 2):
        for x in range(int(cx - 16) - (y - int(cy + ry)) * 2, int(cx + 2)):
            shadow.add((x, y))
    for y in range(int(cy - ry) + 2, int(cy + ry)):
        for k in (1, 2, 3):
            shadow.add((min(x for x, yy in body if yy == y) - k, y))
    for x, y in set(body) | shadow:
        cv.cells.pop((y // 2 + 1, x + 1), None)
    for x, y in shadow - set(body):
        cv.set(x, y, DGREY if (x - 1, y) in shadow else BROWN)
    # Its outline against the sand: dark below, brown round the lit end.
    for x, y in {(x + dx, y + dy) for x, y in body for dx, dy in ((1, 0), (0, 1), (0, -1))} - set(body):
        cv.cells.pop((y // 2 + 1, x + 1), None)
        cv.set(x, y, BROWN if y < cy and x < cx else DGREY if y < cy else BLACK)
    for (x, y), c in body.items():
        cv.set(x, y, c)
    # The sand's cells cut by the drum's rows keep their own half.
    for x, y in set(body) | shadow:
        for yy in (y - y % 2, y - y % 2 + 1):
            if (x, yy) not in body and (x, yy) not in shadow and cv.get(x, yy) == BLACK:
                cv.set(x, yy, YELLOW)


def caption(cv):
    # The tag in the open sky over the fallen colonnade.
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
    for row in range(40, 43):
        for column in range(53, 80):
            cv.clear_cell(row, column)
    caption(cv)
    # Rows above 5 are empty; rows 5 and 6 hold only two vultures, wheeling
    # high over the ruin.
    for y in range(12):
        cv.px[y] = [BLACK] * COLUMNS
    for row in range(1, 7):
        for column in range(1, COLUMNS + 1):
            cv.cells.pop((row, column), None)
    for x, y in ((44, 8), (45, 9), (46, 9), (47, 8), (48, 9), (49, 9), (50, 8),
                 (55, 11), (56, 10), (57, 11), (58, 11)):
        cv.set(x, y, DGREY)
    for row in range(1, ROWS + 1):
        cv.clear_cell(row, 80)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Temple of the Noon Sun")
    print("demoted", canvas.demoted)
