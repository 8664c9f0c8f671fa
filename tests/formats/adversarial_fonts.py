#!/usr/bin/env python3
# Writes the fonts no renderer setting may distort, for the outline readers:
#   adversarial_fonts.py OUT_DIR
# OUT_DIR/checkers.yaff: every glyph a checkerboard (its parity by code), so
# that every ink pixel touches others only at corners; OUT_DIR/edges.yaff:
# lone pixels, thin lines and full cells on the cell's edges; and
# OUT_DIR/colours.png, a 10 x 10 sheet whose glyphs use all 16 colours, each
# pixel's colour different from its neighbours'. glyfo-font imports them.
import os
import sys

from PIL import Image

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]


def yaff(path, rows_of):
    with open(path, "w") as out:
        out.write("shift-up: -1\n")
        for glyph, code in enumerate(CODES):
            out.write("\nu+%04x:\n" % code)
            for row in rows_of(glyph):
                out.write("    " + "".join("@" if ink else "." for ink in row) + "\n")


def checkers(glyph):
    return [[(r + c + glyph) % 2 == 0 for c in range(8)] for r in range(8)]


def edges(glyph):
    kind = glyph % 5
    if kind == 0:  # one pixel in a corner
        corner = (glyph // 5) % 4
        return [[(r, c) == ((corner // 2) * 7, (corner % 2) * 7) for c in range(8)] for r in range(8)]
    if kind == 1:  # a line one pixel thin along an edge
        return [[r == 0 or c == 7 for c in range(8)] for r in range(8)]
    if kind == 2:  # the full cell
        return [[True] * 8 for _ in range(8)]
    if kind == 3:  # a frame with a hole of one pixel
        return [[not (r == 3 and c == 4) for c in range(8)] for r in range(8)]
    return [[r == c or r == 7 - c for c in range(8)] for r in range(8)]  # diagonals meeting at corners


def colours(path):
    sheet = Image.new("P", (80, 80))
    palette = []
    for i in range(16):
        palette += [(i * 53) % 256, (i * 97 + 40) % 256, (i * 151 + 80) % 256]
    sheet.putpalette(palette + [0] * (768 - len(palette)))
    for glyph in range(100):
        for r in range(8):
            for c in range(8):
                sheet.putpixel((glyph % 10 * 8 + c, glyph // 10 * 8 + r), (r * 3 + c * 5 + glyph) % 16)
    sheet.save(path)


out = sys.argv[1]
os.makedirs(out, exist_ok=True)
yaff(os.path.join(out, "checkers.yaff"), checkers)
yaff(os.path.join(out, "edges.yaff"), edges)
colours(os.path.join(out, "colours.png"))
