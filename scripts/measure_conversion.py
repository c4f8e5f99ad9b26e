#!/usr/bin/env python3
"""Measures the conversion of real cursors against their sources, run by hand:

    scripts/measure_conversion.py build/curedit [/usr/share/icons] [-v]

Every Xcursor file of every installed theme (links followed once) is converted to the PNG
form with `curedit convert`, and the image the conversion took is read here from the file
itself. For each cursor it checks:
- visible on white and on black: a black or inverse cell, and a white or inverse cell;
- the shape within one cell of the source's outline at the same scale: every shape cell
  within one cell of a cell the source's opaque pixels (alpha >= 128) overlap, and the
  centre of every opaque source pixel within one cell of a shape cell;
- the parts kept: as many 8-connected parts of shape cells as the source has parts of
  opaque pixels (parts smaller than one cell's worth of pixels not counted).
An added outline is not part of the shape. Prints the figures per theme and in total.
Python 3 standard library only; the themes are material to try on, never test fixtures.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

GRID = 32


def xcursor_images(data):
    """(nominal, width, height, xhot, yhot, pixels) of every image, in the table's order."""
    if data[:4] != b"Xcur":
        return []
    _, _, ntoc = struct.unpack_from("<III", data, 4)
    images = []
    for i in range(ntoc):
        kind, subtype, position = struct.unpack_from("<III", data, 16 + 12 * i)
        if kind != 0xFFFD0002:
            continue
        width, height, xhot, yhot, _delay = struct.unpack_from("<IIIII", data, position + 16)
        start = position + 36
        pixels = struct.unpack_from("<%dI" % (width * height), data, start)
        images.append((subtype, width, height, xhot, yhot, pixels))
    return images


def chosen_image(images):
    """The image curedit opens: the first of nominal size 32, else by its choice rule."""
    for image in images:
        if image[0] == GRID:
            return image

    def rank(image):
        _, w, h = image[:3]
        if w == GRID and h == GRID:
            return (1, -32)
        if w >= GRID and h >= GRID:
            return (2, w * h)
        return (3, -w * h)

    return min(images, key=rank)


