#!/usr/bin/env python3
# Pango drawing glyfo-font's TrueType fonts with fontconfig's auto-hinter
# forced on and antialiasing off, the setting outlines cannot survive:
#   outline_fonts_pango.py FONT.ttf...
# Each font's glyph sheet (NAME.png beside NAME.ttf, glyfo-font's png export
# at scale 1) gives the pixels; pango-view draws all 100 glyphs, ten lines of
# ten, at 8, 16, 24 and 32 pixels an em, and each drawing must be those
# pixels, each N x N. One line for each font; exit 1 on any fault.
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

CODES = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]  # glyphs 0 to 99
CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%s</dir>
  <cachedir>%s</cachedir>
  <match target="font">
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
"""


def ink_of_sheet(path):
    """Every glyph's 8 x 8 pixels as the sheet has them: True where not index 0."""
    sheet = Image.open(path)
    return [[[sheet.getpixel((g % 10 * 8 + x, g // 10 * 8 + y)) != 0 for x in range(8)] for y in range(8)]
            for g in range(100)]


def check(font, work):
    sheet = font[:-len(".ttf")] + ".png"
    ink = ink_of_sheet(sheet)
    folder = os.path.join(work, str(len(os.listdir(work))))
    os.makedirs(folder)
    shutil.copy(font, os.path.join(folder, "f.ttf"))
    family = subprocess.run(["fc-scan", "--format", "%{family[0]}", os.path.join(folder, "f.ttf")],
                            capture_output=True, text=True, check=True).stdout
    conf = os.path.join(folder, "fonts.conf")
    with open(conf, "w") as f:
        f.write(CONF % (folder, os.path.join(work, "cache")))
    text = "\n".join("".join(chr(c) for c in CODES[row * 10:row * 10 + 10]) for row in range(10))
    problems = []
    for ppem in (8, 16, 24, 32):
        out = os.path.join(folder, "%d.png" % ppem)
        drawn = subprocess.run(["pango-view", "--no-display", "--font=%s %dpx" % (family, ppem), "--antialias=none",
                                "--margin=0", "--dpi=96", "--text=" + text, "-o", out],
                               env=dict(os.environ, FONTCONFIG_FILE=conf), capture_output=True, text=True,
                               timeout=60)
        if drawn.returncode != 0:
            return problems + ["pango-view: " + drawn.stderr.strip()]
        picture = Image.open(out).convert("L")
        if picture.size != (10 * ppem, 10 * ppem):
            problems.append("%d ppem: a picture of %s, not %d a side" % (ppem, picture.size, 10 * ppem))
            continue
        wrong = set()
        for g in range(100):
            for y in range(ppem):
                for x in range(ppem):
                    level = picture.getpixel((g % 10 * ppem + x, g // 10 * ppem + y))
                    if (level < 128) != ink[g][y * 8 // ppem][x * 8 // ppem] or level not in (0, 255):
                        wrong.add(g)
        if wrong:
            problems.append("%d ppem: %d glyphs wrong, such as U+%04X" % (ppem, len(wrong), CODES[min(wrong)]))
    return problems


def main():
    faults = 0
    with tempfile.TemporaryDirectory() as work:
        for font in sys.argv[1:]:
            if font.endswith("-colour.ttf"):
                continue
            problems = check(font, work)
            print("%s: %s" % (font, "; ".join(problems) if problems else "exact"))
            faults += len(problems)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
