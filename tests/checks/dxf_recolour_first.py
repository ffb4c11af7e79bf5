#!/usr/bin/python3
"""Write a copy of a DXF file whose first model-space entity has another colour.

Usage: dxf_recolour_first.py FILE COPY COLOR

Reads FILE with ezdxf, sets the ACI colour COLOR on the first entity of model space and saves
the drawing as COPY: a second drawing that differs from the first in one element, for the
drawing compare. Exits 2 when FILE cannot be read.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

from drawingfile import read_or_exit


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    doc = read_or_exit(sys.argv[1])
    first = next(iter(doc.modelspace()))
    first.dxf.color = int(sys.argv[3])
    doc.saveas(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
