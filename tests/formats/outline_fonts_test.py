#!/usr/bin/env python3
# fontTools' view of a glyfo-font TrueType font: outline_fonts_test.py FONT.ttf
# Prints one line of findings; "consistent" when fontTools finds every table
# as it would have written it and the outlines are what a pixel font must be.
import io
import subprocess
import sys
import tempfile

from fontTools.pens.areaPen import AreaPen
from fontTools.ttLib import TTFont

path = sys.argv[1]
problems = []

# ttx round trip: the XML of our font and of fontTools' own compile of that XML
# agree but for the checksum and the time of the compile.
with tempfile.TemporaryDirectory() as work:
    def ttx(*arguments):
        run = subprocess.run(['ttx', '-q'] + list(arguments), capture_output=True, text=True)
        if run.returncode != 0 or run.stderr or run.stdout:
            problems.append('ttx %s said: %s%s' % (' '.join(arguments), run.stdout, run.stderr))
    ttx('-o', work + '/first.ttx', path)
    ttx('-o', work + '/again.ttf', work + '/first.ttx')
    ttx('-o', work + '/again.ttx', work + '/again.ttf')
    def lines(name):
        return [l for l in open(work + '/' + name) if 'checkSumAdjustment' not in l and '<modified' not in l
                and 'ttLibVersion' not in l]
    if lines('first.ttx') != lines('again.ttx'):
        problems.append('the recompiled font differs from ours')

font = TTFont(path)
glyf, hmtx = font['glyf'], font['hmtx']
order = font.getGlyphOrder()
boxes = []
for name in order:
    glyph = glyf[name]
    advance, lsb = hmtx[name]
    if advance != 1024:
        problems.append('%s advances %d' % (name, advance))
    if glyph.numberOfContours == 0:
        continue
    stored = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
    glyph.recalcBounds(glyf)
    if stored != (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax):
        problems.append('%s: bounds %s, fontTools finds %s' % (name, stored, (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)))
    if lsb != glyph.xMin:
        problems.append('%s: left side bearing %d, xMin %d' % (name, lsb, glyph.xMin))
    boxes.append(stored)
    coordinates, ends, flags = glyph.getCoordinates(glyf)
    start = 0
    for end in ends:
        points = coordinates[start:end + 1]
        start = end + 1
        pen = AreaPen()
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        if len(points) != 4 or pen.value >= 0 or any(v % 128 for v in xs + ys):
            problems.append('%s: a contour that is no clockwise rectangle of whole pixels' % name)
head, hhea = font['head'], font['hhea']
union = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
if (head.xMin, head.yMin, head.xMax, head.yMax) != union:
    problems.append('head bounds %s, the glyphs %s' % ((head.xMin, head.yMin, head.xMax, head.yMax), union))
if head.unitsPerEm != 1024 or hhea.ascent != 896 or hhea.descent != -128 or font['post'].isFixedPitch != 1:
    problems.append('metrics: em %d, ascent %d, descent %d' % (head.unitsPerEm, hhea.ascent, hhea.descent))
cmap = font.getBestCmap()
for code, character in [(33, 0x21), (126, 0x7E), (127, 0x2302), (128, 0xC7), (132, 0xE4), (32, 0x20)]:
    if cmap.get(character) != order[code - 31]:
        problems.append('U+%04X maps to %s' % (character, cmap.get(character)))
if 'COLR' in font:
    colr, cpal = font['COLR'], font['CPAL']
    layers = sum(len(v) for v in colr.ColorLayers.values())
    print('layers', layers, 'palette', len(cpal.palettes[0]), end=' ')
print('; '.join(problems) if problems else 'consistent')
