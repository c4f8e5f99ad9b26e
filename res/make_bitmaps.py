#!/usr/bin/env python3
"""Writes the built-in bitmaps and the program icon of curedit into this folder.

Standard library only, so anyone can rebuild them: python3 res/make_bitmaps.py
The bitmaps are 24-bit uncompressed BMP files (BITMAPINFOHEADER, bottom-up rows padded to
4 bytes, no palette); the icon is a .ico with a 32 x 32 and a 16 x 16 image of 16 colours, and RGBA PNGs for
the desktop: curedit.png drawn at 64 x 64, and icon-N.png, the 32 x 32 image scaled to each
size N of the hicolor theme.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)
BACKGROUND = (224, 223, 227)

# The hotspot marker, row 0 at the top: B blue, Y yellow, . black.
MARKER = [
    "BB..................BB",
    "BBB................BBB",
    ".BBB..............BBB.",
    "..BBB.....BB.....BBB..",
    "...BBB....BB....BBB...",
    "....BBB...BB...BBB....",
    ".....BBB..BB..BBB.....",
    "......BBBBBBBBBB......",
    ".......BYYBBYYB.......",
    ".......BYYBBYYB.......",
    "...BBBBBBBYYBBBBBBB...",
    "...BBBBBBBYYBBBBBBB...",
    ".......BYYBBYYB.......",
    ".......BYYBBYYB.......",
    "......BBBBBBBBBB......",
    ".....BBB..BB..BBB.....",
    "....BBB...BB...BBB....",
    "...BBB....BB....BBB...",
    "..BBB.....BB.....BBB..",
    ".BBB..............BBB.",
    "BBB................BBB",
    "BB..................BB",
]
MARKER_COLOURS = {"B": BLUE, "Y": YELLOW, ".": BLACK}


def solid(w, h, colour):
    return [[colour] * w for _ in range(h)]


def marker():
    return [[MARKER_COLOURS[ch] for ch in row] for row in MARKER]


def marker_mask():
    return [[WHITE if ch == "." else BLACK for ch in row] for row in MARKER]


def bordered(size, inside, border):
    rows = solid(size, size, inside)
    for i in range(size):
        rows[0][i] = rows[size - 1][i] = rows[i][0] = rows[i][size - 1] = border
    return rows


def enlarged_marker(size):
    """The marker scaled up by bilinear interpolation, which softens its edges."""
    src = marker()
    n = len(src)
    scale = n / size
    out = []
    for y in range(size):
        v = min(max((y + 0.5) * scale - 0.5, 0.0), n - 1.0)
        y0 = min(int(v), n - 2)
        fy = v - y0
        row = []
        for x in range(size):
            u = min(max((x + 0.5) * scale - 0.5, 0.0), n - 1.0)
            x0 = min(int(u), n - 2)
            fx = u - x0
            pixel = []
            for ch in range(3):
                top = src[y0][x0][ch] * (1 - fx) + src[y0][x0 + 1][ch] * fx
                bottom = src[y0 + 1][x0][ch] * (1 - fx) + src[y0 + 1][x0 + 1][ch] * fx
                pixel.append(int(round(top * (1 - fy) + bottom * fy)))
            row.append(tuple(pixel))
        out.append(row)
    return out


def bmp24(rows):
    """A 24-bit BMP file image of rows (top row first) of (r, g, b) pixels."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        data += line
    info = struct.pack(
        "<IiiHHIIiiII",
        40,  # size of this header
        width,
        height,  # positive: bottom-up
        1,  # planes
        24,  # bits per pixel
        0,  # BI_RGB, uncompressed
        len(data),  # size of the pixel data
        2835,  # 72 dpi, horizontal
        2835,  # vertical
        0,  # no palette
        0,  # all colours important
    )
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + bytes(data)


# ---- the icon: a pick-axe on a grey tile ----------------------------------------------

