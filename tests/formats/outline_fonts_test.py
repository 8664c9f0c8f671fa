#!/usr/bin/env python3
# fontTools' and PIL's view of glyfo-font's TrueType fonts:
#   outline_fonts_test.py FONT.ttf...
# One line for each font, "FONT: consistent" when fontTools finds every table
# as it would have written it, no larger than its own compile, and the
# outlines what a pixel font's must be; and where the font's glyph sheet lies
# beside it (NAME.png for NAME.ttf and NAME-colour.ttf, as glyfo-font's png
# export at scale 1 draws it) PIL's ImageFont must draw every glyph as its
# pixels at every multiple of 8 pixels an em to 64: in grey levels only 0 and
# 255, and a colour font with embedded_color in exactly its palette's colours.
# Exit 1 when any font has a problem.
import io
import multiprocessing
import os
import sys

import numpy
from fontTools.pens.areaPen import AreaPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]  # glyphs 0 to 99


def ttx(font):
    xml = io.StringIO()
    font.saveXML(xml)
    return xml.getvalue()


def compared(xml):  # all but the checksum and the time of the compile
    return [l for l in xml.splitlines() if 'checkSumAdjustment' not in l and '<modified' not in l]


def check_tables(path, problems):
    data = open(path, 'rb').read()
    # ttx round trip: the XML of our font and of fontTools' compile of that XML agree.
    first = ttx(TTFont(io.BytesIO(data)))
    again = TTFont()
    again.importXML(io.StringIO(first))
    compiled = io.BytesIO()
    again.save(compiled)
    if compared(ttx(TTFont(io.BytesIO(compiled.getvalue())))) != compared(first):
        problems.append('the recompiled font differs from ours')
    # fontTools' own compile of every table, each glyph taken apart and put together.
    ours = TTFont(io.BytesIO(data))
    ours.ensureDecompiled()
    for name in ours.getGlyphOrder():
        ours['glyf'][name].expand(ours['glyf'])
    theirs = io.BytesIO()
    ours.save(theirs)
    if len(data) > len(theirs.getvalue()):
        problems.append('%d bytes, fontTools compiles it to %d' % (len(data), len(theirs.getvalue())))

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
        start, area = 0, 0
        for end in ends:
            points = coordinates[start:end + 1]
            start = end + 1
            pen = AreaPen()
            pen.moveTo(points[0])
            for point in points[1:]:
                pen.lineTo(point)
            pen.closePath()
            area += pen.value
            n = len(points)
            # Whole pixels, straight across or down, and a turn at every point.
            sides = [(points[(i + 1) % n][0] - points[i][0], points[(i + 1) % n][1] - points[i][1]) for i in range(n)]
            if any(v % 128 for p in points for v in p) or any((dx == 0) == (dy == 0) for dx, dy in sides) or \
                    any((a[0] == 0) == (b[0] == 0) for a, b in zip(sides, sides[1:] + sides[:1])):
                problems.append('%s: a contour that is no pixel boundary' % name)
        if area >= 0 or any(not f & 1 for f in flags):
            problems.append('%s: the outline is not clockwise on the curve' % name)
    head, hhea, post = font['head'], font['hhea'], font['post']
    union = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    if (head.xMin, head.yMin, head.xMax, head.yMax) != union:
        problems.append('head bounds %s, the glyphs %s' % ((head.xMin, head.yMin, head.xMax, head.yMax), union))
    if head.unitsPerEm != 1024 or hhea.ascent != 896 or hhea.descent != -128 or post.isFixedPitch != 1:
        problems.append('metrics: em %d, ascent %d, descent %d' % (head.unitsPerEm, hhea.ascent, hhea.descent))
    # The underline's top at the baseline and one pixel thick: the bottom row.
    if (post.underlinePosition, post.underlineThickness) != (0, 128):
        problems.append('underline at %d, %d thick' % (post.underlinePosition, post.underlineThickness))
    cmap = font.getBestCmap()
    for code, character in [(32, 0x20)] + list(zip(range(33, 133), CODES)):
        if cmap.get(character) != order[code - 31]:
            problems.append('U+%04X maps to %s' % (character, cmap.get(character)))
    if 'COLR' in font:
        colr, cpal = font['COLR'], font['CPAL']
        layers = sum(len(v) for v in colr.ColorLayers.values())
        return 'layers %d palette %d ' % (layers, len(cpal.palettes[0]))
    return ''


def sheet_of(path):
    base = path[:-len('-colour.ttf')] if path.endswith('-colour.ttf') else path[:-len('.ttf')]
    return Image.open(base + '.png') if os.path.exists(base + '.png') else None


def check_pil(path, colour, sheet, problems):
    indices = numpy.asarray(sheet)
    palette = numpy.zeros((16, 3), dtype=numpy.uint8)
    entries = numpy.array(sheet.getpalette()[:48], dtype=numpy.uint8)
    palette.flat[:len(entries)] = entries
    for ppem in range(8, 65, 8):
        scale = ppem // 8
        font = ImageFont.truetype(path, ppem)
        for g, character in enumerate(CODES):
            cell = indices[g // 10 * 8:g // 10 * 8 + 8, g % 10 * 8:g % 10 * 8 + 8].repeat(scale, 0).repeat(scale, 1)
            # The glyph's origin on the baseline, 7 pixels of the 8 down.
            if colour:
                image = Image.new('RGBA', (ppem, ppem), (0, 0, 0, 0))
                ImageDraw.Draw(image).text((0, 7 * scale), chr(character), font=font, anchor='ls', embedded_color=True)
                got = numpy.asarray(image).copy()
                got[got[:, :, 3] == 0] = 0  # nothing drawn is nothing, whatever its colour
                want = numpy.dstack([palette[cell], numpy.where(cell != 0, 255, 0).astype(numpy.uint8)])
                want[cell == 0] = 0
            else:
                image = Image.new('L', (ppem, ppem), 0)
                ImageDraw.Draw(image).text((0, 7 * scale), chr(character), font=font, anchor='ls', fill=255)
                got = numpy.asarray(image)
                want = numpy.where(cell != 0, 255, 0)
            if not numpy.array_equal(got, want):
                problems.append('PIL draws U+%04X at %d pixels an em otherwise' % (character, ppem))
                return


def findings(path):
    problems = []
    counts = check_tables(path, problems)
    sheet = sheet_of(path)
    if sheet is not None:
        check_pil(path, path.endswith('-colour.ttf'), sheet, problems)
    return path + ': ' + counts + ('; '.join(problems[:5]) if problems else 'consistent')


if __name__ == '__main__':
    # A few workers for the many fonts of a real-font suite.
    with multiprocessing.Pool(min(4, len(sys.argv) - 1, os.cpu_count() or 1)) as pool:
        lines = pool.map(findings, sys.argv[1:])
    print('\n'.join(lines))
    sys.exit(0 if all(line.endswith('consistent') for line in lines) else 1)
