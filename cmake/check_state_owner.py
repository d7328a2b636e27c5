#!/usr/bin/env python3
"""Fails when a part outside the IDE (src/ outside src/ide/) reaches the IDE's state whole, or
reads of its owner more than the owner hands out.

The IDE's state (TIdeState: the document table with its editor records, the settings, the
project, the timer marks) is the IDE's own. A part elsewhere gets an owner value where the
parts are put together, which hands out exactly what that part uses; the part reads the IDE
through it alone. So, in src/ outside src/ide/:
- no file names the IDE state: TIdeState, IStateHost, TDocumentTable, editor_rec, or the
  headers ide_state.h, state_host.h, document_table.h;
- no file asks a host for the IDE state: State() on a host that derives IStateHost, or
  State() followed by a member of TIdeState (other classes have a State() of their own: the
  evaluation's, the highlighters' and the lexers' are not the IDE's);
- each part in OWNERS reads only the members its owner struct declares;
- no file is handed a whole record or file of the IDE (the project record TProject, the
  settings TSettings, the settings file TSettingsFile) by pointer or reference, includes the
  headers that declare them or the project file's, or reads and writes the settings file
  itself by its keys (TSetting::..., kSettingsSection): the IDE hands out the values and the
  owners of what a part reads. The programs in OWN_SETTINGS own a settings file of their own.
The run controller's owner has rules of its own (check_run_owner.py).

Inside src/ide/ the same holds for the window's parts: only the state's owner (src/ide/state/
and the project record's own code: its file, the store of the form's saved values) and the window that puts the parts together (TIdeWindow's
files, the owners it makes in part_owners.*, the program's main) hold the state, the project
record, the settings or the settings file whole. Any other file of src/ide/ that is handed one
of them (TIdeState, TDocumentTable, TProjectSections, TProject, TSettings, TSettingsFile by
pointer or reference), derives from or names IStateHost, or asks a host for State(),
Project() or SettingsFile() fails.

The CGI wizard and its mail dialog read the project's form fields and mails whole (the script
is generated from both) but change them only through the operations of the wizard's owner:
a file of theirs that holds either table by a pointer or reference that is not const fails.
Usage: check_state_owner.py REPO_ROOT
"""
import re
import sys

import source_scan

IDE = "src/ide/"
STATE = "src/ide/state/ide_state.h"
NAMES = re.compile(r"\b(TIdeState|IStateHost|TDocumentTable|editor_rec|ide_state\.h|state_host\.h|document_table\.h)\b")
# The IDE's whole records and files, the headers that declare them, and the ways of reading
# the settings file by its keys.
WHOLE = re.compile(r"\b(TProject|TSettingsFile|TSettings)\s*(?:const\s*)?[*&]")
WHOLE_HEADERS = re.compile(r'#\s*include\s+"(ide/state/project\.h|ide/state/settings_file\.h|ide/state/settings_keys\.h|'
                           r'ide/documents/project_file\.h)"')
SETTING_KEYS = re.compile(r"\b(TSetting::\w+|kSettingsSection)\b")
# Programs of their own that own the settings file they read: quilledit's window and the
# small tools each make theirs.
OWN_SETTINGS = ("src/editwin/", "src/tools/")
# Inside the IDE: the state's owner, the window that puts the parts together, and what a part
# must not be handed.
# The project record's own code: its file, and its keeping of the form's saved values.
INSIDE_OWNER = ("src/ide/state/", "src/ide/documents/project_file.", "src/ide/documents/project_input_store.")
WINDOW = re.compile(r"src/ide/ui/main_window/(ide_window(?!_cgi\.)(_\w+)?\.(h|cpp)|part_owners\.(h|cpp)|app/)")
WHOLE_INSIDE = re.compile(r"\b(TIdeState|TDocumentTable|TProjectSections|TProject|TSettingsFile|TSettings)\s*(?:const\s*)?[*&]"
                          r"|\b(IStateHost)\b|(?:\.|->)\s*(State|Project|SettingsFile)\(\)")
# The CGI wizard and its mail dialog read the project's form fields and mails, and change them
# only through the operations of the wizard's owner: none of their files holds either table to
# change it (by a pointer or reference that is not const), nor the services' old table pointers.
WIZARD = ("src/cgi/ui/cgi_wizard_", "src/cgi/ui/email_form.")
WIZARD_TABLES = re.compile(r"(?<!const )\b(TFormFieldTable|TMailTable)\s*[*&](?!&)|\bs_\.(fields|mails)\b")
# part: (its files, the header of its owner struct, the struct, how the part reads a member)
OWNERS = {
    "the breakpoint commands": (("src/debugger/ui/breakpoint_commands.",), "src/debugger/ui/breakpoint_owner.h",
                                "TBreakpointOwner", r"\bowner_\.(\w+)"),
    "the evaluation": (("src/debugger/ui/evaluation.",), "src/debugger/ui/evaluation_owner.h", "TEvaluationOwner",
                       r"\bowner_\.(\w+)"),
    "the CGI wizard": (("src/cgi/ui/cgi_wizard_",), "src/cgi/ui/cgi_wizard_host.h", "TCgiWizardOwner",
                       r"\bs_\.owner\.(\w+)"),
}


