#!/usr/bin/env python3
# Compares two PSF fonts character by character, each read through its own
# Unicode table: psf_glyphs.py A.psf[.gz] B.psf[.gz]. Prints how many of the
# characters of codes 33 to 132 have the same glyph bitmap in both, and how
# many are in both. Written apart from glyfo-font, to read its output.
import gzip
import struct
import sys


def read_psf(path):
    """(width, height, the glyphs' bitmaps, {character: glyph number} or None without a table)."""
    data = open(path, 'rb').read()
    if data[:2] == b'\x1f\x8b':
        data = gzip.decompress(data)
    if data[:2] == b'\x36\x04':
        count, size, first, width, height = (512 if data[2] & 1 else 256), data[3], 4, 8, data[3]
        has_table = bool(data[2] & 6)
        table = data[first + count * size:]
        entries = [struct.unpack('<H', table[i:i + 2])[0] for i in range(0, len(table) - 1, 2)]
        end, sequence = 0xFFFF, 0xFFFE
    else:
        first, flags, count, size, height, width = struct.unpack('<IIIIII', data[8:32])
        has_table = bool(flags & 1)
        entries = list(data[first + count * size:])
        end, sequence = 0xFF, 0xFE
    bitmaps = [data[first + g * size:first + (g + 1) * size] for g in range(count)]
    if not has_table:
        return width, height, bitmaps, None
    result, glyph, in_sequence, i = {}, 0, False, 0
    while glyph < count:
        entry = entries[i]
        if entry == end:
            glyph, in_sequence, i = glyph + 1, False, i + 1
            continue
        if entry == sequence:
            in_sequence, i = True, i + 1
            continue
        if end == 0xFF:
            n = 1 if entry < 0x80 else 2 if entry < 0xE0 else 3 if entry < 0xF0 else 4
            point, i = ord(bytes(entries[i:i + n]).decode()), i + n
        else:
            point, i = entry, i + 1
        if not in_sequence:
            result.setdefault(point, glyph)
    return width, height, bitmaps, result


def glyphs(path):
    width, height, bitmaps, table = read_psf(path)
    return {point: bitmaps[glyph] for point, glyph in (table or {}).items()}


if __name__ == '__main__':
    characters = list(range(33, 127)) + [0x2302, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4]
    a, b = glyphs(sys.argv[1]), glyphs(sys.argv[2])
    same = sum(1 for c in characters if c in a and c in b and a[c] == b[c])
    both = sum(1 for c in characters if c in a and c in b)
    print('same', same, 'of', len(characters), 'in both', both)
