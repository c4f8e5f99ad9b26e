#!/usr/bin/env python3
"""Writes the PNG files whose headers declare sizes around the import limits.

Each holds a valid header and a few bytes of image data, far fewer than the header
promises: an importer that judges the size from the header refuses the large ones
unread, and fails to decode the others. Rerun after changing; commit the output.
"""

import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent

COLOUR_RGBA = 6


def chunk(kind: bytes, data: bytes) -> bytes:
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def header_only_png(width: int, height: int, bit_depth: int) -> bytes:
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, COLOUR_RGBA,
                       0,  # compression: deflate
                       0,  # filter method: adaptive
                       0)  # interlace: none
    one_row = bytes(1 + width * 4 * bit_depth // 8)  # filter byte, then the row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(one_row)) + chunk(b"IEND", b""))


# name: (width, height, bits per channel). 4096 x 4096 x 4 bytes is exactly 64 MiB;
# 2896^2 x 8 bytes is just under it, 2897^2 x 8 just over.
FIXTURES = {
    "wide_4097x1": (4097, 1, 8),
    "high_1x4097": (1, 4097, 8),
    "side_4096_rgba8": (4096, 4096, 8),
    "side_2896_rgba16": (2896, 2896, 16),
    "side_2897_rgba16": (2897, 2897, 16),
}


def main() -> None:
    for name, (width, height, depth) in FIXTURES.items():
        (HERE / f"{name}.png").write_bytes(header_only_png(width, height, depth))


if __name__ == "__main__":
    main()
