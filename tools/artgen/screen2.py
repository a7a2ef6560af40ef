"""Screen 2: an old oak on a bank under the full moon.

Everything is drawn by hand as data in screen2_maps.py: the moon and its
glow, the bare bough across it and the owl on it, the far shore and the
moon's broken reflection, the trunk (one span of bark a row, its fork,
grooves and caps), the left limb and the root flare, each leaf clump and
the lit leaf lobes on it, the stones, tufts and roots, the bank's near
edge, furrows and lit rim, the clouds, and the half-column steps placed
cell by cell.
This script only lays them back to front and does the tedious parts: the
trunk's ramp across each span (black outline, quarter and half shade of
brown, brown, a half-shade yellow bevel, a yellow half-column rim), the
crowns' shading (each clump toned by where a pixel sits between its
moonlit upper-right rim and its shadowed lower-left one: light green,
half shade of light green, green, half and quarter shade into black, and
parted by black from the clump behind it), the moon's blue rim, the
bough's grey underside, the clouds' softened steps, the earth's tone,
turning the pixels into cells and writing the file.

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
WISP2 = (18, 54, [
    "          hhhhhhhhh         ",
    "     hhhhhHHHHHHHHHhhh      ",
    "  hhhHHHHHbbbbbbbHHHHHhhhh  ",
    "hhhHHHbbbbbcbbbbccccHHHHhhhh",
    "   hhhhhhcc   cccc  hhhh    ",
])
WISP = (3, 16, [
    "           HHHH         ",
    "        HHHHHHHHH       ",
    "        HHbbbbbbHH  HHH ",
    "   HHH HHbbbbbbbbbHHHHHH",
    "  HHHHHbbbbbbbbbbbbbbbHH",
    " HHbbbbbbbbbbbbbbbbbbbbH",
    "Hbbbbbbbbbbbbbbbbbbbbbbb",
    "hhbbbbbcccbbbbbbccccbbbh",
    " hhhhccccc  hhcccc cchh ",
    "      hh          hh    ",
])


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
            if px.get(x, y) == "h" and any(px.get(x + dx, y + dy) in lit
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
        s = exit_at - (1 if back else 0)
        f = s / (s + lit_at)
        if back:
            f -= 0.1
        if s <= 1 and into is not None:
            code = "k"  # the curved parting from the clump behind
        elif f < 0.16 or s <= 1:
            code = "q"
        elif f < 0.34:
            code = "1"
        elif lit_at <= 1 and not back:
            code = "G"
        elif f > 0.72 and lit_at <= 4:
            code = "3"
        else:
            code = "g"
        px.put(x, y, code)


def trunk(px):
    """The trunk's spans: outline, the shadow ramp (black, quarter, half
    shade of brown), brown, the lit bevel, the yellow rim."""
    for row, l, r, lit in maps.TRUNK_SPANS:
        inner = r - l - 1
        left = "Aa" if inner >= 6 else "a"
        codes = "k" + left + "n" * max(0, inner - len(left) - len(lit)) + lit + "Y"
        for i, code in enumerate(codes[: r - l + 1]):
            px.put(l + i, 2 * row - 2, code)
            px.put(l + i, 2 * row - 1, code)
    for row, l, r, which in maps.TRUNK_GAPS:
        for x in range(l, r + 1):
            for half in (0, 1):
                if which in (half, 2):
                    px.put(x, 2 * row - 2 + half, "k")
    # a dark line parting the bark from the leaves behind it
    for row, l, r, lit in maps.TRUNK_SPANS:
        for x in (l - 1, r + 1):
            if 39 <= row <= 52 and px.get(x, 2 * row - 2) in "gG13q":
                px.put(x, 2 * row - 2, "k")
                px.put(x, 2 * row - 1, "k")
    for row, x, code in maps.GROOVES:
        px.put(x, 2 * row - 2, code)
        px.put(x, 2 * row - 1, code)


def trunk_rims(cv, px):
    """The lit rim as a half column of yellow against the dark."""
    n = 0
    for row, l, r, lit in maps.TRUNK_SPANS:
        if px.get(r, 2 * row - 2) == "Y" and px.get(r, 2 * row - 1) == "Y":
            side_cell(cv, row, r + 1, YELLOW, BLACK)
            n += 1
    # the flare's rim below the spans, where the yellow meets the dark
    for row in range(61, 68):
        for x in range(20, 60):
            if all(px.get(x, y) == "Y" for y in (2 * row - 2, 2 * row - 1)) and \
                    all(px.get(x + 1, y) in "k." for y in (2 * row - 2, 2 * row - 1)):
                side_cell(cv, row, x + 1, YELLOW, BLACK)
                n += 1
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


def ground(px):
    for x in range(COLUMNS):
        rt = maps.RIDGE_TOP[x]
        # The far hills: their moonlit tops in blue, shading down into
        # the dark.
        # The far shore: solid dark blue down to the water's edge, flat
        # below, its top following the ridge.
        for y in range(rt, HEIGHT):
            px.put(x, y, "b" if y < max(maps.SHORE, rt + 2) else "k")
        top = maps.GROUND_TOP[x]
        bottom = maps.BANK_BOTTOM[x]
        for y in range(top, HEIGHT):
            if y > bottom:
                code = "k"  # the lake under the bank's near edge
            elif y >= bottom - 1:
                code = "D"  # the near edge, ending on a half-pixel contour
            elif y == bottom - 3 and (x * 5) % 13 < 9:
                code = "k"  # the lip of the near edge
            else:
                # One tone a cell, taken at its lower pixel, so the shades stay whole.
                code = earth(x, y | 1, top)
                if code == "k" or (code == "a" and y >= bottom - 9 and 16 < x < 70):
                    code = "a" if x < 16 or x > 69 else "n"
                for offset, first, last in maps.STRATA:
                    if first <= x <= last and y == top + offset + maps.STRATA_BEND[x]:
                        code = "k"  # a furrow following the bank's curve
            px.put(x, y, code)
        for y, code in zip(range(top, top + 2), maps.BANK_RIM[x]):
            if code != " ":
                px.put(x, y, code)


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
    px.place(maps.HALO, only_on=".")
    px.place(maps.MOON)
    moon_rim(px)
    px.place(maps.REFLECTION, only_on="k")
    for x, y, dash in maps.RIPPLES:
        px.place((x, y, [dash]), only_on="k")
    px.place(maps.BOUGH)
    bough_edge(px)
    px.place(maps.OWL)
    crowns = maps.CROWNS
    crown(px, crowns[0], True)
    for part in maps.TRUNK + maps.KNOT:
        px.place(part)
    root_shadow(px)
    for c in crowns[1:]:
        crown(px, c, False)
    trunk(px)
    for lobe in maps.LOBES:
        # on the leaves and the sky only: the trunk stands in front
        px.place(lobe, only_on="gG13q.")
    for sprig in maps.SPRIGS:
        px.place(sprig, only_on=".")
    # (the hollows and pebbles of GROUND_BITS read as holes in the bank;
    # the furrows carry its surface now)
    for root in maps.ROOTS:
        px.place(root)
    for x, y, lines in maps.STONES:
        px.place((x, y, lines))
    for name, x in maps.TUFT_PLACES:
        lines = maps.TUFTS[name]
        px.place((x, maps.GROUND_TOP[x] - len(lines) + 1, lines))
    for cloud in (CLOUD, WISP, WISP2):
        px.place(cloud)
        soften(px, cloud)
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
