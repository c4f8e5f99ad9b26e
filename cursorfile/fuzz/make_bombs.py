#!/usr/bin/env python3
"""Writes files made to hang or swell a reader: small files that claim or inflate to far more
than they hold, of every kind the editor reads or imports. Each must be decided (opened or
refused) quickly and in little memory; the bomb benchmark runs them all, the tests check the
outcome of each.

    cursorfile/fuzz/make_bombs.py [OUTPUT_DIR]     (default: bombs/ beside this script)

The output is the same on every run. Only the standard library is used.
"""

import os
import struct
import sys
import zlib

MIB = 1024 * 1024


# ---- PNG ------------------------------------------------------------------------------------

def png_chunk(name, data):
    body = name + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def ihdr(width, height, bit_depth, colour_type):
    return png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type,
                                          0, 0, 0))


SIGNATURE = b"\x89PNG\r\n\x1a\n"


def inflating_past_rows(rows, extra_mib):
    """A zlib stream of rows and then extra_mib MiB of zeros, with a correct Adler-32: each
    MiB of zeros after a full flush compresses to the same bytes, so they are repeated rather
    than compressed one by one."""
    compressor = zlib.compressobj(9)
    head = compressor.compress(rows) + compressor.flush(zlib.Z_FULL_FLUSH)
    zeros = bytes(MIB)
    block = compressor.compress(zeros) + compressor.flush(zlib.Z_FULL_FLUSH)
    adler = zlib.adler32(rows)
    for _ in range(extra_mib):
        adler = zlib.adler32(zeros, adler)
    # A final empty stored block, then the checksum.
    return head + block * extra_mib + b"\x01\x00\x00\xff\xff" + struct.pack(">I", adler)


def idat_chunks(data, size=MIB):
    return b"".join(png_chunk(b"IDAT", data[i:i + size]) for i in range(0, len(data), size))


def png_32_inflating_to(extra_mib):
    """A 32 x 32 RGBA PNG whose image data goes on for extra_mib MiB past its rows."""
    rows = b"".join(b"\x00" + bytes([0, 0, 0, 255]) * 32 for _ in range(32))
    return (SIGNATURE + ihdr(32, 32, 8, 6) + idat_chunks(inflating_past_rows(rows, extra_mib)) +
            png_chunk(b"IEND", b""))


def png_rgb_4096():
    """4096 x 4096 RGB of black: 48 MiB of rows in 49 KB."""
    rows = (b"\x00" + bytes(3 * 4096)) * 4096
    return (SIGNATURE + ihdr(4096, 4096, 8, 2) + png_chunk(b"IDAT", zlib.compress(rows, 9)) +
            png_chunk(b"IEND", b""))


def png_text_bombs(count):
    """A 32 x 32 PNG after count compressed text chunks of 8 MB each (libpng's own limit for
    one chunk), every one inflating to zeros."""
    text = b"Comment\x00\x00" + zlib.compress(bytes(8000000 - 64), 9)
    rows = b"".join(b"\x00" + bytes([0, 0, 0, 255]) * 32 for _ in range(32))
    return (SIGNATURE + ihdr(32, 32, 8, 6) + png_chunk(b"zTXt", text) * count +
            png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))


def empty_fixed_blocks(count):
    """count deflate blocks of fixed codes that hold only their end: 10 bits each, no output;
    count a multiple of 4 keeps the stream on a byte boundary."""
    value, bits, out = 0, 0, bytearray()
    for _ in range(count):
        value |= 0b010 << bits  # not final, fixed codes; the end code is seven zero bits
        bits += 10
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8
    return bytes(out)


