"""A half-block pixel canvas for 80-column ANSI art, and its writer.

The canvas is 80 pixels wide and two pixels per text row high; each pixel is
one of the 16 text colours. Cells can also be given by hand (shade
characters, strokes, caption letters, half-column blocks), which wins over
the pixels beneath. `write_ans` turns the canvas into an ordinary ANSI art
file: code page 437, the fewest SGR parameters, blank runs as cursor moves,
a SAUCE record at the end.
"""

import math
import random

COLUMNS = 80
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LGREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)
CLEAR = -1  # a pixel nothing has been drawn on: black

FULL, LOWER, UPPER, LEFT, RIGHT = 0xDB, 0xDC, 0xDF, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
STROKE = 0xC4

# PC colour order to ANSI colour order (and back: the table is its own inverse).
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

# Pixels of 50-row text are about 1.7 times wider than high on a 4:3 screen;
# those of 25-row text about as wide as high.
ASPECT_50 = 1.7
ASPECT_25 = 0.85


def dark_of(colour):
    return colour & 7


class Canvas:
    def __init__(self, rows, aspect=ASPECT_50, seed=1):
        self.rows = rows
        self.height = rows * 2
        self.aspect = aspect
        self.px = [[BLACK] * COLUMNS for _ in range(self.height)]
        self.cells = {}  # (row, column), 1-based -> (char, fg, bg)
        self.rng = random.Random(seed)
        self.demoted = 0
        # Layered: a pixel drawn later takes the place of a cell given before.
        self.layered = False

    # --- pixels -------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < COLUMNS and 0 <= y < self.height

    def set(self, x, y, colour):
        x, y = int(x), int(y)
        if self.inside(x, y) and colour is not None and colour != CLEAR:
            self.px[y][x] = colour
            if self.layered:
                self.cells.pop((y // 2 + 1, x + 1), None)

    def get(self, x, y):
        if self.inside(x, y):
            return self.px[y][x]
        return BLACK

    def paint(self, fn, y0=0, y1=None, x0=0, x1=COLUMNS):
        """fn(x, y) -> colour or None, over pixel centres."""
        y1 = self.height if y1 is None else y1
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            for x in range(max(0, int(x0)), min(COLUMNS, int(x1))):
                c = fn(x, y)
                if c is not None and c != CLEAR:
                    self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.set(x, y, colour)

    def hline(self, x0, x1, y, colour):
        for x in range(int(x0), int(x1) + 1):
            self.set(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(int(y0), int(y1) + 1):
            self.set(x, y, colour)

    def polygon_mask(self, points):
        """Pixels whose centres lie inside the polygon."""
        ys = [p[1] for p in points]
        mask = set()
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 2)):
            cy = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, math.ceil(a - 0.5)), min(COLUMNS, math.floor(b - 0.5) + 1)):
                    mask.add((x, y))
        return mask

    def fill(self, mask, colour):
        for x, y in mask:
            self.set(x, y, colour(x, y) if callable(colour) else colour)

    def ellipse_mask(self, cx, cy, ry, rx=None):
        """An ellipse in screen proportions: ry in pixel rows, rx in columns."""
        if rx is None:
            rx = ry / self.aspect
        mask = set()
        for y in range(max(0, int(cy - ry - 1)), min(self.height, int(cy + ry + 2))):
            for x in range(max(0, int(cx - rx - 1)), min(COLUMNS, int(cx + rx + 2))):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    mask.add((x, y))
        return mask

    def outline(self, mask, colour, only_clear_of=None):
        """Pixels just outside a mask (4-neighbourhood)."""
        edge = set()
        for x, y in mask:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                p = (x + dx, y + dy)
                if p not in mask and self.inside(*p):
                    edge.add(p)
        for x, y in edge:
            if only_clear_of is None or self.get(x, y) in only_clear_of:
                self.set(x, y, colour)
        return edge

    # --- cells --------------------------------------------------------
    def cell(self, row, column, char, fg, bg=BLACK):
        if 1 <= column <= COLUMNS and 1 <= row <= self.rows:
            assert bg < 8, "backgrounds are dark colours only"
            self.cells[(row, column)] = (char, fg, bg)

    def text(self, row, column, string, colours, bg=BLACK):
        """colours: one colour, or a list as long as the string."""
        for i, ch in enumerate(string):
            fg = colours[i] if isinstance(colours, list) else colours
            if ch == " " and bg == BLACK:
                self.cells[(row, column + i)] = (0x20, LGREY, BLACK)
            else:
                self.cell(row, column + i, ord(ch), fg, bg)

    def clear_cell(self, row, column):
        self.cells.pop((row, column), None)
        for y in (2 * row - 2, 2 * row - 1):
            self.px[y][column - 1] = BLACK

    def cell_pixels(self, row, column):
        return self.px[2 * row - 2][column - 1], self.px[2 * row - 1][column - 1]

    # --- conversion ---------------------------------------------------
    def to_cells(self):
        """Rows of (char, fg, bg), choosing among equal forms the one that
        keeps the colour of the cell before it."""
        grid = []
        for row in range(1, self.rows + 1):
            line = []
            fg_prev, bg_prev = LGREY, BLACK
            for column in range(1, COLUMNS + 1):
                if (row, column) in self.cells:
                    cell = self.cells[(row, column)]
                else:
                    cell = self.resolve(*self.cell_pixels(row, column), fg_prev, bg_prev)
                line.append(cell)
                if not (cell[0] == 0x20 and cell[2] == BLACK):
                    fg_prev, bg_prev = cell[1], cell[2]
            grid.append(line)
        return grid

    def resolve(self, top, bottom, fg_prev, bg_prev):
        if top == bottom:
            if top >= 8:
                return (FULL, top, bg_prev)
            if top == BLACK:
                return (0x20, fg_prev, BLACK)
            if fg_prev == top and bg_prev != top:
                return (FULL, top, bg_prev)
            return (0x20, fg_prev, top)
        if top >= 8 and bottom >= 8:
            # Two bright pixels cannot share a cell: the darker one drops to its dark form.
            self.demoted += 1
            if LUMA[top] < LUMA[bottom]:
                top = dark_of(top)
            else:
                bottom = dark_of(bottom)
        if top >= 8:
            return (UPPER, top, bottom)
        if bottom >= 8:
            return (LOWER, bottom, top)
        # Both dark: keep the background of the cell before when it is one of them.
        if bg_prev == bottom or fg_prev == top:
            return (UPPER, top, bottom)
        return (LOWER, bottom, top)