PALETTE = [
    (0, 0, 0),  # 0 outline
    (255, 255, 255),  # 1 tile highlight
    (200, 200, 204),  # 2 tile face
    (150, 150, 156),  # 3 tile shadow
    (96, 96, 102),  # 4 tile edge
    (112, 66, 28),  # 5 handle, dark
    (168, 110, 52),  # 6 handle
    (214, 164, 100),  # 7 handle, light
    (70, 76, 88),  # 8 iron, dark
    (130, 138, 152),  # 9 iron
    (200, 208, 220),  # 10 iron, light
    (240, 244, 250),  # 11 iron gleam
    (0, 0, 0),
    (0, 0, 0),
    (0, 0, 0),
    (0, 0, 0),
]


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t


HANDLE = ((0.16, 0.84), (0.66, 0.34), 0.06)  # grip end, top end, half-width


def head_curve():
    """The pick head as (x, y, half-width) samples in unit tile coordinates."""
    # The head crosses the handle's top end at right angles and curves back towards the
    # grip at both tips.
    cx, cy = 0.64, 0.36
    along = (1 / math.sqrt(2), 1 / math.sqrt(2))  # across the handle
    back = (1 / math.sqrt(2), -1 / math.sqrt(2))  # away from the grip
    samples = []
    for i in range(41):
        t = -1 + i / 20
        bow = 0.16 * (1 - t * t)
        x = cx + 0.36 * t * along[0] + (bow - 0.05) * back[0]
        y = cy + 0.36 * t * along[1] + (bow - 0.05) * back[1]
        half = 0.085 * (1 - abs(t)) ** 0.6 + 0.01
        samples.append((x, y, half))
    return samples


def shape_at(u, v, head):
    """('handle' | 'head' | None, side) at a point; side runs -1..1 across the shape."""
    for (x0, y0, h0), (x1, y1, h1) in zip(head, head[1:]):
        d, t = seg_distance(u, v, x0, y0, x1, y1)
        half = h0 + (h1 - h0) * t
        if d <= half:
            # Which side of the curve: the back (towards the top right) catches the light.
            nx, ny = y1 - y0, -(x1 - x0)  # normal pointing to the back
            side = ((u - x0) * nx + (v - y0) * ny) / math.hypot(nx, ny) / half
            return "head", -side
    (ax, ay), (bx, by), r = HANDLE
    d, t = seg_distance(u, v, ax, ay, bx, by)
    if d <= r:
        side = ((u - ax) + (v - ay)) / math.sqrt(2) - t * ((bx - ax) + (by - ay)) / math.sqrt(2)
        return "handle", side / r
    return None, 0.0


def icon_layers(size):
    """Per pixel the layer that shows there (None outside, 'tile', 'handle', 'head') and the
    position across the shape at the pixel's centre."""
    sub = 4
    head = head_curve()
    layers = []
    for y in range(size):
        row = []
        for x in range(size):
            votes = {}
            for sy in range(sub):
                for sx in range(sub):
                    u = (x + (sx + 0.5) / sub) / size
                    v = (y + (sy + 0.5) / sub) / size
                    layer, _ = shape_at(u, v, head)
                    if layer is None and 0 <= u <= 1 and 0 <= v <= 1:
                        layer = "tile"
                    votes[layer] = votes.get(layer, 0) + 1
            best = max(votes, key=lambda k: (votes[k], k is not None))
            _, side = shape_at((x + 0.5) / size, (y + 0.5) / size, head)
            row.append((best, side))
        layers.append(row)
    return layers


