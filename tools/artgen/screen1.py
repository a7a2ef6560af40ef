"""Screen 1, the title: the VaLMoRiX logo in chrome, drawn letter by letter
as pixel maps, with a shadow fading into the black, magenta speed strokes
and the spaced PRESENTS line under it."""

from canvas import *

# The letters, drawn by hand on the half-block grid (a pixel of 25-row text is
# about square). Capitals stand 15 pixels high, from the top of text row 7 to
# the top half of row 14, lower case 11 on the same baseline; the shadow takes
# the bottom half of row 14, and row 15 stays empty. Strokes are three pixels
# thick but not everywhere: a dot knocked off here, a thicker down-stroke
# there, as a hand leaves them. The V's left arm flares out into a spur, the
# X's right foot runs out into a swash under the strokes.
V = [
    "####.....###",
    "..###....###",
    "..###....##.",
    "..####..###.",
    "...###..###.",
    "...####.##..",
    "...####.##..",
    "....###.##..",
    "....######..",
    "....#####...",
    ".....####...",
    ".....###....",
    ".....###....",
    "......##....",
    "......#.....",
]
A = [
    ".####..",
    "######.",
    "#...###",
    "....###",
    ".######",
    "###.###",
    "##..###",
    "##..###",
    "###.###",
    "#######",
    ".###.##",
]
L = [
    "###",
    "###",
    "###",
    "###",
    "###",
    "####",
    "###",
    "###",
    "###",
    "###",
    "###",
    "###",
    "###",
    "#####",
    ".####",
]
M = [
    "###.......###",
    "####.....####",
    "#####...#####",
    "######.######",
    "###.#####.###",
    "###..###..###",
    "###...#...###",
    "###.......###",
    "###.......###",
    "###.......###",
    "###......####",
    "###.......###",
    "###.......###",
    "###.......###",
    "###.......###",
]
O = [
    "..####..",
    ".######.",
    "###..###",
    "##....##",
    "##....##",
    "###...##",
    "##....##",
    "##....##",
    "###..###",
    ".######.",
    "..####..",
]
R = [
    "######.",
    "#######",
    "###..##",
    "###..##",
    "###..##",
    "###.##.",
    "#####..",
    "######.",
    "###.##.",
    "###.###",
    "###..##",
    "###..##",
    "###..###",
    "###...##",
    "###...###",
]
I = [
    ".##",
    "###",
    "...",
    "...",
    "###",
    "###",
    "###",
    "###",
    "###",
    "###",
    "###",
    "####",
    "###",
    "###",
    "###",
]
X = [
    "###.....##",
    ".###...###",
    ".###...##.",
    "..###.##..",
    "..#####...",
    "...####...",
    "...###....",
    "...####...",
    "..######..",
    "..##..###.",
    ".###...##.",
    ".##....###",
    "###.....###",
    "###.....#####",
    "##.......####",
]

TOP = 12  # pixel row of the capitals' top (text row 7)
BASE = 26  # pixel row of the baseline (top half of text row 14)

# Each letter: its map, the column of its left edge, and where the chrome
# meets the cyan across it: the band's pixel row at the letter's left, middle
# and right. Every letter dips its own way: the V's follows its arms down,
# the M's sags in the middle, the o's lifts, the R's falls to the leg.
LETTERS = [
    ("V", V, 4, (19.6, 22.4, 19.2)),
    ("a", A, 15, (21.2, 20.6, 21.8)),
    ("L", L, 23, (18.8, 20.2, 22.6)),
    ("M", M, 29, (20.4, 22.6, 19.8)),
    ("o", O, 42, (22.2, 20.8, 21.4)),
    ("R", R, 50, (19.4, 20.6, 22.8)),
    ("i", I, 59, (21.8, 21.6, 20.4)),
    ("X", X, 62, (20.2, 21.8, 19.4)),
]

# The chrome ramp: white sky, light grey, the band into the cyan of the
# ground's reflection, light cyan, and a cyan rim at the foot.
TONES = [WHITE, LGREY, CYAN, LCYAN]


def band_row(letter, fx):
    left, middle, right = letter[3]
    if fx < 0.5:
        return left + (middle - left) * (fx / 0.5)
    return middle + (right - middle) * ((fx - 0.5) / 0.5)


