"""Screen 2's forms, drawn by hand on the half-block grid (one letter a
pixel, two pixels a text row, a pixel about 1.7 times wider than high).
A space lets what is beneath show through.

Letters: k black, b blue, l light grey, W white, d dark grey, g green,
G light green, Y yellow, n brown; shades (a cell whose two pixels carry the
same shade letter becomes that shade glyph): a = brown half over black,
e = yellow quarter over brown, E = yellow half over brown, w = white half
over light grey. Foliage is drawn in levels 0-5 (black, green half over
black, green, light green half over green, light green, yellow) so a clump
further back can be drawn a step or two darker."""

# The full moon, lit from the right: its left limb and seas in light grey.
MOON = (59, 76, [
    "      lWWWW      ",
    "     lWWWWWW     ",
    "    lwWWWWWWW    ",
    "   llwWWWWWWWW   ",
    "  lwWWWWWWWWWWW  ",
    "  lwWWWWWWWWwwW  ",
    " lwWWWWWWWWwlwWW ",
    " lwWWWWWWWWWwWWW ",
    " lwWWWWWWWWWWWWW ",
    "llwWWWWWWWWWWWWWW",
    "llwWWWWWWWWWWWWWW",
    "llwWWWWWWWWWWWWWW",
    "lwlwWWWWWWWWWWWWW",
    "lllwWWWWWWWWWWWWW",
    "llllwWWWWWWWWWWWW",
    "llllwWWWWWWWWWWWW",
    "llwlWWWWWWWWWWWWW",
    "llwWWWWWWWWWWWWWW",
    "llwWWWWWWWWWWWWWW",
    " lwWWWWWWWWWWWWW ",
    " llwWWWWWWWWWWWW ",
    " llwWWWWWWWWWWWW ",
    "  lllwWWWWWWWWW  ",
    "  lllwWWWWWWWWW  ",
    "   llllwWWWWWW   ",
    "    lllwWWWWW    ",
    "     llllWWW     ",
    "      lllll      ",
])

# A bare bough leaving the right-hand crown and crossing the moon, and an
# owl sitting on it: black against the white, its eyes two yellow points.
BOUGH = (47, 92, [
    "                             k   ",
    "                            kk  k",
    "                          kk  kk ",
    "                     kkkkk  kk   ",
    "              kkkkkkk            ",
    "  k     kkkkkk                   ",
    "kkkkkkkkkk                       ",
    "kkkkkkkk                         ",
    "kkkkkk                           ",
])
OWL = (64, 79, [
    "k    k",
    "kk  kk",
    "kkkkkk",
    "kYkkYk",
    "kkkkkk",
    " kkkk",
    "kkkkkkk",
    "kkkkkkdk",
    "kkkkkkdk",
    "kkkkkdkk",
    "kkkkkdkk",
    "kkkkdkkk",
    " kkkdkkk",
    " kkdkkk",
    "  kdkk",
    "  kkdk",
    "  kkk",
    "   kk",
    "   kk",
    "    k",
])

# The glow round the moon, a quarter shade of blue with a ragged edge,
# thicker where a thin cloud trails off to the lower left.
HALO = (54, 72, [
    "           hhhhh",
    "        hhhhhhhhhhh",
    "      hhhhhhhhhhhhhhhh",
    "     hhhhhhhhhhhhhhhhhh",
    "    hhhhhhhhhhhhhhhhhhhh",
    "    hhhhhhhhhhhhhhhhhhhh",
    "   hhhhhhhhhhhhhhhhhhhhhh",
    "   hhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhh",
    "  hhhhhhhhhhhhhhhhhhhhhh",
    " hhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhhhhhhhhhhhhhhhhhhhh",
    "hhhhh hhhhhhhhhhhhhhhhh",
    "       hhhhhhhhhhhhhhh",
    "        hhhhhhhhhhhhhhh",
    "          hhhhhhhhhhh",
    "             hhhhhh",
])

