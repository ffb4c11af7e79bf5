#!/usr/bin/python3
"""Writes a drawing whose faulty elements test how a report lists them.

Usage: error_rows_dxf.py FILE

Model space holds, in this order: a line on "WALLS" (handle 35), a circle on a layer of 300
characters (36), a line on "walls" (37), both lines green and their layer's record named
"Walls"; then, with handles past 32 bits, a block reference of "Door" on "Walls"
(100000000), a 2 x 2 array of it (100000002) and a text on "WALLS" (100000004). Written by
ezdxf (R2010). Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf


def write(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("Walls")
    long_name = "L" + "x" * 299
    doc.layers.add(long_name)
    doc.blocks.new("Door").add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "WALLS", "color": 3})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": long_name})
    msp.add_line((2, 0), (3, 1), dxfattribs={"layer": "walls", "color": 3})
    doc.entitydb.handles.reset("100000000")
    msp.add_blockref("Door", (7.5, 8.25), dxfattribs={"layer": "Walls"})
    array = msp.add_blockref("Door", (9, 9), dxfattribs={"layer": "Walls"})
    array.dxf.column_count, array.dxf.row_count = 2, 2
    array.dxf.column_spacing, array.dxf.row_spacing = 1, 1
    msp.add_text("Hi", dxfattribs={"layer": "WALLS", "insert": (4, 4)})
    doc.saveas(path)


if __name__ == "__main__":
    write(sys.argv[1])
