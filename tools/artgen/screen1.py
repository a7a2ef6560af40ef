"""Screen 1, the title: the VaLMoRiX logo in chrome, magenta speed strokes,
and the spaced PRESENTS line under it."""

from canvas import *

# Letters on a 16-pixel cap height (text rows 7 to 14); lower case stands on
# the same baseline with an 11-pixel x-height. Stems are two columns wide.
GLYPHS = {
    "V": ["##...##"] * 6 + [".##.##."] * 5 + ["..###.."] * 5,
    "a": ["......"] * 4 + [".####.", "....##", "....##", ".#####"] + ["##..##"] * 7 + [".#####"],
    "L": ["##..."] * 14 + ["#####"] * 2,
    "M": ["##...##", "###.###", "#######", "##.#.##"] + ["##...##"] * 12,
    "o": ["......"] * 4 + [".####."] + ["##..##"] * 10 + [".####."],
    "R": ["#####."] + ["##..##"] * 5 + ["#####.", "##.##."] + ["##..##"] * 8,
    "i": ["##"] * 2 + [".."] * 2 + ["##"] * 12,
    "X": ["##..##"] * 4 + [".####."] * 2 + ["..##.."] * 4 + [".####."] * 2 + ["##..##"] * 4,
}

WORD = "VaLMoRiX"
LEFT_COLUMN = 14
TOP = 12  # pixel row of the cap line: the top of text row 7
HEIGHT = 16

# Light from above: the sky half runs white to light grey down to a dark grey
# horizon; below it the ground half reflects in cyan. Each half has its own
# ramp, dark to light, and a band index into it per pixel row; edges move a
# step along the ramp (lit left and top, shaded right and bottom). Bright
# pixels of one cell never meet: in each half only one ramp step is dark.
BANDS = [WHITE, WHITE, WHITE, LGREY, WHITE, LGREY, LGREY, DGREY,
         CYAN, CYAN, CYAN, LCYAN, LCYAN, LCYAN, LCYAN, LCYAN]
# Lit from the upper left: a band's tone one step up on the left edge of a
# stroke, one step down on its right edge (never two bright tones in a cell).
LIFT = {LGREY: WHITE, CYAN: LCYAN}
DROP = {LCYAN: CYAN, WHITE: LGREY}


def letter_pixels():
    pixels = set()
    x = LEFT_COLUMN - 1
    for ch in WORD:
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    pixels.add((x + gx, TOP + gy))
        x += len(glyph[0]) + 1
    return pixels


def tone(pixels, px, py):
    base = BANDS[py - TOP]
    if (px - 1, py) not in pixels and base == CYAN:
        return LIFT.get(base, base)
    if (px + 1, py) not in pixels and base == LCYAN:
        return DROP[base]
    return base


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    pixels = letter_pixels()
    for (px, py) in pixels:
        cv.set(px, py, tone(pixels, px, py))
    # A glint on the i's dot reaching into row 6.
    i_x = LEFT_COLUMN - 1 + sum(len(GLYPHS[c][0]) + 1 for c in WORD[:WORD.index("i")])
    cv.set(i_x, 11, LGREY)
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
