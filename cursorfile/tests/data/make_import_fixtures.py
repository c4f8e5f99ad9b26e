#!/usr/bin/env python3
"""Writes the cursors of other programs that the opening tests read: import/valid/ must open,
import/invalid/ must be refused. Icon and cursor directories with bitmap and PNG entries,
animated cursors and Xcursor files, each built here field by field, independently of the
C++ readers.

Run from anywhere; the files land under import/ beside this script. Python 3 standard
library only. The output is the same on every run.

Most images draw one picture, PATTERN below, so that the tests can say what each must give.
"""

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "import"

BLACK, TRANSPARENT, WHITE, INVERSE = "black", "transparent", "white", "inverse"


def pattern(column, row):
    """The test picture on the 32 x 32 cells, 0-based, row 0 at the top: all four kinds,
    different under every mirror and turn. The tests hold the same formula."""
    return (BLACK, TRANSPARENT, WHITE, INVERSE)[(column + 3 * row + (column * row) // 8) % 4]


def scaled(picture, width, height):
    """picture (a function of cell column and row) stretched over width x height pixels,
    pixel (x, y) showing cell (x * 32 // width, y * 32 // height)."""
    return lambda x, y: picture(x * 32 // width, y * 32 // height)


def uniform(kind):
    return lambda x, y: kind


# ---- bitmap entries -------------------------------------------------------------------------

# The colours just under and at the bound of dark: 299 R + 587 G + 114 B is 127999 and 128000.
JUST_DARK = 0x00ADE8
JUST_LIGHT = 0x01BD93


def bitmap(width, height, bpp, value_and_mask, palette=(), *, header_size=40, compression=0,
           colours_used=0, height_field=None, pixel_data=True):
    """A bitmap entry: header, palette, XOR image, AND mask, rows bottom first and padded to 4
    bytes. value_and_mask(x, y) gives (palette index or 0xAARRGGBB colour, AND bit)."""
    header = struct.pack("<IiiHHIIiiII", header_size, width,
                         2 * height if height_field is None else height_field, 1, bpp,
                         compression, 0, 0, 0, colours_used, 0)
    header += bytes(header_size - len(header))
    colours = b"".join(struct.pack("<I", c) for c in palette)
    if not pixel_data:
        return header + colours
    xor_stride = (width * bpp + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor_rows, and_rows = b"", b""
    for y in reversed(range(height)):
        xor_row, and_row = bytearray(xor_stride), bytearray(and_stride)
        for x in range(width):
            value, and_bit = value_and_mask(x, y)
            if bpp <= 8:
                bit = x * bpp
                xor_row[bit // 8] |= value << (8 - bpp - bit % 8)
            else:
                pixel = struct.pack("<I", value)
                xor_row[x * bpp // 8:(x + 1) * bpp // 8] = pixel[:bpp // 8]
            and_row[x // 8] |= and_bit << (7 - x % 8)
        xor_rows += bytes(xor_row)
        and_rows += bytes(and_row)
    return header + colours + xor_rows + and_rows


# How each depth draws each kind, as (value, AND bit), and its palette. The colours sit on the
# bounds of the rule: just dark is black, just light is white, black under the mask is
# transparent and anything else under the mask inverse.
ONE_BIT = ({BLACK: (0, 0), WHITE: (1, 0), TRANSPARENT: (0, 1), INVERSE: (1, 1)},
           (0x000000, 0xFFFFFF))
FOUR_BIT = ({BLACK: (2, 0), WHITE: (3, 0), TRANSPARENT: (0, 1), INVERSE: (4, 1)},
            (0x000000, 0xFFFFFF, 0x7F7F7F, 0x808080, 0x000001) + (0x00FF00,) * 11)
# Only three colours, all white: indices 9 and 15 lie past the palette and count as black.
FOUR_BIT_SHORT_PALETTE = ({BLACK: (9, 0), WHITE: (1, 0), TRANSPARENT: (15, 1), INVERSE: (0, 1)},
                          (0xFFFFFF,) * 3)
EIGHT_BIT = ({BLACK: (200, 0), WHITE: (201, 0), TRANSPARENT: (202, 1), INVERSE: (203, 1)},
             tuple((i * 0x010203) & 0xFFFFFF for i in range(200)) +
             (JUST_DARK, JUST_LIGHT, 0x000000, 0xFFFFFF) + (0x123456,) * 52)
DIRECT = {BLACK: (JUST_DARK, 0), WHITE: (JUST_LIGHT, 0), TRANSPARENT: (0, 1),
          INVERSE: (0x000001, 1)}
# With alpha the AND mask is not looked at, so it is set against what alpha says; alpha 127
# is transparent and 128 opaque. Inverse cannot be drawn this way: those cells are blank.
ALPHA = {BLACK: (0x80000000 | JUST_DARK, 1), WHITE: (0xFF000000 | JUST_LIGHT, 1),
         TRANSPARENT: (0x7FFFFFFF, 0), INVERSE: (0x00FFFFFF, 1)}


def bitmap_of(picture, width, height, bpp, *, header_size=40):
    """picture drawn in a bitmap of the given depth, by the tables above."""
    table, palette = {1: ONE_BIT, 4: FOUR_BIT, 8: EIGHT_BIT}.get(bpp, (DIRECT, ()))
    return bitmap(width, height, bpp, lambda x, y: table[picture(x, y)], palette,
                  header_size=header_size)


def alpha_bitmap(picture, width, height):
    return bitmap(width, height, 32, lambda x, y: ALPHA[picture(x, y)])


# ---- PNG entries ----------------------------------------------------------------------------

def png_chunk(name, data):
    body = name + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, colour_type, bit_depth, row_bytes, palette=None, transparency=None,
        *, ihdr_only=False, image_data=None):
    """A PNG; row_bytes(y) gives row y's bytes without the filter byte. image_data(raw), when
    given, makes the IDAT data of the rows instead of compressing them as they are."""
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if ihdr_only:
        return out
    if palette:
        out += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparency:
        out += png_chunk(b"tRNS", bytes(transparency))
    raw = b"".join(b"\x00" + row_bytes(y) for y in range(height))
    data = zlib.compress(raw, 9) if image_data is None else image_data(raw)
    return out + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b"")


PNG_RGBA = {BLACK: (0x00, 0xAD, 0xE8, 128), WHITE: (0x01, 0xBD, 0x93, 255),
            TRANSPARENT: (255, 255, 255, 127), INVERSE: (0, 0, 0, 0)}


def png_rgba(picture, width, height, image_data=None):
    return png(width, height, 6, 8,
               lambda y: b"".join(bytes(PNG_RGBA[picture(x, y)]) for x in range(width)),
               image_data=image_data)


# Adam7: the first pixel and the step of each pass, (x, y, dx, dy).
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2))
GREY_ALPHA_16 = {BLACK: (0x2000, 0xC000), WHITE: (0xF0F0, 0xFFFF), TRANSPARENT: (0xFFFF, 0x7F00),
                 INVERSE: (0, 0)}


def png_grey_alpha_16_interlaced(picture, width, height):
    """16-bit grey and alpha, interlaced: seven passes, each its own rows with filter bytes."""
    def pixel(x, y):
        return struct.pack(">HH", *GREY_ALPHA_16[picture(x, y)])
    raw = b""
    for x0, y0, dx, dy in ADAM7:
        columns = range(x0, width, dx)
        if not columns:
            continue
        for y in range(y0, height, dy):
            raw += b"\x00" + b"".join(pixel(x, y) for x in columns)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(
        b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 4, 0, 0, 1))
    return out + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b"")


def rows_then_invalid(raw):
    """The rows, flushed to a byte boundary, then a final block of the reserved type 3: any
    reader that inflates past the last row fails."""
    compressor = zlib.compressobj(9)
    return compressor.compress(raw) + compressor.flush(zlib.Z_SYNC_FLUSH) + b"\x07" + bytes(40)


def rows_missing(raw):
    """A complete stream of all rows but the last: the image data ends too early."""
    return zlib.compress(raw[:len(raw) - len(raw) // 32], 9)


def rows_after_empty_blocks(raw):
    """16 KiB of deflate blocks that hold nothing (fixed codes, only the end code: 10 bits
    each), then the rows: far more data than any encoder spends on rows this size."""
    value, bits, empty = 0, 0, bytearray()
    for _ in range(16 * 1024 * 8 // 10 // 4 * 4):  # whole bytes
        value |= 0b010 << bits
        bits += 10
        while bits >= 8:
            empty.append(value & 0xFF)
            value >>= 8
            bits -= 8
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = compressor.compress(raw) + compressor.flush()
    return b"\x78\x01" + bytes(empty) + body + struct.pack(">I", zlib.adler32(raw))


def not_deflate(raw):
    """A zlib header, then bytes that are no deflate stream; the chunk itself is sound."""
    return b"\x78\x9c" + b"\xff" * 64


def png_palette(picture, width, height):
    """8-bit palette indices with tRNS: 0 black, 1 white, 2 fully transparent."""
    index = {BLACK: 0, WHITE: 1, TRANSPARENT: 2, INVERSE: 2}
    return png(width, height, 3, 8,
               lambda y: bytes(index[picture(x, y)] for x in range(width)),
               palette=[(0, 0, 0), (255, 255, 255), (0, 0, 0)], transparency=[255, 255, 0])


# ---- directories ----------------------------------------------------------------------------

def directory(images, *, kind=2, hotspots=None, count=None, padding=0, offsets=None):
    """An icon (kind 1) or cursor (kind 2) directory of the given images, in order. An entry's
    size bytes and byte count are set to nonsense on purpose: the reader must not use them.
    hotspots[i] fills bytes 4..7 (an icon's planes and depth)."""
    count = len(images) if count is None else count
    start = 6 + 16 * len(images) + padding
    entries, data = b"", b""
    for i, image in enumerate(images):
        offset = start + len(data) if offsets is None or offsets[i] is None else offsets[i]
        x, y = (hotspots or [(5, 7)] * len(images))[i]
        entries += struct.pack("<BBBBHHII", 99, 1, 0, 0, x, y, 7, offset)
        data += image
    return struct.pack("<HHH", 0, kind, count) + entries + bytes(padding) + data


def seventy_entries():
    """70 entries, of which only the first 64 are looked at: 64 share one white 16 x 16 image,
    and the 65th, which the choice would take, draws the pattern at 32 x 32."""
    start = 6 + 16 * 70
    small = bitmap_of(uniform(WHITE), 16, 16, 1)
    offsets = [start] * 64 + [start + len(small)] * 6
    entries = b"".join(struct.pack("<BBBBHHII", 16, 16, 0, 0, 5, 7, 0, offset)
                       for offset in offsets)
    return struct.pack("<HHH", 0, 2, 70) + entries + small + bitmap_of(pattern, 32, 32, 1)


def standard_cursor(picture, hotx, hoty):
    """The 326-byte layout the editor writes, as make_fixtures.py builds it."""
    image = bitmap_of(picture, 32, 32, 1)
    return (struct.pack("<HHH", 0, 2, 1) +
            struct.pack("<BBBBHHII", 32, 32, 0, 0, hotx, hoty, len(image), 22) + image)


# ---- animated cursors -----------------------------------------------------------------------

def riff_chunk(name, data):
    return name + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")


def riff_list(list_type, chunks):
    return riff_chunk(b"LIST", list_type + b"".join(chunks))


def animated(chunks, *, riff_size=None):
    body = b"ACON" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


ANIH = riff_chunk(b"anih", struct.pack("<9I", 36, 2, 2, 0, 0, 0, 0, 10, 1))
# An odd-sized title, so that the pad byte after it must be skipped.
INFO = riff_list(b"INFO", [riff_chunk(b"INAM", b"Test\x00")])


def frames(*icons):
    return riff_list(b"fram", [riff_chunk(b"icon", icon) for icon in icons])


# ---- Xcursor --------------------------------------------------------------------------------

XCURSOR_IMAGE = 0xFFFD0002
XCURSOR_COMMENT = 0xFFFE0001

# Premultiplied: at alpha 128, grey 64 is dark and 65 light; alpha 127 is transparent.
XCURSOR_KINDS = {BLACK: 0x80404040, WHITE: 0x80414141, TRANSPARENT: 0x7F000000, INVERSE: 0}


def xcursor_image(picture, width, height, hotx, hoty, nominal, delay=50):
    pixels = b"".join(struct.pack("<I", XCURSOR_KINDS[picture(x, y)])
                      for y in range(height) for x in range(width))
    return (nominal, struct.pack("<9I", 36, XCURSOR_IMAGE, nominal, 1, width, height, hotx, hoty,
                                 delay) + pixels)


def xcursor(chunks, *, header=16, toc=None):
    """chunks: (subtype, bytes), listed in the table in order; toc may rewrite the table."""
    table, data = [], b""
    start = header + 12 * len(chunks)
    for subtype, chunk in chunks:
        kind = XCURSOR_COMMENT if chunk[4:8] == struct.pack("<I", XCURSOR_COMMENT) else \
            XCURSOR_IMAGE
        table.append((kind, subtype, start + len(data)))
        data += chunk
    if toc is not None:
        # A table of another length moves the chunks after it.
        table = toc(table)
        shift = 12 * (len(table) - len(chunks))
        table = [(kind, subtype, position + shift) for kind, subtype, position in table]
    out = b"Xcur" + struct.pack("<III", header, 0x10000, len(table)) + bytes(header - 16)
    return out + b"".join(struct.pack("<III", *entry) for entry in table) + data


def comment(text):
    data = text.encode()
    return (1, struct.pack("<5I", 20, XCURSOR_COMMENT, 1, 1, len(data)) + data)


# ---- the fixtures ---------------------------------------------------------------------------

def valid_files():
    without_inverse = lambda c, r: TRANSPARENT if pattern(c, r) == INVERSE else pattern(c, r)
    # Uniform images stand for the images that must not be taken.
    decoy = uniform(BLACK)
    animation = [ANIH, INFO, riff_chunk(b"rate", struct.pack("<2I", 10, 10)),
                 riff_chunk(b"seq ", struct.pack("<2I", 1, 0)),
                 frames(standard_cursor(pattern, 3, 4),
                        directory([bitmap_of(decoy, 32, 32, 1)]))]
    return {
        # One bit, black and white, but 18 bytes after the directory: not the standard layout.
        "bmp_1bit_padded.cur": directory([bitmap_of(pattern, 32, 32, 1)], padding=18),
        "bmp_4bit.cur": directory([bitmap_of(pattern, 32, 32, 4)]),
        "bmp_4bit_index_past_palette.cur": directory([bitmap(
            32, 32, 4, lambda x, y: FOUR_BIT_SHORT_PALETTE[0][pattern(x, y)],
            FOUR_BIT_SHORT_PALETTE[1], colours_used=3)]),
        # A 124-byte header: the palette follows wherever the header ends.
        "bmp_8bit_long_header.cur": directory([bitmap_of(pattern, 32, 32, 8, header_size=124)]),
        "bmp_24bit.cur": directory([bitmap_of(pattern, 32, 32, 24)]),
        "bmp_32bit_no_alpha.cur": directory([bitmap_of(pattern, 32, 32, 32)]),
        "bmp_32bit_alpha.cur": directory([alpha_bitmap(pattern, 32, 32)]),
        "png_rgba.cur": directory([png_rgba(pattern, 32, 32)]),
        # 64 x 64, hotspot at its last pixel: (31, 31) by scaling, not by clamping.
        "png_palette_64.cur": directory([png_palette(scaled(pattern, 64, 64), 64, 64)],
                                        hotspots=[(63, 63)]),
        # An icon: bytes 4..7 of the entry are planes 1 and depth 4, not a hotspot.
        "icon.ico": directory([bitmap_of(pattern, 32, 32, 4)], kind=1, hotspots=[(1, 4)]),
        "hotspot_63.cur": directory([bitmap_of(pattern, 32, 32, 8)], hotspots=[(63, 5)]),
        "scaled_64_one_bit.cur": directory([bitmap_of(scaled(pattern, 64, 64), 64, 64, 1)],
                                           hotspots=[(40, 63)]),
        # The choice among several images; the one to take draws the pattern or white.
        "choice_one_bit_32.cur": directory(
            [bitmap_of(decoy, 48, 48, 1), bitmap_of(decoy, 32, 32, 4),
             bitmap_of(pattern, 32, 32, 1), bitmap_of(decoy, 64, 64, 1)]),
        "choice_most_bits.cur": directory(
            [bitmap_of(decoy, 32, 32, 4), alpha_bitmap(pattern, 32, 32),
             bitmap_of(decoy, 32, 32, 8), bitmap_of(decoy, 16, 16, 1)]),
        "choice_first_of_equal_depth.cur": directory(
            [bitmap_of(decoy, 16, 16, 1), bitmap_of(pattern, 32, 32, 8),
             bitmap_of(decoy, 32, 32, 8)]),
        # 16 x 128 has a smaller area but is not 32 wide; 48 x 32 is smaller than 40 x 40.
        "choice_smallest_at_least_32.cur": directory(
            [bitmap_of(decoy, 128, 128, 1), bitmap_of(decoy, 16, 128, 1),
             bitmap_of(decoy, 40, 40, 4), bitmap_of(uniform(WHITE), 48, 32, 4),
             png_rgba(decoy, 64, 64)]),
        "choice_first_of_equal_area.cur": directory(
            [bitmap_of(uniform(WHITE), 64, 48, 4), bitmap_of(decoy, 48, 64, 4)]),
        "choice_largest_below_32.cur": directory(
            [bitmap_of(decoy, 16, 16, 1), bitmap_of(uniform(WHITE), 24, 24, 4),
             bitmap_of(decoy, 31, 16, 32), bitmap_of(decoy, 20, 20, 8)]),
        # Only the last entry can be read; the others would all be taken before it.
        "unreadable_passed_over.cur": directory(
            [bitmap(32, 32, 1, lambda x, y: (0, 0), ONE_BIT[1], compression=1),
             bitmap(32, 32, 16, lambda x, y: (0, 0)),
             b"",
             png_rgba(decoy, 32, 32)[:60],
             bitmap(300, 300, 1, None, ONE_BIT[1], pixel_data=False),
             bitmap_of(pattern, 32, 32, 4)],
            offsets=[None, None, 5000, None, None, None]),
        "seventy_entries.cur": seventy_entries(),
        # Odd sides: passes of every width, the last ones narrower than the first; below 32, so
        # that every pixel is a cell.
        "png_interlaced_16bit.cur": directory(
            [png_grey_alpha_16_interlaced(pattern, 31, 29)]),
        # Image data goes on after the last row, and is invalid there: it must not be read.
        "png_rows_then_invalid.cur": directory([png_rgba(pattern, 32, 32, rows_then_invalid)]),
        # Only the image the rule takes is decoded: the broken one at 64 x 64 is never touched,
        # so it is listed by the size its header gives and not passed over.
        "choice_others_not_decoded.cur": directory(
            [png_rgba(decoy, 64, 64, not_deflate), bitmap_of(pattern, 32, 32, 1)]),
        # The image the rule takes first cannot be decoded: the next choice is taken.
        "choice_next_when_taken_is_broken.cur": directory(
            [bitmap_of(decoy, 48, 48, 4), png_rgba(decoy, 32, 32, not_deflate),
             bitmap_of(pattern, 32, 32, 8)]),
        "animated.ani": animated(animation),
        "animated_riff_size_short.ani": animated(animation, riff_size=4),
        # Named as a cursor, and a RIFF size past the end: the bytes decide, not the name.
        "animated_riff_size_huge.cur": animated(animation, riff_size=0xFFFFFFF0),
        "xcursor_nominal_32": xcursor(
            [comment("made for the tests"), xcursor_image(decoy, 24, 24, 3, 3, 24),
             xcursor_image(without_inverse, 32, 32, 5, 7, 32),
             xcursor_image(decoy, 48, 48, 7, 10, 48)]),
        "xcursor_no_32": xcursor(
            [xcursor_image(decoy, 24, 24, 0, 0, 24),
             xcursor_image(uniform(WHITE), 48, 48, 47, 0, 48),
             xcursor_image(decoy, 64, 64, 0, 0, 64)]),
        # Nominal size 32 decides, though another image is 32 x 32 pixels.
        "xcursor_nominal_32_of_40_pixels": xcursor(
            [xcursor_image(decoy, 32, 32, 0, 0, 24),
             xcursor_image(uniform(WHITE), 40, 40, 20, 20, 32)]),
        # libXcursor takes a hotspot on the right and bottom edges, x = width and y = height.
        "xcursor_hotspot_on_edge": xcursor([xcursor_image(pattern, 32, 32, 32, 32, 32)]),
        # An animation whose frames differ in pixel size at one nominal size, as real themes
        # have them (one 32 x 49 frame among 33 x 49 ones): every frame is kept, in order.
        "xcursor_frames_of_two_sizes": xcursor(
            [xcursor_image(uniform(BLACK), 33, 49, 16, 24, 32, 40),
             xcursor_image(decoy, 24, 24, 0, 0, 24),
             xcursor_image(uniform(WHITE), 32, 49, 16, 24, 32, 50),
             xcursor_image(uniform(BLACK), 33, 49, 16, 24, 32, 60)]),
    }


def invalid_files():
    one = bitmap_of(pattern, 32, 32, 1)
    x_image = xcursor_image(pattern, 32, 32, 5, 7, 32)

    def moved(index, delta):
        return lambda table: [(t, s, p + delta) if i == index else (t, s, p)
                              for i, (t, s, p) in enumerate(table)]

    sound_x = xcursor([x_image])
    return {
        "empty_directory.cur": struct.pack("<HHH", 0, 2, 0),
        "directory_header_cut.cur": struct.pack("<HH", 0, 2),
        "entries_missing.cur": struct.pack("<HHH", 0, 2, 3),
        "only_entry_compressed.cur": directory(
            [bitmap(32, 32, 1, lambda x, y: (0, 0), ONE_BIT[1], compression=1)]),
        "bmp_too_big.ico": directory([bitmap(512, 512, 1, None, ONE_BIT[1], pixel_data=False)],
                                     kind=1),
        "bmp_odd_height_field.cur": directory([bitmap(32, 32, 1, lambda x, y: (0, 0),
                                                      ONE_BIT[1], height_field=63)]),
        "png_too_big.cur": directory([png(300, 300, 6, 8, None, ihdr_only=True)]),
        "png_cut_short.cur": directory([png_rgba(pattern, 32, 32)[:-30]]),
        "png_rows_missing.cur": directory([png_rgba(pattern, 32, 32, rows_missing)]),
        "png_rows_after_empty_blocks.cur": directory(
            [png_rgba(pattern, 32, 32, rows_after_empty_blocks)]),
        "ani_without_frames.ani": animated([ANIH, INFO, frames()]),
        # Past the chunks a reader looks at: 256 frames and 64 more.
        "ani_frame_after_chunk_limit.ani": animated(
            [riff_chunk(b"junk", b"") for _ in range(320)] + [frames(one)]),
        "ani_cut_short.ani": animated([ANIH, frames(standard_cursor(pattern, 0, 0))])[:-40],
        "ani_frame_empty_directory.ani": animated([ANIH, frames(struct.pack("<HHH", 0, 2, 0))]),
        "riff_wave.wav": b"RIFF" + struct.pack("<I", 40) + b"WAVE" + riff_chunk(
            b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)) + riff_chunk(b"data", b"\x80" * 4),
        "xcursor_cut": b"Xcur" + struct.pack("<I", 16),
        "xcursor_header_20": xcursor([x_image], header=20),
        "xcursor_no_images": xcursor([comment("nothing else")]),
        "xcursor_table_past_end": sound_x[:16 + 6],
        "xcursor_image_past_end": xcursor([x_image], toc=moved(0, len(sound_x))),
        "xcursor_pixels_cut": sound_x[:-4],
        "xcursor_too_big": xcursor([(32, struct.pack("<9I", 36, XCURSOR_IMAGE, 32, 1, 2000, 2000,
                                                     0, 0, 50))]),
        "xcursor_size_not_in_table": xcursor([x_image],
                                             toc=lambda t: [(t[0][0], 48, t[0][2])]),
        "xcursor_hotspot_outside": xcursor([xcursor_image(pattern, 32, 32, 33, 0, 32)]),
        # Five table entries for one image: more pixels than the file holds.
        "xcursor_shared_chunk": xcursor([x_image], toc=lambda t: t * 5),
        # An animation of more frames than the editor keeps.
        "xcursor_257_frames": xcursor([xcursor_image(uniform(BLACK), 1, 1, 0, 0, 32)] * 257),
        "text.cur": b"Not a cursor, only some words in a file.\n" * 4,
    }


def main():
    for folder, files in (("valid", valid_files()), ("invalid", invalid_files())):
        target = HERE / folder
        target.mkdir(parents=True, exist_ok=True)
        for old in target.iterdir():
            old.unlink()
        for name, content in files.items():
            (target / name).write_bytes(content)


if __name__ == "__main__":
    main()
