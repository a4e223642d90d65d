#!/usr/bin/env python3
"""Counts differing pixels between screenshots of the same frames: png_diff.py BEFORE AFTER.

BEFORE and AFTER are two PNG files or two folders of them (compared by file name, in every subfolder).
Reads the 8-bit RGBA or RGB, non-interlaced PNGs the capture hook writes, with the standard library only.
Prints one line per picture that differs (pixels differing, largest channel difference, their bounding
box) and a total; exits with 1 when any picture differs or is missing, 0 when all are the same.
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f'{path}: only 8-bit RGB or RGBA, not interlaced')
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b''.join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def compare(before, after):
    with open(before, 'rb') as f, open(after, 'rb') as g:
        if f.read() == g.read():
            return 0, 0, None, 0
    wb, hb, bpp, rb = read_png(before)
    wa, ha, bppa, ra = read_png(after)
    if (wb, hb, bpp) != (wa, ha, bppa):
        return None
    count, worst, box = 0, 0, [wb, hb, -1, -1]
    for y in range(hb):
        if rb[y] == ra[y]:
            continue
        for x in range(wb):
            pb, pa = rb[y][x * bpp:(x + 1) * bpp], ra[y][x * bpp:(x + 1) * bpp]
            if pb != pa:
                count += 1
                worst = max(worst, max(abs(p - q) for p, q in zip(pb, pa)))
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return count, worst, box, wb * hb


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = sys.argv[1:]
    if os.path.isdir(before):
        names = sorted(os.path.relpath(os.path.join(d, f), before)
                       for d, _, files in os.walk(before) for f in files if f.endswith('.png'))
    else:
        names, before, after = [''], before, after
    differing = missing = pixels = 0
    for name in names:
        b, a = (os.path.join(before, name), os.path.join(after, name)) if name else (before, after)
        if not os.path.exists(a):
            print(f'{name}: missing in {after}')
            missing += 1
            continue
        result = compare(b, a)
        if result is None:
            print(f'{name}: other size or format')
            differing += 1
            continue
        count, worst, box, total = result
        if count:
            differing += 1
            pixels += count
            print(f'{name or b}: {count} of {total} pixels differ (largest channel difference {worst}, '
                  f'within x {box[0]}..{box[2]}, y {box[1]}..{box[3]})')
    print(f'{len(names)} pictures, {differing} differ, {missing} missing, {pixels} pixels differ in all')
    sys.exit(1 if differing or missing else 0)


if __name__ == '__main__':
    main()
