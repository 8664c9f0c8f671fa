# FontForge's validation of glyfo-font's TrueType fonts:
#   fontforge -quiet -lang=py -script outline_fonts_fontforge.py FONT.ttf...
# Every glyph must validate clean, but for the one flag FontForge raises where
# two ink pixels meet only at a corner ("self-intersecting": the outline
# touches itself there), which only glyphs with such a corner may have, and
# where a colour font's plain glyph is made of rows' runs of ink whose
# rectangles share edges. One line for each font; exit 1 when any glyph is
# otherwise.
import sys

import fontforge

SELF_INTERSECTING = 0x4
PIXEL = 128


def ink_of(glyph):
    # The pixels whose centres the contours wind around, rows from the top.
    sides = []
    for contour in glyph.foreground:
        points = [(p.x, p.y) for p in contour]
        sides += zip(points, points[1:] + points[:1])
    ink = set()
    for row in range(-2, 10):
        y = (6 - row) * PIXEL + PIXEL / 2
        for column in range(-2, 10):
            x = column * PIXEL + PIXEL / 2
            winding = 0
            for (x0, y0), (x1, y1) in sides:
                if x0 == x1 and x0 > x and min(y0, y1) < y < max(y0, y1):
                    winding += 1 if y1 > y0 else -1
            if winding:
                ink.add((row, column))
    return ink


def has_corner_contact(ink):
    return any(((r, c) in ink) == ((r + 1, c + 1) in ink) != ((r, c + 1) in ink) == ((r + 1, c) in ink)
               for r in range(-2, 10) for c in range(-2, 10))


failed = False
for path in sys.argv[1:]:
    font = fontforge.open(path)
    problems, touching = [], 0
    runs = path.endswith('-colour.ttf')
    for glyph in font.glyphs():
        flags = glyph.validate(True)
        contact = has_corner_contact(ink_of(glyph))
        touching += contact
        if runs and len(glyph.foreground) > 1 and flags == SELF_INTERSECTING:
            continue
        if flags & ~SELF_INTERSECTING or (flags != 0) != contact:
            problems.append('%s: 0x%x%s' % (glyph.glyphname, flags, ' at a corner contact' if contact else ''))
    font.close()
    print('%s: %s' % (path, '; '.join(problems[:5]) if problems else 'valid, %d glyphs touching at a corner' % touching))
    failed |= bool(problems)
sys.exit(1 if failed else 0)
