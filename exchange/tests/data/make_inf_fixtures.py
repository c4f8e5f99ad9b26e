#!/usr/bin/env python3
"""Writes Windows schemes whose install.inf is in each encoding Windows reads, for the import.

Usage: make_inf_fixtures.py OUT CURSOR. Each folder of OUT holds one install.inf naming its
Arrow file, and that file: a copy of CURSOR (a .cur made by the cursor file tests' own
script). The INF's bytes are encoded here with Python's codecs, independently of the
program's reader. The file names on disk are UTF-8, as on Linux.
Python 3 standard library only.
"""

import shutil
import sys
from pathlib import Path

GERMAN = "Größe vertikal.cur"
RUSSIAN = "Размер вертикальный.cur"

# folder: (codec, byte order mark or b"", the scheme's name, the file the INF names for Arrow,
# the file in the folder)
SCHEMES = {
    "utf16le_with_mark": ("utf-16-le", b"\xff\xfe", "Схема «ß»", RUSSIAN, RUSSIAN),
    "utf16be_with_mark": ("utf-16-be", b"\xfe\xff", "Схема «ß»", GERMAN, GERMAN),
    "utf16le_without_mark": ("utf-16-le", b"", "Схема «ß»", RUSSIAN, RUSSIAN),
    "utf16be_without_mark": ("utf-16-be", b"", "Схема «ß»", GERMAN, GERMAN),
    "utf8_with_mark": ("utf-8", b"\xef\xbb\xbf", "Схема «ß»", GERMAN, GERMAN),
    "utf8_without_mark": ("utf-8", b"", "Схема «ß»", RUSSIAN, RUSSIAN),
    "windows1252": ("cp1252", b"", "Größe", GERMAN, GERMAN),
    "windows1251": ("cp1251", b"", "Курсоры", RUSSIAN, RUSSIAN),
    "no_named_file_exists": ("utf-8", b"", "Пусто", "Missing.cur", "Arrow.cur"),
}

# A second role whose file name holds a NUL and an escape sequence: the message about it must
# show all of it, neither cut at the NUL nor colouring the terminal.
HOSTILE = "He\x00lp\x1b[31m.cur"
HOSTILE_SCHEMES = {
    "nul_in_name_utf16": ("utf-16-le", b"\xff\xfe"),
    "nul_in_name_utf8": ("utf-8", b""),
}


def inf_text(name, paths):
    return ("[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n"
            "[Scheme.Reg]\r\n"
            "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%s\",,\"%s\"\r\n" % (name, ",".join(paths)))


def write(folder, codec, mark, text, file_on_disk, cursor):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "install.inf").write_bytes(mark + text.encode(codec))
    shutil.copyfile(cursor, folder / file_on_disk)


def main():
    out, cursor = Path(sys.argv[1]), Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    for folder, (codec, mark, name, named, on_disk) in SCHEMES.items():
        write(out / folder, codec, mark, inf_text(name, [named]), on_disk, cursor)
    for folder, (codec, mark) in HOSTILE_SCHEMES.items():
        write(out / folder, codec, mark, inf_text("Чужая", ["Arrow.cur", HOSTILE]), "Arrow.cur",
              cursor)
    (out / "stamp").write_text("done\n")


if __name__ == "__main__":
    main()
