#!/usr/bin/env python3
"""Animated cursors for the benchmarks, written byte by byte (Python 3, standard library).

    make_animations.py FOLDER

writes FOLDER/frames-N.ani for N in 1, 64 and 256: N frames of a 32 x 32 one-bit cursor, 6/60 s
each, which differ only in their last row, so that telling them apart costs a comparison to
their end; FOLDER/frame-K.cur, the same frames as 326-byte cursors, for K in 0..255; and two
animations of 8 frames of 3/60 s (50 ms): spinner-arrow.ani, a small arrow whose last row
changes, and spinner-full.ani, a drawing that fills the grid, every cell changing each frame.
"""
import os
import struct
import sys


def cursor(k):
    """The 326-byte cursor of frame k: a black arrow-ish block, k's bits in the last row."""
    xor = bytearray(128)  # bottom-up rows of 4 bytes: 0 black where AND is 0
    and_mask = bytearray(b"\xff" * 128)
    for row in range(8, 32):  # rows counted from the top
        for column in range(row // 2):
            bottom_up = 31 - row
            and_mask[bottom_up * 4 + column // 8] &= ~(0x80 >> (column % 8)) & 0xFF
    # The last row (bottom-up row 0): k's bits as white cells.
    for bit in range(8):
        if k >> bit & 1:
            and_mask[bit // 8 + 2] &= ~(0x80 >> bit) & 0xFF
            xor[bit // 8 + 2] |= 0x80 >> bit
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, 1, 1, 304, 22)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    data = header + entry + info + palette + bytes(xor) + bytes(and_mask)
    assert len(data) == 326
    return data


def full(k):
    """The 326-byte cursor of a checker over the whole grid, shifted by k: every cell opaque."""
    xor = bytearray(128)
    for row in range(32):
        for column in range(32):
            if (row + column + k) % 2:
                xor[row * 4 + column // 8] |= 0x80 >> (column % 8)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, 1, 1, 304, 22)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    return header + entry + info + palette + bytes(xor) + bytes(128)


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\x00" if len(body) % 2 else b"")


def animation(frames, draw=cursor, jiffies=6):
    anih = struct.pack("<IIIIIIIII", 36, frames, frames, 0, 0, 0, 0, jiffies, 1)
    icons = b"".join(chunk(b"icon", draw(k)) for k in range(frames))
    body = b"ACON" + chunk(b"anih", anih) + chunk(b"LIST", b"fram" + icons)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    folder = sys.argv[1]
    for frames in (1, 64, 256):
        with open(os.path.join(folder, "frames-%d.ani" % frames), "wb") as out:
            out.write(animation(frames))
    with open(os.path.join(folder, "spinner-arrow.ani"), "wb") as out:
        out.write(animation(8, jiffies=3))
    with open(os.path.join(folder, "spinner-full.ani"), "wb") as out:
        out.write(animation(8, full, 3))
    for k in range(256):
        with open(os.path.join(folder, "frame-%d.cur" % k), "wb") as out:
            out.write(cursor(k))


main()
