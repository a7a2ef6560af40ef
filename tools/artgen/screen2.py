"""Screen 2: an old oak on a bank under the full moon.

Drawn by hand as data (here and in screen2_maps.py): the trunk as one span
of bark a row with its bend, knot, fork and limbs, the root flare as pixel
spans parting into toes, the bark's cracks, the yellow glints; the leaf
clumps' silhouettes; the moon, the bough across it and the owl; the far
shore and the moon's broken reflection with its ripples; the stones,
tufts, the bank's layers; the three clouds, each its own shape and light;
the half-column steps placed cell by cell.
This script only lays them back to front and does the tedious parts: the
trunk's tones across each span (black outline, the far side from a crisp
three-quarter shade into the dark and back to brown, moonlight on the
upper right as a thinning half column of light grey), the bank's black
contact line round the foot, the crowns' tones (green bodies, light green
only where a clump faces the moon, one row of shade under it, black where
it overlaps the clump behind, and no leaves within a band of night round
the moon's glow), the round glow and curved terminator, the bank's lit
top (warmest towards the moon) and its front face down through three-
quarter, half and quarter shade, turning the pixels into cells and
writing the file.

The frame that stays after the scroll is rows 27-76 (34-76 on a 43-row
screen): the whole tree stands in rows 34-67. Above, moonlit clouds and
stars lead in while it scrolls.

What the records need: row 6 kept light (one star; it shares the first
record); down to row 25 only row 21 reaches column 80 (the cloud bank), so
row 22 is entered by the wrap after it; the caption alone on row 35."""

from canvas import *
import screen2_maps as maps

ROWS = 75
HEIGHT = ROWS * 2

SOLID = {"k": BLACK, "b": BLUE, "l": LGREY, "W": WHITE, "d": DGREY, "g": GREEN, "G": LGREEN, "Y": YELLOW,
         "n": BROWN, "c": CYAN, "C": LCYAN, ".": BLACK}
SHADE = {
    "a": (MEDIUM, BROWN, BLACK), "D": (DARK, BROWN, BLACK), "A": (LIGHT, BROWN, BLACK),
    "e": (LIGHT, YELLOW, BROWN), "E": (MEDIUM, YELLOW, BROWN),
    "w": (MEDIUM, WHITE, LGREY),
    "h": (LIGHT, BLUE, BLACK), "H": (MEDIUM, BLUE, BLACK),
    "1": (MEDIUM, GREEN, BLACK), "3": (MEDIUM, LGREEN, GREEN), "q": (LIGHT, GREEN, BLACK),
}
LEAF = "k1g3GY"  # foliage levels 0-5 as pixel letters
LEAF_LEVEL = {"0": 0, "1": 1, "2": 2, "3": 3, "4": 4, "5": 5}