# The moon's broken reflection on the water under the far shore, narrowing
# as it comes nearer.
REFLECTION = (62, 119, [
    " lWWWW lWWl ",
    "            ",
    "  lWW  WWl  ",
    "            ",
    "   WWl lW   ",
    "            ",
    "    lW  Wl  ",
    "            ",
    "     lWl    ",
    "            ",
    "      l     ",
])
# Ripples on the dark water, each a short moonlit dash.
RIPPLES = [(44, 121, "bbbb"), (52, 123, "bbb"), (74, 121, "bbbbb"), (77, 125, "bb"), (38, 125, "bb"),
           (48, 127, "bbb"), (57, 129, "bb")]
SHORE = 119


# The trunk and its three limbs, lit from the right (the moon's side):
# shadowed bark as half brown over black, the lit edge yellow, furrows
# black; the roots grip the mound.
# The old trunk, drawn as one span of bark a row: (row, first column, last
# column, 0-based, then the lit bevel before the rim). The left edge is a
# black outline into a quarter then a half shade of brown; the right edge
# a yellow half-column rim with the bevel inside it. Two limbs fork at row
# 44, the left one up into the crown behind, the right one out towards the
# moon; a black cap parts each tip from its leaves.
TRUNK_SPANS = [
    (39, 35, 38, "E"), (40, 34, 39, "E"), (41, 33, 40, "E"),
    (42, 33, 40, "E"), (43, 33, 40, "eE"),
    (40, 48, 51, "E"), (41, 47, 51, "E"), (42, 45, 50, "E"), (43, 43, 49, "eE"),
    (44, 33, 47, "eE"), (45, 33, 45, "E"), (46, 33, 43, "E"), (47, 33, 41, "E"), (48, 32, 41, "E"),
    (49, 32, 41, "E"), (50, 31, 41, "eE"), (51, 30, 41, "E"), (52, 29, 42, "E"), (53, 28, 42, "E"),
    (54, 27, 42, "eE"), (55, 26, 42, "eE"), (56, 26, 43, "E"), (57, 25, 43, "E"), (58, 25, 44, "eE"),
    (59, 24, 45, "eE"), (60, 23, 46, "E"),
]
# Black caps where a limb enters its leaves, and the fork's crotch: (row,
# first column, last column, which pixel rows: 0 top, 1 bottom, 2 both).
TRUNK_GAPS = [(38, 35, 38, 1), (39, 48, 51, 2), (44, 41, 41, 0), (43, 41, 42, 2)]
# Bark grooves running with the trunk's lean: (row, column, code).
GROOVES = [
    (60, 30, "a"), (59, 30, "a"), (58, 31, "a"), (57, 31, "a"), (56, 32, "a"), (55, 32, "a"), (54, 33, "a"),
    (53, 33, "a"), (52, 34, "a"), (51, 34, "a"), (50, 35, "a"), (49, 35, "a"), (48, 36, "a"),
    (59, 37, "a"), (58, 37, "a"), (57, 38, "a"), (56, 38, "a"), (55, 39, "a"),
    (60, 34, "a"), (59, 34, "a"), (58, 35, "a"),
    (46, 37, "a"), (45, 37, "a"), (44, 37, "a"), (43, 37, "a"), (42, 38, "a"), (41, 38, "a"),
    (44, 44, "a"), (43, 46, "a"),
    (53, 38, "a"), (52, 38, "a"), (51, 39, "a"),
]

TRUNK = [
    # the left limb, out and up into the left crown, lit on its upper side
    (16, 99, [
        "   kaank",
        "    kaannk",
        "     kaannk",
        "      kaannk",
        "       kaannnk",
    ]),
    # the body: its shadowed flank in brown shades into black crevices, its
    # lit flank bevelled (brown, yellow quarter, yellow half, yellow only on
    # the nearest ridge), bark running down it in dark strokes
    (20, 120, [
        "  kkaaannkaannnnnnnnnaanneEYk",
        " kkaaannk kaannnnnnnnkaanneEYk",
        "kaaannk  kaannnknnnnk kaanneEk",
        "kaank   kaannnnknnnk   kkanneEYk",
        "kak    kaannnnnknnk      kkaneEYk",
        "kk    kaannk kaannk        kkanek",
        "     kaank    kaak           kkk",
        "     kk        kk",
    ]),
]

