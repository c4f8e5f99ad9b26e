#!/usr/bin/env python3
"""Checks that the man page's USAGE section is, to the character, what `curedit --help`
prints in English.

    packaging/check-usage.py CUREDIT MANPAGE

The section holds the text between .nf and .fi, written for roff: a backslash as \\e, a
hyphen-minus as \\-, and \\& before a line that would start with a control character.
"""

import difflib
import os
import re
import subprocess
import sys


def usage_in(man_page):
    text = open(man_page, encoding="utf-8").read()
    section = re.search(r"^\.SH USAGE\n(.*?)^\.SH ", text, re.S | re.M)
    block = section and re.search(r"^\.nf\n(.*?)^\.fi\n", section.group(1), re.S | re.M)
    if not block:
        return None
    lines = []
    for line in block.group(1).split("\n")[:-1]:
        if line.startswith("\\&"):
            line = line[2:]
        # One pass, so that an escaped backslash is never read again.
        line = re.sub(r"\\(.)", lambda m: {"-": "-", "e": "\\"}.get(m.group(1), m.group(0)), line)
        lines.append(line + "\n")
    return "".join(lines)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: check-usage.py CUREDIT MANPAGE\n")
        return 2
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "en_US.UTF-8",
                   "LANGUAGE": "en", "XDG_CONFIG_HOME": "/nonexistent"}
    # Under the sanitizers, their settings (the leak suppressions) go along.
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    helped = subprocess.run([argv[1], "--help"], env=environment, capture_output=True,
                            timeout=30, check=False)
    if helped.returncode != 0 or not helped.stdout:
        sys.stderr.write("curedit --help failed: %r\n" % helped.stderr)
        return 1
    printed = helped.stdout.decode("utf-8")
    written = usage_in(argv[2])
    if written is None:
        sys.stderr.write("%s: no USAGE section with a .nf … .fi block\n" % argv[2])
        return 1
    if written != printed:
        sys.stderr.writelines(difflib.unified_diff(
            written.splitlines(True), printed.splitlines(True), "man page", "curedit --help"))
        return 1
    print("the man page's usage is curedit --help's, %d lines" % printed.count("\n"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
