#!/usr/bin/env python3
"""Fails when a run reads the IDE by any way but what its owner hands out, when what it shows
goes back through the window, or when its start value is built inside the main window.

The IDE hands a run controller a TRunOwner (src/debugger/run/run_start.h) where the parts are
put together; a run starts from the one TRunStart value that owner builds. So:
- the run controller and its host interface name no part of the IDE state (TIdeState,
  IStateHost, State(), the document table, editor records);
- every owner_.NAME the controller reads is a member of TRunOwner;
- owner_.runStart() is asked once, in TRunController::Start, and a run start's steps (the
  functions that take the TRunStart) ask neither the owner nor the window for anything but
  the perl-not-found window's answer;
- IRunHost is the window's alone: its messages, the perl-not-found window, its status and
  bringing it to the front. Output, mail, errors, the paused line and an error line's target
  leave the controller as its signals, which it declares;
- the run start is built by BuildRunStart (src/ide/state/build_run_start.cpp), and the owner
  that asks for it is made there too (MakeRunOwner): no file of the main window builds a
  TRunStart or fills a TRunOwner's functions.
Usage: check_run_owner.py REPO_ROOT
"""
import pathlib
import re
import sys

import source_scan

CONTROLLER = ("src/debugger/ui/run_controller.h", "src/debugger/ui/run_controller.cpp")
HOST = "src/debugger/ui/run_host.h"
OWNER = "src/debugger/run/run_start.h"
BUILDER = "src/ide/state/build_run_start.cpp"
MAIN_WINDOW = "src/ide/ui/main_window"
STATE = re.compile(r"\b(TIdeState|IStateHost|State\(\)|ide_state\.h|state_host\.h|document_table\.h|editor_rec|"
                   r"TDocumentTable)\b|\.documents\b|\.settings\b")
# What the window does for a run; the one answer it gives is the `Perl` setting after the
# perl-not-found window.
HOST_METHODS = {"ShowMessage", "ShowPerlNotFound", "SetStatus", "BringToFront"}
HOST_ANSWERS = {"ShowPerlNotFound"}
# What a run shows, each a signal of the controller.
SHOWN = ("OutputCleared", "OutputAppended", "MailAppended", "ErrorsListed", "ErrorsHidden", "PausedLineShown",
         "PausedLineCleared", "ErrorLineChosen", "OutputPageWanted", "WatchesDue")
OWNER_FUNCTIONS = ("runStart", "place", "breakpoints", "timerMarks")


def read(root, rel):
    """The code of REL, empty when there is no such file (an older tree)."""
    return source_scan.read(root, rel) if root.joinpath(rel).exists() else ""


def bodies(text):
    """Each TRunController::NAME(PARAMS) { BODY } of TEXT as (name, params, body)."""
    for m in re.finditer(r"\bTRunController::(\w+)\(([^)]*)\)[^{;]*\{", text):
        depth, at = 1, m.end()
        while depth and at < len(text):
            depth += {"{": 1, "}": -1}.get(text[at], 0)
            at += 1
        yield m.group(1), m.group(2), text[m.end():at]


def controller_findings(root):
    found = []
    for rel in CONTROLLER + (HOST,):
        for number, line in source_scan.lines(root, rel):
            m = STATE.search(line)
            if m:
                found.append(f"{rel}:{number}: {m.group(0)}: the IDE state, not what the run's owner hands out")
    members = source_scan.struct_members(root, OWNER, "TRunOwner") or set()
    if not members:
        found.append(f"{OWNER}: no TRunOwner: a run's inputs come from no one owner")
    source = read(root, CONTROLLER[1])
    for name in sorted(set(re.findall(r"\bowner_\.(\w+)", source)) - members):
        found.append(f"{CONTROLLER[1]}: owner_.{name} is not handed out by TRunOwner")
    starts = []
    for name, params, body in bodies(source):
        starts += [name] * len(re.findall(r"\bowner_\.runStart\(", body))
        if "TRunStart" not in params:
            continue
        for asked in re.findall(r"\bowner_\.(\w+)", body):
            found.append(f"{CONTROLLER[1]}: {name} asks owner_.{asked}: a run starts from its TRunStart alone")
        for asked in re.findall(r"(?:\w+\s*=\s*|return\s+|\(\s*|!\s*)host_\.(\w+)\(", body):
            if asked not in HOST_ANSWERS:
                found.append(f"{CONTROLLER[1]}: {name} reads host_.{asked}: a run starts from its TRunStart alone")
    if starts != ["Start"]:
        found.append(f"{CONTROLLER[1]}: the run-start value is built in {starts or 'no function'}, not once in Start")
    return found


def host_findings(root):
    found = []
    for name in re.findall(r"virtual\s+[\w:<>, ]+?\s+(\w+)\([^)]*\)", read(root, HOST)):
        if name not in HOST_METHODS:
            found.append(f"{HOST}: IRunHost::{name}: what a run shows or reads goes by the controller's signals or "
                         "its owner, not back through the window")
    for name in sorted(set(re.findall(r"\bhost_\.(\w+)\(", read(root, CONTROLLER[1]))) - HOST_METHODS):
        found.append(f"{CONTROLLER[1]}: host_.{name}: the window does for a run only {sorted(HOST_METHODS)}")
    header = read(root, CONTROLLER[0])
    m = re.search(r"\bsignals\s*:(.*?)\b(?:private|public|protected)\s*:", header, re.S)
    declared = set(re.findall(r"\bvoid\s+(\w+)\s*\(", m.group(1))) if m else set()
    for name in SHOWN:
        if name not in declared:
            found.append(f"{CONTROLLER[0]}: no signal {name}: what a run shows leaves the controller as a signal")
    return found


def start_findings(root):
    found = []
    builder = read(root, BUILDER)
    if not re.search(r"\bTRunStart\s+BuildRunStart\s*\(", builder):
        found.append(f"{BUILDER}: no BuildRunStart: the run start is built by one function of the IDE")
    for name in OWNER_FUNCTIONS:
        if not re.search(rf"\.{name}\s*=\s*\[", builder):
            found.append(f"{BUILDER}: TRunOwner::{name} is not filled by MakeRunOwner")
    for rel in source_scan.sources(root, MAIN_WINDOW):
        for number, line in source_scan.lines(root, rel):
            if re.search(r"\bTRunStart\b|\bBuildRunStart\s*\(", line):
                found.append(f"{rel}:{number}: the run start is built inside the main window")
            if re.search(r"\bTRunOwner\s+\w+\s*[;{=]", line):
                found.append(f"{rel}:{number}: a TRunOwner is filled inside the main window")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = controller_findings(root) + host_findings(root) + start_findings(root)
    if not found:
        return 0
    print("\n".join(found))
    print("a run reads the IDE through TRunOwner, starts from one TRunStart built outside the main window, and "
          "shows what it shows through its signals")
    return 1


if __name__ == "__main__":
    sys.exit(main())