def letter_pixels():
    """(x, y) -> (letter index, local x fraction); earlier letters in front."""
    owner = {}
    for index, letter in enumerate(LETTERS):
        _, glyph, left, _ = letter
        top = BASE - len(glyph) + 1
        width = max(len(line) for line in glyph)
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                p = (left + gx - 1, top + gy)
                if mark == "#" and p not in owner:
                    owner[p] = (index, gx / max(1, width - 1))
    return owner


def soft_step(y, at, width):
    return min(1.0, max(0.0, (y - at) / width + 0.5))


def ramp_level(letter, fx, y):
    """Where the chrome stands at pixel height y (continuous): 0 white, 1
    light grey, 2 cyan, 3 light cyan."""
    top = BASE - len(letter[1]) + 1
    band = band_row(letter, fx)
    # The white of the sky, deeper at the letter's left, shading into the
    # light grey over two cells.
    sky = top + 2.0 + 1.2 * (1.0 - fx)
    v = soft_step(y, sky, 4.0) + soft_step(y, band, 3.6)
    # The ground's reflection: light cyan under the band, a cyan rim at the foot.
    v += soft_step(y, band + 2.6, 2.0) * (1.0 if y < BASE else 0.0)
    return v


def pixel_colour(owner, x, y):
    """A letter pixel's colour, edges lit from the upper left."""
    index, fx = owner[(x, y)]
    letter = LETTERS[index]
    v = ramp_level(letter, fx, y + 0.5)
    mine = lambda p: owner.get(p, (None,))[0] == index
    sky = v < 1.5
    if not mine((x, y - 1)) and sky:
        return WHITE, True  # a lit top edge
    if not mine((x - 1, y)) and (not mine((x - 1, y - 1)) or not mine((x, y - 2))) and sky:
        return WHITE, True  # the top-left corner, and the step of a left edge
    if not mine((x, y + 1)) and not sky:
        return CYAN, True  # the rim at the foot
    return TONES[min(3, int(round(v)))], False


def shade_cell(v):
    """A cell for a ramp level between two tones: solid, or a shade."""
    k = min(2, int(v))
    f = v - k
    if f < 0.16:
        return (FULL, TONES[k], BLACK)
    if f > 0.84:
        return (FULL, TONES[k + 1], BLACK)
    lo, hi = TONES[k], TONES[k + 1]
    # The shade's foreground covers a quarter, half or three quarters.
    if hi >= 8:  # a bright tone can only be the foreground
        fg, bg, cover = hi, lo, f
    else:
        fg, bg, cover = lo, hi, 1.0 - f
    char = LIGHT if cover < 0.4 else MEDIUM if cover < 0.62 else DARK
    return (char, fg, bg)


SHADOWED = {WHITE: LGREY, LGREY: DGREY, CYAN: DGREY, LCYAN: CYAN}


def counters():
    """The pixels the letters close in (inside a, o, R)."""
    solid = set(OWNER)
    outside, todo = set(), [(0, 0)]
    while todo:
        p = todo.pop()
        if p in outside or p in solid or not (0 <= p[0] < COLUMNS and 0 <= p[1] <= BASE + 2):
            continue
        outside.add(p)
        todo += [(p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)]
    return {(x, y) for x in range(COLUMNS) for y in range(TOP, BASE + 1)
            if (x, y) not in solid and (x, y) not in outside}


OWNER = {}


