#!/usr/bin/env python3
"""What Windows makes of what curedit writes, checked under Wine: a set built into a Windows
scheme by the real program, installed by Windows' setup API
(rundll32 setupapi.dll,InstallHinfSection DefaultInstall 132 install.inf), and every cursor
the scheme's registry line names loaded by user32 (cursorprobe.exe); and animated cursors
with chunks Windows does not know, which must load exactly as without them.

    wine_test.py CUREDIT PROBE [TEST ...]

Exits 77 (skipped) with one line saying why when Wine or the probe is missing. Each run has
its own Wine prefix in a temporary folder, without a display; every Wine call is bounded,
and the prefix's wineserver is killed at the end.

A row marked with a known fault checks that the fault shows as described and is reported as
skipped with it; it fails once the fault is gone: take its mark off then.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_wine_fixtures as fixtures  # noqa: E402

SKIPPED = 77
INSTALL_SECONDS = 20  # a scheme installs in about a second
PROBE_SECONDS = 60
BOOT_SECONDS = 180

CUREDIT = PROBE = None
wine = None  # the prefix of this run


class Wine:
    """One Wine prefix in a temporary folder, and the calls into it."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="curedit-wine-"))
        self.environment = {
            name: value for name, value in os.environ.items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.environment.update({
            "WINEPREFIX": str(self.folder / "prefix"),
            "WINEDEBUG": "-all",
            # No Mono or Gecko to offer to install: nothing here needs them.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "WINEARCH": "win64",
        })

    def run(self, arguments, seconds):
        """The exit code and output of a Wine program, or None when it did not end within
        seconds."""
        # A file, not a pipe: the Wine services a call starts hold its output open for as
        # long as they run.
        with tempfile.TemporaryFile(dir=self.folder) as output:
            try:
                done = subprocess.run(["wine"] + arguments, env=self.environment,
                                      cwd=self.folder, stdin=subprocess.DEVNULL,
                                      stdout=output, stderr=subprocess.DEVNULL,
                                      timeout=seconds)
            except subprocess.TimeoutExpired:
                # What it started goes with the server; the next call starts a new one.
                self.stop()
                return None
            output.seek(0)
            return done.returncode, output.read().decode("utf-8", "replace")

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.environment, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def windows_path(path):
    """The path as a Windows program sees it: Wine's drive Z: is the root."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def parse_cursor(lines):
    """The steps the probe printed of one cursor (dicts as make_wine_fixtures.shown gives),
    or the line saying why it did not load."""
    first = next(lines, "")
    if not first.startswith("steps "):
        return first
    steps = []
    for _ in range(int(first.split()[1])):
        words = next(lines, "").split()
        if len(words) != 13 or words[0] != "step":
            return "unreadable step: " + " ".join(words)
        steps.append({"rate": int(words[3]), "frame": int(words[5]),
                      "hotspot": [int(words[7]), int(words[8])], "and": words[10],
                      "xor": words[12]})
    return steps


def cells_differing(expected_hex, actual_hex):
    expected, actual = bytes.fromhex(expected_hex), bytes.fromhex(actual_hex)
    if len(expected) != len(actual):
        return "a mask of %d bytes, not %d" % (len(actual), len(expected))
    return sum(bin(a ^ b).count("1") for a, b in zip(expected, actual))


def difference(expected, actual):
    """What differs between two cursors' steps, in words, or None."""
    if isinstance(actual, str):
        return "does not load: " + actual
    if len(actual) != len(expected):
        return "%d steps, not %d" % (len(actual), len(expected))
    found = []
    # What each step shows is its masks: a frame stored twice shows as the same picture.
    for index, (want, got) in enumerate(zip(expected, actual)):
        for key in ("rate", "hotspot"):
            if want[key] != got[key]:
                found.append("step %d: %s %s, not %s" % (index, key, got[key], want[key]))
        for key in ("and", "xor"):
            if want[key] != got[key]:
                found.append("step %d: %s mask differs in %s cells" %
                             (index, key.upper(), cells_differing(want[key], got[key])))
    return "; ".join(found) or None


def scheme_names():
    ran = wine.run([PROBE, "schemes"], PROBE_SECONDS)
    assert ran is not None, "the probe did not end"
    return {line[len("scheme "):] for line in ran[1].splitlines() if line.startswith("scheme ")}


def installed_scheme(name, animations, work):
    """Builds a set of that name into a scheme with the real program, installs it under Wine,
    and returns what user32 loads of each role in the scheme's order (or a failure in words,
    as a string)."""
    source, out = work / "set", work / "scheme"
    expected = fixtures.write_set(source, animations)
    # The set's name, which becomes the scheme's.
    (source / "index.theme").write_text("[Icon Theme]\nName=%s\n" % name, encoding="utf-8")
    built = subprocess.run([CUREDIT, "set", "build", str(source), "--to", "windows", str(out)],
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if built.returncode != 0:
        return expected, "curedit set build failed: " + built.stderr.decode("utf-8", "replace")
    before = scheme_names()
    installed = wine.run(["rundll32", "setupapi.dll,InstallHinfSection", "DefaultInstall", "132",
                          windows_path(out / "install.inf")], INSTALL_SECONDS)
    if installed is None:
        return expected, "the install did not end within %d s" % INSTALL_SECONDS
    added = scheme_names() - before
    if len(added) != 1:
        return expected, "the install registered %d schemes, not one" % len(added)
    ran = wine.run([PROBE, "scheme", added.pop()], PROBE_SECONDS)
    if ran is None:
        return expected, "the probe did not end"
    lines = iter(ran[1].splitlines())
    if not next(lines, "").startswith("value "):
        return expected, "the scheme has no registry line"
    loaded = []
    for line in lines:
        words = line.split()
        if words[:1] == ["role"]:
            # "role I" before the cursor's lines, "role I WHY" when there is none.
            loaded.append(parse_cursor(lines) if len(words) == 2 else " ".join(words[2:]))
    return expected, loaded


def scheme_problems(name, animations):
    """What differs from the set in what user32 loads of the installed scheme: the words by
    role, or by None for the whole scheme."""
    with tempfile.TemporaryDirectory(prefix="curedit-scheme-") as work:
        expected, loaded = installed_scheme(name, animations, Path(work))
    if isinstance(loaded, str):
        return {None: loaded}
    if len(loaded) != len(fixtures.ROLES):
        return {None: "%d entries in the registry line, not %d" %
                (len(loaded), len(fixtures.ROLES))}
    problems = {}
    for (windows, _), want, got in zip(fixtures.ROLES, expected, loaded):
        found = difference(want, got)
        if found:
            problems[windows] = found
    return problems


class SchemeInstallTest(unittest.TestCase):
    """A built scheme, installed by the setup API: every role loads as the set holds it."""


# name: (the set's name, its animated roles, None or a known fault: what goes wrong, and
# what shows it, as (role or None for the whole scheme, the words of difference()))
SCHEME_ROWS = {
    "plain_name": ("Wine probe", fixtures.ANIMATIONS, None),
    "cyrillic_name": ("Курсоры «проба»", fixtures.ANIMATIONS, None),
    "frame_shown_twice_with_two_times": (
        "Wine probe times", {**fixtures.ANIMATIONS, **fixtures.FRAME_SHOWN_TWICE}, None),
    "reserved_characters": ("Probe: a/b?", fixtures.ANIMATIONS, None),
    "reserved_name": ("CON", fixtures.ANIMATIONS, None),
    "name_of_239_characters": (" ".join(["Длинное имя"] * 20), fixtures.ANIMATIONS, None),
}


def scheme_row(name, animations, fault):
    def test(self):
        problems = scheme_problems(name, animations)
        if not fault:
            self.assertEqual(problems, {})
            return
        what, (where, words) = fault
        self.assertTrue(problems, "the known fault is gone: take its mark off this row")
        self.assertEqual(problems.get(where), words, "the known fault shows otherwise")
        self.skipTest("known fault: " + what)
    return test


for row, (name, animations, fault) in SCHEME_ROWS.items():
    setattr(SchemeInstallTest, "test_" + row, scheme_row(name, animations, fault))


class AnimationChunksTest(unittest.TestCase):
    """Chunks Windows does not know change nothing that user32 shows."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="curedit-chunks-")
        cls.folder = Path(cls.work.name)
        cls.expected = fixtures.write_chunk_variants(cls.folder)
        cls.plain = cls.probe("plain")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    @classmethod
    def probe(cls, variant):
        ran = wine.run([PROBE, "file", windows_path(cls.folder / (variant + ".ani"))],
                       PROBE_SECONDS)
        return None if ran is None else ran[1]

    def test_plain_animation_loads_as_written(self):
        self.assertIsNotNone(self.plain, "the probe did not end")
        self.assertIsNone(difference(self.expected, parse_cursor(iter(self.plain.splitlines()))))


def chunk_row(variant):
    def test(self):
        self.assertEqual(self.probe(variant), self.plain)
    return test


for variant in fixtures.CHUNK_VARIANTS:
    setattr(AnimationChunksTest, "test_loads_as_without_them_" + variant, chunk_row(variant))


def missing():
    """Why these tests cannot run here, or None."""
    if not shutil.which("wine") or not shutil.which("wineserver"):
        return "Wine is not installed (./scripts/setup.sh --packages installs wine64)"
    if not PROBE or not Path(PROBE).is_file():
        return ("the probe was not built: x86_64-w64-mingw32-gcc was not found when the build "
                "was configured (package gcc-mingw-w64-x86-64)")
    return None


def main():
    global CUREDIT, PROBE, wine
    if len(sys.argv) < 3:
        sys.exit("usage: wine_test.py CUREDIT PROBE [TEST ...]")
    CUREDIT, PROBE = sys.argv[1], sys.argv[2]
    reason = missing()
    if reason:
        print("SKIPPED: " + reason)
        sys.exit(SKIPPED)
    wine = Wine()
    try:
        booted = wine.run(["cmd", "/c", "echo", "ready"], BOOT_SECONDS)
        if booted is None or "ready" not in booted[1]:
            sys.exit("Wine does not run here without a display: wine cmd /c echo did not answer")
        PROBE = windows_path(PROBE)
        program = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False)
    finally:
        wine.close()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
