#!/usr/bin/python3
"""Draws the plug-in's icons and button bitmaps as 16 x 16 24-bit BMP files, and its logo.

Icons are named by number ("4076.bmp"); the bitmaps buttons name in their captions by that name
("SAVEBMP.bmp").

The pictures are drawn below as character grids, one character per pixel; "." is white, the
colour the image lists treat as transparent. The files go to host/install/Icons, which the build
copies beside nwhost, so the host product's location holds them. Run again after changing a
picture and check the files in:  /usr/bin/python3 scripts/make-icons.py
"""

import math
import pathlib
import struct
import sys

PALETTE = {
    ".": (255, 255, 255),
    "k": (0, 0, 0),
    "g": (128, 128, 128),
    "l": (192, 192, 192),
    "b": (0, 0, 192),
    "c": (0, 160, 224),
    "r": (208, 0, 0),
    "o": (240, 128, 0),
    "y": (240, 208, 0),
    "d": (0, 128, 0),
    "m": (160, 0, 160),
}

# Icon number: picture. Numbers are the icon files the plug-in loads by element class, plus the
# batch conform markers, the small buttons' bitmaps and the Feature Table Manager's table marks.
PICTURES = {
    4076: [  # Block: a box with an insertion cross
        "................",
        "................",
        "..bbbbbbbbbbbb..",
        "..b..........b..",
        "..b..........b..",
        "..b....r.....b..",
        "..b....r.....b..",
        "..b..rrrrr...b..",
        "..b....r.....b..",
        "..b....r.....b..",
        "..b..........b..",
        "..b..........b..",
        "..bbbbbbbbbbbb..",
        "................",
        "................",
        "................",
    ],
    4077: [  # Linear: a polyline
        "................",
        "..............k.",
        ".............k..",
        "............k...",
        "...........k....",
        "..........k.....",
        ".........k......",
        "........k.......",
        ".......kkkkkkk..",
        "..............k.",
        "................",
        "................",
        "..k.............",
        "..k.............",
        ".kkkkkkkkkkkkk..",
        "................",
    ],
    4081: [  # Text: a capital A
        "................",
        "................",
        ".......kk.......",
        ".......kk.......",
        "......k..k......",
        "......k..k......",
        ".....k....k.....",
        ".....k....k.....",
        "....kkkkkkkk....",
        "....k......k....",
        "...k........k...",
        "...k........k...",
        "..kkk......kkk..",
        "................",
        "................",
        "................",
    ],
    4078: [  # Command: a prompt and a cursor
        "................",
        "kkkkkkkkkkkkkkkk",
        "k..............k",
        "k.k............k",
        "k..k...........k",
        "k...k..........k",
        "k..k...........k",
        "k.k....gggg....k",
        "k..............k",
        "k..............k",
        "kkkkkkkkkkkkkkkk",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    4050: [  # Separator: a dashed rule
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "ggg.ggg.ggg.ggg.",
        "ggg.ggg.ggg.ggg.",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    4715: [  # Separator in feature lists: a solid rule
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "gggggggggggggggg",
        "gggggggggggggggg",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    4079: [  # Dimension: extension lines and an arrowed dimension line
        "................",
        "................",
        "..k..........k..",
        "..k..........k..",
        "..k.r......r.k..",
        "..krr......rrk..",
        "..krrrrrrrrrrk..",
        "..krr......rrk..",
        "..k.r......r.k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "..k..........k..",
        "................",
        "................",
        "................",
    ],
    4901: [  # Leader: an arrow head, a leader line and a landing
        "................",
        "................",
        "..r.............",
        "..rrr...........",
        "..rrrr..........",
        "...rr.k.........",
        "...r...k........",
        ".........k......",
        "..........k.....",
        "...........k....",
        "............kkk.",
        "................",
        ".........bbbbbb.",
        "................",
        ".........bbbbbb.",
        "................",
    ],
    4900: [  # Hatch: a hatched square
        "................",
        ".kkkkkkkkkkkkkk.",
        ".k...d...d...dk.",
        ".k..d...d...d.k.",
        ".k.d...d...d..k.",
        ".kd...d...d...k.",
        ".k...d...d...dk.",
        ".k..d...d...d.k.",
        ".k.d...d...d..k.",
        ".kd...d...d...k.",
        ".k...d...d...dk.",
        ".k..d...d...d.k.",
        ".k.d...d...d..k.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    4902: [  # Solid: a filled triangle
        "................",
        "................",
        ".......k........",
        "......kmk.......",
        "......kmk.......",
        ".....kmmmk......",
        ".....kmmmk......",
        "....kmmmmmk.....",
        "....kmmmmmk.....",
        "...kmmmmmmmk....",
        "...kmmmmmmmk....",
        "..kmmmmmmmmmk...",
        "..kkkkkkkkkkk...",
        "................",
        "................",
        "................",
    ],
    4522: [  # All: four small classes in one
        "................",
        ".bbbbbb..k......",
        ".b....b..k......",
        ".b.rr.b..k......",
        ".b....b..k......",
        ".bbbbbb..kkkkkk.",
        "................",
        "................",
        "..kk.....kkkkkk.",
        ".k..k....kd.d.k.",
        ".kkkk....k.d.dk.",
        ".k..k....kd.d.k.",
        ".k..k....kkkkkk.",
        "................",
        "................",
        "................",
    ],
    4491: [  # Group: three stacked sheets
        "................",
        "......kkkkkkkk..",
        "......k......k..",
        "....kkkkkkkk.k..",
        "....k......k.k..",
        "..kkkkkkkk.k.k..",
        "..kyyyyyyk.k.k..",
        "..kyyyyyyk.kkk..",
        "..kyyyyyyk.k....",
        "..kyyyyyyk.k....",
        "..kyyyyyykkk....",
        "..kyyyyyyk......",
        "..kkkkkkkk......",
        "................",
        "................",
        "................",
    ],
    206: [  # Mapped marker: a green check mark
        "................",
        "................",
        "................",
        ".............dd.",
        "............ddd.",
        "...........ddd..",
        "..........ddd...",
        "..dd.....ddd....",
        "..ddd...ddd.....",
        "...ddd.ddd......",
        "....ddddd.......",
        ".....ddd........",
        "......d.........",
        "................",
        "................",
        "................",
    ],
    4189: [  # Clear: a red cross
        "................",
        "................",
        "..rr........rr..",
        "..rrr......rrr..",
        "...rrr....rrr...",
        "....rrr..rrr....",
        ".....rrrrrr.....",
        "......rrrr......",
        "......rrrr......",
        ".....rrrrrr.....",
        "....rrr..rrr....",
        "...rrr....rrr...",
        "..rrr......rrr..",
        "..rr........rr..",
        "................",
        "................",
    ],
    4247: [  # Preview: a magnifying glass
        "................",
        "....kkkk........",
        "...k....k.......",
        "..k.cccc.k......",
        ".k.cc..cc.k.....",
        ".k.c....c.k.....",
        ".k.c....c.k.....",
        ".k.cc..cc.k.....",
        "..k.cccc.k......",
        "...k....kkk.....",
        "....kkkk.kkk....",
        "..........kkk...",
        "...........kkk..",
        "............kk..",
        "................",
        "................",
    ],
    4248: [  # Load: an opening folder
        "................",
        "................",
        "..kkkk..........",
        ".kyyyyk.........",
        ".kyyyyykkkkkkk..",
        ".kyyyyyyyyyyyk..",
        ".kyyykkkkkkkkkkk",
        ".kyyko........k.",
        ".kykoooooooooook",
        ".kyk.oooooooook.",
        ".kko.ooooooook..",
        ".kk.oooooooook..",
        ".kkkkkkkkkkkk...",
        "................",
        "................",
        "................",
    ],
    4701: [  # Branded table: a red seal with a ribbon
        "................",
        ".....rrrrrr.....",
        "....rrrrrrrr....",
        "...rrryyyyrrr...",
        "...rryrrrryrr...",
        "...rryrrrryrr...",
        "...rryrrrryrr...",
        "...rrryyyyrrr...",
        "....rrrrrrrr....",
        ".....rrrrrr.....",
        ".....rr..rr.....",
        "....rr....rr....",
        "....rr....rr....",
        "...rr......rr...",
        "................",
        "................",
    ],
    4702: [  # Locked table: a padlock
        "................",
        "......kkkk......",
        ".....k....k.....",
        "....k......k....",
        "....k......k....",
        "....k......k....",
        "...kkkkkkkkkkk..",
        "...kyyyyyyyyyk..",
        "...kyyyyyyyyyk..",
        "...kyyyykyyyyk..",
        "...kyyyykyyyyk..",
        "...kyyyyyyyyyk..",
        "...kyyyyyyyyyk..",
        "...kkkkkkkkkkk..",
        "................",
        "................",
    ],
}


def grid(marks, colour):
    """A 16 x 16 picture with `colour` where marks(row, column) holds, white elsewhere."""
    return ["".join(colour if marks(r, c) else "." for c in range(16)) for r in range(16)]


def overlay(picture, marks, colour):
    return ["".join(colour if marks(r, c) else ch for c, ch in enumerate(line)) for r, line in enumerate(picture)]


PLUS = grid(lambda r, c: (6 <= r <= 9 and 2 <= c <= 13) or (6 <= c <= 9 and 2 <= r <= 13), "d")
MINUS = grid(lambda r, c: 6 <= r <= 9 and 2 <= c <= 13, "r")
ARROW_RIGHT = grid(lambda r, c: (6 <= r <= 9 and 1 <= c <= 8) or (9 <= c <= 14 and abs(r - 7.5) <= 14 - c), "b")
ARROW_LEFT = [line[::-1] for line in ARROW_RIGHT]
DISK = overlay(overlay(grid(lambda r, c: 1 <= r <= 14 and 1 <= c <= 14, "b"),
                       lambda r, c: 2 <= r <= 6 and 4 <= c <= 11, "."),
               lambda r, c: 10 <= r <= 14 and 4 <= c <= 11, "l")
RUN = grid(lambda r, c: 3 <= c <= 12 and abs(r - 7.5) <= (c - 3) * 0.65 and abs(r - 7.5) <= (13 - c) * 0.65 + 0.5, "d")
SHEET = overlay(grid(lambda r, c: (r in (1, 14) and 3 <= c <= 12) or (c in (3, 12) and 1 <= r <= 14), "k"),
                lambda r, c: r in (4, 6, 8, 10) and 5 <= c <= 10, "g")
DOTS = grid(lambda r, c: 7 <= r <= 8 and c in (3, 4, 7, 8, 11, 12), "k")
# A key: a ring at the left, the blade to the right with two teeth below it.
KEY = grid(lambda r, c: 2.2 <= math.hypot(r - 7.5, c - 4) <= 3.8 or (7 <= r <= 8 and 7 <= c <= 14) or
           (9 <= r <= 11 and c in (11, 12, 14)), "o")
# The system's small right arrow: a black triangle pointing right.
SMALL_RIGHT = grid(lambda r, c: 6 <= c <= 9 and abs(r - 7.5) <= 10 - c, "k")


def upside_down(picture):
    return list(reversed(picture))


def star(r, c):
    """Whether the pixel's centre lies inside a five-pointed star filling the picture."""
    points = [(7.5 - (7 if i % 2 == 0 else 3) * math.cos(i * math.pi / 5), 7.5 + (7 if i % 2 == 0 else 3) * math.sin(i * math.pi / 5))
              for i in range(10)]
    inside = False
    for (r1, c1), (r2, c2) in zip(points, points[1:] + points[:1]):
        if (r1 > r) != (r2 > r) and c < c1 + (r - r1) * (c2 - c1) / (r2 - r1):
            inside = not inside
    return inside


# Tool bar pictures.
ARROW_UP = grid(lambda r, c: (1 <= r <= 7 and abs(c - 7.5) <= r - 0.5) or (8 <= r <= 14 and 6 <= c <= 9), "b")
TO_TOP = overlay(grid(lambda r, c: (3 <= r <= 8 and abs(c - 7.5) <= r - 2.5) or (9 <= r <= 14 and 6 <= c <= 9), "b"),
                 lambda r, c: r in (0, 1) and 1 <= c <= 14, "k")
SMALL_PLUS = lambda r, c: (r in (11, 12) and 8 <= c <= 15) or (c in (11, 12) and 8 <= r <= 15)
NEW_FEATURE = overlay(SHEET, SMALL_PLUS, "d")
NEW_GROUP = overlay(PICTURES[4491], SMALL_PLUS, "d")
LOCATE = overlay(grid(lambda r, c: (r in (7, 8) and (c <= 4 or c >= 11)) or (c in (7, 8) and (r <= 4 or r >= 11)), "k"),
                 lambda r, c: (r in (5, 10) and 5 <= c <= 10) or (c in (5, 10) and 5 <= r <= 10), "r")
PANE = overlay(overlay(grid(lambda r, c: (r in (1, 14) or c in (0, 15)) and 1 <= r <= 14, "k"),
                       lambda r, c: 2 <= r <= 3 and 1 <= c <= 14, "b"),
               lambda r, c: 5 <= r <= 12 and 9 <= c <= 13, "l")
HOUSE = overlay(grid(lambda r, c: (1 <= r <= 7 and abs(c - 7.5) <= r - 0.5) or (8 <= r <= 14 and c in (3, 12)) or
                     (r == 14 and 3 <= c <= 12), "r"),
                lambda r, c: 10 <= r <= 14 and 6 <= c <= 9, "o")
FAVORITE = grid(star, "y")
CLOCK = overlay(grid(lambda r, c: 5.5 <= math.hypot(r - 7.5, c - 7.5) <= 7, "k"),
                lambda r, c: (c in (7, 8) and 3 <= r <= 8) or (r in (7, 8) and 7 <= c <= 11), "b")
RULER = overlay(grid(lambda r, c: 5 <= r <= 10 and (r in (5, 10) or c in (0, 15)), "k"),
                lambda r, c: 6 <= r <= (8 if c % 4 == 0 else 7) and c % 2 == 0 and 1 <= c <= 14, "k")
TABLE = overlay(overlay(grid(lambda r, c: 2 <= r <= 13 and 1 <= c <= 14 and (r in (2, 13) or c in (1, 14) or r == 8 or c == 6), "k"),
                        lambda r, c: 3 <= r <= 4 and 2 <= c <= 13, "b"),
                lambda r, c: r in (3, 4) and c == 6, "b")
FUNNEL = grid(lambda r, c: (2 <= r <= 8 and abs(c - 7.5) <= 7.5 - (r - 2)) or (9 <= r <= 14 and 6 <= c <= 9), "b")
POINTER = grid(lambda r, c: (1 <= r <= 11 and 3 <= c <= 3 + (r - 1) * 0.75) or (10 <= r <= 14 and 6 <= c <= 7 + (r - 10) * 0.3), "k")

# The report viewer's drawing marks: conforming is the green check (206); a drawing that does not
# conform shows a white cross on a red disc, one that was not found or opened a warning sign.
PICTURES[209] = overlay(grid(lambda r, c: math.hypot(r - 7.5, c - 7.5) <= 7, "r"),
                        lambda r, c: 4 <= r <= 11 and 4 <= c <= 11 and abs(abs(r - 7.5) - abs(c - 7.5)) <= 1, ".")
PICTURES[239] = overlay(overlay(grid(lambda r, c: 1 <= r <= 14 and abs(c - 7.5) <= (r - 1) * 0.55 + 0.5, "y"),
                                lambda r, c: (r == 14 or abs(c - 7.5) > (r - 1) * 0.55 - 0.6) and 1 <= r <= 14 and
                                abs(c - 7.5) <= (r - 1) * 0.55 + 0.5, "k"),
                        lambda r, c: c in (7, 8) and (5 <= r <= 9 or 11 <= r <= 12), "k")

# The save picture of the stand-alone report settings windows' Save buttons, and the run
# picture beside their Run buttons' text.
PICTURES[5487] = DISK
PICTURES[5486] = RUN

# Bitmap resource name: picture, for the buttons and picture statics that name their bitmap in
# their caption ("SAVEBMP|Save changes").
NAMED_PICTURES = {
    "SAVEBMP": DISK,
    "RUNBMP": RUN,
    "BATCHCERTIFYBMP": PICTURES[206],
    "OPENBMP": PICTURES[4248],
    "PICKFILEBMP": DOTS,
    "CHANGEPWDBMP": KEY,
    "RGARROWBMP": SMALL_RIGHT,
    "BCONFORMBMP": PICTURES[4491],
    "REPORTBMP": SHEET,
    "ADVSETTINGSBMP": overlay(SHEET, lambda r, c: 9 <= r <= 13 and 9 <= c <= 13, "o"),
    "ADDFTBMP": PLUS,
    "ADDFILEBMP": PLUS,
    "REMFTBMP": MINUS,
    "REMOVEFILEBMP": MINUS,
    "COPY1TO2BMP": ARROW_RIGHT,
    "COPY2TO1BMP": ARROW_LEFT,
    "DELETEBMP": PICTURES[4189],
}

# Tool bar pictures, by the name each tool bar button gives its picture.
NAMED_PICTURES.update({
    "NEWGROUPBMP": NEW_GROUP,
    "NEWFEATUREBMP": NEW_FEATURE,
    "FINDBMP": PICTURES[4247],
    "LOCATEBMP": LOCATE,
    "MOVETOPBMP": TO_TOP,
    "MOVEUPBMP": ARROW_UP,
    "MOVEDOWNBMP": upside_down(ARROW_UP),
    "MOVEBOTTOMBMP": upside_down(TO_TOP),
    "OPTIONSPANEBMP": PANE,
    "HOMEBMP": HOUSE,
    "BACKBMP": ARROW_LEFT,
    "FORWARDBMP": ARROW_RIGHT,
    "FAVORITESBMP": FAVORITE,
    "HISTORYBMP": CLOCK,
    "DRAWINGSCALEBMP": RULER,
    "FEATURETABLESBMP": TABLE,
    "LAYERFILTERBMP": FUNNEL,
    "IDENTIFYBMP": POINTER,
})


# The product's logo of the About window, 48 x 48: a white "N" on a blue square with rounded
# corners.
def logo(r, c):
    corner = min(r, 47 - r) < 6 and min(c, 47 - c) < 6 and math.hypot(min(r, 47 - r) - 6, min(c, 47 - c) - 6) > 6
    if corner:
        return "."
    on_letter = 10 <= r <= 37 and (12 <= c <= 16 or 31 <= c <= 35 or (12 <= c <= 35 and abs((c - 12) - (r - 10) * 23 / 27) <= 3))
    return "." if on_letter else "b"


LARGE_PICTURES = {
    "IDB_BITMAP_NORMWRIGHT": ["".join(logo(r, c) for c in range(48)) for r in range(48)],
}


def bmp_bytes(picture):
    """A bottom-up 24-bit BMP of the picture (rows padded to four bytes)."""
    width, height = len(picture[0]), len(picture)
    rows = []
    for line in reversed(picture):
        row = b"".join(bytes(reversed(PALETTE[c])) for c in line)
        rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "host" / "install" / "Icons"
    folder.mkdir(parents=True, exist_ok=True)
    for name, picture in list(PICTURES.items()) + list(NAMED_PICTURES.items()):
        if len(picture) != 16 or any(len(line) != 16 or set(line) - set(PALETTE) for line in picture):
            sys.exit(f"picture {name} is not 16 x 16 in the palette's colours")
        (folder / f"{name}.bmp").write_bytes(bmp_bytes(picture))
    for name, picture in LARGE_PICTURES.items():
        if len({len(line) for line in picture}) != 1 or any(set(line) - set(PALETTE) for line in picture):
            sys.exit(f"picture {name} is not a rectangle in the palette's colours")
        (folder / f"{name}.bmp").write_bytes(bmp_bytes(picture))


if __name__ == "__main__":
    main()