LUMA = [0, 2, 4, 5, 3, 4, 6, 9, 5, 7, 11, 12, 8, 9, 13, 15]


# --- the ANSI file ----------------------------------------------------

def sgr(state, fg, bg):
    """The fewest SGR parameters from state (fg, bold, bg) to fg/bg."""
    cur_fg, cur_bold, cur_bg = state
    bold = fg >= 8
    params = []
    if cur_bold and not bold:
        params.append(0)
        cur_fg, cur_bold, cur_bg = 7, False, 0
    if bold and not cur_bold:
        params.append(1)
    if (fg & 7) != cur_fg:
        params.append(30 + ANSI[fg & 7])
    if bg != cur_bg:
        params.append(40 + ANSI[bg])
    new_state = (fg & 7, bold, bg)
    if not params:
        return b"", new_state
    return b"\x1b[" + ";".join(map(str, params)).encode() + b"m", new_state


def is_blank(cell):
    return cell[0] == 0x20 and cell[2] == BLACK


def encode(grid):
    out = bytearray(b"\x1b[0m")
    state = (7, False, 0)
    for line in grid:
        last = 0
        for i, cell in enumerate(line):
            if not is_blank(cell):
                last = i + 1
        col = 0
        while col < last:
            cell = line[col]
            if is_blank(cell):
                run = 0
                while is_blank(line[col + run]):
                    run += 1
                if state[2] == BLACK and run <= 3:
                    out += b" " * run
                else:
                    out += b"\x1b[%dC" % run
                col += run
                continue
            char, fg, bg = cell
            # A full block shows only its foreground, a blank only its background.
            if char == FULL and state[2] != bg:
                bg = state[2]
            if char == 0x20 and (state[0] | (8 if state[1] else 0)) != fg:
                fg = state[0] | (8 if state[1] else 0)
            seq, state = sgr(state, fg, bg)
            out += seq + bytes([char])
            col += 1
        if last < COLUMNS:
            out += b"\r\n"
    out += b"\x1b[0m"
    return bytes(out)


def sauce(title, author, group, date, width, lines):
    def field(text, n):
        raw = text.encode("cp437")[:n]
        return raw + b" " * (n - len(raw))

    record = bytearray(b"SAUCE00")
    record += field(title, 35) + field(author, 20) + field(group, 20) + field(date, 8)
    record += (0).to_bytes(4, "little")  # file size, filled in below
    record += bytes([1, 1])  # character data, ANSI
    record += width.to_bytes(2, "little") + lines.to_bytes(2, "little")
    record += (0).to_bytes(4, "little")
    record += bytes([0, 0])  # no comments, no flags (no iCE colours)
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return record


def write_ans(canvas, path, title, author="QuiLLoNe", group="VaLMoRiX", date="19960614"):
    grid = canvas.to_cells()
    while grid and all(is_blank(c) for c in grid[-1]):
        grid.pop()
    body = encode(grid)
    record = sauce(title, author, group, date, COLUMNS, len(grid))
    record[90:94] = len(body).to_bytes(4, "little")
    with open(path, "wb") as f:
        f.write(body + b"\x1a" + bytes(record))
    return grid


