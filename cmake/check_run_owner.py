#!/usr/bin/env python3
"""Fails when the run controller reads the IDE by any way but what its owner hands out.

The IDE hands a run controller a TRunOwner (src/debugger/run/run_start.h) where the parts are
put together; a run starts from the one TRunStart value that owner builds. So:
- the run controller and its host interface name no part of the IDE state (TIdeState,
  IStateHost, State(), the document table, editor records);
- every owner_.NAME the controller reads is a member of TRunOwner;
- owner_.runStart() is asked once, in TRunController::Start, and a run start's steps (the
  functions that take the TRunStart) ask neither the owner nor the window for anything but
  the perl-not-found window's answer;
- IRunHost asks the window only whether its panes show something, besides that answer.
Usage: check_run_owner.py REPO_ROOT
"""
import re
import sys

import source_scan

CONTROLLER = ("src/debugger/ui/run_controller.h", "src/debugger/ui/run_controller.cpp")
HOST = "src/debugger/ui/run_host.h"
OWNER = "src/debugger/run/run_start.h"
STATE = re.compile(r"\b(TIdeState|IStateHost|State\(\)|ide_state\.h|state_host\.h|document_table\.h|editor_rec|"
                   r"TDocumentTable)\b|\.documents\b|\.settings\b")
# What the window may answer: whether its panes show something, and the `Perl` setting after
# the perl-not-found window.
HOST_ANSWERS = {"OutputHasText", "ErrorsVisible", "IOWindowVisible", "ShowPerlNotFound", "RefreshWatches"}


def bodies(text):
    """Each TRunController::NAME(PARAMS) { BODY } of TEXT as (name, params, body)."""
    for m in re.finditer(r"\bTRunController::(\w+)\(([^)]*)\)[^{;]*\{", text):
        depth, at = 1, m.end()
        while depth and at < len(text):
            depth += {"{": 1, "}": -1}.get(text[at], 0)
            at += 1
        yield m.group(1), m.group(2), text[m.end():at]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    found = []
    for rel in CONTROLLER + (HOST,):
        for number, line in source_scan.lines(root, rel):
            m = STATE.search(line)
            if m:
                found.append(f"{rel}:{number}: {m.group(0)}: the IDE state, not what the run's owner hands out")
    members = source_scan.struct_members(root, OWNER, "TRunOwner") or set()
    if not members:
        found.append(f"{OWNER}: no TRunOwner: a run's inputs come from no one owner")
    source = source_scan.read(root, CONTROLLER[1])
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
            if asked != "ShowPerlNotFound":
                found.append(f"{CONTROLLER[1]}: {name} reads host_.{asked}: a run starts from its TRunStart alone")
    if starts != ["Start"]:
        found.append(f"{CONTROLLER[1]}: the run-start value is built in {starts or 'no function'}, not once in Start")
    host = source_scan.read(root, HOST)
    for ret, name in re.findall(r"virtual\s+([\w:<>, ]+?)\s+(\w+)\([^)]*\)", host):
        if ret != "void" and name not in HOST_ANSWERS:
            found.append(f"{HOST}: IRunHost::{name} hands the run something of the IDE: it belongs to TRunOwner")
    if not found:
        return 0
    print("\n".join(found))
    print("the run controller reads the IDE through TRunOwner, and a run starts from one TRunStart")
    return 1


if __name__ == "__main__":
    sys.exit(main())
