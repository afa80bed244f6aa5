#!/usr/bin/env python3
"""The skipped tests of a CTest run, from its JUnit report (ctest --output-junit).

    tools/ctest-skips.py REPORT.xml

Prints one line for each skip, with its reason: CTest's own skips (a native
GoogleTest case that called GTEST_SKIP, a test that asked to be skipped) and the
GoogleTest skips inside a Windows test program that passed, which CTest sees as
one passed test. The last line is two numbers: CTest's skips, which CTest counts
among the passed tests of its summary, and the skips inside test programs.
"""
import sys
import xml.etree.ElementTree as ElementTree

from gtest_output import skipped_tests

# What CTest writes for a test that was skipped, not one that could not start.
CTEST_SKIPS = ("SKIP_REGULAR_EXPRESSION_MATCHED", "SKIP_RETURN_CODE")


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    ctest_skips = inside_programs = 0
    for case in ElementTree.parse(argv[0]).getroot().iter("testcase"):
        name = case.get("name")
        output = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        if skipped is not None and skipped.get("message", "").startswith(CTEST_SKIPS):
            ctest_skips += 1
            reasons = [reason for _, reason in skipped_tests(output)]
            print(f"{name}: skipped, {reasons[0] if reasons else skipped.get('message')}")
        elif case.get("status") == "run" and case.find("failure") is None:
            for test, reason in skipped_tests(output):
                inside_programs += 1
                print(f"{name}: {test} skipped, {reason}")
    print(ctest_skips, inside_programs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
