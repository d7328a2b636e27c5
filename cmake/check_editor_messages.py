#!/usr/bin/env python3
"""Fails when a window sends the editor control a message code.

The message entry (`Perform`, and `Int_Perform` for the highlighter's client) is the
control's message interface, for the control's own code and for the tests of that
interface. Everything else in src/ uses the named calls the messages stand for
(OptionBits/SetOptionBits, Undo, RowCount/RowStart, DoFindText, ApplySettings, ...), which
are typed and need no casts. The control's entry takes nothing but a message code first,
so any call of it outside src/editor/ counts.
Usage: check_editor_messages.py REPO_ROOT
"""
import re
import sys

import source_scan

OWN = ("src/editor/",)
CALL = re.compile(r"\b(?:Int_)?Perform\s*\(([^,)]*)")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    found = [f"{rel}:{number}: Perform({m.group(1).strip()}, ...)"
             for rel, number, m in source_scan.matches(root, source_scan.sources(root, skip=OWN), CALL)]
    if not found:
        return 0
    print("\n".join(found))
    print(f"{len(found)} calls outside src/editor/ send the editor a message code; use the named call")
    return 1


if __name__ == "__main__":
    sys.exit(main())
