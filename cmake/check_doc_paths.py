#!/usr/bin/env python3
"""Fails when README.md or a page of docs/ names a file or folder of the tree that is not there.

A name counts when it looks like a path of ours: it has a source-like extension (.cpp, .h,
.py, .cmake, .md) or begins with a top folder of the tree (src/, tests/, bench/, docs/, cmake/,
share/). It is found when it is a tracked file or folder, relative to the top, to src/ or to
tests/, or the end of a tracked path; a name ending in "." stands for a header and its source
(`cgi/browser/form_rewrite.`), and "*" matches within one part of a path.
Usage: check_doc_paths.py REPO_ROOT
"""
import fnmatch
import os
import re
import subprocess
import sys

EXTENSIONS = (".cpp", ".h", ".py", ".cmake", ".md")
TOPS = ("src/", "tests/", "bench/", "docs/", "cmake/", "share/")
TOKEN = re.compile(r"[A-Za-z0-9_./*-]+")


def tracked(root):
    out = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True, check=True).stdout
    files = out.split()
    folders = set()
    for f in files:
        while "/" in f:
            f = f.rsplit("/", 1)[0]
            folders.add(f + "/")
    return files, folders


def names_in(text):
    for token in TOKEN.findall(text):
        token = token.strip(".,;:)(") if not token.endswith("/.") else token
        raw = token
        if raw.endswith(".") and "/" in raw and not raw.endswith("/."):
            yield raw  # a stem: header and source
            continue
        token = raw.rstrip(".")
        if token.startswith(("./", "/")) or "//" in token:
            continue
        if token.endswith(EXTENSIONS) or token.startswith(TOPS):
            yield token


def exists(name, files, folders):
    if "**" in name:  # a pattern of names, not a path
        return True
    candidates = [n + ext for n in (name, "src/" + name, "tests/" + name) for ext in ("", ".cpp", ".h")]
    for c in candidates:
        if c in files or c in folders or c.rstrip("/") + "/" in folders:
            return True
    # A stem ("x." or a name without extension) stands for its header and source.
    stem = name if name.endswith(".") else None
    for f in files:
        if stem is not None:
            if fnmatch.fnmatchcase(f, stem + "*") or fnmatch.fnmatchcase(f, "*/" + stem + "*"):
                return True
        elif any(fnmatch.fnmatchcase(f, n) or fnmatch.fnmatchcase(f, "*/" + n)
                 for n in (name, name + ".cpp", name + ".h")):
            return True
    for d in folders:
        if fnmatch.fnmatchcase(d, name.rstrip("/") + "/") or fnmatch.fnmatchcase(d, "*/" + name.rstrip("/") + "/"):
            return True
    return False


def main(root):
    files, folders = tracked(root)
    files = set(files)
    pages = ["README.md"] + sorted("docs/" + p for p in os.listdir(os.path.join(root, "docs")) if p.endswith(".md"))
    missing = []
    for page in pages:
        with open(os.path.join(root, page), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                for name in names_in(line):
                    if not exists(name, files, folders):
                        missing.append(f"{page}:{number}: {name}")
    for m in missing:
        print(m)
    if missing:
        print(f"{len(missing)} names in the docs match no file or folder of the tree")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
