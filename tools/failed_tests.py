#!/usr/bin/env python3
"""Prints what each failed test of a ctest log said: its failures, sanitizer reports and last lines.

    tools/failed_tests.py LOG

The summary ctest ends with names the failed tests only; this keeps their words at the end of the output, where
a reader of a long build log looks first.
"""
import re
import sys

FAILURE = re.compile(r"(Failure|FAILED|ERROR: |WARNING: ThreadSanitizer|runtime error|gave up waiting|Expected|Which is|"
                     r"Value of|Actual|SUMMARY: |^sweep: | took [0-9.]+ s)")


def sections(text):
    """(name, output, ended) for each test of the log."""
    for block in re.split(r"\n(?=\d+/\d+ Testing: )", text):
        head = re.match(r"(\d+/\d+ )?Testing: (\S+)", block.strip())
        if not head:
            continue
        output = block.split("Output:\n" + "-" * 58 + "\n", 1)[-1]
        yield head.group(2), output


def main():
    text = open(sys.argv[1], errors="replace").read()
    for name, output in sections(text):
        if "Test Failed." not in output:
            continue
        lines = output.splitlines()
        picked = [line for line in lines if FAILURE.search(line)][:40]
        print(f"---- {name}")
        for line in picked:
            print("   " + line[:300])
        print("   ... its last lines:")
        for line in lines[-15:]:
            print("   " + line[:300])


if __name__ == "__main__":
    main()
