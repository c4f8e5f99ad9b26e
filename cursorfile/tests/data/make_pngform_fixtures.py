#!/usr/bin/env python3
"""Writes tests/data/pngform/: the PNG form of a drawing, byte for byte as the editor writes
it, built here by the standard library alone for the PNG writer's tests.

The form: IHDR (8-bit palette), PLTE of the four entries, tRNS of the first, pHYs, tEXt
"hotspot" = "x,y", the rows unfiltered in IDAT chunks of at most 8192 bytes, IEND. The image
data is deflated as libpng does: level 6, its window cut down to the smallest that holds the
rows (and the zlib header's window field cut down once more to what the rows need).

Each file is <drawing>_<columns>x<rows>_scale_<n>_<across>x<down>dpm.png.
"""

import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pngform")

# The palette by index: transparent, black, white, inverse (shown green); alpha of the first.
PALETTE = ((0, 0, 0), (0, 0, 0), (255, 255, 255), (0, 255, 0))
IDAT_BYTES = 8192


def empty(column, row):
    return 0


def all_kinds(column, row):
    """Every kind in every row and column, neighbours differing."""
    return (3 * column + row) % 4


# The hotspot of "empty" is where the editor starts it.
DRAWINGS = {"empty": (empty, (15, 15)), "all_kinds": (all_kinds, (31, 7))}


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def window_bits(size):
    """libpng's window for size bytes of rows: halved while size + 262 still fits the half."""
    bits = 15
    if size <= 16384:
        half = 1 << (bits - 1)
        while size + 262 <= half:
            half >>= 1
            bits -= 1
    return bits


def header_for(stream, size):
    """The zlib header with its window field cut down to the least that covers size bytes."""
    cmf = stream[0]
    if size > 16384 or (cmf & 0x0F) != 8 or (cmf & 0xF0) > 0x70:
        return stream
    info = cmf >> 4
    half = 1 << (info + 7)
    if size > half:
        return stream
    while True:
        half >>= 1
        info -= 1
        if not (info > 0 and size <= half):
            break
    cmf = (cmf & 0x0F) | (info << 4)
    flg = stream[1] & 0xE0
    flg += 0x1F - ((cmf << 8) + flg) % 0x1F
    return bytes([cmf, flg]) + stream[2:]


def form(drawing, columns, rows, scale, across, down):
    kind_of, hotspot = DRAWINGS[drawing]
    width, height = columns * scale, rows * scale
    raw = b"".join(b"\x00" + bytes(kind_of(x // scale, y // scale) for x in range(width))
                   for y in range(height))
    bits = max(window_bits(len(raw)), 9)  # zlib deflates with no window under 9 bits
    deflater = zlib.compressobj(6, zlib.DEFLATED, bits, 8, zlib.Z_DEFAULT_STRATEGY)
    stream = header_for(deflater.compress(raw) + deflater.flush(), len(raw))

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    out += chunk(b"PLTE", b"".join(bytes(colour) for colour in PALETTE))
    out += chunk(b"tRNS", b"\x00")
    out += chunk(b"pHYs", struct.pack(">IIB", across, down, 1))
    out += chunk(b"tEXt", b"hotspot\x00" + ("%d,%d" % hotspot).encode())
    for start in range(0, len(stream), IDAT_BYTES):
        out += chunk(b"IDAT", stream[start:start + IDAT_BYTES])
    return out + chunk(b"IEND", b"")


# (drawing, columns, rows, scale, dots per metre across, down): the command line's form, the
# editor's export on a 96 dpi screen, the largest scale, a copy of a few cells, a screen whose
# two resolutions differ.
FORMS = (
    ("empty", 32, 32, 1, 3937, 3937),
    ("all_kinds", 32, 32, 1, 3937, 3937),
    ("all_kinds", 32, 32, 3, 3780, 3780),
    ("all_kinds", 32, 32, 128, 3937, 3937),
    ("all_kinds", 5, 3, 1, 3780, 3780),
    ("all_kinds", 1, 32, 2, 3780, 4724),
)


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        os.remove(os.path.join(OUT, old))
    for drawing, columns, rows, scale, across, down in FORMS:
        name = "%s_%dx%d_scale_%d_%dx%ddpm.png" % (drawing, columns, rows, scale, across, down)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(form(drawing, columns, rows, scale, across, down))


if __name__ == "__main__":
    main()
