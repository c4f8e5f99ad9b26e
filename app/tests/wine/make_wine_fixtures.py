#!/usr/bin/env python3
"""Writes the cursors the Wine tests hand to Windows' user32, and says what each must show.

A cursor set (one file per role, named by its X11 name: the standard 326-byte .cur of a
still role, an .ani of an animated one) and a few animated cursors that carry chunks
Windows does not know. Built here byte by byte, independently of the program's writer.
Python 3 standard library only; the same output on every run.

A picture is 32 rows of 32 cell kinds, top row first. What user32 must show of it is the
two masks as the probe prints them: 32 rows of 4 bytes, top row first, leftmost cell in bit 7.
"""

import random
import struct
import sys
from pathlib import Path

TRANSPARENT, BLACK, WHITE, INVERSE = "TBWI"
# (AND, XOR) of each kind, as a Windows monochrome cursor stores it.
MASK_BITS = {TRANSPARENT: (1, 0), BLACK: (0, 0), WHITE: (0, 1), INVERSE: (1, 1)}

# The roles of a Windows scheme in the order its registry line lists them, each with the
# X11 name that names its file in a set.
ROLES = [
    ("Arrow", "left_ptr"), ("Help", "question_arrow"), ("AppStarting", "left_ptr_watch"),
    ("Wait", "watch"), ("Crosshair", "crosshair"), ("IBeam", "xterm"), ("NWPen", "pencil"),
    ("No", "crossed_circle"), ("SizeNS", "sb_v_double_arrow"), ("SizeWE", "sb_h_double_arrow"),
    ("SizeNWSE", "bd_double_arrow"), ("SizeNESW", "fd_double_arrow"), ("SizeAll", "fleur"),
    ("UpArrow", "sb_up_arrow"), ("Hand", "hand2"), ("Pin", "pin"), ("Person", "person"),
]

# Animated roles: the frames' seeds, the steps (indexes into the frames) and a time a step,
# in 1/60 s. The other roles are still.
ANIMATIONS = {
    # Frames in order, one time for all.
    "AppStarting": ([20, 21, 22, 23], [0, 1, 2, 3], [8, 8, 8, 8]),
    # A frame shown twice, with the same time each time.
    "Wait": ([30, 31, 32], [0, 1, 2, 1], [6, 3, 12, 3]),
}
# A frame shown twice with different times.
FRAME_SHOWN_TWICE = {"Pin": ([40, 41], [0, 1, 0], [4, 8, 20])}


def picture(seed):
    """Every kind, scattered: a cell is each kind about as often, the same for one seed."""
    pick = random.Random(seed)
    return [[pick.choice("TTBWI") for _ in range(32)] for _ in range(32)]


def hotspot(index):
    return (index * 7) % 32, 31 - (index * 5) % 32


def mask_rows(rows, bit, bottom_up):
    """One mask of a picture as 32 rows of 4 bytes."""
    out = bytearray()
    for row in (reversed(rows) if bottom_up else rows):
        for start in range(0, 32, 8):
            value = 0
            for offset, kind in enumerate(row[start:start + 8]):
                value |= MASK_BITS[kind][bit] << (7 - offset)
            out.append(value)
    return bytes(out)


def standard_cursor(rows, hotx, hoty):
    """The 326-byte cursor: directory, entry, a one-bit bitmap of a black and white palette,
    the XOR mask then the AND mask, both bottom row first."""
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, hotx, hoty, 304, 22)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return (directory + entry + header + palette + mask_rows(rows, 1, True) +
            mask_rows(rows, 0, True))


def riff_chunk(name, data):
    return name + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")


def riff_list(list_type, chunks):
    return riff_chunk(b"LIST", list_type + b"".join(chunks))


def animated_cursor(icons, steps, rates, extra_after_header=(), extra_at_end=(),
                    extra_first=()):
    """An .ani: header, order, times, frames; the extra chunks where asked."""
    icon_flag, sequence_flag = 1, 2
    header = riff_chunk(b"anih", struct.pack("<9I", 36, len(icons), len(steps), 0, 0, 0, 0,
                                             rates[0], icon_flag | sequence_flag))
    chunks = list(extra_first) + [header] + list(extra_after_header) + [
        riff_chunk(b"seq ", struct.pack("<%dI" % len(steps), *steps)),
        riff_chunk(b"rate", struct.pack("<%dI" % len(rates), *rates)),
        riff_list(b"fram", [riff_chunk(b"icon", icon) for icon in icons]),
    ] + list(extra_at_end)
    body = b"ACON" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def shown(pictures, hot, steps, rates):
    """What the probe prints of each step: its time, the first step showing the same frame,
    the hotspot and the masks."""
    return [{"rate": rate, "frame": steps.index(frame), "hotspot": list(hot),
             "and": mask_rows(pictures[frame], 0, False).hex(),
             "xor": mask_rows(pictures[frame], 1, False).hex()}
            for frame, rate in zip(steps, rates)]


def write_set(folder, animations):
    """The set's files, the roles of animations animated; returns what each role must show,
    in the scheme's order."""
    folder.mkdir(parents=True, exist_ok=True)
    expected = []
    for index, (windows, x11) in enumerate(ROLES):
        hot = hotspot(index)
        seeds, steps, rates = animations.get(windows, ([index], [0], [0]))
        pictures = [picture(seed) for seed in seeds]
        icons = [standard_cursor(rows, *hot) for rows in pictures]
        if windows in animations:
            (folder / (x11 + ".ani")).write_bytes(animated_cursor(icons, steps, rates))
        else:
            (folder / (x11 + ".cur")).write_bytes(icons[0])
        expected.append(shown(pictures, hot, steps, rates))
    return expected


# Chunks Windows does not know, the kind a writer may add for its own reader: the exact
# time of each step in ms, and a title.
EXACT_TIMES = riff_chunk(b"cuMS", struct.pack("<3I", 83, 167, 250))
ODD_SIZED = riff_chunk(b"xtra", b"\x01\x02\x03")
TITLE = riff_list(b"INFO", [riff_chunk(b"INAM", b"Busy\x00"), riff_chunk(b"IART", b"Me\x00")])

CHUNK_VARIANTS = {
    "unknown_after_header": {"extra_after_header": [EXACT_TIMES]},
    "unknown_at_end": {"extra_at_end": [EXACT_TIMES]},
    "unknown_odd_sized": {"extra_after_header": [ODD_SIZED]},
    "info_first": {"extra_first": [TITLE]},
    "info_after_header": {"extra_after_header": [TITLE]},
    "info_and_unknown": {"extra_first": [TITLE], "extra_at_end": [EXACT_TIMES, ODD_SIZED]},
}


def write_chunk_variants(folder):
    """plain.ani and one file a variant, the same animation with the variant's chunks added;
    returns what plain.ani must show."""
    folder.mkdir(parents=True, exist_ok=True)
    pictures = [picture(seed) for seed in (50, 51, 52)]
    hot = (9, 4)
    icons = [standard_cursor(rows, *hot) for rows in pictures]
    steps, rates = [0, 1, 2], [5, 10, 15]
    (folder / "plain.ani").write_bytes(animated_cursor(icons, steps, rates))
    for name, extra in CHUNK_VARIANTS.items():
        (folder / (name + ".ani")).write_bytes(animated_cursor(icons, steps, rates, **extra))
    return shown(pictures, hot, steps, rates)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_wine_fixtures.py FOLDER")
    out = Path(sys.argv[1])
    write_set(out / "set", ANIMATIONS)
    write_chunk_variants(out / "chunks")


if __name__ == "__main__":
    main()
