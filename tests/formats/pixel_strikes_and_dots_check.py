#!/usr/bin/env python3
# Debian's TrueType pixel fonts of 8 x 8 imported by glyfo-font, glyph by
# glyph against fontTools' own reading of them:
#   pixel_strikes_and_dots_check.py GLYFO-FONT WORK
# Misaki's glyphs from its 8-pixel EBDT strike, C-64's from its outlines (a
# pixel is ink where its centre lies inside them at 8 pixels an em), each
# with the font's ascent at the cell's top, as glyfo-font places them.
# Exit 77 (skipped) where the fonts are not installed.
import os
import subprocess
import sys

from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.ttLib import TTFont
from PIL import Image

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]
FONTS = [('/usr/share/fonts/truetype/misaki/misaki_gothic.ttf', 'strike'),
         ('/usr/share/fonts/truetype/misaki/misaki_mincho.ttf', 'strike'),
         ('/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf', 'outline')]
tool, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
if not all(os.path.exists(path) for path, _ in FONTS):
    print('fonts-misaki and fonts-sixtyfour are not installed: not checked')
    sys.exit(77)


def strike_cell(font, name):
    """The glyph's 8 x 8 cell as its strike holds it: rows from the top, the strike's ascent the top
    row's top. The strike's images are read here from their bits, the metrics from EBLC."""
    cell = [[False] * 8 for _ in range(8)]
    strike = next(i for i, s in enumerate(font['EBLC'].strikes) if s.bitmapSizeTable.ppemY == 8)
    glyph = font['EBDT'].strikeData[strike].get(name)
    if glyph is None:
        return cell
    index = next(t for t in font['EBLC'].strikes[strike].indexSubTables if name in t.names)
    if index.imageFormat != 5:  # the one Misaki has: bit-aligned images, metrics in EBLC
        raise SystemExit('%s: strike image format %d is not read here' % (name, index.imageFormat))
    metrics, data = index.metrics, vars(glyph)['data']
    ascent = font['EBLC'].strikes[strike].bitmapSizeTable.hori.ascender
    for y in range(metrics.height):
        for x in range(metrics.width):
            bit = y * metrics.width + x
            if data[bit // 8] & (0x80 >> (bit % 8)):
                cell[ascent - metrics.horiBearingY + y][metrics.horiBearingX + x] = True
    return cell


def outline_cell(font, name):
    """The glyph's 8 x 8 cell as its outlines draw it at 8 pixels an em: a pixel is ink where its
    centre lies inside them; the font's ascent the top row's top."""
    glyphs = font.getGlyphSet()
    unit = font['head'].unitsPerEm / 8
    ascent = round(font['hhea'].ascent / unit)
    cell = [[False] * 8 for _ in range(8)]
    for r in range(8):
        for c in range(8):
            pen = PointInsidePen(glyphs, ((c + 0.5) * unit, (ascent - 1 - r + 0.5) * unit))
            glyphs[name].draw(pen)
            cell[r][c] = pen.getResult()
    return cell


problems = []
for path, kind in FONTS:
    base = os.path.join(work, os.path.basename(path))
    run = subprocess.run([tool, 'import', path, '-o', base + '.GLY', '--force'], capture_output=True, text=True)
    if run.returncode != 0:
        problems.append('%s: %s' % (path, run.stderr.strip()))
        continue
    subprocess.run([tool, 'export', base + '.GLY', '--to', 'png', '-o', base + '.png', '--force'], check=True)
    sheet = Image.open(base + '.png').convert('RGBA')
    font = TTFont(path)
    cmap = font.getBestCmap()
    wrong = 0
    for g, point in enumerate(CODES):
        name = cmap.get(point)
        want = ([[False] * 8 for _ in range(8)] if name is None else
                strike_cell(font, name) if kind == 'strike' else outline_cell(font, name))
        for r in range(8):
            for c in range(8):
                red, green, blue, alpha = sheet.getpixel((g % 10 * 8 + c, g // 10 * 8 + r))
                got = alpha >= 128 and red + green + blue < 384
                if got != want[r][c]:
                    wrong += 1
                    if wrong <= 5:
                        problems.append('%s: U+%04X row %d column %d is %s' %
                                        (os.path.basename(path), point, r, c, 'ink' if got else 'blank'))
    if wrong:
        problems.append('%s: %d pixels wrong' % (os.path.basename(path), wrong))
print('\n'.join(problems) if problems else 'every glyph of %d pixel fonts as fontTools reads it' % len(FONTS))
sys.exit(1 if problems else 0)
