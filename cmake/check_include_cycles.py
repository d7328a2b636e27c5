#!/usr/bin/env python3
"""Fails when the #include "..." lines of src/ make a cycle between folders or libraries.

A library is a top folder of src/ with everything below it, except that a ui/ folder and what
lies below it form a library of their own (the Qt view of the subsystem); every include counts.
A folder is a directory of src/ (editor/document, editor/ui, ...); between folders the headers
and the sources count alike, with one exception: the editor control (src/editor/control/) has
member functions in the folders of their concerns (view/, input/, transfer/, marks/, ui/), and
a source file there that defines the control's members may include the control's folder. No
other class has that: it keeps its member functions in its own folder. Nor has the model's
folder (editor/editing), which includes nothing of the control. A top folder of src/ (ide,
debugger, cgi, ...) with everything below it, windows included, is a part of the program; the
parts form no cycle either.
It also fails when a file outside the editor includes the header through which the
editor's own parts reach inside the control (the windows change an editor only through its
methods and messages).
Usage: check_include_cycles.py SRC_ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def library_of(folder):
    parts = folder.split("/")
    if "ui" in parts:
        return "/".join(parts[: parts.index("ui") + 1])
    return parts[0]


def top_of(folder):
    return folder.split("/")[0]


# Headers only the files of one top folder may include.
PRIVATE = {"editor/control/control_parts.h": "editor"}

CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)[^;]*$", re.M)

# The one folder whose class may have member functions in other folders (the editor control),
# and the folder that may hold none of them (the editor's model).
MEMBER_HOME = "editor/control"
MODEL = "editor/editing"


def declared_classes(src_root, header, cache={}):
    """The classes and structs HEADER (relative to SRC_ROOT) declares with a body."""
    if header not in cache:
        with open(os.path.join(src_root, header), encoding="latin-1") as f:
            cache[header] = set(CLASS.findall(f.read()))
    return cache[header]


def defines_members(text, classes):
    return any(re.search(r"\b" + re.escape(c) + r"::~?\w", text) for c in classes)


def edges(src_root):
    """(from folder, to folder, file:line, own) for every include of a file in another folder
    (OWN: an include of the editor control's folder by a file defining the control's members), and
    (file:line, header) for every include of a private header from outside its folder."""
    found, private = [], []
    for dirpath, _, names in os.walk(src_root):
        folder = os.path.relpath(dirpath, src_root).replace(os.sep, "/")
        if folder == ".":
            continue
        for name in sorted(names):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="latin-1") as f:
                text = f.read()
            # The editor control's folder, when this source defines the control's members
            # outside it: its includes of that folder are the control's own.
            home = set()
            if name.endswith(".cpp") and folder != MODEL:
                for line in text.splitlines():
                    m = INCLUDE.match(line)
                    if m and os.path.dirname(m.group(1)) == MEMBER_HOME and \
                            os.path.isfile(os.path.join(src_root, m.group(1))) and \
                            defines_members(text, declared_classes(src_root, m.group(1))):
                        home.add(MEMBER_HOME)
            for number, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                owner = PRIVATE.get(m.group(1))
                if owner and folder.split("/")[0] != owner:
                    private.append((f"{folder}/{name}:{number}", m.group(1)))
                target = os.path.join(src_root, m.group(1))
                if not os.path.isfile(target):
                    continue  # a system header or one beside the file (generated tables)
                to = os.path.dirname(m.group(1)) or folder
                if to != folder:
                    found.append((folder, to, f"{folder}/{name}:{number}", to in home))
    return found, private


def cycles(graph):
    """Every strongly connected component of more than one node (Tarjan)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def report(kind, found, key):
    graph, where = {}, {}
    for a, b, at, *_ in found:
        a, b = key(a), key(b)
        if a == b:
            continue
        graph.setdefault(a, set()).add(b)
        where.setdefault((a, b), at)
    bad = cycles(graph)
    for component in bad:
        print(f"include cycle between {kind}: {', '.join(component)}")
        members = set(component)
        for (a, b), at in sorted(where.items()):
            if a in members and b in members:
                print(f"  {a} -> {b}  (first at {at})")
    return bool(bad)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found, private = edges(sys.argv[1])
    for at, header in private:
        print(f"{at} includes {header}, which only its own folder may include")
    failed = report("libraries", found, library_of) or bool(private)
    # Between folders every include counts but the editor control's members' of its folder.
    between = [e for e in found if not e[3]]
    failed = report("folders", between, lambda f: f) or failed
    failed = report("parts", found, top_of) or failed
    if not failed:
        print(f"no include cycle ({len(found)} includes across folders)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
