#!/usr/bin/env python3
"""Fails when code outside the editor reaches inside the editor control.

The windows (src/ outside src/editor/), the tests of the windows and the rest (tests/ outside
tests/editor/ and tests/highlighter/) and the benchmarks use an editor through its methods, its
events and its messages. This check fails when such a file
  - includes editor/control/control_parts.h, the door of the editor's own parts, or names
    TControlParts or one of the state structs the control keeps in private bases (T...State,
    declared in editor/*/*_state.h), or
  - names a data member of the control's state (a name F... declared in the control's class
    or in one of those structs), as `.FName` or `->FName`.
The editor's own tests (tests/editor/) look at the state the parts keep, and so do the
highlighter's (tests/highlighter/): a highlighter plugs into the control's slots and
re-highlighting, and its tests look at both from inside; they may do both.
Usage: check_editor_door.py REPO_ROOT
"""
import os
import re
import sys

CONTROL = "src/editor/control/custom_vizodi_vidu.h"
PARTS = "editor/control/control_parts.h"
SCANNED = ("src", "tests", "bench")
OWN = ("src/editor/", "tests/editor/", "tests/highlighter/")
DECLARED = re.compile(r"^\s+(?:mutable\s+)?[\w:<>,* ]+?[\s*&]\s*(F[A-Z]\w*)\s*(?:=|;|\{|,)")
# The further names of a declaration of several: `bool FA = false, FB = true;`.
MORE = re.compile(r",\s*(F[A-Z]\w*)\s*(?:=|;|\{|,)")
STRUCT = re.compile(r"^struct (T\w*State)\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def state_names(root):
    """The data members of the control's state, and the state structs."""
    headers = [os.path.join(root, CONTROL)]
    editor = os.path.join(root, "src", "editor")
    for dirpath, _, names in os.walk(editor):
        headers += [os.path.join(dirpath, n) for n in names if n.endswith("_state.h")]
    names, structs = set(), {"TControlParts"}
    for header in headers:
        with open(header, encoding="latin-1") as f:
            for line in f:
                m = DECLARED.match(line)
                if m:
                    names.add(m.group(1))
                    names.update(MORE.findall(line[m.end(1):]))
                m = STRUCT.match(line)
                if m:
                    structs.add(m.group(1))
    return names, structs


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    names, structs = state_names(root)
    if not names or len(structs) < 2:
        print(f"no state members found in {CONTROL} and the state headers")
        return 2
    member = re.compile(r"(?:\.|->)(" + "|".join(sorted(names, key=len, reverse=True)) + r")\b")
    struct = re.compile(r"\b(" + "|".join(sorted(structs)) + r")\b")
    found = []
    for top in SCANNED:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel.startswith(OWN):
                    continue
                with open(path, encoding="latin-1") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) == PARTS:
                            found.append(f"{rel}:{number} includes {PARTS}")
                        code = line.split("//", 1)[0]
                        for m in member.finditer(code):
                            found.append(f"{rel}:{number} names the control's member {m.group(1)}")
                        for m in struct.finditer(code):
                            found.append(f"{rel}:{number} names {m.group(1)}, which only the editor's own parts use")
    for at in found:
        print(at)
    if found:
        print(f"{len(found)} places outside the editor reach inside the editor control")
        return 1
    print(f"nothing outside the editor reaches inside the editor control "
          f"({len(names)} state members in {len(structs) - 1} structs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
