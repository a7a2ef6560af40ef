"""Screen 1, the title: the VaLMoRiX logo in chrome with a drop shadow,
magenta speed strokes, and the spaced PRESENTS line under it."""

from canvas import *

# One letterform design on the half-block grid: stems two columns wide, bars
# two pixel rows high (a pixel of 25-row text is about square), outer corners
# rounded by one stepped pixel. Capitals stand 15 pixels high (the top of text
# row 7 to the top of row 14), lower case 11 on the same baseline, so that the
# drop shadow still fits on row 14 and row 15 stays empty.
GLYPHS = {
    "V": ["##...##"] * 5 + [".##.##."] * 4 + ["..###.."] * 4 + ["...#..."] * 2,
    "a": [".####.", ".#####", "....##", "....##", ".#####", "######",
          "##..##", "##..##", "##..##", "######", ".#####"],
    "L": ["##..."] * 13 + ["#####", ".####"],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##.#.##"] + ["##...##"] * 10,
    "o": [".####.", "######"] + ["##..##"] * 7 + ["######", ".####."],
    "R": ["#####.", "######", "##..##", "##..##", "##..##", "######", "#####.",
          "##.##."] + ["##..##"] * 7,
    "i": ["##"] * 2 + [".."] * 2 + ["##"] * 11,
    "X": ["##..##"] * 4 + [".####."] * 2 + ["..##.."] * 3 + [".####."] * 2 + ["##..##"] * 4,
}

WORD = "VaLMoRiX"
LEFT_COLUMN = 14
BASELINE = 26  # pixel row of the letters' last row: the top half of text row 14
# The a tucks under the V's right arm: no column between them.
KERN = {"V": 0}

# One chrome ramp for the whole word, by pixel row, so that capitals and
# lower case read as one piece of metal: a white sky turning light grey, then
# below a horizon at the same height in every letter the cyan ground's
# reflection, light in the middle and dark at the rim. Lower case starts on a
# white row, and every top edge is white, so each letter is lit at its top.
# Within a cell (pixel rows 2k, 2k+1) two different bright tones never meet:
# white over light grey, light grey over cyan, cyan under light cyan.
RAMP = {12: WHITE, 13: WHITE, 14: WHITE, 15: WHITE, 16: WHITE, 17: LGREY,
        18: WHITE, 19: LGREY, 20: LGREY, 21: LGREY, 22: LGREY,
        23: CYAN, 24: CYAN, 25: LCYAN, 26: CYAN}
# Lit from the upper left: a stroke's left edge one step lighter, its right
# edge one step darker.
LIFT = {LGREY: WHITE, CYAN: LCYAN}
DROP = {LCYAN: CYAN}


def counters(glyph, x, top):
    """The pixels a glyph closes in (the holes of a, o, R): no shadow falls
    there, so they stay open and black."""
    w, h = len(glyph[0]), len(glyph)
    solid = {(gx, gy) for gy in range(h) for gx in range(w) if glyph[gy][gx] == "#"}
    outside, todo = set(), [(-1, -1)]
    while todo:
        p = todo.pop()
        if p in outside or p in solid or not (-1 <= p[0] <= w and -1 <= p[1] <= h):
            continue
        outside.add(p)
        todo += [(p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)]
    return {(x + gx, top + gy) for gy in range(h) for gx in range(w)
            if (gx, gy) not in solid and (gx, gy) not in outside}


HOLES = set()


def letter_pixels():
    pixels = set()
    x = LEFT_COLUMN - 1
    for ch in WORD:
        glyph = GLYPHS[ch]
        top = BASELINE - len(glyph) + 1
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    pixels.add((x + gx, top + gy))
        HOLES.update(counters(glyph, x, top))
        x += len(glyph[0]) + KERN.get(ch, 1)
    return pixels


def partner(py):
    return py + 1 if py % 2 == 0 else py - 1


def tone(pixels, px, py):
    base = RAMP[py]
    if (px, py - 1) not in pixels and base in (WHITE, LGREY):
        return WHITE  # a lit top edge
    if (px - 1, py) not in pixels and base in LIFT:
        return LIFT[base]
    if (px + 1, py) not in pixels and base in DROP:
        return DROP[base]
    return base


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    pixels = letter_pixels()
    # The drop shadow, one pixel to the lower right, under the letters.
    for (px, py) in pixels:
        shadow = (px + 1, py + 1)
        if shadow not in pixels and shadow not in HOLES:
            cv.set(*shadow, DGREY)
    tones = {p: tone(pixels, *p) for p in pixels}
    # Where a lifted or lit tone would meet another bright tone in its cell,
    # it keeps the band's own.
    for (px, py), colour in list(tones.items()):
        other = tones.get((px, partner(py)))
        if other is not None and colour >= 8 and other >= 8 and colour != other:
            own = RAMP[py]
            tones[(px, py)] = own if own < 8 or own == other else dark_of(colour)
    for p, colour in tones.items():
        cv.set(*p, colour)
    # Glints: a twinkle (a thin white cross) standing on two top corners in
    # row 6, the only art there, which keeps that row light; one caught in
    # the reflection of the o.
    for column in (14, 40):
        cv.cell(6, column, 0xC5, WHITE)
    cv.set(41, 23, WHITE)
    # Speed strokes: bright by the logo, fading outwards.
    left = {8: (9, 13), 9: (5, 13), 10: (7, 13), 11: (3, 13), 12: (6, 13), 13: (4, 12), 14: (8, 13)}
    right = {8: (67, 72), 9: (67, 77), 10: (67, 74), 11: (67, 79), 12: (67, 75), 13: (68, 78), 14: (67, 79)}
    for row, (a, b) in left.items():
        for column in range(a, b + 1):
            d = b - column
            fg = LMAGENTA if d < 3 else MAGENTA if d < 6 else DGREY
            cv.cell(row, column, STROKE, fg)
    for row, (a, b) in right.items():
        for column in range(a, b + 1):
            d = column - a
            fg = LMAGENTA if d < 3 else MAGENTA if d < 7 else DGREY
            cv.cell(row, column, STROKE, fg)
    # Row 14's art ends bold (its last stroke is dark grey), so the PRESENTS
    # line's first colour needs no bold of its own.
    letters = "P R E S E N T S"
    colours = [LGREEN, 0, GREEN, 0, GREEN, 0, DGREY, 0, DGREY, 0, GREEN, 0, GREEN, 0, LGREEN]
    cv.text(16, 32, letters, colours)
    return cv


if __name__ == "__main__":
    import sys
    canvas = main()
    write_ans(canvas, sys.argv[1], "VaLMoRiX title")
    print("demoted", canvas.demoted)
