#!/usr/bin/python3
"""Keeps the layers pointing one way, by the include lines ("..." and <...>) and member definitions of the
source tree.

  include_layers.py ROOT  prints each include or definition that breaks a rule and exits 1; 0 when none does

The rules:
- Each top-level folder of the system includes only the folders its row of FOLDERS names:
  platform/ none (it stands in for Windows, MFC, COM and the CAD program, which know nothing of
  the system); kelnorlib/ platform/; qvslib/ those two but not platform/cad/ (the feature model
  is CAD-neutral); switchyard/ those three; autocad/ those four; tools/ all five; host/
  platform/ alone (it loads the plug-in, it does not link it). A top-level folder holding
  sources that FOLDERS does not name is an error, as is a subsystem folder of autocad/ that
  RANKS does not rank.
- Inside autocad/, the order of the subsystems (RANKS: common 2, main 3, symbology 4,
  standards 5, scan 6, conform and tools 7, branding 8, batch 9, reports 10, fte 11, drafting,
  paletteset and blockpreview 13, compare 14) is the order of includes: a subsystem includes its
  own folder, folders of its rank and earlier ones. The core (main) has two halves. Its upper
  half (CORE_UPPER: the source files of the command handlers, the entry point, the reactors'
  callbacks and the wiring) dispatches to every subsystem and is the only part of autocad/ that
  may include a later one; being source files, nothing includes it. Its lower half is every
  other file of main/, the headers of those modules among them: the program state, privileges,
  the session and login state, settings and the reactors' registration, which later subsystems
  lean on; it includes no later subsystem. A lower subsystem reaches a higher one's work
  through a service it declares and the core's wiring installs, or the shared piece lives with
  the first subsystem that needs it.
- The same order holds for what a source file defines: a file of a subsystem defines no member
  (a definition `Class::member(` at the start of a line) of a class that only earlier
  subsystems declare, since that would tie the earlier one to the later one at link time.
"""
import pathlib
import re
import sys

