#!/usr/bin/env python3
"""Writes the animated cursors that the animation tests read: animated/valid/ must open,
animated/invalid/ must be refused. Built here chunk by chunk, independently of the C++ reader
and writer, from the cursor and RIFF helpers of make_import_fixtures.py.

Run from anywhere; the files land under animated/ beside this script. Python 3 standard
library only. The output is the same on every run.

Frame n (0-based) of every animation draws FRAME(n) below: one black cell at column n of
row 0 over a white row 31, so that the tests can tell the frames apart.
"""

import struct
from pathlib import Path

from make_fixtures import cursor
from make_import_fixtures import (BLACK, TRANSPARENT, WHITE, bitmap_of, directory, frames,
                                  riff_chunk, riff_list, xcursor)

HERE = Path(__file__).resolve().parent / "animated"

ICON_FLAG, SEQUENCE_FLAG = 1, 2


def frame(n):
    return lambda column, row: BLACK if (row == 0 and column == n) else \
        WHITE if row == 31 else TRANSPARENT


def standard_cursor(picture, hotx, hoty):
    """The editor's own 326-byte layout of picture (a function of 0-based column and row);
    hotspot fields of 16 bits."""
    kind = lambda c, r: picture(c - 1, r - 1)
    return cursor(hotx & 0xFF, hoty & 0xFF, xor_bit=lambda c, r: kind(c, r) == WHITE,
                  and_bit=lambda c, r: kind(c, r) == TRANSPARENT,
                  hot_high=(hotx >> 8, hoty >> 8))


def anih(frame_count, steps, rate, flags):
    """The 36-byte header: its size, frames, steps, width, height, bits, planes, rate, flags."""
    return riff_chunk(b"anih", struct.pack("<9I", 36, frame_count, steps, 32, 32, 1, 1, rate,
                                           flags))


def words(name, values):
    return riff_chunk(name, struct.pack("<%dI" % len(values), *values))


def acon(chunks):
    body = b"ACON" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def icons(count, hotx=5, hoty=6):
    return [standard_cursor(frame(n), hotx, hoty) for n in range(count)]


# Opaque black, opaque white, transparent: what an Xcursor frame takes exactly.
XCURSOR_PIXELS = {BLACK: 0xFF000000, WHITE: 0xFFFFFFFF, TRANSPARENT: 0}


def xcursor_frame(n, delay):
    """Frame n as a 32 x 32 Xcursor image of nominal size 32, hotspot (5, 6), shown delay ms."""
    pixels = b"".join(struct.pack("<I", XCURSOR_PIXELS[frame(n)(x, y)])
                      for y in range(32) for x in range(32))
    return (32, struct.pack("<9I", 36, 0xFFFD0002, 32, 1, 32, 32, 5, 6, delay) + pixels)


