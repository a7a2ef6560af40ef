"""Screen 1, the title: the VaLMoRiX logo in chrome, magenta speed strokes,
and the spaced PRESENTS line under it."""

from canvas import *

# Letters on a 16-pixel cap height; lower case has a 10-pixel x-height.
GLYPHS = {
    "V": ["##...##"] * 6 + [".##.##."] * 5 + ["..###.."] * 3 + ["...#..."] * 2,
    "a": ["....."] * 6 + ["####.", "...##", "...##", ".####", "##.##", "##.##", "##.##", "##.##", "##.##",
                          ".####"],
    "L": ["##..."] * 14 + ["#####"] * 2,
    "M": ["##...##", "###.###", "#######", "##.#.##"] + ["##...##"] * 12,
    "o": ["......"] * 6 + [".####."] + ["##..##"] * 8 + [".####."],
    "R": ["#####.", "##..##", "##..##", "##..##", "##..##", "##..##", "#####.", "##.##.", "##.##.", "##..##"]
    + ["##..##"] * 6,
    "i": ["##"] * 3 + [".."] * 3 + ["##"] * 10,
    "X": ["##...##"] * 4 + [".##.##."] * 3 + ["..###.."] * 2 + [".##.##."] * 3 + ["##...##"] * 4,
}

WORD = "VaLMoRiX"
TOP = 12  # pixel row of the cap line: the top of text row 7


def chrome(y_in_letter):
    """Sky above, a dark horizon, the cyan ground below: the chrome ramp."""
    bands = [LGREY, WHITE, WHITE, WHITE, WHITE, LGREY, LGREY, LGREY, DGREY, CYAN, LCYAN, LCYAN, LCYAN, CYAN, CYAN,
             CYAN]
    return bands[y_in_letter]


def main():
    cv = Canvas(16, aspect=ASPECT_25)
    x = 14
    letter_px = set()
    for ch in WORD:
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    letter_px.add((x + gx, TOP + gy))
        x += len(glyph[0]) + 1
    right_edge = x - 2
    for (px, py) in letter_px:
        tone = chrome(py - TOP)
        left_open = (px - 1, py) not in letter_px
        if left_open and tone == LGREY:
            tone = WHITE  # the light comes from the left: stems catch it on their left side
        cv.set(px, py, tone)
    # A gleam on the i's dot reaching into row 6.
    i_x = 14 + sum(len(GLYPHS[c][0]) + 1 for c in WORD[:WORD.index("i")])
    cv.set(i_x, 11, LGREY)
    cv.set(i_x + 1, 11, LGREY)
    cv.set(i_x, 12, WHITE)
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