# Clouds drifting over the lead-in, lit from below on the moon's side: a
# long bank whose row 21 runs to column 80 (rows 20 and 22 stop short of
# it), and a small one to the upper left. Each lobe of a cloud is parted
# from the next by a darker curve.
CLOUD = (34, 28, [
    "                    HHHH                      ",
    "                  HHHHHHH                     ",
    "                  HHHHHHHH         HHH        ",
    "          HHHH   HHbbbbbbHH      HHHHHH       ",
    "         HHHHHH HHbbbbbbbbbH     HHbbbHH      ",
    "        HHbbbbHHbbbbbbbbbbbbH  HHbbbbbbbH     ",
    "      HHHbbbbbbbbbbbbbbbbbbbbHHbbbbbbbbbbH    ",
    "    HHbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbHH   ",
    "   HbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbH ",
    "  HbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbH",
    " hbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "hhbbbbbbbbbbbbbbbbbbbbbbbbbbcbbbbbbbbbbbbcccbb",
    " hhbbbbbbbbbbbbbbbcccbbbbbbccccbbbbbbbccccCCcc",
    "   hhhbbbbbbbbcccc  ccccccC   cccbbcccCc   ccc",
    "        hhhhhhh         cccc     cc          h",
])
# A far streak, dim and unlit: two tones of blue, no moonlit edge.
WISP2 = (18, 54, [
    "          hhhhhhhhh         ",
    "     hhhhhHHHHHHHHHhhh      ",
    "  hhhHHHHHbbbbbbbHHHHHhhhh  ",
    "hhhHHHbbbbbbbbbbbbbbbbbbcchh",
    "   hhhcccc   hccc  cccCh    ",
])
# The upper-left cloud: a solid heap with a crisp stepped top, lit only at
# its right end, where it faces the moon, in light cyan over cyan.
WISP = (3, 16, [
    "           bbbb         ",
    "        bbbbbbbbb       ",
    "        bbbbbbbbbb  bbb ",
    "   bbb bbbbbbbbbbbbbbbcb",
    "  bbbbbbbbbbbbbbbbbbbbcC",
    " bbbbbbbbbbbbbbbbbbbbbcC",
    "bbbbbbbbbbbbbbbbbbbbbccC",
    "hbbbbbbbbbbbbbbbbbbbccch",
    " hhhbbbbbb  hbbbbb cchh ",
    "      hh          hh    ",
])


# The trunk drawn by hand, a span of bark a row (first and last column,
# 0-based): it rises from the root flare, narrows to a waist at rows 50-54,
# bends to the right towards the fork at row 44 and splits there into the
# left limb (up under the back crown) and the right limb (out towards the
# moon).
TRUNK_BODY = [
    (39, 35, 38), (40, 34, 39), (41, 33, 40), (42, 33, 40), (43, 33, 40),
    (44, 33, 47), (45, 33, 45), (46, 32, 43), (47, 31, 42), (48, 30, 42),
    (49, 30, 41), (50, 29, 41), (51, 29, 42), (52, 29, 42), (53, 29, 41),
    (54, 28, 41), (55, 28, 41), (56, 27, 42), (57, 27, 43), (58, 26, 44),
    (59, 25, 46), (60, 23, 48),
]
TRUNK_LIMB = [(40, 48, 51), (41, 47, 51), (42, 45, 50), (43, 43, 49)]
# How many cells of shadow (quarter, half, three-quarter shade) lie inside
# the far edge on each row: deepest at the waist, where the bend turns the
# bark away from the moon.
SHADOW = {39: 1, 40: 2, 41: 2, 42: 3, 43: 3, 44: 3, 45: 3, 46: 3, 47: 3, 48: 4, 49: 4, 50: 4,
          51: 5, 52: 5, 53: 5, 54: 4, 55: 4, 56: 4, 57: 4, 58: 5, 59: 6, 60: 7}