def valid_files():
    return {
        # The layout the editor writes: header, order, times, frames, in that order.
        "seq_mixed_rates.ani": acon([
            anih(3, 5, 6, ICON_FLAG | SEQUENCE_FLAG), words(b"seq ", [0, 1, 2, 1, 0]),
            words(b"rate", [6, 3, 12, 3, 30]), frames(*icons(3))]),
        "one_rate.ani": acon([anih(2, 2, 10, ICON_FLAG), frames(*icons(2))]),
        # The same animation the other way round: a title, the times before the order,
        # chunks the reader does not know.
        "seq_mixed_rates_other_order.ani": acon([
            riff_list(b"INFO", [riff_chunk(b"INAM", b"Busy\x00")]),
            anih(3, 5, 6, ICON_FLAG | SEQUENCE_FLAG), words(b"rate", [6, 3, 12, 3, 30]),
            riff_chunk(b"junk", b"\x01\x02\x03"), words(b"seq ", [0, 1, 2, 1, 0]),
            frames(*icons(3))]),
        # A "seq " chunk the header does not flag counts for nothing.
        "seq_not_flagged.ani": acon([anih(2, 2, 6, ICON_FLAG), words(b"seq ", [1, 1]),
                                     frames(*icons(2))]),
        "zero_rate.ani": acon([anih(2, 2, 6, ICON_FLAG), words(b"rate", [0, 4]),
                               frames(*icons(2))]),
        "different_hotspots.ani": acon([
            anih(2, 2, 6, ICON_FLAG),
            frames(standard_cursor(frame(0), 5, 6), standard_cursor(frame(1), 20, 21))]),
        # A 16 x 16 frame among standard ones: that one goes through the conversion rule, each
        # pixel over two cells each way; its black pixel 1 shows at cell 2 of row 0.
        "mixed_sizes.ani": acon([
            anih(2, 2, 6, ICON_FLAG),
            frames(standard_cursor(frame(0), 5, 6),
                   directory([bitmap_of(lambda x, y: BLACK if (x, y) == (1, 0) else
                                        WHITE if y == 15 else TRANSPARENT, 16, 16, 1)],
                             hotspots=[(2, 3)]))]),
        # Times past the longest a frame is kept: the largest a field holds, read as 10 s.
        "rate_past_longest.ani": acon([anih(2, 2, 6, ICON_FLAG),
                                       words(b"rate", [0xFFFFFFFF, 4]), frames(*icons(2))]),
        # One frame whose hotspot lies outside the drawing: moved, as for a still cursor.
        "one_frame_hotspot_300.ani": acon([anih(1, 1, 6, ICON_FLAG),
                                           frames(standard_cursor(frame(0), 300, 300))]),
        # The editor's exact times beside the rates that Windows reads: 40 and 33 ms are both
        # 2/60 s, 17 ms is 1/60 s.
        "exact_times.ani": acon([anih(3, 3, 2, ICON_FLAG), words(b"rate", [2, 2, 1]),
                                 words(b"msec", [40, 33, 17]), frames(*icons(3))]),
        # Exact times that no longer agree with the rates (another program changed those), and
        # too few of them: the rates are read.
        "exact_times_disagreeing.ani": acon([anih(2, 2, 6, ICON_FLAG),
                                             words(b"msec", [40, 100]), frames(*icons(2))]),
        "exact_times_short.ani": acon([anih(2, 2, 2, ICON_FLAG), words(b"msec", [40]),
                                       frames(*icons(2))]),
        # Delays in ms that no 1/60 s says, for the trip through an animated cursor and back.
        "xcursor_times": xcursor([xcursor_frame(n, delay)
                                  for n, delay in enumerate([40, 33, 17, 1234])]),
        # The most steps there may be.
        "steps_256.ani": acon([anih(2, 256, 1, ICON_FLAG | SEQUENCE_FLAG),
                               words(b"seq ", [n % 2 for n in range(256)]), frames(*icons(2))]),
    }


def invalid_files():
    return {
        "more_frames_than_header.ani": acon([anih(1, 1, 6, ICON_FLAG), frames(*icons(2))]),
        "seq_past_frames.ani": acon([anih(2, 3, 6, ICON_FLAG | SEQUENCE_FLAG),
                                     words(b"seq ", [0, 1, 2]), frames(*icons(2))]),
        "steps_257.ani": acon([anih(1, 257, 6, ICON_FLAG | SEQUENCE_FLAG),
                               words(b"seq ", [0] * 257), frames(*icons(1))]),
        # More frames than chunks are looked at: the count is the header's.
        "frames_400.ani": acon([anih(400, 400, 6, ICON_FLAG), frames(*icons(400))]),
        "seq_short.ani": acon([anih(2, 3, 6, ICON_FLAG | SEQUENCE_FLAG), words(b"seq ", [0, 1]),
                               frames(*icons(2))]),
        "rate_short.ani": acon([anih(2, 2, 6, ICON_FLAG), words(b"rate", [6]),
                                frames(*icons(2))]),
        "header_short.ani": acon([riff_chunk(b"anih", struct.pack("<4I", 36, 2, 2, 32)),
                                  frames(*icons(2))]),
        "no_frames.ani": acon([anih(0, 0, 6, ICON_FLAG), frames()]),
        "no_steps.ani": acon([anih(1, 0, 6, ICON_FLAG | SEQUENCE_FLAG), riff_chunk(b"seq ", b""),
                              frames(*icons(1))]),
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
