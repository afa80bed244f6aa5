#!/usr/bin/env python3
"""Runs one Windows test program in a Wine session and judges it.

    tools/run-windows-test.py SESSION PROGRAM [ARGUMENT...]
    tools/run-windows-test.py --expect-output TEXT SESSION PROGRAM [ARGUMENT...]

SESSION is the folder of the Wine session (tools/wine-session.sh). The program's
output passes through as it comes. A GoogleTest program passes only when it ends
with status 0 and its summary says that at least one test ran and none failed:
the status alone misses a program that ends early without a fault, the summary
alone a fault after the tests (while the windows and the application object are
torn down). Where the 64-bit loader starts a 32-bit program under qemu-i386, a
crash can come back as status 0: there the summary, and Wine's "wine: Unhandled"
report of a crash, still tell. Each test the program skipped is named with
its reason. With --expect-output the program is no GoogleTest program: it passes
with status 0 and exactly TEXT as its output.

Exit status: 0 passed, 1 failed.
"""
import os
import subprocess
import sys

from gtest_output import skipped_tests, summary, unfinished_test

HERE = os.path.dirname(os.path.abspath(__file__))


def run(session, command):
    """The program's status and output, passed on line by line as it comes."""
    process = subprocess.Popen([os.path.join(HERE, "wine-run.sh"), session, *command],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    lines = []
    for raw in process.stdout:
        line = raw.decode("utf-8", "replace")
        sys.stdout.write(line)
        sys.stdout.flush()
        lines.append(line)
    return process.wait(), "".join(lines).replace("\r\n", "\n")


def faults(status, text, expected):
    """Why the run fails, or nothing."""
    found = [] if status == 0 else [f"the program ended with status {status}"]
    # Wine's own words for a crash, which a 32-bit program under qemu-i386 may
    # come back from with status 0.
    found += [f"Wine says: {line}" for line in text.splitlines() if line.startswith("wine: Unhandled")]
    if expected is not None:
        if text != expected:
            found.append(f"the program's output is not {expected!r}")
        return found
    ran, passed, failed = summary(text)
    skipped = len(skipped_tests(text))
    if ran is None or passed is None:
        running = unfinished_test(text)
        found.append(f"the program ended during {running}" if running else
                     "no GoogleTest summary: the program ended before its tests did")
    elif ran == 0:
        found.append("the program ran no test")
    elif failed or passed + skipped != ran:
        found.append(f"{ran - passed - skipped} of its {ran} tests failed")
    return found


def main(argv):
    expected = None
    if argv[:1] == ["--expect-output"] and len(argv) > 1:
        expected, argv = argv[1], argv[2:]
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    status, text = run(argv[0], argv[1:])
    name = os.path.basename(argv[1])
    for test, reason in skipped_tests(text):
        print(f"run-windows-test: {name}: {test} skipped: {reason}")
    found = faults(status, text, expected)
    for fault in found:
        print(f"run-windows-test: {name} FAILED: {fault}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