# Leaf clumps, each drawn on its own: lit on the upper right, yellow at the
# tips, a few darker leaves inside, darker to the lower left, a black seam
# under it. Drawn taller than wide, as a pixel is wider than high.
CLUMPS = {
    "Q1": [
        "     45 5     ",
        "   24445455   ",
        "  2444444455  ",
        "  2444444455  ",
        " 224434444455 ",
        " 2444444434445",
        " 2444444434445",
        "22443444444445",
        "22444444444444",
        "22444444444444",
        "1224444434444 ",
        "12234444444443",
        "12234444444443",
        "11223444444432",
        "1122333443432 ",
        "1122333443432 ",
        " 11222233322  ",
        "  111222211   ",
        "     0000     ",
    ],
    "Q2": [
        "   455   ",
        "  244455 ",
        " 22444455",
        " 22444455",
        " 24434445",
        "224444444",
        "224444444",
        "224444344",
        "122444443",
        "122444443",
        "122344443",
        "112233432",
        "112233432",
        " 11222221",
        "  111211 ",
        "   000   ",
    ],
    "Q3": [
        "   45     455   ",
        "  24445  24445 5",
        " 2244444244444 5",
        " 2244444244445  ",
        " 224432444344455",
        "2244423444444445",
        "2244444444324445",
        "2244444444234444",
        "1224434444444443",
        "1224423444434443",
        "1223444344324443",
        "1122344444234432",
        "1122344434444432",
        " 112233344433322",
        "  1112223332221 ",
        "   111122221 1  ",
        "      0000      ",
    ],
    "Q4": [
        "  455  ",
        " 24445 ",
        "2244445",
        "2244445",
        "2244344",
        "1224444",
        "1224444",
        "1223443",
        "112233 ",
        " 11221 ",
        "  000  ",
    ],
    "Q5": [
        "  445     ",
        " 24444 5  ",
        "2244444455",
        "2244444455",
        "22444434445",
        "22444444444",
        "22444444444",
        "12434444444",
        "12244444443",
        "12244444443",
        "11223444432",
        "11122334322",
        "11122334322",
        " 11112222 ",
        "   11111  ",
        "    000   ",
    ],
    "Q6": [
        "    4 455     ",
        "  244444455   ",
        " 22444444444 5",
        " 22444444444 5",
        "2244443444445 ",
        "22444444444443",
        "22444444444443",
        "12234444344432",
        "11222334443322",
        "11222334443322",
        " 1112222333221",
        "  11111222211 ",
        "     000000   ",
    ],
    "Q7": [
        "    45    ",
        "   24455 5",
        "  2444445 ",
        "  2443445 ",
        " 224423455",
        " 224444444",
        " 224444324",
        "2244444234",
        "2234434445",
        "2234423444",
        "1224444343",
        "1222344443",
        "1222343243",
        "1122233432",
        " 112222221",
        "  1111111 ",
        "    000   ",
    ],
    "Q8": [
        "  45  ",
        " 2445 ",
        "224445",
        "224445",
        "224344",
        "122444",
        "122444",
        "122343",
        "11222 ",
        " 1111 ",
        "  00  ",
    ],
    "Q9": [
        "      4455 5      ",
        "   2244444455     ",
        "  224444444444 5  ",
        "  224444444444 5  ",
        " 22444344444444 5 ",
        " 224444444434444  ",
        " 224444444434444  ",
        "2244444444444444  ",
        "22344444444444443 ",
        "22344444444444443 ",
        "12234443444444443 ",
        "11223344444443332 ",
        "11223344444443332 ",
        " 1122233334443322 ",
        "  11122222333221  ",
        "     111122211    ",
    ],
    "Q10": [
        "   4 5   ",
        "  24455 5",
        " 2244445 ",
        " 2243445 ",
        "22442345 ",
        "224444444",
        "224443244",
        "122444234",
        "122344443",
        "122343243",
        "112233432",
        " 11122221",
        "   11 11 ",
        "    00   ",
    ],
    "Q11": [
        "    445  5   ",
        "  22444455   ",
        " 2244444445  ",
        " 2244444445  ",
        " 24443444455 ",
        "224444444444 ",
        "224444444444 ",
        "2244444444445",
        "1224434444443",
        "1224434444443",
        "1223444444432",
        "1122334443322",
        "1122334443322",
        " 1122223332  ",
        "   1111221   ",
        "     000     ",
    ],
    "Q13": [
        "    4455    ",
        "  22444455  ",
        " 2244434445 ",
        " 2244434445 ",
        "22444444444 ",
        "224444444445",
        "224444444445",
        "122344444443",
        "112234443432",
        "112234443432",
        " 11222333322",
        "  11112222  ",
        "    0000    ",
    ],
    "Q14": [
        "  45 5    ",
        " 2444455 5",
        "224344445 ",
        "224234445 ",
        "2244444325",
        "1224444234",
        "1224344443",
        "1122234432",
        " 11223332 ",
        "  111 21  ",
        "   000    ",
    ],
    "Q12": [
        "   45 5",
        "  2445 ",
        " 224445",
        " 224325",
        "2244234",
        "2243444",
        "2242344",
        "1224443",
        "1122343",
        "1122323",
        " 11222 ",
        "  11 1 ",
        "   00  ",
    ],
}

