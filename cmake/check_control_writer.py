#!/usr/bin/env python3
"""Fails when code other than the run's one writer reaches the debugger's control file.

The IDE sends every code (the run commands, the resets of the first show, Stop/Reset and
exit, the parking of a waiting script's code) through the run controller's queue, in order
and with one retry policy. Besides the control file's own code (src/debugger/protocol/control_*)
only the run controller (src/debugger/ui/run_controller.*) may name the control file's class
or its retries. Tests and benchmarks play the module and may.
Usage: check_control_writer.py REPO_ROOT
"""
import pathlib
import re
import sys

ALLOWED = ("src/debugger/protocol/control_", "src/debugger/ui/run_controller.")
NAMES = re.compile(r"\b(TControlFile|TControlRetry|RetrySend|control_file\.h|control_retry\.h)\b")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted(root.joinpath("src").rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix not in (".h", ".cpp") or rel.startswith(ALLOWED):
            continue
        for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
            m = NAMES.search(line)
            if m:
                found.append(f"{rel}:{number}: {m.group(1)}")
    if not found:
        return 0
    print("\n".join(found))
    print("the control file is written by the run controller's queue alone")
    return 1


if __name__ == "__main__":
    sys.exit(main())
