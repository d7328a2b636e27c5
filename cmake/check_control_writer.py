#!/usr/bin/env python3
"""Fails when code other than the run's one writer reaches the debugger's control file.

The IDE sends every code (the run commands, the resets of the first show, Stop/Reset and
exit, the parking of a waiting script's code) through the run controller's queue, in order
and with one retry policy. Besides the control file's own code (src/debugger/protocol/control_*)
only the run controller (src/debugger/ui/run_controller.*) may name the control file's class
or its retries. Tests and benchmarks play the module and may.
Usage: check_control_writer.py REPO_ROOT
"""
import re
import sys

import source_scan

ALLOWED = ("src/debugger/protocol/control_", "src/debugger/ui/run_controller.")
NAMES = re.compile(r"\b(TControlFile|TControlRetry|RetrySend|control_file\.h|control_retry\.h)\b")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    # Comments count too: a comment that names the writer tells of a way around it.
    found = [f"{rel}:{number}: {m.group(1)}"
             for rel, number, m in source_scan.matches(root, source_scan.sources(root, skip=ALLOWED), NAMES, code=False)]
    if not found:
        return 0
    print("\n".join(found))
    print("the control file is written by the run controller's queue alone")
    return 1


if __name__ == "__main__":
    sys.exit(main())