# Two smaller clumps standing out of the front crowns' broad middles.
CLUMPS["Q15"] = [
    "  22  2  ",
    " 2222222 ",
    "22222222 ",
    "222222222",
    "222222222",
    " 22222222",
    "2222222  ",
    " 22222   ",
    "  222    ",
]
CLUMPS["Q16"] = [
    "  222   ",
    " 22222 2",
    "2222222 ",
    "22222222",
    "22222222",
    " 222222 ",
    "  2222  ",
]

# Where each clump sits (its top left pixel) and how many steps darker it
# is drawn: the crown behind first, then the two in front, back to front.
CROWNS = [
    # the crown behind, between and above the two in front
    [("Q9", 15, 68, 2), ("Q11", 29, 66, 2), ("Q5", 38, 70, 1)],
    # the left crown
    [("Q8", 0, 94, 2), ("Q6", 3, 102, 2), ("Q4", 18, 98, 1), ("Q1", 2, 80, 1), ("Q16", 4, 87, 0), ("Q7", 15, 80, 0),
     ("Q13", 8, 94, 1)],
    # the right crown
    [("Q2", 38, 90, 1), ("Q12", 49, 92, 0), ("Q3", 35, 74, 0), ("Q15", 37, 82, 0), ("Q10", 49, 78, 0),
     ("Q14", 43, 88, 0)],
]

# Leaf tips breaking the crowns' rims: lit ones on top, dark ones hanging
# from the shadowed undersides.
SPRIGS = [
    (41, 72, [" 2", "1 "]), (19, 98, ["2"]),
    (0, 90, ["1 ", "11"]), (6, 114, ["11", " 1"]), (12, 114, ["1", " 1"]), (41, 105, ["1 ", "11", " 1"]),
]

