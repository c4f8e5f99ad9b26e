#!/usr/bin/env python3
"""Writes the colour cursors the conversion tests open, under convert/ beside this script:
each an Xcursor file of one image of nominal size 32, drawn here pixel by pixel, independently
of the C++ code. Python 3 standard library only; the output is the same on every run.

- orange_arrow: 48 x 48, an orange arrow with a white outline (both light);
- ibeam_16x32: 16 x 32, a black I-beam with a white outline;
- crosshair_60: 60 x 60, two black lines one pixel wide crossing;
- dark_arrow: 40 x 40, a dark grey arrow with a slightly lighter dark outline;
- question_badge: 48 x 48, a light blue disc with a white question mark (a hook and a dot).
"""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent / "convert"

TRANSPARENT = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
BLACK = (255, 0, 0, 0)
ORANGE = (255, 255, 140, 0)
DARK = (255, 40, 40, 40)
DARKER_OUTLINE = (255, 90, 90, 90)
LIGHT_BLUE = (255, 70, 150, 255)


def xcursor(width, height, hotspot, pixels):
    """One image chunk, premultiplied ARGB; pixels[y][x] are (alpha, red, green, blue)."""
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1)
    toc = struct.pack("<III", 0xFFFD0002, 32, 16 + 12)
    chunk = struct.pack("<IIIIIIIII", 36, 0xFFFD0002, 32, 1, width, height, *hotspot, 0)
    for row in pixels:
        for a, r, g, b in row:
            chunk += struct.pack("<I", (a << 24) | (r * a // 255 << 16) | (g * a // 255 << 8)
                                 | (b * a // 255))
    return header + toc + chunk


def canvas(width, height):
    return [[TRANSPARENT] * width for _ in range(height)]


def inside(polygon, x, y):
    """Whether the point lies inside the polygon (even-odd rule)."""
    result = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def outlined(pixels, fill, outline, width):
    """Every transparent pixel within width pixels (by the larger axis) of a filled one."""
    height, across = len(pixels), len(pixels[0])
    result = [row[:] for row in pixels]
    for y in range(height):
        for x in range(across):
            if pixels[y][x] != TRANSPARENT:
                continue
            if any(pixels[yy][xx] == fill
                   for yy in range(max(0, y - width), min(height, y + width + 1))
                   for xx in range(max(0, x - width), min(across, x + width + 1))):
                result[y][x] = outline
    return result


def arrow(size, scale, margin, fill, outline, width):
    shape = [(0, 0), (0, 17), (4.5, 13), (7.5, 20), (10.5, 18.5), (7.5, 12), (13, 12)]
    polygon = [(margin + x * scale, margin + y * scale) for x, y in shape]
    pixels = canvas(size, size)
    for y in range(size):
        for x in range(size):
            if inside(polygon, x + 0.5, y + 0.5):
                pixels[y][x] = fill
    return outlined(pixels, fill, outline, width)


def ibeam():
    pixels = canvas(16, 32)
    for y in range(2, 30):
        for x in range(16):
            serif = y < 5 or y >= 27
            if (serif and 3 <= x < 13) or (7 <= x < 9):
                pixels[y][x] = BLACK
    return outlined(pixels, BLACK, WHITE, 1)


def crosshair():
    pixels = canvas(60, 60)
    for i in range(2, 58):
        pixels[29][i] = BLACK
        pixels[i][29] = BLACK
    return pixels


def question_badge():
    pixels = canvas(48, 48)
    for y in range(48):
        for x in range(48):
            dx, dy = x + 0.5 - 24, y + 0.5 - 24
            if dx * dx + dy * dy <= 22 * 22:
                pixels[y][x] = LIGHT_BLUE
            # The hook: a ring above the middle, open at its lower left.
            hx, hy = x + 0.5 - 24, y + 0.5 - 16
            ring = 5 * 5 <= hx * hx + hy * hy <= 9 * 9
            if ring and not (hx < 0 and hy > 0):
                pixels[y][x] = WHITE
            # The stem down from the ring's lower end, and the dot below a gap.
            if 22 <= x < 26 and (20 <= y < 30 or 34 <= y < 38):
                pixels[y][x] = WHITE
    return pixels


def main():
    HERE.mkdir(exist_ok=True)
    files = {
        "orange_arrow": xcursor(48, 48, (3, 3), arrow(48, 2.4, 3, ORANGE, WHITE, 2)),
        "ibeam_16x32": xcursor(16, 32, (8, 16), ibeam()),
        "crosshair_60": xcursor(60, 60, (29, 29), crosshair()),
        "dark_arrow": xcursor(40, 40, (2, 2), arrow(40, 2.0, 2, DARK, DARKER_OUTLINE, 2)),
        "question_badge": xcursor(48, 48, (24, 24), question_badge()),
    }
    for name, data in files.items():
        (HERE / name).write_bytes(data)


if __name__ == "__main__":
    main()
