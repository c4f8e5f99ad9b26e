#!/usr/bin/env python3
"""Writes a progressive JPEG as an encoder of its own writes it (ImageMagick's, through
libjpeg): colour, 4:2:0, a scan script of several scans, and large enough to be read scaled.
Black left of half the width, white right of it. Rerun after changing; commit the output.
"""

import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent


def main():
    subprocess.run(["convert", "-size", "1280x2560", "xc:black", "-size", "1280x2560",
                    "xc:white", "+append", "-type", "TrueColor", "-sampling-factor", "2x2",
                    "-interlace", "JPEG", "-quality", "90", "-strip",
                    str(HERE / "progressive_halves_2560.jpg")], check=True)


if __name__ == "__main__":
    main()
