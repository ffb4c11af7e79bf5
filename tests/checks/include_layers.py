#!/usr/bin/python3
"""Keeps the layers pointing one way, by the include lines of the source tree.

  include_layers.py ROOT     prints each include that breaks a rule and exits 1; 0 when none does

The rules:
- platform/ includes no header of the system's own folders (kelnorlib/, autocad/, qvslib/,
  switchyard/, tools/, host/): it stands in for Windows, MFC, COM and the CAD program, which know
  nothing of the plug-in.
- qvslib/ includes nothing from autocad/ or platform/cad/: the feature model is CAD-neutral.
- A subsystem folder of autocad/ includes no dialog header of a later subsystem (in the order of
  the subsystems: common 2, symbology 4, standards 5, scan 6, conform and tools 7, branding 8,
  batch 9, reports 10, fte 11, drafting, paletteset and blockpreview 13, compare 14). A lower
  subsystem reaches a higher one's window through the service the higher one registers at
  start-up. The plug-in core (main) registers those services and dispatches the commands to every
  subsystem's windows, so it stands above them all.
A dialog header is a header of autocad/ that declares a window class: one derived, directly or
through other classes of the tree, from CDialog, CPropertyPage, CPropertySheet, CFrameWnd or a
palette (CAdUiPalette, CAdUiPaletteSet).
"""
import pathlib
import re
import sys

SYSTEM_FOLDERS = ("kelnorlib", "autocad", "qvslib", "switchyard", "tools", "host")
RANKS = {
    "common": 2, "symbology": 4, "standards": 5, "scan": 6, "conform": 7, "tools": 7,
    "branding": 8, "batch": 9, "reports": 10, "fte": 11, "drafting": 13, "paletteset": 13,
    "blockpreview": 13, "compare": 14, "main": 99,
}
WINDOW_BASES = {"CDialog", "CPropertyPage", "CPropertySheet", "CFrameWnd", "CAdUiPalette", "CAdUiPaletteSet"}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CLASS = re.compile(r"^\s*class\s+(\w+)(?:\s+final)?\s*:\s*([^{;]+)\{", re.M)


def sources(root, folder):
    base = root / folder
    return sorted(p for p in base.rglob("*") if p.suffix in SOURCES and p.is_file()) if base.is_dir() else []


def dialog_headers(root):
    """The headers of autocad/ (relative paths) that declare a window class."""
    declared = {}  # class -> (header, bases)
    for header in sources(root, "autocad"):
        if header.suffix != ".h":
            continue
        for name, bases in CLASS.findall(header.read_text(errors="replace")):
            declared[name] = (header.relative_to(root).as_posix(),
                              set(re.findall(r"(?:public|protected|private)\s+([\w:]+)", bases)))
    windows = set(WINDOW_BASES)
    grown = True
    while grown:
        grown = False
        for name, (_, bases) in declared.items():
            if name not in windows and bases & windows:
                windows.add(name)
                grown = True
    return {header for name, (header, _) in declared.items() if name in windows and name not in WINDOW_BASES}


def violations(root):
    """Each include that breaks a rule, as a line of text."""
    root = pathlib.Path(root)
    found = []

    def includes(folder):
        for path in sources(root, folder):
            for target in INCLUDE.findall(path.read_text(errors="replace")):
                yield path.relative_to(root).as_posix(), target

    for path, target in includes("platform"):
        if target.split("/")[0] in SYSTEM_FOLDERS:
            found.append(f"{path}: includes {target}: platform/ knows no system folder")
    for path, target in includes("qvslib"):
        if target.startswith(("autocad/", "platform/cad/")):
            found.append(f"{path}: includes {target}: qvslib/ knows neither autocad/ nor platform/cad/")
    dialogs = dialog_headers(root)
    for path, target in includes("autocad"):
        if target not in dialogs:
            continue
        mine, theirs = path.split("/")[1], target.split("/")[1]
        if mine == theirs or RANKS.get(mine, 0) >= RANKS.get(theirs, 0):
            continue
        found.append(f"{path}: includes {target}: autocad/{mine} reaches a window of the higher autocad/{theirs}")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