def nested_pngs(count, tail_bytes):
    """count 32 x 32 PNGs, each inside the one before: each one's image data starts with one
    stored block that holds the start of all the PNGs after it, and all of them then read the
    same tail of empty blocks, which gives no pixel. Each needs rows it never gets; the one
    CRC at the end is right for none."""
    tail = empty_fixed_blocks(tail_bytes * 8 // 10 // 4 * 4)
    prefix = b""
    for _ in range(count):
        stored = b"\x00" + struct.pack("<HH", len(prefix), len(prefix) ^ 0xFFFF) + prefix
        data_length = 2 + len(stored) + len(tail)
        prefix = (SIGNATURE + ihdr(32, 32, 8, 6) + struct.pack(">I", data_length) + b"IDAT" +
                  b"\x78\x01" + stored)
    return prefix + tail + bytes(4) + png_chunk(b"IEND", b"")


# ---- icon and cursor directories ------------------------------------------------------------

def directory(offsets, kind=1):
    """A directory whose entries point at the given offsets; size bytes 0 (256)."""
    out = struct.pack("<HHH", 0, kind, len(offsets))
    for offset in offsets:
        out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, 0, offset)
    return out


def ico_entries_sharing(image, count=64):
    start = 6 + 16 * count
    return directory([start] * count) + image


def ico_nested_pngs(count=64):
    """count entries, each pointing at the next of count PNGs nested in one another."""
    header = 6 + 16 * count
    pngs = nested_pngs(count, 15 * MIB)
    # Each PNG starts 48 bytes after the one around it: signature, IHDR, IDAT's length and
    # type, the zlib header and the stored block's header.
    return directory([header + 48 * i for i in range(count)]) + pngs