# The root flare as pixel rows of spans (pixel row, first, last): it
# spreads and parts into three toes that sink into the bank.
FLARE = [
    (120, [(21, 50)]), (121, [(19, 51)]), (122, [(17, 53)]), (123, [(15, 54)]),
    (124, [(12, 23), (26, 47), (49, 56)]), (125, [(9, 19), (28, 45), (51, 58)]),
    (126, [(7, 15), (30, 43), (54, 60)]), (127, [(5, 11), (32, 41), (57, 62)]),
    (128, [(34, 39), (60, 63)]),
]
# Bark cracks, each a half column of black run down a few rows, set as a
# fraction of the way across the span so they follow the bend.
CRACKS = []
# A knot on the waist's shadowed side: a dark hole with a moonlit lower lip.
KNOT = (34, 100, [
    " kk ",
    "kkkk",
    "kkkkl",
    "kkkkl",
    "nkkl",
    " nl ",
])
# Glints of yellow: the fork, the knot's lip, the right toe.
GLINTS = []
# The far side's shade across the form, a row at a time from the black
# edge inwards (quarter, half, three-quarter shade, then brown): thin under
# the fork, widest at the waist where the bark turns from the moon, thin
# again above the flare and spreading with it.
LEFT_SHADE = {
    39: "kD", 40: "kaD", 41: "kAaD", 42: "kaDD", 43: "kAaD", 44: "kAaaD", 45: "kAaDD",
    46: "kAaD", 47: "kAAaD", 48: "kAAaDD", 49: "kAAaaD", 50: "kkAaaDD", 51: "kkAAaDD",
    52: "kkAaaD", 53: "kAAaaD", 54: "kAAaD", 55: "kAaD", 56: "kAaDD", 57: "kAAaD",
    58: "kAAaaD", 59: "kkAAaaDD", 60: "kkAAaaaDD",
}
# Bark strands as pixel polylines (x, pixel row), black or half shade,
# following the trunk's lean down into the flare and the roots.
STRANDS = [
    ("a", [(38, 80), (37, 90), (35, 100), (34, 108)]),
    ("a", [(41, 86), (39, 96), (38, 104), (37, 112), (36, 118)]),
    ("k", [(40, 112), (44, 118), (50, 124)]),
    ("a", [(38, 115), (41, 120), (45, 126)]),
    ("a", [(35, 117), (35, 122), (36, 126)]),
    ("a", [(32, 114), (29, 120), (25, 124)]),
    ("a", [(43, 114), (49, 120), (55, 125)]),
    ("a", [(44, 84), (42, 89)]),
    ("a", [(29, 116), (24, 121), (18, 125)]),
]


class Pixels:
    def __init__(self):
        self.p = [["."] * COLUMNS for _ in range(HEIGHT)]

    def put(self, x, y, code):
        if 0 <= x < COLUMNS and 0 <= y < HEIGHT:
            self.p[y][x] = code

    def get(self, x, y):
        return self.p[y][x] if 0 <= x < COLUMNS and 0 <= y < HEIGHT else "."

    def place(self, drawing, darker=0, only_on=None):
        x0, y0, lines = drawing
        for dy, line in enumerate(lines):
            for dx, ch in enumerate(line):
                if ch == " ":
                    continue
                if ch in LEAF_LEVEL:
                    level = LEAF_LEVEL[ch]
                    if level > 0:
                        level = max(1, level - darker)
                    ch = LEAF[level]
                if only_on is None or self.get(x0 + dx, y0 + dy) in only_on:
                    self.put(x0 + dx, y0 + dy, ch)


def soften(px, cloud):
    """A quarter shade of blue before and after each step of a cloud's top
    and ends, a cell at a time, so its outline rises in a ramp instead of
    whole-cell stairs."""
    x0, y0, lines = cloud
    for y in range(y0 - y0 % 2, y0 + len(lines) + 1, 2):
        for x in range(1, COLUMNS - 1):
            here = px.get(x, y), px.get(x, y + 1)
            if here != (".", "."):
                continue
            for d in (1, -1):
                n = px.get(x + d, y), px.get(x + d, y + 1)
                if (n[0] in "bH" or n[1] in "bH") and y >= 12:
                    px.put(x, y, "h")
                    px.put(x, y + 1, "h")
                    break