def icon_indices(size):
    """Palette indices and the transparency of each pixel of the icon at that size."""
    layers = icon_layers(size)
    idx = [[2] * size for _ in range(size)]
    clear = [[False] * size for _ in range(size)]

    def layer(x, y):
        return layers[y][x][0] if 0 <= x < size and 0 <= y < size else None

    bevel = max(1, size // 32)
    last = size - 1
    for y in range(size):
        for x in range(size):
            here, side = layers[y][x]
            corner = (x in (0, last)) and (y in (0, last))
            if corner:  # rounded tile corners
                clear[y][x] = True
                idx[y][x] = 0
                continue
            if here == "tile":
                if x == 0 or y == 0 or x == last or y == last:
                    idx[y][x] = 4
                elif x <= bevel or y <= bevel:
                    idx[y][x] = 1
                elif x >= last - bevel or y >= last - bevel:
                    idx[y][x] = 3
                else:
                    idx[y][x] = 2
                continue
            neighbours = [layer(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            if size >= 32 and any(n == "tile" or n is None for n in neighbours):
                idx[y][x] = 0  # outline against the tile; too heavy at 16 x 16
                continue
            if size < 32:
                idx[y][x] = 5 if here == "handle" else 9 if side < -0.2 else 8
                continue
            if here == "handle":
                idx[y][x] = 7 if side < -0.3 else 5 if side > 0.4 else 6
            else:
                idx[y][x] = 11 if side < -0.45 else 10 if side < -0.1 else 8 if side > 0.45 else 9
    return idx, clear


def ico_image(size):
    idx, clear = icon_indices(size)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):  # bottom-up, as in a BMP
        line = bytearray()
        for x in range(0, size, 2):
            line.append(idx[y][x] << 4 | idx[y][x + 1])
        xor += line + bytes(xor_stride - len(line))
        bits = bytearray(and_stride)
        for x in range(size):
            if clear[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack(
        "<IiiHHIIiiII",
        40,  # size of this header
        size,
        size * 2,  # the XOR image and the AND mask, stacked
        1,  # planes
        4,  # bits per pixel
        0,  # uncompressed
        len(xor) + len(mask),
        0,
        0,
        16,  # colours in the palette
        0,
    )
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return info + palette + bytes(xor) + bytes(mask)


def ico(sizes):
    images = [ico_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 = icon, count
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack(
            "<BBBBHHII",
            size,  # width
            size,  # height
            16,  # colours
            0,  # reserved
            1,  # planes
            4,  # bits per pixel
            len(image),
            offset,
        )
        offset += len(image)
    return out + b"".join(images)


def icon_rgba(size):
    """The icon drawn for that size, as rows of (r, g, b, a) pixels."""
    idx, clear = icon_indices(size)
    return [[PALETTE[i] + (0 if c else 255,) for i, c in zip(row, clear_row)]
            for row, clear_row in zip(idx, clear)]


def scaled_icon(size):
    """The 32 x 32 icon at any size, each pixel taken whole from the source pixel under its
    centre (nearest neighbour), so the icon keeps its hard pixel edges."""
    src = icon_rgba(32)
    pick = [(2 * i + 1) * 32 // (2 * size) for i in range(size)]
    return [[src[y][x] for x in pick] for y in pick]


def png(rows):
    """An RGBA PNG of rows (top row first) of (r, g, b, a) pixels."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The sizes of the hicolor icon theme the installed program provides.
HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


def main():
    bitmaps = {
        1: solid(22, 22, BLACK),
        2: solid(22, 22, WHITE),
        3: solid(22, 22, RED),
        4: solid(22, 22, GREEN),
        5: solid(704, 704, BACKGROUND),
        100: marker(),
        101: marker_mask(),
        102: enlarged_marker(73),
        200: bordered(30, BLACK, YELLOW),
        201: bordered(30, WHITE, BLACK),
    }
    for number, rows in bitmaps.items():
        with open(os.path.join(HERE, "bitmap%d.bmp" % number), "wb") as f:
            f.write(bmp24(rows))
    with open(os.path.join(HERE, "curedit.ico"), "wb") as f:
        f.write(ico([32, 16]))
    with open(os.path.join(HERE, "curedit.png"), "wb") as f:
        f.write(png(icon_rgba(64)))
    for size in HICOLOR_SIZES:
        with open(os.path.join(HERE, "icon-%d.png" % size), "wb") as f:
            f.write(png(scaled_icon(size)))


if __name__ == "__main__":
    main()
