#!/usr/bin/env python3
"""Writes the English texts of a Qt Linguist .ts file as a C++ table, for `curedit`, which
links no Qt and so cannot load the compiled .qm.

    translations/tstable.py IN.ts OUT.cpp [NAME]

The table is the EnglishTable NAME (app/englishtable.h), kEnglishTable unless given. Each
finished entry becomes one row {context, source, first form, second form}, sorted by
context and source as strcmp orders them, so that the program finds a row by binary search.
An entry without a translation, or one lupdate marked unfinished or obsolete, is left out:
the Russian source stands for it, as it would with Qt's translator. A numerus entry keeps its
two English forms (one, other); any other entry has no second form.
"""

import sys
import xml.etree.ElementTree as ElementTree

SKIPPED_TYPES = {"unfinished", "vanished", "obsolete"}


def literal(text):
    """text as a C++ string literal of its UTF-8 bytes: ASCII that needs no escape as it is,
    every other byte in octal, so that no byte can run into the next character."""
    out = ['"']
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def rows_of(tree):
    rows = {}
    for context in tree.getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            if source is None or translation is None:
                continue
            if translation.get("type") in SKIPPED_TYPES:
                continue
            # The Qt-free layers have no disambiguating comment: an entry with one is Qt code's.
            if message.find("comment") is not None:
                continue
            if message.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
            else:
                forms = [translation.text or ""]
            if not forms or not forms[0]:
                continue
            second = forms[1] if len(forms) > 1 else None
            rows[(name.encode("utf-8"), source.encode("utf-8"))] = (name, source, forms[0], second)
    return [rows[key] for key in sorted(rows)]


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: tstable.py IN.ts OUT.cpp [NAME]\n")
        return 2
    name = argv[3] if len(argv) == 4 else "kEnglishTable"
    rows = rows_of(ElementTree.parse(argv[1]))
    lines = [
        "// Made by translations/tstable.py from curedit_en.ts at build time; not to be edited.",
        '#include "app/englishtable.h"',
        "",
        "namespace curedit {",
        "",
        "namespace {",
        "",
        "const EnglishEntry entries[] = {",
    ]
    for context, source, first, second in rows:
        lines.append(
            "    {%s, %s, %s, %s},"
            % (literal(context), literal(source), literal(first),
               literal(second) if second is not None else "nullptr")
        )
    if not rows:
        lines.append("    {nullptr, nullptr, nullptr, nullptr},")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "extern const EnglishTable %s;" % name,
        "const EnglishTable %s{entries, %d};" % (name, len(rows)),
        "",
        "}  // namespace curedit",
        "",
    ]
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