def moon_rim(px):
    """The moon's circle carried by a rim of solid blue between it and the
    quarter-shade glow."""
    lit = set("lWw")
    for y in range(70, 110):
        for x in range(52, 80):
            if px.get(x, y) in "hH" and any(px.get(x + dx, y + dy) in lit
                                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                px.put(x, y, "b")


def bough_edge(px):
    """The bough's underside in dark grey, so it parts from the blue glow."""
    x0, y0, lines = maps.BOUGH
    for dy, line in enumerate(lines):
        for dx, ch in enumerate(line):
            below = lines[dy + 1][dx] if dy + 1 < len(lines) and dx < len(lines[dy + 1]) else " "
            if ch == "k" and below == " " and px.get(x0 + dx, y0 + dy + 1) in "hb":
                px.put(x0 + dx, y0 + dy + 1, "d")


def root_shadow(px):
    """Between the roots at the trunk's foot the far hills give way to the
    dark of the mound's shadow."""
    bark = set("kaneY")
    for y in range(114, 128):
        row = px.p[y]
        for x in range(12, 50):
            if row[x] in "hHb" and any(row[x - d] in bark for d in range(1, 6)) \
                    and any(row[x + d] in bark for d in range(1, 6) if x + d < COLUMNS):
                row[x] = "k"


MOON_X, MOON_Y = 67.5, 90.0  # the moon's centre in pixels


def near_moon(x, y, radius):
    """Within radius columns of the moon's centre (a pixel is half as high
    as wide, and the screen's pixels a fifth taller than wide)."""
    return (x - MOON_X) ** 2 + ((y - MOON_Y) * 0.6) ** 2 <= radius ** 2


def halo(px):
    """The glow round the moon as a round ring of quarter shade, whole
    cells, drawn only on the night sky."""
    for y in range(60, 122, 2):
        for x in range(50, 79):
            if near_moon(x, y + 1, 11.6) and px.get(x, y) == "." and px.get(x, y + 1) == ".":
                c = "H" if near_moon(x, y + 1, 9.9) else "h"
                px.put(x, y, c)
                px.put(x, y + 1, c)


def terminator(px):
    """The moon's shaded left limb bounded by a curve: grey left of it, a
    half shade of white on it, white beyond; the seas on the right kept."""
    x0, y0, lines = maps.MOON
    for dy, line in enumerate(lines):
        y = y0 + dy
        cy = ((y0 + dy) | 1) - MOON_Y  # a cell's two pixels alike
        k = max(0.0, 1 - (cy / 14.5) ** 2) ** 0.5
        edge = MOON_X - 5.2 * k - 2.2
        for dx, ch in enumerate(line):
            x = x0 + dx
            if ch == " " or x > MOON_X:
                continue
            px.put(x, y, "l" if x < edge - 0.5 else "w" if x < edge + 0.7 else "W")


def crown(px, crown, back):
    """A crown of clumps in one way: flat green, each clump shaded only along
    its lower-left curve (away from the moon) - green, half shade, quarter
    shade - and parted from the clump it overlaps by a black line there.
    The crown behind is shaded a pixel deeper."""
    own = {}
    for i, (name, x0, y0, _) in enumerate(crown):
        for dy, line in enumerate(maps.CLUMPS[name]):
            for dx, ch in enumerate(line):
                if ch not in " 0":
                    own[(x0 + dx, y0 + dy)] = i
    # each clump's square corners chipped by a pixel, so its top and
    # bottom round off in half-block steps
    chip = []
    for (x, y), i in own.items():
        same = lambda dx, dy: own.get((x + dx, y + dy)) is not None
        if (not same(0, -1) or not same(0, 1)) and (not same(-1, 0) or not same(1, 0)):
            chip.append((x, y))
    for q in chip:
        del own[q]
    for (x, y), i in own.items():
        # Along the light's line (from the moon at the upper right to the
        # lower left): how far to the clump's shadowed rim and to its lit
        # rim. Their ratio places the pixel on the form, so the tones run
        # in bands that follow each clump's curve.
        exit_at, into = 16, None
        for s in range(1, 16):
            o = own.get((x - (s + 1) // 2, y + s))
            if o != i:
                # a clump in front of this one casts no edge on it
                if o is None or o < i:
                    exit_at, into = s, o
                break
        lit_at = 16
        for t in range(1, 16):
            o = own.get((x + (t + 1) // 2, y - t))
            if o != i:
                if o is None or o < i:
                    lit_at = t
                break
        if near_moon(x, y, 13.5):
            continue  # a band of night kept between the leaves and the glow
        behind = px.get(x - (exit_at + 1) // 2, y + exit_at)
        if back:
            code = "k" if exit_at <= 1 else "G" if lit_at <= 1 else "3" if lit_at <= 3 else "g"
        elif exit_at <= 1 and (into is not None or behind in "gG13q"):
            code = "k"  # the parting from the clump behind
        elif exit_at <= 1:
            code = "k"  # the underside stepped in half blocks over black
        elif lit_at <= 2:
            code = "G"  # light green where it faces the moon
        elif lit_at <= 4:
            code = "3"  # and a half shade into the green behind it
        else:
            code = "g"
        px.put(x, y, code)


# The bank's layers, each at a fixed fraction of the way from the crest to
# the near edge, so they curve with its oval; long, and only a few.
STRATA = [(0.5, 24, 46), (0.46, 52, 69), (0.72, 12, 33)]
# A dark blue ripple round the moon's reflection (cell row, first, last column, 0-based).
GLOW_RIPPLES = [(60, 60, 62), (60, 74, 76), (61, 62, 63), (61, 73, 74), (62, 63, 64), (62, 72, 73),
                (63, 65, 65), (63, 71, 72), (64, 66, 67), (64, 70, 71), (59, 61, 63), (59, 72, 75)]
# the far side from its edge inwards: a crisp three-quarter shade, then
# into the dark and back up through half and three-quarter shade to brown
# Taller tufts, each its own: leaning to the moon or away, and a few in
# front of the stones (placed by their foot: x, pixel row of the foot).
TALL_TUFTS = [
    (21, None, ["      G ", "     G  ", "  g  G  ", "  g Gg G", " gg GgG ", "gGgGgGgg"]),
    (11, None, ["g     ", " g  g ", " gG g ", "  gGgG", " ggGgg"]),
    (66, None, ["   G  ", "   G  ", " g G g", " gGgGg"]),
    (14, 139, ["  g   ", " gg  G", "gGg GG", "gGgGgG"]),
    (57, 142, ["G    ", "G  g ", " G gg", " GgGg", "gGgGg"]),
    (68, 143, ["    g", "  G g", " GG g", "gGgGg"]),
]
RAMP = {1: "D", 2: "Da", 3: "DAa", 4: "DAaD", 5: "DkAaD", 6: "DkAAaD", 7: "DkkAaDD"}


def trunk(px):
    """The trunk's spans: a black outline, the far side shaded to black
    inside the form (three-quarter, half, quarter shade of brown), brown
    across the middle; the flare's toes parted from the bank by black."""
    for row, l, r in TRUNK_BODY + TRUNK_LIMB:
        lead = LEFT_SHADE.get(row, "kD") if l < 44 else "kD"
        codes = lead + "n" * (r - l) + "k"
        codes = codes[: r - l] + "k"
        for i, code in enumerate(codes):
            px.put(l + i, 2 * row - 2, code)
            px.put(l + i, 2 * row - 1, code)
    for row, l, r, which in maps.TRUNK_GAPS:
        for x in range(l, r + 1):
            for half in (0, 1):
                if which in (half, 2):
                    px.put(x, 2 * row - 2 + half, "k")
    # a dark line parting the bark from the leaves behind it
    for row, l, r in TRUNK_BODY + TRUNK_LIMB:
        for x in (l - 1, r + 1):
            if 39 <= row <= 52 and px.get(x, 2 * row - 2) in "gG13q":
                px.put(x, 2 * row - 2, "k")
                px.put(x, 2 * row - 1, "k")
    flare = {}
    for y, spans in FLARE:
        for l, r in spans:
            sh = max(1, (r - l) // 6)
            for x in range(l, r + 1):
                d = x - l
                if x in (l, r):
                    code = "k"
                elif x < 22:
                    code = "a" if d > 1 else "A"
                elif d <= sh:
                    code = "D" if d == sh else "a"
                else:
                    code = "n"
                flare[(x, y)] = code
    for (x, y), code in flare.items():
        # the moon side's toes catch the light on their tops
        if x >= 44 and (x, y - 1) not in flare and (x + 1, y) in flare:
            code = "l"
        px.put(x, y, code)
    # the bank round the foot darkened: black against the bark, a half
    # shade beyond, so the roots stand on the ground and not in it
    for (x, y) in list(flare):
        for dx, dy in ((0, 1), (0, 2), (0, 3), (-1, 0), (1, 0), (-2, 0), (2, 0), (-1, 1), (1, 1)):
            q = (x + dx, y + dy)
            if q in flare or q[1] < maps.GROUND_TOP[min(79, max(0, q[0]))]:
                continue
            near = abs(dx) <= 1 and dy <= 1
            if near:
                px.put(q[0], q[1], "k")
            elif px.get(*q) in "neE":
                px.put(q[0], q[1], "a")
    # the rim's moonlit line carried down the body's right steps to the flare
    prev_r = None
    for row, l, r in TRUNK_BODY:
        if row >= 55 and prev_r is not None:
            for x in range(prev_r, r):
                px.put(x, 2 * row - 2, "l")
        prev_r = r
    for code, pts in STRANDS:
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            n = max(abs(xb - xa), abs(yb - ya))
            for i in range(n + 1):
                x = round(xa + (xb - xa) * i / n)
                y = round(ya + (yb - ya) * i / n)
                if px.get(x, y) == "n":
                    px.put(x, y, code)
    px.place(KNOT)


def trunk_rims(cv, px):
    """Moonlight on the trunk's upper right as a half column of light grey,
    broken and then stopping on the way down; the bark's cracks as black
    half columns; the far edge's steps halved; three yellow glints."""
    n = 0
    right = dict((row, r) for row, l, r in TRUNK_BODY)
    limb = dict((row, r) for row, l, r in TRUNK_LIMB)
    for spans in (right, limb):
        for row, r in spans.items():
            if row > 53:
                continue  # the moonlight thins out down the trunk
            below = spans.get(row + 1, r)
            # the step's top in a thin light line, its end a half column
            for x in range(max(below, r - 4), r - 1):
                if row <= 47 and px.get(x, 2 * row - 2) == "n":
                    cv.cell(row, x + 1, UPPER, LGREY, BROWN)
            side_cell(cv, row, r, BROWN, LGREY)
            n += 1
    prev = None
    for row, l, r in TRUNK_BODY:
        if prev is not None and l < prev:
            bg = SOLID.get(px.get(l - 1, 2 * row - 1), BLACK)
            if bg != BLACK:
                side_cell(cv, row, l + 1, bg, BLACK)
        prev = l
    spans = dict((row, (l, r)) for row, l, r in TRUNK_BODY)
    for f, r0, r1 in CRACKS:
        for row in range(r0, r1 + 1):
            l, r = spans[row]
            x = l + round(f * (r - l))
            if px.get(x, 2 * row - 2) == "n":
                side_cell(cv, row, x + 1, BLACK, BROWN)
    for row, x in GLINTS:
        side_cell(cv, row, x + 1, BROWN, YELLOW)
    return n


def earth(x, y, top):
    """The earth's tone: lit on the crest and towards the moon, shading to
    black at the picture's edges, downwards and in the tree's shadow."""
    depth = y - top
    v = 3.3 - max(0, depth - 3 - maps.SOIL[x]) * 0.16 + (x - 40) * 0.012
    edge = min(x, 2 * (79 - x))  # the moon side stays lit nearer the edge
    v -= max(0, 16 - edge) * 0.16
    if 6 <= x <= 25 and depth < 9:
        v -= 0.9  # the tree's shadow, cast away from the moon
    if 20 <= x <= 50 and depth < 6:
        v -= 1.2  # the roots' own shade, so they stand out of the mound
    # No quarter-shade band: brown gives way to one ragged band of half
    # shade, then to black, so the island ends in a shadow, not in stripes.
    return "n" if v >= 2.0 else "a" if v >= 1.3 else "k"


# The far shore's foot a pixel up or down a column (0-3), in spits and bays.
SHORE_LINE = "11122221111000112222333221111122211100011112222111110001222332111122211000111122"
# Glints along the crest (first, last column, pixel rows below the top, codes).
CREST_GLINTS = [
    (44, 47, 0, "lll "), (50, 55, 0, "lWWl  "), (58, 60, 1, "ll "), (62, 67, 0, "lWWWl "),
    (69, 71, 1, "Yl "), (73, 79, 0, "lWWWWYl"), (48, 49, 1, "l "), (76, 78, 2, "ll "),
]
# The moon's reflection: staggered broken dashes, white and grey under the
# moon, cyan and then blue as they go down and out.
REFLECTION = (57, 119, [
    "     llWWWWWWWWl       ",
    "                       ",
    "   c   lWWWW lWWl  cc  ",
    "                       ",
    "       lWl  llWlc      ",
    "  b  cc              b ",
    "          lWll  c      ",
    "      c                ",
    "   b     ccl  cc   b   ",
    "                       ",
    "       bb   ccc        ",
    "             b    bb   ",
    "        bb  b          ",
])
# Long thin ripples across the lake (x, pixel row, dash).
LAKE_RIPPLES = [(45, 121, "bbbbbbbbbb"), (49, 124, "bbbbbbb"), (41, 123, "bbbb"), (76, 126, "bbbb")]


def ground(px):
    for x in range(COLUMNS):
        rt = maps.RIDGE_TOP[x]
        # The far hills: their moonlit tops in blue, shading down into
        # the dark.
        # The far shore: solid dark blue down to the water's edge, flat
        # below, its top following the ridge.
        shore = maps.SHORE - 1 + int(SHORE_LINE[x])
        for y in range(rt, HEIGHT):
            px.put(x, y, "b" if y < max(shore, rt + 2) else "k")
        top = maps.GROUND_TOP[x]
        bottom = maps.BANK_BOTTOM[x]
        for y in range(top, HEIGHT):
            face = (bottom - (y | 1)) // 2  # cells above the near edge
            if y > bottom:
                code = "k"  # the lake under the bank's near edge
            elif face < 3 and 3 < x < 77:
                code = "AaD"[face]  # the front face into the dark
            else:
                # One tone a cell, taken at its lower pixel, so the shades stay whole.
                code = earth(x, y | 1, top)
                if code == "k" or (code == "a" and y >= bottom - 9 and 16 < x < 70):
                    code = "a" if x < 16 or x > 69 else "n"
                for f, first, last in STRATA:
                    if first <= x <= last and y | 1 == round(top + f * (bottom - top)) | 1:
                        code = "D" if x in (first, last) else "a"  # a layer along the oval
            px.put(x, y, code)
    # moonlight on the crest: broken glints tapering away from the moon
    for first, last, dy, codes in CREST_GLINTS:
        for x in range(first, last + 1):
            c = codes[min(len(codes) - 1, x - first)]
            if c != " ":
                px.put(x, maps.GROUND_TOP[x] + dy, c)


def to_canvas(px):
    cv = Canvas(ROWS, seed=2)
    for row in range(1, ROWS + 1):
        for x in range(COLUMNS):
            t, b = px.get(x, 2 * row - 2), px.get(x, 2 * row - 1)
            if t == b and t in SHADE:
                char, fg, bg = SHADE[t]
                cv.cell(row, x + 1, char, fg, bg)
                continue
            cv.px[2 * row - 2][x] = solid(t, b)
            cv.px[2 * row - 1][x] = solid(b, t)
    return cv


def solid(code, other):
    """A pixel's colour; a shade beside another tone in its cell gives the one
    of its two colours that parts it from the other."""
    if code in SOLID:
        return SOLID[code]
    char, fg, bg = SHADE[code]
    o = SOLID.get(other)
    if o is None:
        o = SHADE[other][1]
    if o == fg:
        return bg
    if o == bg:
        return fg
    return fg if char != LIGHT else bg


def side_cell(cv, row, column, left, right):
    """A cell split down the middle; the brighter half is the foreground."""
    if left >= 8 and right >= 8:
        left, right = (dark_of(left), right) if LUMA[left] < LUMA[right] else (left, dark_of(right))
    if left >= 8 or (right < 8 and left != BLACK):
        cv.cell(row, column, LEFT, left, right)
    else:
        cv.cell(row, column, RIGHT, right, left)


def owl_back(cv, px):
    """The owl's back and the bough's end against the moon stepped by half
    columns where the black edge falls back a cell."""
    def edge(row):
        for x in range(72, 62, -1):
            if px.get(x, 2 * row - 2) in "kd" and px.get(x, 2 * row - 1) in "kd":
                return x
        return None
    # the folded wing's line half a column thin
    for row in range(40, 50):
        for x in range(62, 74):
            if px.get(x, 2 * row - 2) == "d" and px.get(x, 2 * row - 1) == "d":
                side_cell(cv, row, x + 1, BLACK, DGREY)
    for row in range(41, 50):
        here, below = edge(row), edge(row + 1)
        if here is not None and below is not None and below < here and px.get(here + 1, 2 * row - 1) in "Wwl":
            side_cell(cv, row + 1, here + 1, BLACK, WHITE)


def caption(cv, row, column):
    def colour_of(i, ch):
        if i < 12:
            return LCYAN if ch.isupper() else CYAN
        if ch.isdigit():
            return LBLUE
        return LBLUE if ch.isupper() else CYAN
    draw_caption(cv, row, column, colour_of)


def main():
    px = Pixels()
    ground(px)
    px.place(maps.MOON)
    terminator(px)
    halo(px)
    moon_rim(px)
    px.place(REFLECTION, only_on="k")
    for x, y, dash in LAKE_RIPPLES:
        px.place((x, y, [dash]), only_on="k")
    px.place(maps.BOUGH)
    bough_edge(px)
    px.place(maps.OWL)
    crowns = maps.CROWNS
    crown(px, crowns[0], True)
    px.place(maps.TRUNK[0])  # the low limb into the left crown
    root_shadow(px)
    for c in crowns[1:]:
        crown(px, c, False)
    trunk(px)
    for sprig in maps.SPRIGS:
        px.place(sprig, only_on=".")
    # (the hollows and pebbles of GROUND_BITS read as holes in the bank;
    # the furrows carry its surface now)
    for x, y, lines in maps.STONES:
        px.place((x, y, lines))
    for name, x in maps.TUFT_PLACES:
        lines = maps.TUFTS[name]
        px.place((x, maps.GROUND_TOP[x] - len(lines) + 1, lines))
    for x, foot, lines in TALL_TUFTS:
        if foot is None:
            foot = maps.GROUND_TOP[x + len(lines[-1]) // 2]
        px.place((x, foot - len(lines) + 1, lines))
    for cloud in (CLOUD, WISP, WISP2):
        px.place(cloud)
    soften(px, CLOUD)  # only the bank's soft top eases into the night
    for star in maps.BIG_STARS:
        px.place(star)
    for x, y, c in maps.STARS:
        if px.get(x, y) == ".":
            px.put(x, y, c)
    # Rows 1-5 empty; row 6 only its star.
    for y in range(10):
        px.p[y] = ["."] * COLUMNS
    cv = to_canvas(px)
    for row, column, left, right in maps.SIDES:
        side_cell(cv, row, column, SOLID[left], SOLID[right])
    trunk_rims(cv, px)
    owl_back(cv, px)
    for row in range(6, 26):
        if row != 21:
            cv.clear_cell(row, 80)
    for column in range(53, 81):
        cv.clear_cell(35, column)
    caption(cv, 35, 54)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "Old Oak under the Moon")
    print("demoted", canvas.demoted)