STONES = [
    # in the tree's shadow: half sunk, moss on its crown, no white on it
    (4, 133, [
        "    kgGgk     ",
        "  kkgddGgkk   ",
        " kddddlldddk  ",
        "kdddddllllldk ",
        "kddddddllldk  ",
        "kkdddddddddk  ",
        " kkddddddkk   ",
        "   kkkkkk     ",
    ]),
    (55, 138, [
        "      kkkkkkk      ",
        "    kkdlllllWWkk   ",
        "  kkddllllllllWWk  ",
        " kdddddlklllllllWk ",
        "kdddddddklllllllllk",
        "kkdddddddkdddlllllk",
        "  kkkdddddddddddkk ",
        "     kkkkkkkkkkk   ",
    ]),
    (43, 128, [
        " kkkk ",
        "kdllWk",
        "kddlk ",
        " kkk  ",
    ]),
]

# Hollows in the mound, their far lip catching the light, and pebbles.
GROUND_BITS = [
    (34, 130, ["  aaaa  ", "  aaaa  ", "aakkkkaa", " akkkka ", "   ee   ", "   ee   "]),
    (50, 134, [" aaa ", " aaa ", "akkka", " kkk ", "  e", "  e"]),
    (27, 136, [" kk ", "kdlk", " kk "]),
    (45, 138, ["kk ", "dlk", "kk "]),
    (64, 134, [" kkk", "kdlW", " kkk"]),
]

# Tufts of grass, each its own, standing on the ground (their last line on
# the crest).
TUFTS = {
    "a": [" G  ", " G G", "gGgG"],
    "b": ["  G  ", "G g G", "gGgGg"],
    "c": ["G ", "gG"],
    "d": ["   G  ", " G Gg ", "gGgGGg"],
    "e": ["g  ", "gG ", "gGg"],
    "f": [" g G ", "gG Gg", "gGgGg"],
    "h": ["  g", "G g", "gGg"],
    "i": [" G", "gG", "gg"],
}
TUFTS.update({
    "j": ["  G   ", " gG  G", "gGgg Gg", "ggGgGGg"],
    "k": ["g    ", "gg G ", " gGGg"],
    "l": [" G ", "gG ", "gGg", "ggG"],
    "m": ["    g", "G   g", "Gg gG", "gGgGg"],
})
TUFT_PLACES = [("a", 10), ("c", 15), ("b", 19), ("e", 36), ("d", 40), ("h", 47), ("i", 52), ("f", 55),
               ("c", 63), ("a", 67), ("e", 71), ("i", 4), ("j", 59), ("k", 30), ("l", 75), ("m", 44),
               ("k", 6)]

# Roots running out over the mound from the trunk's foot.
ROOTS = [
    (38, 124, [
        "kk            ",
        "nekk          ",
        "knneekk       ",
        " kknnneekk    ",
        "   kkknnnekk  ",
        "      kkknnek ",
        "         kknk ",
        "           k  ",
    ]),
    (7, 124, [
        "             kk",
        "           kkan",
        "        kkaaank",
        "     kkaaannkk ",
        "   kkaannkk    ",
        "  kaankk       ",
        " kank          ",
        "  kk           ",
    ]),
]

# The mound under the tree and the ridge far behind, as the pixel row of
# their top edge at each column.
GROUND_TOP = [
    136, 135, 134, 133, 132, 131, 130, 130, 129, 128,
    128, 127, 127, 126, 126, 126, 125, 125, 125, 124,
    124, 124, 124, 124, 124, 124, 124, 124, 124, 124,
    124, 124, 125, 125, 125, 126, 126, 126, 127, 127,
    127, 128, 128, 128, 128, 129, 129, 129, 129, 130,
    130, 130, 130, 130, 131, 131, 131, 131, 131, 132,
    132, 132, 132, 132, 132, 133, 133, 133, 133, 133,
    133, 134, 134, 134, 134, 135, 135, 135, 136, 136,
]
# How far each column's earth keeps its brown before it shades off: the
# lower edge of the lit ground wanders instead of following the crest.
SOIL = [
    2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5,
    5, 6, 6, 6, 6, 6, 6, 5, 5, 5, 4, 4, 4, 4, 4, 5, 5, 5, 5, 4,
    4, 4, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 4, 4, 4, 3, 3, 3, 3,
    3, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1,
]
RIDGE_TOP = [
    118, 117, 117, 116, 116, 115, 115, 115, 116, 116,
    117, 117, 118, 118, 119, 119, 120, 120, 121, 121,
    121, 122, 122, 122, 122, 122, 122, 122, 122, 122,
    121, 120, 119, 118, 118, 117, 116, 116, 115, 114,
    114, 113, 113, 112, 112, 111, 111, 111, 112, 112,
    113, 113, 114, 114, 113, 112, 111, 110, 110, 109,
    109, 108, 108, 109, 109, 110, 111, 112, 112, 113,
    113, 114, 114, 113, 113, 112, 112, 113, 114, 114,
]

