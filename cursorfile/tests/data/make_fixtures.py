#!/usr/bin/env python3
"""Writes the cursor files the reader tests load: valid/ must load, invalid/ must be refused.

Run from anywhere; the files land beside this script. Python 3 standard library only.
The layout is built here independently of the C++ writer, so the tests cross-check both.
"""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def mask_bytes(bit_of):
    """32 rows of 4 bytes, bottom row first, leftmost column in bit 7.

    bit_of(column, row) gives the bit of a cell, both 1..32, row 1 at the top."""
    out = bytearray()
    for file_row in range(32):
        row = 32 - file_row
        for byte_in_row in range(4):
            value = 0
            for bit in range(8):
                if bit_of(8 * byte_in_row + bit + 1, row):
                    value |= 0x80 >> bit
            out.append(value)
    return bytes(out)


def cursor(hotx=15, hoty=15, xor_bit=lambda c, r: 0, and_bit=lambda c, r: 1, *,
           res_type=2, count=1, width=32, height=32, colour_count=0, hot_high=(0, 0),
           data_size=304, offset=22, header_size=40, bmp_width=32, bmp_height=64, planes=1,
           bpp=1, compression=0, image_size=256, colours_used=0,
           palette=(0x000000, 0xFFFFFF), padding=0):
    directory = struct.pack("<HHH", 0, res_type, count)
    entry = struct.pack("<BBBBBBBBII", width, height, colour_count, 0,
                        hotx, hot_high[0], hoty, hot_high[1], data_size, offset)
    header = struct.pack("<IiiHHIIiiII", header_size, bmp_width, bmp_height, planes, bpp,
                         compression, image_size, 0, 0, colours_used, 0)
    colours = b"".join(struct.pack("<I", c) for c in palette)
    return (directory + entry + bytes(padding) + header + colours + mask_bytes(xor_bit) +
            mask_bytes(and_bit))


def arrow_and(c, r):
    # An arrow in the top-left corner is opaque, the rest shows the screen.
    return 0 if c <= r <= 20 and c <= 12 else 1


def arrow_xor(c, r):
    # White inside the arrow, a black outline on its edges.
    return 1 if c < r <= 19 and 1 < c <= 11 else 0


def checker(c, r):
    return (c + r) % 2


def sixteen_by_sixteen():
    """A real 16 x 16 one-bit cursor: rows of 4 bytes (padded), 16 rows per mask."""
    directory = struct.pack("<HHH", 0, 2, 1)
    size = 40 + 8 + 64 + 64
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 7, 7, size, 22)
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 1, 0, 128, 0, 0, 0, 0)
    palette = struct.pack("<II", 0, 0xFFFFFF)
    return directory + entry + header + palette + bytes(64) + b"\xff" * 64


def four_bit():
    """A 32 x 32 cursor of 16 colours: 4 bits a pixel in the XOR image, then a 1-bit AND mask."""
    directory = struct.pack("<HHH", 0, 2, 1)
    size = 40 + 64 + 512 + 128
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 15, 15, size, 22)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, 640, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<I", (i * 0x111111) & 0xFFFFFF) for i in range(16))
    return directory + entry + header + palette + bytes(512) + b"\xff" * 128


def valid_files():
    default = cursor()
    corner = bytearray(default)
    corner[70] = 128   # XOR bit of cell (1, 32)
    corner[198] = 127  # AND bit of cell (1, 32)
    return {
        # What the editor saves right after start-up.
        "default.cur": default,
        # Cell (1, 32), left end of the bottom row, white; the rest transparent.
        "white_bottom_left.cur": bytes(corner),
        # As another tool writes it: colour count 2, image size 0, colours used 2.
        "other_tool.cur": cursor(31, 0, arrow_xor, arrow_and, colour_count=2, image_size=0,
                                 colours_used=2),
        # Every kind of cell, hotspot in the far corner.
        "all_kinds.cur": cursor(31, 31, checker, lambda c, r: 1 if r <= 16 else 0),
        # Hotspot (261, 5): only the low byte 5 is the hotspot.
        "hotspot_high_byte.cur": cursor(5, 5, hot_high=(1, 0)),
        # Hotspot x 300: only the low byte, 44, is read, and kept as it is.
        "hotspot_300.cur": cursor(44, 15, hot_high=(1, 0)),
        "hotspot_y_32.cur": cursor(0, 32),
    }


def invalid_files():
    default = cursor()
    return {
        "empty.cur": b"",
        "truncated_directory.cur": default[:10],
        "truncated_header.cur": default[:40],
        "truncated_masks.cur": default[:200],
        "trailing_bytes.cur": default + b"\x00" * 10,
        "text.cur": b"This is not a cursor at all, only some words in a file.\n" * 6,
        "icon.cur": cursor(res_type=1),
        "reserved_not_zero.cur": b"\x01" + default[1:],
        "no_images.cur": cursor(count=0),
        "entry_16x16.cur": cursor(width=16, height=16),
        "entry_256.cur": cursor(width=0, height=0),
        "size_16x16.cur": sixteen_by_sixteen(),
        "four_bit.cur": four_bit(),
        "offset_past_end.cur": cursor(offset=5000),
        # The offset points into the bitmap header.
        "offset_into_header.cur": cursor(offset=30),
        # A sound image, but 8 bytes later than the fixed places.
        "image_after_padding.cur": cursor(offset=30, padding=8),
        "header_size_12.cur": cursor(header_size=12),
        "bitmap_width_16.cur": cursor(bmp_width=16),
        "bitmap_height_32.cur": cursor(bmp_height=32),
        "two_planes.cur": cursor(planes=2),
        "compressed.cur": cursor(compression=1),
        "colours_used_16.cur": cursor(colours_used=16),
    }


def main():
    for folder, files in (("valid", valid_files()), ("invalid", invalid_files())):
        target = HERE / folder
        target.mkdir(exist_ok=True)
        for old in target.glob("*.cur"):
            old.unlink()
        for name, content in files.items():
            (target / name).write_bytes(content)


if __name__ == "__main__":
    main()
