#!/usr/bin/env python3
"""Writes GIF files as an encoder writes them, to check the count of what a GIF's codes stand
for against images whose size is known: their codes cover each image exactly once. The LZW
encoder here is the textbook one, with a clear code whenever the table is full. Also an
animated GIF whose frames and delays are known, and a PNG strip of square frames, for the
import of frames from pictures.
Rerun after changing; commit the output.
"""

import pathlib
import random
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def lzw_codes(pixels, minimum_size):
    """(code, width) pairs: a clear code, the image's strings, the end code."""
    clear, end = 1 << minimum_size, (1 << minimum_size) + 1

    def fresh():
        return {bytes([i]): i for i in range(clear)}, clear + 2, minimum_size + 1

    table, next_code, width = fresh()
    out = [(clear, width)]
    string = b""
    for pixel in pixels:
        longer = string + bytes([pixel])
        if longer in table:
            string = longer
            continue
        out.append((table[string], width))
        if next_code == 4096:
            out.append((clear, width))
            table, next_code, width = fresh()
        else:
            table[longer] = next_code
            next_code += 1
            # The decoder adds its entry one code later: it widens with the next code.
            if next_code > (1 << width) and width < 12:
                width += 1
        string = bytes([pixel])
    out.append((table[string], width))
    out.append((end, width))
    return out


def sub_blocks(codes):
    value, count, data = 0, 0, bytearray()
    for code, width in codes:
        value |= code << count
        count += width
        while count >= 8:
            data.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        data.append(value)
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                    for i in range(0, len(data), 255)) + b"\x00"


def gif(width, height, pixels, colour_bits):
    """A GIF89a of one image with a global table of 2^colour_bits grey levels."""
    colours = 1 << colour_bits
    table = b"".join(bytes([i * 255 // (colours - 1)] * 3) for i in range(colours))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (colour_bits - 1), 0, 0)
    out += table + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    minimum_size = max(2, colour_bits)
    return out + bytes([minimum_size]) + sub_blocks(lzw_codes(pixels, minimum_size)) + b"\x3b"


def animated_gif(side, frames):
    """A GIF89a of side x side looping through frames, each (pixels, delay in 1/100 s): black
    (index 0) and white (1), every frame whole, disposal "leave in place"."""
    table = bytes([0, 0, 0, 255, 255, 255, 128, 128, 128, 64, 64, 64])
    out = b"GIF89a" + struct.pack("<HHBBB", side, side, 0x81, 0, 0) + table
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels, delay in frames:
        out += b"\x21\xf9\x04" + struct.pack("<BHBB", 0x04, delay, 0, 0)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0)
        out += bytes([2]) + sub_blocks(lzw_codes(pixels, 2))
    return out + b"\x3b"


def png_rgba(width, height, pixels, hotspot):
    """A PNG of 8-bit RGBA rows, pixels as (r, g, b, a) tuples row by row, with the text entry
    "hotspot"."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\x00" + b"".join(bytes(p) for p in pixels[y * width:(y + 1) * width])
                    for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"tEXt", b"hotspot\x00" + hotspot.encode()) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def main():
    rng = random.Random(17)
    # Noise in 256 levels fills the table many times over: clear codes and 12-bit codes.
    noise = [rng.randrange(256) for _ in range(45 * 37)]
    (HERE / "gif_noise_45x37.gif").write_bytes(gif(45, 37, noise, 8))
    # Long runs of two levels: long strings, codes far from their first use.
    runs = [(x // 7 + y // 5) % 2 for y in range(64) for x in range(300)]
    (HERE / "gif_runs_300x64.gif").write_bytes(gif(300, 64, runs, 1))
    # Frame n black in its first 8 (n + 1) columns, white beyond; shown 50 ms, 200 ms, and
    # for 0 (no delay given).
    frames = [([0 if x < 8 * (n + 1) else 1 for y in range(32) for x in range(32)], delay)
              for n, delay in enumerate([5, 20, 0])]
    (HERE / "frames" / "animated_3_frames.gif").write_bytes(animated_gif(32, frames))
    # Four squares of 32 x 32 side by side, square n black in its first 8 (n + 1) rows, white
    # below, in the PNG palette's colours, with a hotspot entry.
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    strip = [black if y < 8 * (x // 32 + 1) else white for y in range(32) for x in range(128)]
    (HERE / "frames" / "strip_4_frames.png").write_bytes(png_rgba(128, 32, strip, "5,7"))


if __name__ == "__main__":
    main()
