#!/usr/bin/python3
"""Writes a large drawing with ezdxf, so the benchmark's input is not our writer's output.

Usage: make_large_dxf.py OUTPUT [COUNT]   (COUNT entities, 500000 by default)

A mix of lines, circles, arcs, lightweight polylines, texts and block references on a few
layers, in model space. Run with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500000
    doc = ezdxf.new("R2018")
    for i in range(8):
        doc.layers.add(f"LAYER{i}", color=i + 1)
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    msp = doc.modelspace()
    for i in range(count):
        x, y = (i % 1000) * 10.0, (i // 1000) * 10.0
        attribs = {"layer": f"LAYER{i % 8}"}
        kind = i % 6
        if kind == 0:
            msp.add_line((x, y), (x + 5, y + 5), dxfattribs=attribs)
        elif kind == 1:
            msp.add_circle((x, y), 2.5, dxfattribs=attribs)
        elif kind == 2:
            msp.add_arc((x, y), 3, 10, 200, dxfattribs=attribs)
        elif kind == 3:
            msp.add_lwpolyline([(x, y), (x + 4, y), (x + 4, y + 4)], dxfattribs=attribs)
        elif kind == 4:
            msp.add_text(f"T{i}", dxfattribs={**attribs, "insert": (x, y), "height": 1.0})
        else:
            msp.add_blockref("MARK", (x, y), dxfattribs=attribs)
    doc.saveas(out)


if __name__ == "__main__":
    main()
