#!/usr/bin/python3
"""Makes a drawing's first model-space line many, and adds one line of a layer no standard holds.

Usage: copied_lines_dxf.py FILE COPIES

The line is copied COPIES times, each copy one unit above the last, with the layer, colour,
linetype and lineweight of the first; the line added is on layer "NOT_IN_STANDARD" in colour 1.
FILE is saved in place, by ezdxf. Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf


def write(path, copies):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    first = msp.query("LINE")[0]
    for n in range(1, copies + 1):
        copy = first.copy()
        copy.translate(0, n, 0)
        msp.add_entity(copy)
    doc.layers.add("NOT_IN_STANDARD")
    msp.add_line((0, -5), (10, -5), dxfattribs={"layer": "NOT_IN_STANDARD", "color": 1})
    doc.saveas(path)


if __name__ == "__main__":
    write(sys.argv[1], int(sys.argv[2]))
