#!/usr/bin/env python3
"""Fails when code other than the run's one writer reaches the debugger's control file.

The IDE sends every code (the run commands, the resets of the first show, Stop/Reset and
exit, the parking of a waiting script's code) through the run controller's queue, in order
and with one retry policy. Besides the control file's own code (src/debugger/protocol/control_*)
only the run controller (src/debugger/ui/run_controller.*) may name the control file's class
or its retries. Tests and benchmarks play the module and may.
Usage: check_control_writer.py REPO_ROOT
"""
import os
import re
import sys

ALLOWED = ("src/debugger/protocol/control_", "src/debugger/ui/run_controller.")
NAMES = re.compile(r"\b(TControlFile|TControlRetry|RetrySend|control_file\.h|control_retry\.h)\b")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel.startswith(ALLOWED):
                continue
            with open(path, encoding="latin-1") as f:
                for number, line in enumerate(f, 1):
                    m = NAMES.search(line)
                    if m:
                        found.append(f"{rel}:{number}: {m.group(1)}")
    for line in found:
        print(line)
    if found:
        print("the control file is written by the run controller's queue alone")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
