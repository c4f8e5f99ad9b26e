#!/usr/bin/env python3
"""Writes two small PNG files that would make a careless reader inflate gigabytes:

- idat.png: a 32 x 32 image whose IDAT stream goes on for 300 MiB of zeros past the rows;
- ztxt.png: 600 zTXt chunks of 7.9 MB of text each, before the image.

./bench times a conversion of each: both must cost no more than a few normal ones.

    make_png_bombs.py FOLDER
"""

import pathlib
import struct
import sys
import zlib


def chunk(kind: bytes, data: bytes) -> bytes:
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(before_data: bytes, rows_and_more: bytes) -> bytes:
    ihdr = struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)  # 32 x 32 RGBA, not interlaced
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + before_data +
            chunk(b"IDAT", zlib.compress(rows_and_more, 9)) + chunk(b"IEND", b""))


def main() -> None:
    folder = pathlib.Path(sys.argv[1])
    rows = (b"\x00" + bytes(32 * 4)) * 32  # filter byte, then a transparent row
    (folder / "idat.png").write_bytes(png(b"", rows + bytes(300 * 1024 * 1024)))
    text = chunk(b"zTXt", b"comment\x00\x00" + zlib.compress(b" " * 7_900_000, 9))
    (folder / "ztxt.png").write_bytes(png(text * 600, rows))


if __name__ == "__main__":
    main()
