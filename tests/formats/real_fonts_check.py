#!/usr/bin/env python3
# Imports the real fonts of one group of tests/formats/real_fonts.tsv with
# glyfo-font and compares each .GLY, code by code and glyph by glyph, with a
# reading of the source written here apart from glyfo-font: the PSF through
# its Unicode table (or by position), the X11 font both as glyfo-font reads
# the installed PCF and through pcf2bdf's BDF, each against the BDF read through Python's
# codec for its character set.
#   real_fonts_check.py TABLE GROUP GLYFO_FONT OUT_DIR
# The .GLY files are left in OUT_DIR for the renderers that check them next;
# the BDF files pcf2bdf makes go to OUT_DIR/bdf. Exits 1 with a line for each
# font that differs, and for each installed font of the group that fits in
# 8 x 8 and is missing from the table.
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from psf_glyphs import read_psf  # noqa: E402

CODES = range(33, 133)
# What the codes stand for: code page 437, whose 127 Python reads as the control.
CHARACTER = {code: ('\u2302' if code == 127 else bytes([code]).decode('cp437')) for code in CODES}
CODE_OF = {character: code for code, character in CHARACTER.items()}
# XLFD character sets as Python calls them.
CODECS = {'ISO646.1991-IRV': 'ascii', 'KOI8-R': 'koi8_r'}
CODECS.update({'ISO8859-%d' % n: 'iso8859_%d' % n for n in range(1, 17) if n != 12})


def psf_expected(path):
    """{code: 8 rows}, and whether glyfo-font should say it read by position."""
    width, height, bitmaps, table = read_psf(path)
    row_bytes = (width + 7) // 8
    mask = (0xFF << (8 - width)) & 0xFF
    result = {}
    for code in CODES:
        glyph = code if table is None else table.get(ord(CHARACTER[code]))
        if glyph is None or glyph >= len(bitmaps):
            continue
        rows = [bitmaps[glyph][r * row_bytes] & mask for r in range(height)]
        result[code] = rows + [0] * (8 - height)
    return result, table is None


def bdf_expected(path):
    """{code: 8 rows}, and whether the font names no character set; None for one Python cannot map."""
    lines = open(path, encoding='latin-1').read().splitlines()
    props, at = {}, 0
    while not lines[at].startswith('STARTCHAR'):
        words = lines[at].split(None, 1)
        if words:
            props[words[0]] = words[1].strip().strip('"') if len(words) > 1 else ''
        at += 1
    box = [int(v) for v in props['FONTBOUNDINGBOX'].split()]
    top = max(int(props.get('FONT_ASCENT', -9999)), box[1] + box[3])  # the cell's top above the baseline
    left = min(box[2], 0)                                              # the cell's left of the origin
    registry = props.get('CHARSET_REGISTRY', '').upper()
    charset = registry + '-' + props.get('CHARSET_ENCODING', '').upper()
    if registry and registry != 'ISO10646' and charset not in CODECS:
        return None, False
    result = {}
    while at < len(lines):
        if not lines[at].startswith('STARTCHAR'):
            at += 1
            continue
        glyph = {}
        at += 1
        while lines[at] != 'BITMAP':
            words = lines[at].split()
            glyph[words[0]] = [int(v) for v in words[1:]]
            at += 1
        w, h, x, y = glyph['BBX']
        bitmap = [int(lines[at + 1 + r], 16) for r in range(h)]
        at += 1 + h
        encoding = glyph['ENCODING'][0]
        if encoding < 0:
            continue
        if not registry:
            code = encoding if encoding in CHARACTER else None
        elif registry == 'ISO10646':
            code = CODE_OF.get(chr(encoding))
        else:
            code = CODE_OF.get(bytes([encoding]).decode(CODECS[charset], errors='replace')) if encoding < 256 else None
        if code is None:
            continue
        rows = [0] * 8
        digits = len(lines[at - 1]) * 4
        for r, bits in enumerate(bitmap):
            for c in range(w):
                if bits >> (digits - 1 - c) & 1:
                    row, column = top - (y + h) + r, x - left + c
                    assert 0 <= row < 8 and 0 <= column < 8, '%s: code %d reaches out of the cell' % (path, code)
                    rows[row] |= 0x80 >> column
        result[code] = rows
    return result, not registry


def fitting_fonts(group):
    """The installed fonts of the group that fit in 8 x 8, so that the table stays whole."""
    import glob
    import gzip
    found = set()
    if group == 'console':
        for path in glob.glob('/usr/share/consolefonts/*'):
            data = open(path, 'rb').read()
            if data[:2] == b'\x1f\x8b':
                data = gzip.decompress(data)
            if data[:2] == b'\x36\x04' or data[:4] == b'\x72\xb5\x4a\x86':
                width, height = read_psf(path)[:2]
                if width <= 8 and height <= 8:
                    found.add(path)
        return found
    folder = '/usr/share/fonts/X11/misc/'
    runs = {}
    for line in open(folder + 'fonts.dir').read().splitlines()[1:]:
        name, xlfd = line.split(' ', 1)
        fields = xlfd.split('-')
        if len(fields) == 15 and fields[7].isdigit() and int(fields[7]) > 8:
            continue  # its pixel size alone rules it out
        runs[folder + name] = subprocess.Popen(['pcf2bdf', folder + name], stdout=subprocess.PIPE)
    for path, run in runs.items():
        bdf = run.communicate()[0].decode('latin-1')
        box = next(line.split()[1:3] for line in bdf.splitlines() if line.startswith('FONTBOUNDINGBOX'))
        if int(box[0]) <= 8 and int(box[1]) <= 8:
            found.add(path)
    return found


