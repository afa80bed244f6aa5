"""What a GoogleTest program's output says: how many tests ran, passed and failed,
and which were skipped and why. Used by run-windows-test.py, which judges a Windows
test program, and ctest-skips.py, which counts the skips of a CTest run.
"""
import re

RAN = re.compile(r"^\[==========\] (\d+) tests? from \d+ test suites? ran\.", re.M)
PASSED = re.compile(r"^\[  PASSED  \] (\d+) tests?\.", re.M)
FAILED = re.compile(r"^\[  FAILED  \] ", re.M)
RUN = re.compile(r"^\[ RUN      \] (\S+)$", re.M)
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(\d+ ms\)$")


def summary(text):
    """(tests run, tests passed, any failure): None for a figure GoogleTest did not print."""
    ran, passed = RAN.findall(text), PASSED.findall(text)
    return (int(ran[-1]) if ran else None, int(passed[-1]) if passed else None,
            bool(FAILED.search(text)))


def unfinished_test(text):
    """The test that started last and never ended, or None."""
    started = RUN.findall(text)
    if not started:
        return None
    last = started[-1]
    ended = re.search(r"^\[ +(OK|FAILED|SKIPPED) +\] " + re.escape(last) + r" \(", text, re.M)
    return None if ended else last


def skipped_tests(text):
    """[(test, reason)] for each test the program skipped, in order. GoogleTest prints
    the reason between the test's start and its [  SKIPPED ] line, after "Skipped"."""
    skips = []
    current = []
    for line in text.replace("\r\n", "\n").split("\n"):
        if RUN.match(line):
            current = []
            continue
        m = SKIPPED.match(line)
        if m:
            words = [l.strip() for l in current if l.strip()]
            reason = " ".join(words[words.index("Skipped") + 1:] if "Skipped" in words else [])
            skips.append((m.group(1), reason or "no reason given"))
            current = []
            continue
        # "file:line: Skipped" opens the reason; keep only what follows it.
        current.append("Skipped" if line.endswith(": Skipped") else line)
    return skips
