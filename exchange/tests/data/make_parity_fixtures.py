#!/usr/bin/env python3
"""Writes PNG files of every colour type and bit depth into parity/, for the test that the
PNG import gives the pixels, the bits per pixel and the hotspot entry Qt's reader gives.

Samples are random (seeded), so that colours fall on both sides of every threshold of the
conversion rule. Rerun after changing; commit the output.
"""

import pathlib
import random
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent / "parity"

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}
# No multiple of 32: every file goes through the conversion rule. Interlaced files also come
# in sizes where some of the seven passes are empty.
WIDTH, HEIGHT = 37, 23


def chunk(kind: bytes, data: bytes) -> bytes:
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def pack_row(samples, depth):
    """One row of samples packed at depth bits, most significant bits first."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
         (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def image_data(rows, depth, channels, interlaced, width, height):
    """The filtered (filter 0) rows, in Adam7 passes when interlaced."""
    def raw(row_list):
        return b"".join(b"\x00" + pack_row(r, depth) for r in row_list)
    if not interlaced:
        return raw(rows)
    out = b""
    for x0, y0, dx, dy in ADAM7:
        sub = []
        for y in range(y0, height, dy):
            row = rows[y]
            pixels = [row[x * channels:(x + 1) * channels] for x in range(x0, width, dx)]
            if pixels:
                sub.append([s for p in pixels for s in p])
        out += raw(sub)
    return out


def png(colour, depth, trns=None, palette=None, interlaced=False, texts=(), after=(),
        rows=None, seed=0, width=WIDTH, height=HEIGHT):
    rng = random.Random(seed)
    channels = CHANNELS[colour]
    top = (len(palette) - 1) if palette else (1 << depth) - 1
    if rows is None:
        rows = [[rng.randint(0, top) for _ in range(width * channels)] for _ in range(height)]
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += b"".join(texts)
    out += chunk(b"IDAT", zlib.compress(image_data(rows, depth, channels, interlaced, width, height)))
    out += b"".join(after)
    return out + chunk(b"IEND", b"")


def text(key, value):
    return chunk(b"tEXt", key + b"\x00" + value)


def itext(key, value):
    return chunk(b"iTXt", key + b"\x00\x00\x00\x00\x00" + value.encode("utf-8"))


def ztext(key, value):
    return chunk(b"zTXt", key + b"\x00\x00" + zlib.compress(value))


def main():
    HERE.mkdir(exist_ok=True)
    rng = random.Random(7)
    palette16 = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
                 for _ in range(16)]
    palette256 = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
                  for _ in range(256)]
    alphas = bytes(rng.randint(0, 255) for _ in range(10))
    files = {
        "grey1": png(GREY, 1),
        "grey1_trns_black": png(GREY, 1, trns=struct.pack(">H", 0)),
        "grey1_trns_white": png(GREY, 1, trns=struct.pack(">H", 1)),
        "grey2": png(GREY, 2),
        "grey4_trns": png(GREY, 4, trns=struct.pack(">H", 9)),
        "grey8": png(GREY, 8),
        "grey8_trns": png(GREY, 8, trns=struct.pack(">H", 127)),
        "grey16": png(GREY, 16),
        "grey16_trns": png(GREY, 16, trns=struct.pack(">H", 40000)),
        "palette1": png(PALETTE, 1, palette=[(10, 200, 30), (250, 5, 90)]),
        "palette2_trns": png(PALETTE, 2, palette=palette16[:4], trns=bytes([0, 128, 255])),
        "palette4": png(PALETTE, 4, palette=palette16),
        "palette8_trns": png(PALETTE, 8, palette=palette256, trns=alphas),
        "rgb8": png(RGB, 8),
        "rgb8_trns": png(RGB, 8, trns=struct.pack(">HHH", 1, 2, 3),
                         rows=[[(x // 3 + y) % 4 for x in range(WIDTH * 3)]
                               for y in range(HEIGHT)]),
        "rgb16": png(RGB, 16),
        "grey_alpha8": png(GREY_ALPHA, 8),
        "grey_alpha16": png(GREY_ALPHA, 16),
        "rgba8": png(RGBA, 8),
        "rgba16": png(RGBA, 16),
        "rgba8_interlaced": png(RGBA, 8, interlaced=True),
        "rgb8_interlaced_1x1": png(RGB, 8, interlaced=True, width=1, height=1),
        "rgb8_interlaced_1x6": png(RGB, 8, interlaced=True, width=1, height=6),
        "rgb8_interlaced_6x1": png(RGB, 8, interlaced=True, width=6, height=1),
        "grey2_interlaced_9x8": png(GREY, 2, interlaced=True, width=9, height=8),
        "palette4_interlaced_5x5": png(PALETTE, 4, palette=palette16, interlaced=True, width=5,
                                       height=5),
        "hotspot_text": png(RGBA, 8, texts=[text(b"hotspot", b"3,4")]),
        "hotspot_itxt_after_data": png(RGB, 8, after=[itext(b"hotspot", "5,6")]),
        "hotspot_ztxt": png(GREY, 8, texts=[ztext(b"hotspot", b"7,8")]),
        "hotspot_twice": png(RGB, 8, texts=[text(b"hotspot", b"1,1")],
                             after=[text(b"hotspot", b"2,2")]),
        "hotspot_latin1": png(RGB, 8, texts=[text(b"hotspot", b"\xe9t\xe9 1,2")]),
        "hotspot_utf8_long": png(RGB, 8, texts=[itext(b"hotspot", "активная точка 1,2 тут")]),
    }
    for name, data in files.items():
        (HERE / f"{name}.png").write_bytes(data)


if __name__ == "__main__":
    main()
