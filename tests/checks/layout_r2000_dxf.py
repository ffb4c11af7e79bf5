#!/usr/bin/python3
"""Whether a DXF file of R2000 or later lays out what R12 leaves out as readers of those
versions take it: every object's handle and owner, the subclass markers of tables and their
records, and dimension styles' arrowheads by handle.

Usage: layout_r2000_dxf.py FILE

Reads FILE's groups as written (no DXF library: it would fill in what is missing). Prints one
line per object of the TABLES (ENDTAB aside), BLOCKS, ENTITIES and OBJECTS sections without a
handle (5, or 105 for a dimension style) or an owner (330), per table or record without a
subclass marker (100), and per dimension style that names an arrowhead by the obsolete name
groups (5, 6, 7) of R12 to R14; exits 1 when there is any, 2 for a file before R2000, 0
(printing "ok") otherwise. Run it with Debian's /usr/bin/python3.
"""
import sys


def pairs(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    for i in range(0, len(lines) - 1, 2):
        yield int(lines[i].strip()), lines[i + 1].rstrip("\r")


def objects(path):
    """(section, type, groups) of each object of the sections that hold objects."""
    section, current = None, None
    for code, value in pairs(path):
        if code == 0:
            if current:
                yield current
            current = None
            if value in ("SECTION", "ENDSEC", "EOF"):
                section = None if value != "SECTION" else "?"
            elif section in ("TABLES", "BLOCKS", "ENTITIES", "OBJECTS") and value != "ENDTAB":
                current = (section, value, [])
        elif code == 2 and section == "?":
            section = value
        elif current:
            current[2].append((code, value))
    if current:
        yield current


def main():
    path = sys.argv[1]
    version = next((v for c, v in pairs(path) if c == 1), "")
    if version < "AC1015":
        print(f"{path}: version {version} is before R2000")
        return 2
    found = []
    for section, kind, groups in objects(path):
        codes = [c for c, _ in groups]
        handle = 105 if kind == "DIMSTYLE" else 5
        name = next((v for c, v in groups if c == 2), "")
        where = f"{section} {kind} {name}".rstrip()
        if handle not in codes:
            found.append(f"{where}: no handle")
        if 330 not in codes:
            found.append(f"{where}: no owner")
        if section == "TABLES" and 100 not in codes:
            found.append(f"{where}: no subclass marker")
        if kind == "DIMSTYLE":
            for c, v in groups:
                if c in (5, 6, 7):
                    found.append(f"{where}: arrowhead named by group {c} ({v!r})")
    for line in found:
        print(f"{path}: {line}")
    if not found:
        print("ok")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
