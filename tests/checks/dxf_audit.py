#!/usr/bin/python3
"""Audit a DXF file with ezdxf.

Usage: dxf_audit.py [--strict] FILE

Reads FILE with ezdxf.readfile and runs its auditor. Prints one line per audit error (and, with
--strict, per fix the auditor had to make) and exits 1 when there is any; exits 2 when the file
cannot be read as DXF at all; exits 0 on a clean audit, printing "ok".
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import argparse
import sys

import ezdxf


def describe(entry):
    entity = getattr(entry, "entity", None)
    where = ""
    if entity is not None:
        handle = getattr(entity.dxf, "handle", None) if hasattr(entity, "dxf") else None
        where = f" [{entity.dxftype()} #{handle}]"
    return f"code {entry.code}: {entry.message}{where}"


def main():
    parser = argparse.ArgumentParser(description="Audit a DXF file with ezdxf.")
    parser.add_argument("file")
    parser.add_argument("--strict", action="store_true", help="fixes made by the auditor count as failures")
    args = parser.parse_args()
    try:
        doc = ezdxf.readfile(args.file)
    except Exception as error:  # ezdxf raises KeyError and others on damaged structure
        print(f"{args.file}: cannot read: {type(error).__name__}: {error}")
        return 2
    auditor = doc.audit()
    problems = [("error", e) for e in auditor.errors]
    if args.strict:
        problems += [("fix", f) for f in auditor.fixes]
    for kind, entry in problems:
        print(f"{args.file}: {kind}: {describe(entry)}")
    if problems:
        return 1
    print(f"{args.file}: ok ({len(auditor.fixes)} fixes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
