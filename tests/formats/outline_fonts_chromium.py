#!/usr/bin/env python3
# Headless Chromium drawing glyfo-font's outline fonts through @font-face:
#   outline_fonts_chromium.py DIR
# DIR holds LIGHT.ttf, EMBER-colour.ttf and their glyph sheets LIGHT.png and
# EMBER.png (as make_outline_fonts.sh makes them). One page draws all 100
# glyphs of each at 32 pixels (4 x 4 a pixel), a line of them with an
# underline, and the screenshot must show every glyph's pixels exactly: black
# on white, or the palette's colours; the underline must fill the bottom row.
# Exit 77 (skipped) where there is no Chromium.
import os
import shutil
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]
SIZE = 32
SCALE = SIZE // 8
FONTS = [('LIGHT.ttf', 'LIGHT.png', False), ('EMBER-colour.ttf', 'EMBER.png', True)]

browser = shutil.which('chromium') or shutil.which('chromium-browser')
if not browser:
    print('no Chromium: not checked')
    sys.exit(77)
fonts = sys.argv[1]


def line(family, characters, extra=''):
    text = ''.join('&#%d;' % c for c in characters)
    return '<div style="font-family: %s%s">%s</div>' % (family, extra, text)


faces, lines = [], []
for n, (font, sheet, colour) in enumerate(FONTS):
    faces.append('@font-face { font-family: f%d; src: url("file://%s"); }' % (n, os.path.abspath(os.path.join(fonts, font))))
    lines += [line('f%d' % n, CODES[row * 10:row * 10 + 10]) for row in range(10)]
# Spaces underlined where the font says (Chromium's own place is otherwise): the underline alone.
lines.append(line('f0', [0xA0] * 10, '; text-decoration: underline; text-decoration-skip-ink: none; '
                  'text-underline-position: from-font; text-decoration-thickness: from-font'))
lines.append(line('f0', [0xA0] * 10))
page = ('<!DOCTYPE html><html><head><style>%s\nhtml, body { margin: 0; padding: 0; background: #fff; color: #000; }\n'
        'div { font-size: %dpx; line-height: %dpx; height: %dpx; white-space: pre; }\n</style></head><body>%s</body></html>'
        % ('\n'.join(faces), SIZE, SIZE, SIZE, ''.join(lines)))

with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, 'page.html'), 'w') as out:
        out.write(page)
    shot = os.path.join(work, 'shot.png')
    command = [browser, '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--user-data-dir=' + os.path.join(work, 'profile'),
               '--hide-scrollbars', '--force-device-scale-factor=1', '--virtual-time-budget=5000',
               '--screenshot=' + shot, '--window-size=%d,%d' % (10 * SIZE, len(lines) * SIZE),
               'file://' + os.path.join(work, 'page.html')]
    if os.geteuid() == 0:
        command.insert(2, '--no-sandbox')
    run = subprocess.run(command, capture_output=True, text=True, timeout=60)
    if run.returncode != 0 or not os.path.exists(shot):
        print('Chromium failed: %s' % run.stderr[-500:])
        sys.exit(1)
    drawn = numpy.asarray(Image.open(shot).convert('RGB'))

problems = []
for n, (font, sheet, colour) in enumerate(FONTS):
    picture = Image.open(os.path.join(fonts, sheet))
    indices = numpy.asarray(picture)
    palette = numpy.zeros((16, 3), dtype=numpy.uint8)
    entries = numpy.array(picture.getpalette()[:48], dtype=numpy.uint8)
    palette.flat[:len(entries)] = entries
    for g, character in enumerate(CODES):
        cell = indices[g // 10 * 8:g // 10 * 8 + 8, g % 10 * 8:g % 10 * 8 + 8].repeat(SCALE, 0).repeat(SCALE, 1)
        want = numpy.full((SIZE, SIZE, 3), 255, dtype=numpy.uint8)
        want[cell != 0] = palette[cell[cell != 0]] if colour else 0
        top, left = (n * 10 + g // 10) * SIZE, g % 10 * SIZE
        got = drawn[top:top + SIZE, left:left + SIZE]
        if not numpy.array_equal(got, want):
            wrong = int((got != want).any(axis=2).sum())
            problems.append('%s: U+%04X drawn with %d pixels otherwise' % (font, character, wrong))
underline = drawn[20 * SIZE:21 * SIZE]
want = numpy.full((SIZE, 10 * SIZE, 3), 255, dtype=numpy.uint8)
want[SIZE - SCALE:] = 0
if not numpy.array_equal(underline, want):
    rows = [y for y in range(SIZE) if (underline[y] != 255).any()]
    problems.append('the underline is drawn on rows %s of the line, not %d to %d' % (rows, SIZE - SCALE, SIZE - 1))
if (drawn[21 * SIZE:] != 255).any():
    problems.append('ink below the underlined line')
print('\n'.join(problems[:10]) if problems else 'Chromium draws both fonts exactly')
sys.exit(1 if problems else 0)
