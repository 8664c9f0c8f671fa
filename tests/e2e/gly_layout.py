#!/usr/bin/env python3
"""Reads a Colour .GLY file by the offsets of its layout, independently of
the editor's reader and writer, and checks it against what a person drew:

  gly_layout.py FONT.GLY EDITOR-SCREEN.PCX DESCRIPTION CELLS PALETTE-CHANGES

CELLS lists the painted pixels as glyph,row,column=colour separated by
spaces; every other pixel must be 0. PALETTE-CHANGES lists the entries whose
levels differ from the editor screen picture's palette as index=r,g,b (6-bit
levels); every other entry must be the picture's. Prints what differs and
exits 1 then.
"""
import os
import re
import sys


def codec_layout():
    """The layout's names as the codec's header defines them (font_codec_test
    pins their values), so that this reader and the codec cannot drift apart."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "font_codec", "font_codec.h")
    names = {}
    for name, value in re.findall(r"^constexpr int (\w+) = ([^;]+);", open(header).read(), re.M):
        names[name] = eval(value, {"__builtins__": {}}, names)
    return names


LAYOUT = codec_layout()
MAGIC_AT, MODE_AT, GLYPHS_AT, PALETTE_AT, COLOUR_SIZE = (
    LAYOUT[name] for name in ("MagicOffset", "ModeOffset", "GlyphDataOffset", "PaletteOffset", "ColourImageSize"))


def picture_palette(pcx):
    """The first 16 levels of a PCX picture's 256-colour palette, as 6-bit levels."""
    data = open(pcx, "rb").read()
    assert data[-769] == 0x0C, "no 256-colour palette at the end of the picture"
    levels = data[-768:]
    return [tuple(levels[3 * i + c] >> 2 for c in range(3)) for i in range(16)]


def expected_glyph_bytes(cells):
    """Byte offset -> value. A record of 16 bytes starts at every glyph row
    (element s = 64 g + 8 r, offset 26 + 2 s) and holds the 32 elements from
    s on, two to a byte, the first in the high four bits; so a pixel shows up
    in the records of its own row and the three rows before it."""
    expected = {}
    for (glyph, row, column), colour in cells.items():
        element = 64 * glyph + 8 * row + column
        for start in range(max(0, element - 31) // 8 * 8, element + 1, 8):
            if start + 32 <= element or start > 64 * 99 + 56:
                continue
            offset = GLYPHS_AT + start // 8 * 16 + (element - start) // 2
            shift = 4 if (element - start) % 2 == 0 else 0
            expected[offset] = expected.get(offset, 0) | colour << shift
    return expected


def main():
    font, pcx, description, cells_text, changes_text = sys.argv[1:6]
    data = open(font, "rb").read()
    problems = []
    if len(data) != COLOUR_SIZE:
        problems.append(f"size {len(data)}, a Colour font is {COLOUR_SIZE}")
        data = data.ljust(COLOUR_SIZE, b"\0")
    wanted = description.encode("cp437").ljust(22, b" ")
    if data[:MAGIC_AT] != wanted:
        problems.append(f"description {data[:MAGIC_AT]!r}, expected {wanted!r}")
    if data[MAGIC_AT:MODE_AT] != b"FNT":
        problems.append(f"magic {data[MAGIC_AT:MODE_AT]!r}")
    if data[MODE_AT] != 1:
        problems.append(f"mode {data[MODE_AT]}, expected 1 (Colour)")

    cells = {}
    for item in cells_text.split():
        place, colour = item.split("=")
        cells[tuple(int(n) for n in place.split(","))] = int(colour)
    expected = expected_glyph_bytes(cells)
    for offset in range(GLYPHS_AT, PALETTE_AT):
        if data[offset] != expected.get(offset, 0):
            problems.append(f"glyph byte at {offset} is {data[offset]:#04x}, expected {expected.get(offset, 0):#04x}")

    palette = picture_palette(pcx)
    for item in changes_text.split():
        index, levels = item.split("=")
        palette[int(index)] = tuple(int(n) for n in levels.split(","))
    for i in range(16):
        stored = tuple(data[PALETTE_AT + 3 * i:PALETTE_AT + 3 * i + 3])
        if stored != palette[i]:
            problems.append(f"palette entry {i} is {stored}, expected {palette[i]}")

    for problem in problems[:20]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
