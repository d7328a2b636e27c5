"""What the structure checks share: the walk over the sources, their lines with or without
comments, and the members a struct declares.

The checks that find a name where it must not stand (check_control_writer.py,
check_run_owner.py, check_state_owner.py) read the tree through these, so they agree on
which files are sources and what counts as code.
"""
import pathlib
import re

SUFFIXES = (".h", ".cpp")


def strip_comments(text):
    """TEXT without its // comments (the lines stay where they are)."""
    return re.sub(r"//[^\n]*", "", text)


def read(root, rel, code=True):
    """The text of file REL of ROOT; with CODE, without its comments."""
    text = pathlib.Path(root).joinpath(rel).read_text(encoding="latin-1")
    return strip_comments(text) if code else text


def sources(root, top="src", skip=()):
    """The path (relative to ROOT, with /) of every source file under TOP, in order, but
    those that start with one of SKIP."""
    root = pathlib.Path(root)
    for path in sorted(root.joinpath(top).rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix in SUFFIXES and path.is_file() and not rel.startswith(tuple(skip)):
            yield rel


def lines(root, rel, code=True):
    """(number, line) of file REL of ROOT, numbered from 1; with CODE, without comments."""
    return enumerate(read(root, rel, code).splitlines(), 1)


def matches(root, rels, pattern, code=True):
    """(rel, number, match) of every PATTERN found in the files RELS of ROOT, in order."""
    for rel in rels:
        for number, line in lines(root, rel, code):
            for m in pattern.finditer(line):
                yield rel, number, m


def struct_members(root, header, name):
    """The names the struct NAME declares in HEADER of ROOT (data members and functions);
    None when the header or the struct is not there."""
    path = pathlib.Path(root).joinpath(header)
    if not path.exists():
        return None
    m = re.search(r"\bstruct " + re.escape(name) + r"\s*\{(.*?)\n\};", strip_comments(path.read_text(encoding="latin-1")),
                  re.S)
    if not m:
        return None
    body = m.group(1)
    # A nested struct's members are not the struct's own; an inline function counts by its
    # name, not by what its body calls.
    body = re.sub(r"\bstruct \w+\s*\{.*?\};", "", body, flags=re.S)
    while True:
        bare = re.sub(r"\)\s*(?:const\s*)?\{[^{}]*\}", ");", body)
        if bare == body:
            break
        body = bare
    members = set(re.findall(r"(\w+)\s*(?:=[^;]*|\{[^;]*\})?;", body))
    members |= set(re.findall(r"(\w+)\s*\([^;]*\)\s*(?:const\s*)?(?:override\s*)?;", body))
    return members - {name}
