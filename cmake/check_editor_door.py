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

Inside the editor it fails when
  - a file of editor/document includes anything from editor/control: the document tells its
    editors about changes through its listener (TTextStoreListener) and knows no control, or
  - a file of src/editor/ outside the folder of a part's state and outside the control's own
    folder (src/editor/control/) names that state: a struct T...State declared in
    src/editor/X/*_state.h, or one of its members F... (bare, as a member function of the
    control reads it, or as `.F`/`->F`), is for the files of X and of the control's folder.
    The places that do so today are listed in STATE_EXCEPTIONS, file by file.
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
DOCUMENT = "src/editor/document/"
CONTROL_DIR = "src/editor/control/"

# The files of src/editor/ that reach into the state of a part outside their own folder
# today, with the states they reach. The control's parts are being made objects of their own,
# each reached through what it needs: this list only shrinks. Take a file off (or a state
# off a file) once it no longer reaches there; never add one.
STATE_EXCEPTIONS = {
    "src/editor/input/editor_commands.cpp": ("TViewState",),
    "src/editor/input/template_expansion.cpp": ("TSettingsState",),
    "src/editor/ui/widget_input.cpp": ("TDragState", "TMouseState"),
    "src/editor/view/line_decorations.cpp": ("TSettingsState",),
    "src/editor/view/painting.cpp": ("TSettingsState",),
    "src/editor/view/scrolling.cpp": ("TSettingsState",),
}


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


def state_members(root):
    """Per state struct declared in src/editor/X/*_state.h: its folder X and its members."""
    states = {}
    editor = os.path.join(root, "src", "editor")
    for dirpath, _, files in os.walk(editor):
        for n in sorted(files):
            if not n.endswith("_state.h"):
                continue
            path = os.path.join(dirpath, n)
            folder = os.path.relpath(dirpath, root).replace(os.sep, "/") + "/"
            struct, members = None, set()
            with open(path, encoding="latin-1") as f:
                for line in f:
                    m = STRUCT.match(line)
                    if m and struct is None:
                        struct = m.group(1)
                    m = DECLARED.match(line)
                    if m:
                        members.add(m.group(1))
                        members.update(MORE.findall(line[m.end(1):]))
            if struct:
                states[struct] = (folder, members)
    return states


def own_members(lines):
    """The F... names a file declares itself (its own classes' members)."""
    names = set()
    for line in lines:
        m = DECLARED.match(line)
        if m:
            names.add(m.group(1))
            names.update(MORE.findall(line[m.end(1):]))
    return names


def inside_editor(root):
    """Places in src/editor/ that break the editor's inner doors."""
    found, used = [], set()
    states = state_members(root)
    editor = os.path.join(root, "src", "editor")
    for dirpath, _, files in os.walk(editor):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="latin-1") as f:
                lines = f.readlines()
            if rel.startswith(DOCUMENT):
                for number, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1).startswith("editor/control/"):
                        found.append(f"{rel}:{number} includes {m.group(1)}: the document knows its "
                                     f"editors only through its listener")
            if rel.startswith(CONTROL_DIR):
                continue
            mine = own_members(lines)
            allowed = set(STATE_EXCEPTIONS.get(rel, ()))
            for struct, (folder, members) in sorted(states.items()):
                if rel.startswith(folder):
                    continue
                names = sorted(members - mine, key=len, reverse=True)
                pattern = re.compile(r"\b(" + "|".join([struct] + names) + r")\b")
                for number, line in enumerate(lines, 1):
                    code = line.split("//", 1)[0]
                    m = pattern.search(code)
                    if not m:
                        continue
                    if struct in allowed:
                        used.add((rel, struct))
                        break
                    what = struct if m.group(1) == struct else f"{m.group(1)} of {struct}"
                    found.append(f"{rel}:{number} reaches {what}, the state of {folder}")
    stale = [f"{rel}: {struct}" for rel, structs in sorted(STATE_EXCEPTIONS.items())
             for struct in structs if (rel, struct) not in used]
    return found, stale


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
    inner, stale = inside_editor(root)
    for at in found + inner:
        print(at)
    for at in stale:
        print(f"note: no longer needed, take it off STATE_EXCEPTIONS: {at}")
    if found:
        print(f"{len(found)} places outside the editor reach inside the editor control")
    if inner:
        print(f"{len(inner)} places inside the editor pass a door of its parts")
    if found or inner:
        return 1
    print(f"nothing outside the editor reaches inside the editor control "
          f"({len(names)} state members in {len(structs) - 1} structs); the document knows no "
          f"control, and no part reaches another's state beyond the "
          f"{sum(len(v) for v in STATE_EXCEPTIONS.values())} listed exceptions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