def ico_bitmaps_256(count=62):
    """count different 256 x 256 32-bit bitmaps, each with its AND mask: just under 16 MiB."""
    header = struct.pack("<IiiHHIIiiII", 40, 256, 512, 1, 32, 0, 0, 0, 0, 0, 0)
    start = 6 + 16 * count
    size = len(header) + 256 * 256 * 4 + 256 * 32
    images = b""
    for i in range(count):
        images += header + bytes([i, 255 - i, i // 2, 255]) * (256 * 256) + bytes(256 * 32)
    return directory([start + i * size for i in range(count)]) + images


# ---- animated cursors -----------------------------------------------------------------------

def riff_chunk(name, data):
    return name + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")


def ani_of(icon):
    frame = riff_chunk(b"LIST", b"fram" + riff_chunk(b"icon", icon))
    body = b"ACON" + frame
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ani_of_frames(icons):
    frames = riff_chunk(b"LIST", b"fram" + b"".join(riff_chunk(b"icon", icon) for icon in icons))
    body = b"ACON" + frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def png_bad_crc_256_16bit():
    """A 256 x 256 RGBA PNG of 16-bit samples whose IDAT CRC is wrong: found only once its
    512 KB of rows are inflated."""
    rows = (b"\x00" + bytes(8 * 256)) * 256
    idat = png_chunk(b"IDAT", zlib.compress(rows, 9))
    idat = idat[:-4] + struct.pack(">I", (struct.unpack(">I", idat[-4:])[0] ^ 1))
    return SIGNATURE + ihdr(256, 256, 16, 6) + idat + png_chunk(b"IEND", b"")


def png_1():
    return (SIGNATURE + ihdr(1, 1, 8, 6) + png_chunk(b"IDAT", zlib.compress(b"\x00\x00\x00\x00\xff")) +
            png_chunk(b"IEND", b""))


def ico_entries_sharing_a_bad_png(entries=64):
    """entries entries: all but the last point at one damaged 256 x 256 PNG, the last at a
    sound 1 x 1 PNG."""
    bad = png_bad_crc_256_16bit()
    start = 6 + 16 * entries
    return directory([start] * (entries - 1) + [start + len(bad)]) + bad + png_1()


def ani_frames_sharing_a_bad_png(frames=256):
    return ani_of_frames([ico_entries_sharing_a_bad_png()] * frames)


# ---- Xcursor --------------------------------------------------------------------------------

def xcursor_many_images(count=0x10000):
    """count table entries, each its own 1 x 1 image: as many as libXcursor takes."""
    header = 16 + 12 * count
    toc = b"".join(struct.pack("<3I", 0xFFFD0002, 1, header + 40 * i) for i in range(count))
    chunk = struct.pack("<9I", 36, 0xFFFD0002, 1, 1, 1, 1, 0, 0, 50) + struct.pack("<I", 0xFF000000)
    return b"Xcur" + struct.pack("<3I", 16, 0x10000, count) + toc + chunk * count


def xcursor_1024():
    """One image at the largest size read, 1024 x 1024."""
    chunk = struct.pack("<9I", 36, 0xFFFD0002, 32, 1, 1024, 1024, 0, 0, 50)
    return (b"Xcur" + struct.pack("<3I", 16, 0x10000, 1) +
            struct.pack("<3I", 0xFFFD0002, 32, 28) + chunk + bytes([0, 0, 0, 255]) * (1024 * 1024))


# ---- images for Qt's readers ----------------------------------------------------------------

def jpeg_segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg_progressive_empty_scans(side, scans):
    """A progressive grey JPEG of side x side whose scans hold no data at all: each costs a
    decoder a pass over every block."""
    out = b"\xff\xd8"
    out += jpeg_segment(0xDB, b"\x00" + bytes([1] * 64))
    out += jpeg_segment(0xC2, struct.pack(">BHHB", 8, side, side, 1) + b"\x01\x11\x00")
    # One DC table and one AC table, each of a single code of length 1 for symbol 0.
    table = bytes([1] + [0] * 15) + b"\x00"
    out += jpeg_segment(0xC4, b"\x00" + table + b"\x10" + table)
    dc_first = jpeg_segment(0xDA, b"\x01\x01\x00\x00\x00\x00")
    out += dc_first * scans
    return out + b"\xff\xd9"


def jpeg_baseline_grey(side):
    """A baseline grey JPEG of side x side, every block flat: two bits a block, one code for
    "no change of DC" and one for "end of block"."""
    out = b"\xff\xd8"
    out += jpeg_segment(0xDB, b"\x00" + bytes([1] * 64))
    out += jpeg_segment(0xC0, struct.pack(">BHHB", 8, side, side, 1) + b"\x01\x11\x00")
    table = bytes([1] + [0] * 15) + b"\x00"
    out += jpeg_segment(0xC4, b"\x00" + table + b"\x10" + table)
    out += jpeg_segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    blocks = (side // 8) * (side // 8)
    return out + bytes(blocks * 2 // 8) + b"\xff\xd9"


def jpeg_progressive_colour(side, scans):
    """A progressive JPEG of three components at full resolution: a decoder keeps every
    coefficient of all three while it reads the scans."""
    out = b"\xff\xd8"
    out += jpeg_segment(0xDB, b"\x00" + bytes([1] * 64))
    out += jpeg_segment(0xC2, struct.pack(">BHHB", 8, side, side, 3) +
                        b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    table = bytes([1] + [0] * 15) + b"\x00"
    out += jpeg_segment(0xC4, b"\x00" + table + b"\x10" + table)
    out += jpeg_segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00") * scans
    return out + b"\xff\xd9"


def jpeg_huge_claim():
    """A baseline JPEG header claiming 65500 x 65500, and nothing else."""
    return (b"\xff\xd8" + jpeg_segment(0xC0, struct.pack(">BHHB", 8, 65500, 65500, 1) +
                                       b"\x01\x11\x00") + b"\xff\xd9")


def gif_claim(side):
    """A GIF of side x side with one tiny image block: a few bytes claiming a large canvas."""
    out = b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + bytes(6)
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0)
    out += b"\x02\x02\x44\x01\x00"  # LZW minimum code size 2, one sub-block, end
    return out + b"\x3b"


# One image of 1 x 1 at the top left: LZW minimum code size 2, one sub-block, end.
GIF_TINY_IMAGE = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00"


def gif_frames(side, count):
    """An animated GIF of side x side of count tiny images: each frame, as a decoder shows
    it, is the whole screen."""
    out = b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + bytes(6)
    return out + GIF_TINY_IMAGE * count + b"\x3b"


def gif_codes_past_image(side, repeats, tiny_images_before=0):
    """A GIF of side x side whose codes stand for far more pixels than it has: strings one
    pixel longer each until the table is full, then the longest, 3839 pixels, again and again
    in 12 bits. A decoder expands every code, however far past the last pixel. Tiny images
    before it make it a later frame of an animation."""
    clear, end = 256, 257
    codes = [(clear, 9), (0, 9)]
    next_code, width = 258, 9
    while next_code < 4096:
        codes.append((next_code, width))  # the previous string and its first pixel
        next_code += 1
        if next_code == (1 << width) and width < 12:
            width += 1
    codes += [(4095, 12)] * repeats + [(end, 12)]
    value, count, data = 0, 0, bytearray()
    for code, bits in codes:
        value |= code << count
        count += bits
        while count >= 8:
            data.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        data.append(value)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    out = b"GIF89a" + struct.pack("<HHBBB", side, side, 0xF7, 0, 0) + bytes(3 * 256)
    out += GIF_TINY_IMAGE * tiny_images_before
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0)
    return out + b"\x08" + blocks + b"\x00\x3b"


def bmp_claim(side):
    """A BMP header of side x side, 32 bits a pixel, with no pixels after it."""
    header = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 32, 0, 0, 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header), 0, 0, 14 + len(header)) + header


def bombs():
    png_4gib = png_32_inflating_to(4096)
    return {
        "ico_64_entries_one_png_inflating_4gib.ico": ico_entries_sharing(png_4gib),
        "ani_png_inflating_4gib.ani": ani_of(ico_entries_sharing(png_4gib, 1)),
        "ico_63_entries_one_bad_png.ico": ico_entries_sharing_a_bad_png(),
        "ani_256_frames_sharing_a_bad_png.ani": ani_frames_sharing_a_bad_png(),
        "png_inflating_4gib.png": png_4gib,
        "png_rgb_4096.png": png_rgb_4096(),
        "png_1000_text_chunks.png": png_text_bombs(1000),
        "ico_62_bitmaps_256.ico": ico_bitmaps_256(),
        "ico_64_nested_pngs_of_empty_blocks.ico": ico_nested_pngs(),
        "xcursor_65536_images": xcursor_many_images(),
        "xcursor_1024": xcursor_1024(),
        "jpeg_progressive_20000_empty_scans.jpg": jpeg_progressive_empty_scans(4096, 20000),
        # As many scans as are read, over as many coefficients as are kept.
        "jpeg_progressive_100_empty_scans.jpg": jpeg_progressive_empty_scans(4096, 100),
        "jpeg_claims_65500.jpg": jpeg_huge_claim(),
        "jpeg_baseline_4096.jpg": jpeg_baseline_grey(4096),
        "jpeg_progressive_colour_4096.jpg": jpeg_progressive_colour(4096, 2),
        "gif_claims_4096.gif": gif_claim(4096),
        "gif_codes_past_image.gif": gif_codes_past_image(64, 200000),
        "gif_codes_past_third_image.gif": gif_codes_past_image(64, 200000, 2),
        "gif_300_frames.gif": gif_frames(1, 300),
        # Within the budget of one file's images, and past it.
        "gif_2_frames_of_4096.gif": gif_frames(4096, 2),
        "gif_40_frames_of_1024.gif": gif_frames(1024, 40),
        "gif_256_frames_of_1024.gif": gif_frames(1024, 256),
        "bmp_claims_4096.bmp": bmp_claim(4096),
    }


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "bombs")
    os.makedirs(out_dir, exist_ok=True)
    for name in os.listdir(out_dir):
        os.unlink(os.path.join(out_dir, name))
    for name, content in bombs().items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
