#!/usr/bin/env python3
"""Writes a small Qt Linguist .ts file for the English table's tests, with the cases the
table must get right: texts that differ only in their context, sources that are prefixes of
one another, bytes that need escaping in C++, a numerus entry, and entries that must be left
out (unfinished, vanished, empty, and one told apart by a comment, which the Qt-free layers
never give).

    make_ts_fixture.py OUT.ts
"""

import sys
import xml.etree.ElementTree as ElementTree

# (context, source, translation or [forms], translation type or None)
MESSAGES = [
    ("Files", "Не удалось открыть «%1»: %2", "Could not open “%1”: %2", None),
    ("Files", "Не удалось", "Failed", None),
    ("Files", "Не удалось открыть", "Could not open", None),
    ("Theme", "Не удалось", "Did not work", None),
    ("ThemeX", "Не удалось", "Did not work either", None),
    ("apps", "Не удалось", "lower-case context", None),
    ("Quoting", 'say "%1"', 'says "%1" \\ ??= done', None),
    ("Quoting", "two\nlines", "first\nsecond", None),
    ("Counted", "%n кадр|%n кадра|%n кадров", ["%n frame", "%n frames"], None),
    ("Counted", "%n шаг|%n шага|%n шагов", ["%n step"], None),
    ("Left", "недописанный", "half done", "unfinished"),
    ("Left", "исчезнувший", "gone", "vanished"),
    ("Left", "пустой", "", None),
    ("Left", "Открыть", "Open", "comment:menu"),
]


def main(argv):
    root = ElementTree.Element("TS", version="2.1", language="en", sourcelanguage="ru")
    contexts = {}
    for context, source, translation, kind in MESSAGES:
        if context not in contexts:
            element = ElementTree.SubElement(root, "context")
            ElementTree.SubElement(element, "name").text = context
            contexts[context] = element
        message = ElementTree.SubElement(contexts[context], "message")
        ElementTree.SubElement(message, "source").text = source
        out = ElementTree.SubElement(message, "translation")
        if kind and kind.startswith("comment:"):
            comment = ElementTree.Element("comment")
            comment.text = kind[len("comment:"):]
            message.insert(1, comment)
        elif kind:
            out.set("type", kind)
        if isinstance(translation, list):
            message.set("numerus", "yes")
            for form in translation:
                ElementTree.SubElement(out, "numerusform").text = form
        else:
            out.text = translation
    ElementTree.ElementTree(root).write(argv[1], encoding="utf-8", xml_declaration=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
