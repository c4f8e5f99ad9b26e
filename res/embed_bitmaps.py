#!/usr/bin/env python3
"""Writes the built-in bitmaps as C++ arrays of RGB32 pixels, for the build.

    python3 res/embed_bitmaps.py OUTPUT res/bitmap1.bmp res/bitmap2.bmp ...

Each 24-bit uncompressed BMP becomes `kBitmapPixels<n>`, its pixels 0xFFRRGGBB row by row from
the top, the layout of Bitmap (core/pixels.h), and `kEmbeddedBitmaps` lists them as
{number, width, height, pixels}. The program then wraps them where they lie: nothing is decoded
or copied when it starts.
"""

import os
import re
import struct
import sys


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    (offset,) = struct.unpack_from("<I", data, 10)
    size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if size < 40 or bits != 24 or compression != 0 or width <= 0 or height == 0:
        sys.exit(f"{path}: not a 24-bit uncompressed BMP")
    rows = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    if offset + stride * rows > len(data):
        sys.exit(f"{path}: its pixels run past the end of the file")
    pixels = []
    for y in range(rows):
        stored = rows - 1 - y if height > 0 else y  # a positive height runs bottom-up
        start = offset + stored * stride
        for x in range(width):
            b, g, r = data[start + 3 * x : start + 3 * x + 3]
            pixels.append(0xFF000000 | r << 16 | g << 8 | b)
    return width, rows, pixels


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    output, paths = sys.argv[1], sys.argv[2:]
    bitmaps = []
    for path in paths:
        match = re.fullmatch(r"bitmap(\d+)\.bmp", os.path.basename(path))
        if not match:
            sys.exit(f"{path}: not named bitmap<n>.bmp")
        bitmaps.append((int(match.group(1)), *read_bmp(path)))
    bitmaps.sort()
    lines = ["// Written by res/embed_bitmaps.py from res/bitmap<n>.bmp at build time.", ""]
    for number, _, _, pixels in bitmaps:
        lines.append(f"constexpr std::uint32_t kBitmapPixels{number}[] = {{")
        for i in range(0, len(pixels), 8):
            lines.append(" ".join(f"0x{p:08X}u," for p in pixels[i : i + 8]))
        lines.append("};")
    lines.append("constexpr EmbeddedBitmap kEmbeddedBitmaps[] = {")
    for number, width, height, _ in bitmaps:
        lines.append(f"    {{{number}, {width}, {height}, kBitmapPixels{number}}},")
    lines.append("};")
    text = "\n".join(lines) + "\n"
    # Rewritten only when it changes, so that the build does not compile it again for nothing.
    try:
        with open(output) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
