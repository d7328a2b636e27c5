#!/usr/bin/env python3
"""Fails when README.md or a page of docs/ names a file or folder of the tree that is not there.

A name counts when it looks like a path of ours: it has a source-like extension (.cpp, .h,
.py, .cmake, .md), begins with a top folder of the tree (src/, tests/, bench/, docs/, cmake/,
share/), or begins with a folder of src/ and goes on below it (`ide/editing/quote_like_lexer`). It is found when it is a tracked file or folder, relative to the top, to src/ or to
tests/, or the end of a tracked path; a name ending in "." stands for a header and its source
(`cgi/browser/form_rewrite.`), and "*" matches within one part of a path. A bare folder name
in backticks (`view/`) is found when a tracked folder of that name is anywhere in the tree;
the folders the programs make at run time (RUN_TIME_FOLDERS) are none of the tree's.

It also fails when a name in backticks that is one identifier (`TRunAction`, `SetWatchClick`,
`TEvaluation::ViewWatchClick`, `Start()`) is a word of no file of the tree but the docs: a
class, function, field or item the code does not have.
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
QUOTED = re.compile(r"`([^`\n]+)`")
BARE_FOLDER = re.compile(r"^[A-Za-z0-9_.-]+/$")
# Made at run time: the project files' folder of an installation, the screen check's images.
RUN_TIME_FOLDERS = {"qmp/", "screen-check/"}
IDENTIFIER = re.compile(r"^[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*(\(\))?$")
WORD = re.compile(r"[A-Za-z_]\w*")


def tracked(root):
    out = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True, check=True).stdout
    files = out.split()
    folders = set()
    for f in files:
        while "/" in f:
            f = f.rsplit("/", 1)[0]
            folders.add(f + "/")
    return files, folders


def names_in(text, subsystems):
    for quoted in QUOTED.findall(text):
        if BARE_FOLDER.match(quoted.strip()) and quoted.strip() not in RUN_TIME_FOLDERS:
            yield quoted.strip()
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
        elif "/" in token.rstrip("/") and token.split("/", 1)[0] in subsystems:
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


def code_words(root, files):
    """Every identifier-like word of the tracked files that are text and no doc."""
    words = set()
    for f in files:
        if f.endswith(".md"):
            continue
        try:
            with open(os.path.join(root, f), "rb") as handle:
                data = handle.read()
        except OSError:
            continue
        if b"\0" in data:
            continue
        words.update(WORD.findall(data.decode("utf-8", "replace")))
    return words


def unknown_identifiers(line, words):
    for quoted in QUOTED.findall(line):
        quoted = quoted.strip()
        if IDENTIFIER.match(quoted) and any(w not in words for w in WORD.findall(quoted)):
            yield quoted


def main(root):
    files, folders = tracked(root)
    files = set(files)
    subsystems = {d[len("src/"):-1] for d in folders if d.startswith("src/") and d.count("/") == 2}
    pages = ["README.md"] + sorted("docs/" + p for p in os.listdir(os.path.join(root, "docs")) if p.endswith(".md"))
    words = code_words(root, sorted(files))
    missing, unknown = [], []
    for page in pages:
        with open(os.path.join(root, page), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                for name in names_in(line, subsystems):
                    if not exists(name, files, folders):
                        missing.append(f"{page}:{number}: {name}")
                for name in unknown_identifiers(line, words):
                    unknown.append(f"{page}:{number}: `{name}`")
    for m in missing + unknown:
        print(m)
    if missing:
        print(f"{len(missing)} names in the docs match no file or folder of the tree")
    if unknown:
        print(f"{len(unknown)} identifiers in the docs are named by no file of the code")
    return 1 if missing or unknown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
