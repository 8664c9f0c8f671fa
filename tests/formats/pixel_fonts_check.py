#!/usr/bin/env python3
# Debian's TrueType pixel fonts through glyfo-font, each glyph against a
# reading of the outlines written here apart from glyfo-font and FreeType:
#   pixel_fonts_check.py GLYFO_FONT OUT_DIR FONT.ttf...
# fontTools reads each font; its pixel grid is the greatest common divisor of
# the glyphs' coordinates and advances, and a pixel is ink where its centre
# lies inside the outline (nonzero winding). Row r of the cell is the pixel
# row r below the font's ascent (hhea's, rounded up to whole pixels), column c
# the pixel c right of the origin. Exits 1 with a line for each font that
# differs.
import math
import os
import subprocess
import sys

from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.ttLib import TTFont

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]


def expected(path):
    font = TTFont(path)
    cmap, glyphs, glyf = font.getBestCmap(), font.getGlyphSet(), font["glyf"]
    unit = 0
    for code in CODES:
        if code in cmap:
            coordinates, _, _ = glyf[cmap[code]].getCoordinates(glyf)
            for x, y in coordinates:
                unit = math.gcd(unit, abs(int(x)), abs(int(y)))
            unit = math.gcd(unit, font["hmtx"][cmap[code]][0])
    ascent = -(-font["hhea"].ascent // unit)
    rows = {}
    for code in CODES:
        cell = [0] * 8
        if code in cmap:
            for r in range(8):
                for c in range(8):
                    pen = PointInsidePen(glyphs, ((c + 0.5) * unit, (ascent - r - 0.5) * unit))
                    glyphs[cmap[code]].draw(pen)
                    if pen.getResult():
                        cell[r] |= 0x80 >> c
        rows[code] = cell
    return rows


def gly_rows(path):
    data = open(path, "rb").read()
    mode = data[25] if len(data) > 25 else 0
    glyphs = data[26:26 + 100 * (64 if mode else 8)]
    rows = {}
    for g, code in enumerate(CODES):
        if mode:
            rows[code] = [sum(0x80 >> c for c in range(8) if glyphs[g * 64 + r * 8 + c]) for r in range(8)]
        else:
            rows[code] = list(glyphs[g * 8:g * 8 + 8])
    return rows


def main():
    tool, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    faults = 0
    for path in fonts:
        gly = os.path.join(out, os.path.basename(path) + ".GLY")
        run = subprocess.run([tool, "import", path, "-o", gly, "--force"], capture_output=True, text=True)
        if run.returncode != 0:
            print("%s: import failed: %s" % (path, run.stderr.strip()))
            faults += 1
            continue
        want, got = expected(path), gly_rows(gly)
        wrong = [chr(code) for code in CODES if want[code] != got[code]]
        inked = sum(1 for code in CODES if any(want[code]))
        print("%s: %s" % (path, "%d of 100 codes differ: %s" % (len(wrong), " ".join(wrong[:12])) if wrong
                          else "same, %d glyphs with ink" % inked))
        faults += bool(wrong) or inked < 90
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
