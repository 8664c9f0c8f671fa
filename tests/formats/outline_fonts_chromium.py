#!/usr/bin/env python3
# Headless Chromium drawing glyfo-font's outline fonts through @font-face:
#   outline_fonts_chromium.py DIR
# DIR holds LIGHT.ttf, EMBER-colour.ttf, the same as WOFF2 (LIGHT.woff2,
# EMBER-colr.woff2) and their glyph sheets LIGHT.png and EMBER.png (as
# make_outline_fonts.sh makes them). One page draws all 100
# glyphs of each at 8, 16, 32 and 64 pixels, and a line with an underline at
# 32, and the screenshot must show every glyph's pixels exactly: black on
# white, or the palette's colours; the underline must fill the bottom row.
# Exit 77 (skipped) where there is no Chromium.
import os
import shutil
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]
SIZES = [8, 16, 32, 64]
SIZE = 32  # of the underline
SCALE = SIZE // 8
FONTS = [('LIGHT.ttf', 'LIGHT.png', False), ('EMBER-colour.ttf', 'EMBER.png', True),
         ('LIGHT.woff2', 'LIGHT.png', False), ('EMBER-colr.woff2', 'EMBER.png', True)]

browser = shutil.which('chromium') or shutil.which('chromium-browser')
if not browser:
    print('no Chromium: not checked')
    sys.exit(77)
fonts = sys.argv[1]


def line(family, characters, size, extra=''):
    text = ''.join('&#%d;' % c for c in characters)
    return '<div style="font-family: %s; font-size: %dpx; line-height: %dpx; height: %dpx%s">%s</div>' % (
        family, size, size, size, extra, text)


faces, lines, blocks, top = [], [], [], 0  # blocks: where each font's glyphs are drawn at each size
for n, (font, sheet, colour) in enumerate(FONTS):
    faces.append('@font-face { font-family: f%d; src: url("file://%s"); }' % (n, os.path.abspath(os.path.join(fonts, font))))
    for size in SIZES:
        lines += [line('f%d' % n, CODES[row * 10:row * 10 + 10], size) for row in range(10)]
        blocks.append((font, sheet, colour, size, top))
        top += 10 * size
# Spaces underlined where the font says (Chromium's own place is otherwise): the underline alone.
lines.append(line('f0', [0xA0] * 10, SIZE, '; text-decoration: underline; text-decoration-skip-ink: none; '
                  'text-underline-position: from-font; text-decoration-thickness: from-font'))
lines.append(line('f0', [0xA0] * 10, SIZE))
page = ('<!DOCTYPE html><html><head><style>%s\nhtml, body { margin: 0; padding: 0; background: #fff; color: #000; }\n'
        'div { white-space: pre; }\n</style></head><body>%s</body></html>' % ('\n'.join(faces), ''.join(lines)))

with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, 'page.html'), 'w') as out:
        out.write(page)
    shot = os.path.join(work, 'shot.png')
    command = [browser, '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--user-data-dir=' + os.path.join(work, 'profile'),
               '--hide-scrollbars', '--force-device-scale-factor=1', '--virtual-time-budget=5000',
               '--screenshot=' + shot, '--window-size=%d,%d' % (10 * max(SIZES), top + 2 * SIZE),
               'file://' + os.path.join(work, 'page.html')]
    if os.geteuid() == 0:
        command.insert(2, '--no-sandbox')
    run = subprocess.run(command, capture_output=True, text=True, timeout=60)
    if run.returncode != 0 or not os.path.exists(shot):
        print('Chromium failed: %s' % run.stderr[-500:])
        sys.exit(1)
    drawn = numpy.asarray(Image.open(shot).convert('RGB'))

problems = []
for font, sheet, colour, size, block in blocks:
    scale = size // 8
    picture = Image.open(os.path.join(fonts, sheet))
    indices = numpy.asarray(picture)
    palette = numpy.zeros((16, 3), dtype=numpy.uint8)
    entries = numpy.array(picture.getpalette()[:48], dtype=numpy.uint8)
    palette.flat[:len(entries)] = entries
    for g, character in enumerate(CODES):
        cell = indices[g // 10 * 8:g // 10 * 8 + 8, g % 10 * 8:g % 10 * 8 + 8].repeat(scale, 0).repeat(scale, 1)
        want = numpy.full((size, size, 3), 255, dtype=numpy.uint8)
        want[cell != 0] = palette[cell[cell != 0]] if colour else 0
        y, x = block + g // 10 * size, g % 10 * size
        got = drawn[y:y + size, x:x + size]
        if not numpy.array_equal(got, want):
            wrong = int((got != want).any(axis=2).sum())
            problems.append('%s: U+%04X at %d px drawn with %d pixels otherwise' % (font, character, size, wrong))
underline = drawn[top:top + SIZE, :10 * SIZE]
want = numpy.full((SIZE, 10 * SIZE, 3), 255, dtype=numpy.uint8)
want[SIZE - SCALE:] = 0
if not numpy.array_equal(underline, want):
    rows = [y for y in range(SIZE) if (underline[y] != 255).any()]
    problems.append('the underline is drawn on rows %s of the line, not %d to %d' % (rows, SIZE - SCALE, SIZE - 1))
if (drawn[top + SIZE:] != 255).any():
    problems.append('ink below the underlined line')
print('\n'.join(problems[:10]) if problems else 'Chromium draws every font exactly, TrueType and WOFF2')
sys.exit(1 if problems else 0)