def gly_rows(path):
    data = open(path, 'rb').read()
    assert len(data) == 826 and data[22:25] == b'FNT' and data[25] == 0, path + ' is not a Mono .GLY'
    return {code: list(data[26 + (code - 33) * 8:26 + (code - 32) * 8]) for code in CODES}


def check_font(group, tool, out, expect, path):
    """What is wrong with glyfo-font's import of one font: a list of lines."""
    name = os.path.basename(path).split('.')[0]
    source = path
    if group == 'x11':
        source = out + '/bdf/' + name + '.bdf'
        with open(source, 'wb') as bdf:
            subprocess.run(['pcf2bdf', path], stdout=bdf, check=True)
    gly = out + '/' + name + '.GLY'
    if os.path.exists(gly):
        os.remove(gly)
    run = subprocess.run([tool, 'import', source, '-o', gly], capture_output=True, text=True)
    if expect == 'refused':
        if run.returncode != 1 or run.stderr.count('\n') != 1 or os.path.exists(gly):
            return ['%s: not refused in one line: %d %r' % (path, run.returncode, run.stderr)]
        if group == 'x11':
            run = subprocess.run([tool, 'import', path, '-o', gly], capture_output=True, text=True)
            if run.returncode != 1 or run.stderr.count('\n') != 1 or os.path.exists(gly):
                return ['%s: the PCF import does not refuse it in one line: %d %r' % (path, run.returncode, run.stderr)]
        return []
    if run.returncode != 0:
        return ['%s: import failed: %s' % (path, run.stderr.strip())]
    expected, by_position = psf_expected(source) if group == 'console' else bdf_expected(source)
    if expected is None:
        return ['%s: this reading cannot map its character set, yet glyfo-font took it' % path]
    problems = []
    noted = 'code page 437' in run.stderr
    if noted != by_position or (not by_position and run.stderr):
        problems.append('%s: standard error %r for a font %s' % (path, run.stderr,
                        'read by position' if by_position else 'with a character set'))
    actual = gly_rows(gly)
    wrong = [CHARACTER[code] for code in CODES if actual[code] != expected.get(code, [0] * 8)]
    inked = sum(1 for rows in expected.values() if any(rows))
    if wrong:
        problems.append('%s: %d of 100 codes differ: %s' % (path, len(wrong), ' '.join(wrong[:12])))
    elif inked < 90:
        problems.append('%s: only %d codes with ink: the reading is suspect' % (path, inked))
    if group == 'x11':
        # glyfo-font's own PCF reading, straight from the installed file.
        os.makedirs(out + '/pcf', exist_ok=True)
        direct = out + '/pcf/' + name + '.GLY'
        if os.path.exists(direct):
            os.remove(direct)
        run = subprocess.run([tool, 'import', path, '-o', direct], capture_output=True, text=True)
        if run.returncode != 0:
            return problems + ['%s: the PCF import failed: %s' % (path, run.stderr.strip())]
        direct_rows = gly_rows(direct)
        wrong = [CHARACTER[code] for code in CODES if direct_rows[code] != expected.get(code, [0] * 8)]
        if wrong:
            problems.append('%s: the PCF import differs in %d of 100 codes: %s' % (path, len(wrong), ' '.join(wrong[:12])))
    return problems


def main():
    from concurrent.futures import ThreadPoolExecutor
    table, group, tool, out = sys.argv[1:5]
    os.makedirs(out + '/bdf', exist_ok=True)
    fonts = [line.rstrip('\n').split('\t') for line in open(table) if line.strip() and not line.startswith('#')]
    fonts = [(expect, path) for kind, expect, path in fonts if kind == group]
    listed = {path for expect, path in fonts}
    problems = ['%s fits in 8 x 8 and is not in %s' % (path, table) for path in sorted(fitting_fonts(group) - listed)]
    # The fonts side by side: each is two short processes and a reading.
    with ThreadPoolExecutor(max_workers=4) as pool:
        found = list(pool.map(lambda font: check_font(group, tool, out, *font), fonts))
    print('%s: %d of %d fonts imported or refused as read here' % (group, sum(1 for f in found if not f), len(fonts)))
    for problem in problems + [line for lines in found for line in lines]:
        print(problem)
    return 1 if problems or any(found) or not fonts else 0


sys.exit(main())