# A knot in the bark, its lower lip catching the light.
KNOT = []

# Three brighter stars, each with its own glint.
BIG_STARS = [
    (13, 55, [" l ", "dWd", " d "]),
    (45, 59, [" d ", "lWl", " l ", " d "]),
    (75, 61, ["  d", "dWl", " l "]),
]

# Stars: (column 0-79, pixel row, colour letter).
STARS = [
    (33, 10, "l"), (12, 14, "W"), (70, 16, "W"), (5, 22, "d"), (48, 18, "l"), (58, 26, "d"), (24, 30, "W"),
    (76, 30, "l"), (40, 34, "d"), (2, 40, "W"), (64, 42, "l"), (17, 44, "d"), (30, 48, "l"), (52, 50, "W"),
    (8, 56, "l"), (44, 58, "W"), (72, 56, "d"), (20, 60, "d"), (60, 62, "l"), (3, 70, "W"), (49, 64, "d"),
    (12, 74, "l"), (78, 72, "W"), (55, 74, "d"), (2, 90, "d"), (77, 100, "l"),
]

# Half-column steps placed by hand where an edge runs steeply: (row,
# column, colour of the left half, colour of the right half).
SIDES = [
    # the moon's limb, both sides
    (41, 61, "b", "l"), (43, 60, "b", "l"), (48, 60, "b", "l"), 
    (41, 75, "W", "b"), (43, 76, "W", "b"), (49, 75, "W", "b"), (50, 74, "W", "b"),
    # the moon's rim
    (42, 75, "W", "b"),
    # the middle limb, one cell thin where it enters the crown
        # the lobes' left ends
    
    # the crowns' rims against the sky
    (34, 40, "g", "k"), (35, 41, "g", "k"), (43, 4, "k", "g"),     (36, 18, "k", "g"),     # the bark's long crevice, half a column thin, running down the trunk
            # the trunk's lit edge where it steps out
        # more steps: the trunk's and limbs' edges, the owl, the crowns' steep rims
    (35, 31, "k", "g"), (35, 40, "g", "k"), (37, 17, "k", "g"), (45, 3, "k", "g"),
    (47, 3, "k", "g"), 
    (50, 50, "k", "g"), (50, 9, "k", "g"), (54, 4, "k", "g"),
    (55, 4, "k", "g"),         (65, 21, "n", "k"), (72, 73, "l", "k"),
    # the crowns' rims where they step by a column, the owl's shoulder and
    # wing against the moon, the trunk's rim where it steps out
    (37, 29, "g", "k"), (37, 38, "g", "k"), (39, 16, "k", "g"), (40, 16, "k", "g"),
    (43, 18, "k", "g"), (46, 25, "G", "k"), 
    (51, 50, "k", "g"), (56, 4, "k", "g"), (45, 12, "G", "g"),
    (44, 72, "k", "W"), (46, 72, "k", "W"), (47, 72, "k", "W"), (48, 66, "W", "k"),
    (69, 6, "k", "d"),
    (71, 47, "k", "n"),
    # single blades of the tufts, half a column thin
    (62, 20, "G", "k"), (63, 16, "k", "G"), (63, 44, "G", "k"), (65, 57, "k", "g"), (65, 59, "G", "k"),
    (65, 62, "G", "k"), (66, 69, "G", "k"),
    (62, 22, "G", "k"), (64, 12, "G", "k"), (65, 54, "G", "k"), (67, 77, "G", "k"), (66, 6, "k", "G"),
    (65, 7, "k", "g"),
]