def state_hosts(root):
    """The classes that hand out the IDE state: IStateHost and every class deriving from one."""
    bases = {}
    for rel in source_scan.sources(root):
        for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:([^{;]*)\{", source_scan.read(root, rel)):
            bases.setdefault(m.group(1), set()).update(re.findall(r"\w+", m.group(2)))
    hosts, grown = {"IStateHost"}, True
    while grown:
        more = {name for name, of in bases.items() if of & hosts} - hosts
        hosts |= more
        grown = bool(more)
    return hosts


def held_state(root):
    """The data members, declared in headers outside the IDE, that hold the IDE's state."""
    held = set()
    for rel in source_scan.sources(root, skip=(IDE,)):
        if rel.endswith(".h"):
            held.update(re.findall(r"\b(?:TIdeState|TDocumentTable|editor_rec)\s*[*&]\s*(\w+)\s*(?:=[^;]*)?;",
                                   source_scan.read(root, rel)))
    return held


def state_members(root):
    members = source_scan.struct_members(root, STATE, "TIdeState")
    return members or {"documents", "settings", "project", "timerMarks", "installFolder"}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    hosts = state_hosts(root)
    host_var = re.compile(r"\b(?:" + "|".join(sorted(hosts)) + r")\s*[&*]\s*(\w+)")
    member_after = re.compile(r"\bState\(\)\s*(?:\.|->)\s*(" + "|".join(sorted(state_members(root))) + r")\b")
    held = held_state(root)
    through = re.compile(r"(?:\.|->)\s*(" + "|".join(sorted(held)) + r")\s*(?:\.|->)") if held else None
    found = []
    for rel in source_scan.sources(root, skip=(IDE,)):
        text = source_scan.read(root, rel)
        receivers = set(host_var.findall(text))
        on_host = re.compile(r"\b(?:" + "|".join(sorted(receivers)) + r")\s*(?:\.|->)\s*State\(\)") if receivers else None
        for number, line in enumerate(text.splitlines(), 1):
            for m in NAMES.finditer(line):
                found.append(f"{rel}:{number}: names {m.group(1)}, the IDE's state")
            if (on_host and on_host.search(line)) or member_after.search(line):
                found.append(f"{rel}:{number}: asks the IDE state host for State(), the IDE's state whole")
            elif through and (m := through.search(line)):
                found.append(f"{rel}:{number}: reads through {m.group(1)}, a member holding the IDE's state")
    for rel in source_scan.sources(root, skip=(IDE,) + OWN_SETTINGS):
        for number, line in source_scan.lines(root, rel):
            for m in WHOLE.finditer(line):
                found.append(f"{rel}:{number}: is handed {m.group(1)} whole, the IDE's record or file")
            if m := WHOLE_HEADERS.search(line):
                found.append(f"{rel}:{number}: includes {m.group(1)}, the IDE's whole record or file")
            for m in SETTING_KEYS.finditer(line):
                found.append(f"{rel}:{number}: reads or writes the settings file itself ({m.group(1)})")
    for rel in source_scan.sources(root, top=IDE.rstrip("/"), skip=INSIDE_OWNER):
        if WINDOW.match(rel):
            continue
        for number, line in source_scan.lines(root, rel):
            for m in WHOLE_INSIDE.finditer(line):
                what = f"asks a host for {m.group(3)}()" if m.group(3) else f"is handed {m.group(m.lastindex)}"
                found.append(f"{rel}:{number}: {what}, the IDE's record or file whole: a part gets what it reads")
    for rel, number, m in source_scan.matches(root, (r for r in source_scan.sources(root) if r.startswith(WIZARD)),
                                              WIZARD_TABLES):
        found.append(f"{rel}:{number}: holds the project's {'field' if 'Field' in m.group(0) or 'fields' in m.group(0) else 'mail'}"
                     f" table to change it whole: the wizard changes it through its owner's operations")
    for part, (files, header, struct, reads) in OWNERS.items():
        members = source_scan.struct_members(root, header, struct)
        if members is None:
            found.append(f"{header}:1: no {struct}: {part} read the IDE through no owner")
            continue
        read = re.compile(reads)
        for rel, number, m in source_scan.matches(root, (r for r in source_scan.sources(root) if r.startswith(files)), read):
            if m.group(1) not in members:
                found.append(f"{rel}:{number}: {m.group(0)} is not handed out by {struct}")
    if not found:
        print(f"no part reaches the IDE's state whole ({len(OWNERS)} owners outside the IDE, {len(hosts)} state hosts)")
        return 0
    print("\n".join(found))
    print(f"{len(found)} places reach the IDE's state whole: a part reads what its owner hands out")
    return 1


if __name__ == "__main__":
    sys.exit(main())