# What each top-level folder may include besides itself.
FOLDERS = {
    "platform": set(),
    "kelnorlib": {"platform"},
    "qvslib": {"platform", "kelnorlib"},
    "switchyard": {"platform", "kelnorlib", "qvslib"},
    "autocad": {"platform", "kelnorlib", "qvslib", "switchyard"},
    "tools": {"platform", "kelnorlib", "qvslib", "switchyard", "autocad"},
    "host": {"platform"},
}
FORBIDDEN = {"qvslib": ("platform/cad/",)}
RANKS = {
    "common": 2, "main": 3, "symbology": 4, "standards": 5, "scan": 6, "conform": 7, "tools": 7,
    "branding": 8, "batch": 9, "reports": 10, "fte": 11, "drafting": 13, "paletteset": 13,
    "blockpreview": 13, "compare": 14,
}
CORE = "main"
CORE_UPPER = {
    "entrypoint.cpp", "commandtable.cpp", "subsystemwiring.cpp", "pluginwindows.cpp", "reactors.cpp", "session.cpp",
    "conformcommand.cpp", "draftcommand.cpp", "autodraftall.cpp", "blockcommands.cpp", "toolcommands.cpp",
    "menucommands.cpp", "disciplinecommand.cpp",
}
NOT_SYSTEM = {"tests", "bench", "scripts", "data", "docs", "cmake", "build"}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{", re.M)
# A member defined at the start of a line, after its return type: calls are indented.
MEMBER = re.compile(r"^(?:[\w:<>,*&]+[ *&]+)*(\w+)::(~?\w+)\s*\(", re.M)


def sources(root, folder):
    base = root / folder
    return sorted(p for p in base.rglob("*") if p.suffix in SOURCES and p.is_file()) if base.is_dir() else []


def includes(root, folder):
    """(file, included path) for each include line of the folder's sources, both forms."""
    for path in sources(root, folder):
        for quoted, angled in INCLUDE.findall(path.read_text(errors="replace")):
            yield path.relative_to(root).as_posix(), quoted or angled


def is_core_upper(path):
    parts = path.split("/")
    return len(parts) == 3 and parts[:2] == ["autocad", CORE] and parts[2] in CORE_UPPER


def folder_violations(root):
    found = []
    for entry in sorted(p for p in root.iterdir() if p.is_dir() and not p.name.startswith(".")):
        # A build tree in the checkout (./test.sh makes build-test-*) holds generated sources.
        if (entry / "CMakeCache.txt").is_file():
            continue
        if entry.name not in FOLDERS and entry.name not in NOT_SYSTEM and sources(root, entry.name):
            found.append(f"{entry.name}/: a folder of sources the layers do not name")
    for folder, allowed in FOLDERS.items():
        for path, target in includes(root, folder):
            top = target.split("/")[0]
            if top in FOLDERS and top != folder and top not in allowed:
                found.append(f"{path}: includes {target}: {folder}/ knows no {top}/")
            elif target.startswith(FORBIDDEN.get(folder, ())):
                found.append(f"{path}: includes {target}: {folder}/ knows no {target.rsplit('/', 1)[0]}/")
    base = root / "autocad"
    for entry in sorted(p for p in base.iterdir() if p.is_dir()) if base.is_dir() else []:
        if entry.name not in RANKS and sources(root, f"autocad/{entry.name}"):
            found.append(f"autocad/{entry.name}/: a subsystem folder without a rank")
    return found


def core_violations(root):
    """The two halves of the core: the upper half is the source files CORE_UPPER names, and the
    lower half includes no later subsystem."""
    found = [f"autocad/{CORE}/{name}: named in the core's upper half, but not there"
             for name in sorted(CORE_UPPER) if not (root / "autocad" / CORE / name).is_file()]
    for path, target in includes(root, "autocad"):
        parts, theirs = path.split("/"), target.split("/")
        if parts[1] != CORE or is_core_upper(path) or theirs[0] != "autocad" or len(theirs) < 3:
            continue
        if RANKS.get(theirs[1], 0) > RANKS[CORE]:
            found.append(f"{path}: includes {target}: the core's lower half includes no later subsystem")
    return found


def order_violations(root):
    """Includes from a subsystem folder of autocad/ other than the core to a later subsystem."""
    found = []
    for path, target in includes(root, "autocad"):
        mine, theirs = path.split("/"), target.split("/")
        if theirs[0] != "autocad" or len(theirs) < 3 or mine[1] == CORE or mine[1] not in RANKS:
            continue
        if RANKS.get(theirs[1], 0) > RANKS[mine[1]]:
            found.append(f"{path}: includes {target}: autocad/{mine[1]} reaches the later autocad/{theirs[1]}")
    return found


def definition_violations(root):
    """Members defined in a subsystem folder of autocad/ for a class that only earlier ones declare."""
    declared, texts = {}, {}
    for path in sources(root, "autocad"):
        rel = path.relative_to(root).as_posix()
        texts[rel] = path.read_text(errors="replace")
        for name in CLASS.findall(texts[rel]):
            declared.setdefault(name, set()).add(rel.split("/")[1])
    found = []
    for rel, text in texts.items():
        mine = rel.split("/")[1]
        if mine not in RANKS or not rel.endswith(SOURCES[2:]):
            continue
        for name, member in MEMBER.findall(text):
            folders = declared.get(name, set())
            if folders and all(RANKS.get(folder, 0) < RANKS[mine] for folder in folders):
                found.append(f"{rel}: defines {name}::{member}: autocad/{mine} defines a member of a class "
                             f"of the earlier {', '.join('autocad/' + folder for folder in sorted(folders))}")
    return found


def violations(root):
    """Each include or member definition that breaks a rule the tree keeps, as a line of text."""
    root = pathlib.Path(root)
    return folder_violations(root) + core_violations(root) + order_violations(root) + definition_violations(root)


def main(argv):
    args = argv[1:]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    found = violations(args[0])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