# Leaf lobes catching the moon on the upper right of the lit clumps, each
# drawn on its own: a few light green bumps, a tip or two of yellow, a grey
# glint.
LOBES = [
    # the left crown
    (6, 80, ["    GG G", "  GGGGGGG", " GGGGGGGGG", "GGGgGGGGGG", " gGGg GGGg", "  gg   gg"]),
    (18, 80, ["   GG", " GGGGGG", "GGGGGGG", "GGgGGGG", "gg GGg", "    g"]),
    (13, 94, ["  GG G", " GGGGGG", "GGGgGGG", "gGg gGg", " g"]),
    (21, 98, [" GG", "GGGG", "gGGG", " gg"]),
    (8, 102, ["  GGG", " GGGGGG", "GGGgGGG", "gGg gGG", " g   g"]),
    (2, 95, [" GG", "GGGG", "gGGg"]),
    (7, 87, ["  G", " GGG", "GGgGG", " g g"]),
    # the right crown, nearest the moon, its lobes fuller
    (37, 74, ["  GG  G", " GGGGGGG", "GGGGGGGGG", "GGgGGgGGG", "gg GGgGGg", "    g  g"]),
    (44, 75, ["  GGG", " GGGGGGG", "GGGGgGGGG", "GGg GGGGg", "gg   gGg", "      g"]),
    (51, 78, ["  GG", " GGGGG", "GGGGGGG", "GgGGGgG", "g gGGg", "   g"]),
    (46, 88, ["  GG G", " GGGGGG", "GGGgGGGG", "Gg gGGGg", "g   gg"]),
    (50, 92, [" GG", "GGGGG", "GGgGGG", "g gGg", "   g"]),
    (40, 90, [" GG", "GGGG", "gGGg"]),
    (41, 82, [" G  G", "GGGGG", "gGGgG", "  g"]),
    # the crown behind, only its moon side lit
    (43, 71, ["  GG", " GGGG", "GGgGGG", " g GG", "    g"]),
    (34, 67, [" GG", "GGGG", "gGGg"]),
    (23, 69, ["  G", " GGG", "GGgGG", " g  g"]),
]

# The bank's near edge: the last pixel row of earth at each column; below
# it the black lake.
BANK_BOTTOM = [138, 139, 139, 140, 141, 141, 142, 142, 143, 143, 144, 144, 144, 145, 145, 146, 146, 146, 147, 147, 147, 147, 148, 148, 148, 148, 148, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 149, 148, 148, 148, 148, 148, 147, 147, 147, 147, 146, 147, 147, 147, 147, 147, 147, 147, 146, 146, 146, 146, 145, 145, 145, 144, 144, 143, 143, 143, 142, 141, 141, 140, 140, 139, 138, 136, 134]
# Furrows across the bank: (pixel rows under the crest, first column, last
# column), bent per column by STRATA_BEND so they follow the bank's curve.
STRATA = [(7, 27, 34), (6, 47, 55), (11, 9, 18), (12, 36, 44), (10, 56, 62), (15, 23, 29)]
STRATA_BEND = [
    0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
]
# The crest's moonlit rim on the moon side (its top two pixel rows at each
# column), strongest nearest the moon.
BANK_RIM = [""] * 44 + [
    "e", "e", "e ", "ee", "ee", "ee", "Ee", "Ee", "E ", "Ee", "EE", "EE", "EE", "Ee", "EE", "EE",
    "EE", "Ee", "EE", "YE", "YE", "EE", "YE", "YE", "EE", "Ee", "YE", "YE", "YE", "EE", "Ee", "E ",
    "YE", "YE", "EE", "E ",
]
