#!/usr/bin/env python3
"""Writes tests/data/png/: PNG files written here, by the standard library alone, for the PNG
decoder's tests.

- <kind>_<W>x<H>.png and <kind>_<W>x<H>_interlaced.png: the same picture, once in rows and
  once in the seven passes of an interlaced image; sizes where some passes are narrow or
  empty.
- rgb8_gamma_linear.png: rgb8_33x29.png with a gAMA chunk of 1.0 (linear light).
"""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "png")

# Adam7: the first pixel and the step of each pass, (x, y, dx, dy).
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2))

# name: (colour type, bit depth, samples a pixel)
KINDS = {
    "grey16": (0, 16, 1),
    "rgb8": (2, 8, 3),
    "rgb16": (2, 16, 3),
    "palette8": (3, 8, 1),
    "grey_alpha16": (4, 16, 2),
    "rgba8": (6, 8, 4),
    "rgba16": (6, 16, 4),
}
SIZES = ((33, 29), (3, 17))
PALETTE = [((17 * i) % 256, (101 * i) % 256, (53 * i + 7) % 256) for i in range(40)]
PALETTE_ALPHA = [(29 * i) % 256 for i in range(20)]  # the first 20 entries


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def sample(x, y, channel, depth):
    """Every sample differs from its neighbours', so a pixel in the wrong place shows."""
    value = (x * 7919 + y * 104729 + channel * 15485863 + x * y * 31) % 65536
    if depth == 8:
        return value >> 8
    return value


def pixel(kind, x, y):
    colour, depth, samples = KINDS[kind]
    if colour == 3:
        return bytes([(x * 3 + y * 5) % len(PALETTE)])
    values = [sample(x, y, c, depth) for c in range(samples)]
    return struct.pack(">%d%s" % (samples, "H" if depth == 16 else "B"), *values)


def png(kind, width, height, interlaced, extra=b""):
    colour, depth, _ = KINDS[kind]
    raw = b""
    passes = ADAM7 if interlaced else ((0, 0, 1, 1),)
    for x0, y0, dx, dy in passes:
        columns = range(x0, width, dx)
        if not columns:
            continue
        for y in range(y0, height, dy):
            raw += b"\x00" + b"".join(pixel(kind, x, y) for x in columns)
    out = b"\x89PNG\r\n\x1a\n" + chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, int(interlaced)))
    out += extra
    if colour == 3:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
        out += chunk(b"tRNS", bytes(PALETTE_ALPHA))
    return out + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    for kind in KINDS:
        for width, height in SIZES:
            files[f"{kind}_{width}x{height}.png"] = png(kind, width, height, False)
            files[f"{kind}_{width}x{height}_interlaced.png"] = png(kind, width, height, True)
    files["rgb8_gamma_linear.png"] = png("rgb8", 33, 29, False,
                                         chunk(b"gAMA", struct.pack(">I", 100000)))
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