# --- helpers for drawing ------------------------------------------------

def ramp(value, colours, thresholds=None):
    """value in 0..1 to one of colours (dark to light)."""
    value = min(max(value, 0.0), 0.9999)
    if thresholds is None:
        return colours[int(value * len(colours))]
    for colour, limit in zip(colours, thresholds):
        if value < limit:
            return colour
    return colours[-1]


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(x, y):
    """An ordered dither offset in -0.5..0.5."""
    return (BAYER4[y % 4][x % 4] + 0.5) / 16.0 - 0.5


class Noise:
    """Smooth value noise, for textures that follow a form."""

    def __init__(self, seed, scale_x, scale_y):
        self.rng = random.Random(seed)
        self.table = {}
        self.sx, self.sy = scale_x, scale_y

    def _at(self, i, j):
        if (i, j) not in self.table:
            self.table[(i, j)] = self.rng.random()
        return self.table[(i, j)]

    def __call__(self, x, y):
        fx, fy = x / self.sx, y / self.sy
        i, j = math.floor(fx), math.floor(fy)
        u, v = fx - i, fy - j
        u, v = u * u * (3 - 2 * u), v * v * (3 - 2 * v)
        a = self._at(i, j) * (1 - u) + self._at(i + 1, j) * u
        b = self._at(i, j + 1) * (1 - u) + self._at(i + 1, j + 1) * u
        return a * (1 - v) + b * v


CAPTION = "-=VaLMoRiX=- [QuiLLoNe] '96"


def draw_caption(cv, row, column, colour_of):
    """The group's caption: punctuation in dark grey, every other character
    as colour_of(index, character) says."""
    colours = [DGREY if ch in "-=[]'" else colour_of(i, ch) for i, ch in enumerate(CAPTION)]
    cv.text(row, column, CAPTION, colours)


# --- blends: a continuous tone as solid cells, shades and half blocks ------

def tone_cell(v, tones):
    """The cell for a level v on a ramp of tones (dark to light, or any order
    of neighbours): solid near a tone, between two a light, medium or dark
    shade of the one over the other. Two bright tones cannot share a cell,
    so between them the nearer wins."""
    k = min(len(tones) - 2, max(0, int(math.floor(v))))
    f = min(1.0, max(0.0, v - k))
    lo, hi = tones[k], tones[k + 1]
    if f < 0.17 or (f < 0.5 and lo >= 8 and hi >= 8):
        return (FULL, lo, BLACK) if lo >= 8 or lo == BLACK else (0x20, lo, lo)
    if f > 0.83 or (lo >= 8 and hi >= 8):
        return (FULL, hi, BLACK) if hi >= 8 or hi == BLACK else (0x20, hi, hi)
    if lo >= 8:
        fg, bg, cover = lo, hi, 1.0 - f
    else:
        fg, bg, cover = hi, lo, f
    return (LIGHT if cover < 0.375 else MEDIUM if cover < 0.625 else DARK, fg, bg)


def cover_of(char):
    return {LIGHT: 0.25, MEDIUM: 0.5, DARK: 0.75}[char]


def blend(cv, levels, tones, rows=None, edge=0.8):
    """Draws a form whose pixels have continuous levels on a ramp: where a
    cell's two pixels are close, the cell takes the shade of their mean;
    where they differ (an edge of the form), half blocks of the nearest
    tones. `levels` maps (x, y) pixels to levels; pixels without one and
    cells already given by hand are left alone."""
    top = min(y for _, y in levels) // 2 + 1
    bottom = max(y for _, y in levels) // 2 + 1
    for row in range(top, bottom + 1):
        if rows is not None and row not in rows:
            continue
        y0, y1 = 2 * row - 2, 2 * row - 1
        for x in {x for x, y in levels if y in (y0, y1)}:
            if (row, x + 1) in cv.cells:
                continue
            a, b = levels.get((x, y0)), levels.get((x, y1))
            if a is not None and b is not None and abs(a - b) < edge:
                char, fg, bg = tone_cell((a + b) / 2, tones)
                if char in (LIGHT, MEDIUM, DARK):
                    # The pixels beneath keep the nearer tone, for what is
                    # drawn over the cell later.
                    layered, cv.layered = cv.layered, False
                    for y in (y0, y1):
                        cv.set(x, y, fg if cover_of(char) >= 0.5 else bg)
                    cv.layered = layered
                    cv.cell(row, x + 1, char, fg, bg)
                    continue
            pick = lambda v: tones[min(len(tones) - 1, max(0, int(round(v))))]
            if a is not None and b is not None and pick(a) >= 8 and pick(b) >= 8 and pick(a) != pick(b):
                a = b = (a + b) / 2  # two bright tones cannot share a cell
            for y, v in ((y0, a), (y1, b)):
                if v is not None:
                    cv.set(x, y, pick(v))