def draw_logo(cv):
    OWNER.update(letter_pixels())
    owner = OWNER
    holes = counters()
    pixels = {p: pixel_colour(owner, *p) for p in owner}
    # A letter in front throws its shadow on the one behind it.
    for (x, y), (index, _) in owner.items():
        for dx, dy in ((1, 0),):
            q = (x + dx, y + dy)
            if q in owner and owner[q][0] > index:
                pixels[q] = (SHADOWED.get(pixels[q][0], pixels[q][0]), True)
    for q, (colour, _) in list(pixels.items()):
        if colour == DGREY:
            pixels[q] = (DGREY, True)
    # The drop shadow: dark grey one pixel down and right, then a shade
    # further out, fading into the black (not inside the counters).
    shadow = set()
    for (x, y) in owner:
        q = (x + 1, y + 1)
        # Not into a one-pixel notch nor a counter: it would close it.
        if q not in owner and q not in holes and q[1] <= BASE + 1 and (q[0] + 1, q[1]) not in owner:
            shadow.add(q)
    for row in range(6, 15):
        for column in range(1, COLUMNS + 1):
            x, top, bottom = column - 1, 2 * row - 2, 2 * row - 1
            pt, pb = (x, top) in owner, (x, bottom) in owner
            if pt and pb and owner[(x, top)][0] == owner[(x, bottom)][0] \
                    and not pixels[(x, top)][1] and not pixels[(x, bottom)][1]:
                index, fx = owner[(x, top)]
                cv.cell(row, column, *shade_cell(ramp_level(LETTERS[index], fx, bottom)))
                continue
            ct = pixels[(x, top)][0] if pt else (DGREY if (x, top) in shadow else BLACK)
            cb = pixels[(x, bottom)][0] if pb else (DGREY if (x, bottom) in shadow else BLACK)
            if ct >= 8 and cb >= 8 and ct != cb:
                # Two bright tones in one cell: the shadow gives way.
                if not pt:
                    ct = BLACK
                elif not pb:
                    cb = BLACK
                else:
                    cb = dark_of(cb)
            if ct != BLACK or cb != BLACK:
                cv.set(x, top, ct)
                cv.set(x, bottom, cb)
                continue
            # The fade: a light shade right of a shadowed cell, clear of the
            # letters and their counters.
            left_shadow = (x - 1, top) in shadow or (x - 1, bottom) in shadow
            if left_shadow and row >= 8 and (x, top) not in holes and (x, bottom) not in holes \
                    and not any((x + k, y) in owner for k in (1, 2) for y in (top, bottom)):
                cv.cell(row, column, LIGHT, DGREY)
    return owner


def draw_glints(cv):
    """Glints, each its own: a star over the V's spur (the only art on row 6,
    whose record has room for little else), a flare on the R's top-left
    corner, a spot in the o's reflection."""
    cv.cell(6, 11, LOWER, WHITE)
    cv.cell(6, 10, STROKE, LGREY)
    cv.cell(6, 12, STROKE, DGREY)
    cv.set(10, 12, WHITE)
    cv.cell(7, 48, STROKE, DGREY)
    cv.cell(7, 49, STROKE, WHITE)
    cv.set(43, 23, WHITE)


def draw_strokes(cv, owner):
    """Speed strokes beside the logo: bright by the letters, fading outwards,
    each its own length, some broken; they stop short of the letters and
    their shadow."""
    def ink(row, column):
        x = column - 1
        return any((x + dx, y) in owner for dx in (-1, 0, 1) for y in (2 * row - 3, 2 * row - 2, 2 * row - 1))

    left = {8: 5, 9: 3, 10: 4, 11: 3, 12: 6, 13: 3, 14: 4}
    gaps = {(9, 6), (11, 7), (13, 5), (13, 8), (14, 9)}
    for row, a in left.items():
        b = a
        while not ink(row, b + 2):
            b += 1
        for column in range(a, b + 1):
            if (row, column) in gaps:
                continue
            d = b - column
            fg = LMAGENTA if d < 2 else MAGENTA if d < 5 else DGREY
            cv.cell(row, column, STROKE, fg)
    right = {8: 76, 9: 79, 10: 77, 11: 78, 12: 75, 13: 0, 14: 79}
    gaps = {(9, 77), (11, 76)}
    for row, b in right.items():
        if not b:
            continue
        a = b
        while not ink(row, a - 2):
            a -= 1
        for column in range(a, b + 1):
            if (row, column) in gaps:
                continue
            d = column - a
            fg = LMAGENTA if d < 2 else MAGENTA if d < 5 else DGREY
            cv.cell(row, column, STROKE, fg)
    # Row 14 ends bold on its last stroke (dark grey), so the PRESENTS line's
    # first colour needs no bold of its own.
    cv.cell(14, 79, STROKE, DGREY)


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    owner = draw_logo(cv)
    draw_glints(cv)
    draw_strokes(cv, owner)
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
    print("demoted", canvas.demoted)
