#!/usr/bin/python3
"""Writes the quick check's test drawing with ezdxf (an independent writer).

Usage: make_quickcheck_dxf.py OUTPUT

Model space: a conforming wall line and note, three faulty lines (wrong colour, wrong layer,
and one far outside every viewport). Layout1: its own viewport, viewport A (layer Junk frozen)
and viewport B over the same model area, a faulty line and a conforming note. Layout2: only its
own viewport.
"""
import sys

import ezdxf


def main():
    doc = ezdxf.new("R2018")
    doc.layers.add("Walls", color=7)
    doc.layers.add("Junk", color=7)
    doc.layers.add("Notes", color=7)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls", "color": 1})
    msp.add_line((0, 5), (10, 5), dxfattribs={"layer": "Walls", "color": 2})
    msp.add_line((0, 8), (10, 8), dxfattribs={"layer": "Junk", "color": 1})
    msp.add_line((500, 500), (510, 500), dxfattribs={"layer": "Walls", "color": 2})
    msp.add_text("note", dxfattribs={"layer": "Notes", "color": 3, "height": 2.5, "insert": (1, 1)})

    layout1 = doc.layouts.get("Layout1")
    layout1.page_setup(size=(420, 297), margins=(0, 0, 0, 0), units="mm")
    for x, frozen in ((100, ["Junk"]), (200, [])):
        viewport = layout1.add_viewport(center=(x, 100), size=(50, 50), view_center_point=(5, 5), view_height=30)
        viewport.frozen_layers = frozen
    layout1.add_line((10, 10), (20, 10), dxfattribs={"layer": "Junk", "color": 1})
    layout1.add_text("sheet", dxfattribs={"layer": "Notes", "color": 3, "height": 2.5, "insert": (5, 5)})

    layout2 = doc.layouts.new("Layout2")
    layout2.page_setup(size=(420, 297), margins=(0, 0, 0, 0), units="mm")
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
