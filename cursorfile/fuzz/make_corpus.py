#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: small cursor files, valid and broken in the ways files
met in the wild are broken, so that libFuzzer starts next to every branch of the reader.

    cursorfile/fuzz/make_corpus.py [OUTPUT_DIR]     (default: corpus/ beside this script)

The output is the same on every run. Only the standard library is used.
"""

import os
import random
import struct
import sys

WIDTH = 32


def mask_bytes(bits):
    """32 rows of 4 bytes, bottom row first, leftmost column in the top bit.
    bits[row][column] is 0 or 1, rows and columns 0-based from the top left."""
    out = bytearray()
    for row in reversed(range(WIDTH)):
        for byte in range(4):
            value = 0
            for bit in range(8):
                value = (value << 1) | bits[row][8 * byte + bit]
            out.append(value)
    return bytes(out)


def cursor(and_bits=None, xor_bits=None, hotx=15, hoty=15, *, reserved=0, kind=2, count=1,
           width=32, height=32, colours=0, entry_reserved=0, data_size=304, offset=22,
           header_size=40, bmp_width=32, bmp_height=64, planes=1, bpp=1, compression=0,
           image_size=256, colours_used=0, important=0, hot_high=(0, 0)):
    """A one-image cursor file; every field can be set to something else."""
    if and_bits is None:
        and_bits = [[1] * WIDTH for _ in range(WIDTH)]
    if xor_bits is None:
        xor_bits = [[0] * WIDTH for _ in range(WIDTH)]
    directory = struct.pack("<HHH", reserved, kind, count)
    entry = struct.pack("<BBBBBBBBII", width, height, colours, entry_reserved,
                        hotx & 0xFF, hot_high[0], hoty & 0xFF, hot_high[1], data_size, offset)
    header = struct.pack("<IiiHHIIiiII", header_size, bmp_width, bmp_height, planes, bpp,
                         compression, image_size, 0, 0, colours_used, important)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return directory + entry + header + palette + mask_bytes(xor_bits) + mask_bytes(and_bits)


def grid(fn):
    return [[fn(c, r) for c in range(WIDTH)] for r in range(WIDTH)]


def deep_cursor(bpp, side=32):
    """A well-formed cursor of another bit depth or size, laid out as such files are."""
    palette_entries = 1 << bpp if bpp <= 8 else 0
    row_bytes = ((side * bpp + 31) // 32) * 4
    and_row = ((side + 31) // 32) * 4
    image = row_bytes * side
    data = 40 + 4 * palette_entries + image + and_row * side
    head = struct.pack("<HHH", 0, 2, 1)
    head += struct.pack("<BBBBHHII", side % 256, side % 256, palette_entries % 256, 0, 3, 4,
                        data, 22)
    head += struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, bpp, 0, image, 0, 0, 0, 0)
    rng = random.Random(bpp * 1000 + side)
    body = bytes(rng.randrange(256) for _ in range(data - 40))
    return head + body


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(20261222)
    files = {}

    default = cursor()
    all_kinds_and = grid(lambda c, r: (c + r) % 2)
    all_kinds_xor = grid(lambda c, r: (c // 2 + r) % 2)
    files["valid_default"] = default
    files["valid_all_kinds"] = cursor(all_kinds_and, all_kinds_xor, 3, 31)
    files["valid_random"] = cursor(grid(lambda c, r: rng.randrange(2)),
                                   grid(lambda c, r: rng.randrange(2)), 31, 0)
    files["valid_hotspot_0_0"] = cursor(hotx=0, hoty=0)
    files["valid_hotspot_31_31"] = cursor(hotx=31, hoty=31)
    files["valid_colour_count_2"] = cursor(colours=2, colours_used=2)
    files["valid_image_size_0"] = cursor(image_size=0)
    files["valid_hotspot_high_bytes"] = cursor(hotx=5, hoty=6, hot_high=(1, 1))

    # Truncated anywhere that matters: inside the directory, the entry, the bitmap header,
    # the palette and each mask.
    files["empty"] = b""
    for length in (1, 5, 6, 13, 21, 22, 30, 61, 62, 69, 70, 128, 197, 198, 262, 325):
        files["truncated_%03d" % length] = default[:length]
    files["trailing_byte"] = default + b"\0"
    files["twice"] = default + default

    # Bad directory and entry.
    files["reserved_1"] = cursor(reserved=1)
    files["icon"] = cursor(kind=1)
    files["type_3"] = cursor(kind=3)
    files["no_images"] = cursor(count=0)
    files["count_65535"] = cursor(count=0xFFFF)
    files["entry_16x32"] = cursor(width=16)
    files["entry_256x256"] = cursor(width=0, height=0)
    files["offset_0"] = cursor(offset=0)
    files["offset_21"] = cursor(offset=21)
    files["offset_62"] = cursor(offset=62)
    files["offset_326"] = cursor(offset=326)
    files["offset_huge"] = cursor(offset=0xFFFFFFFF)
    files["data_size_huge"] = cursor(data_size=0xFFFFFFFF)
    files["hotspot_300_300"] = cursor(hotx=300 & 0xFF, hoty=300 & 0xFF, hot_high=(1, 1))
    files["hotspot_x_32"] = cursor(hotx=32)
    files["hotspot_y_255"] = cursor(hoty=255)
    files["hotspot_ffff"] = cursor(hotx=0xFF, hoty=0xFF, hot_high=(0xFF, 0xFF))
    second = struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 1, 304, 38)
    files["two_entries"] = default[:4] + struct.pack("<H", 2) + default[6:22] + second + \
        default[22:]

    # Bad bitmap header.
    for size in (0, 12, 39, 41, 108, 124, 0xFFFFFFFF):
        files["header_size_%d" % size] = cursor(header_size=size)
    files["bitmap_width_16"] = cursor(bmp_width=16)
    files["bitmap_width_huge"] = cursor(bmp_width=0x7FFFFFFF)
    files["bitmap_height_32"] = cursor(bmp_height=32)
    files["bitmap_height_top_down"] = cursor(bmp_height=-64)
    files["bitmap_height_huge"] = cursor(bmp_height=0x7FFFFFFF)
    files["planes_0"] = cursor(planes=0)
    files["planes_2"] = cursor(planes=2)
    for bpp in (0, 2, 4, 8, 16, 24, 32, 0xFFFF):
        files["bpp_%d_in_1bpp_layout" % bpp] = cursor(bpp=bpp)
    files["compression_rle8"] = cursor(compression=1)
    files["compression_huge"] = cursor(compression=0xFFFFFFFF)
    files["colours_used_1"] = cursor(colours_used=1)
    files["colours_used_huge"] = cursor(colours_used=0xFFFFFFFF)
    files["image_size_huge"] = cursor(image_size=0xFFFFFFFF)
    files["all_ff_header"] = b"\xff" * 70 + default[70:]

    # Well-formed cursors of other depths and sizes, laid out as such files are.
    for bpp in (4, 8, 24, 32):
        files["depth_%02d_bit" % bpp] = deep_cursor(bpp)
    for side in (16, 48, 64):
        files["size_%dx%d" % (side, side)] = deep_cursor(1, side)

    # Not a cursor at all.
    files["text"] = b"This is not a cursor.\r\n"
    files["zeros_326"] = bytes(326)
    files["random_326"] = bytes(rng.randrange(256) for _ in range(326))

    for name, content in files.items():
        with open(os.path.join(out_dir, name + ".cur"), "wb") as f:
            f.write(content)
    print("%d seed files in %s" % (len(files), out_dir))


if __name__ == "__main__":
    main()