def png_cells(path):
    """The kinds of the PNG form's cells, 32 x 32: 0 transparent, 1 black, 2 white, 3 inverse."""
    data = open(path, "rb").read()
    at, idat, width, height, depth = 8, b"", 0, 0, 0
    while at < len(data):
        length, tag = struct.unpack_from(">I4s", data, at)
        body = data[at + 8 : at + 8 + length]
        if tag == b"IHDR":
            width, height, depth = struct.unpack_from(">IIB", body)
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        bpp = 1
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line

    def index(x, y):
        bits = x * depth
        return (rows[y][bits // 8] >> (8 - depth - bits % 8)) & ((1 << depth) - 1)

    scale = width // GRID
    return [[index(c * scale, r * scale) for c in range(GRID)] for r in range(GRID)]


def geometry(width, height):
    """Cells per source pixel as (cells, pixels), and the left and top of the drawn cells."""
    longest = max(width, height)
    cells, pixels = (GRID // longest, 1) if longest <= GRID else (GRID, longest)
    across = -(-width * cells // pixels)
    down = -(-height * cells // pixels)
    return cells, pixels, (GRID - across) // 2, (GRID - down) // 2


def parts(points, neighbours):
    """The 8-connected parts of a set of points, as a list of sets."""
    left, found = set(points), []
    while left:
        stack, part = [left.pop()], set()
        while stack:
            point = stack.pop()
            part.add(point)
            for near in neighbours(point):
                if near in left:
                    left.remove(near)
                    stack.append(near)
        found.append(part)
    return found


def around(point):
    x, y = point
    return [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]


def measure(image, cells, outlined):
    _, width, height, _, _, pixels = image
    c, p, left, top = geometry(width, height)
    opaque = {(x, y) for y in range(height) for x in range(width) if pixels[y * width + x] >> 24 >= 128}
    kinds = {(x, y): cells[y][x] for y in range(GRID) for x in range(GRID) if cells[y][x]}
    visible = any(k in (1, 3) for k in kinds.values()) and any(k in (2, 3) for k in kinds.values())

    # An added outline is of the kind the shape lacked: every one of its cells touches the
    # shape, and more of them touch the transparent cells round it.
    shape = set(kinds)
    if outlined and set(kinds.values()) == {1, 2}:

        def outline_likeness(kind):
            other = 3 - kind
            mine = [pt for pt, k in kinds.items() if k == kind]
            if not all(any(kinds.get(n) == other for n in around(pt)) for pt in mine):
                return -1.0
            return sum(any(n not in kinds for n in around(pt)) for pt in mine) / len(mine)

        outline = max((1, 2), key=outline_likeness)
        shape = {pt for pt, k in kinds.items() if k != outline}

    # The cells the source's opaque pixels overlap, and those holding their centres.
    overlapped, centres = set(), set()
    for x, y in opaque:
        for cx in range(x * c // p, ((x + 1) * c - 1) // p + 1):
            for cy in range(y * c // p, ((y + 1) * c - 1) // p + 1):
                overlapped.add((left + cx, top + cy))
        centres.add((left + ((2 * x + 1) * c - 1) // (2 * p), top + ((2 * y + 1) * c - 1) // (2 * p)))

    def near(point, cellset):
        return point in cellset or any(n in cellset for n in around(point))

    within = all(near(cell, overlapped) for cell in shape) and all(near(cell, shape) for cell in centres)
    # A part of the source smaller than a cell's worth of pixels cannot stay a part.
    least = max(1, (p * p) // (c * c))
    source_parts = sum(1 for part in parts(opaque, around) if len(part) >= least)
    shape_parts = len(parts(shape, around))
    return visible, within, source_parts == shape_parts


def main():

    arguments = [a for a in sys.argv[1:] if a != "-v"]
    curedit = os.path.abspath(arguments[0])
    root = arguments[1] if len(arguments) > 1 else "/usr/share/icons"
    totals = [0, 0, 0, 0]
    for theme in sorted(os.listdir(root)):
        folder = os.path.join(root, theme, "cursors")
        if not os.path.isdir(folder):
            continue
        seen, inputs = set(), []
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            real = os.path.realpath(path)
            if real in seen or not os.path.isfile(real):
                continue
            seen.add(real)
            inputs.append(real)
        figures = [0, 0, 0, 0]
        with tempfile.TemporaryDirectory() as out:
            said = subprocess.run(
                [curedit, "convert", *inputs, "-o", out, "--to", "png"],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE,
                text=True,
            ).stderr
            outlined = {line.split(": ")[1] for line in said.splitlines() if "контур добавлен" in line}
            for real in inputs:
                png = os.path.join(out, os.path.basename(real) + ".png")
                images = xcursor_images(open(real, "rb").read())
                if not images or not os.path.exists(png):
                    continue
                visible, within, kept = measure(chosen_image(images), png_cells(png), real in outlined)
                figures[0] += 1
                figures[1] += visible
                figures[2] += within
                figures[3] += kept
                if not (visible and within and kept) and "-v" in sys.argv:
                    print("   ", os.path.basename(real), "visible" if visible else "INVISIBLE",
                          "within" if within else "OFF-OUTLINE", "parts" if kept else "PARTS")
        print(f"{theme:40} {figures[0]:4} cursors: visible {figures[1]:4}, "
              f"within one cell {figures[2]:4}, parts kept {figures[3]:4}")
        totals = [a + b for a, b in zip(totals, figures)]
    print(f"{'all':40} {totals[0]:4} cursors: visible {totals[1]:4}, "
          f"within one cell {totals[2]:4}, parts kept {totals[3]:4}")


if __name__ == "__main__":
    main()
