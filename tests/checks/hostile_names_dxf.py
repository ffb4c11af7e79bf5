#!/usr/bin/python3
"""Writes a drawing whose names a spreadsheet would take for formulas.

Usage: hostile_names_dxf.py FILE

A layout "=1+1", layers "+SUM(2)" and "-2+3", and a block "@A1" inserted in model space, each
with an entity, written by ezdxf (R2018). ezdxf refuses "=" in a layout name, so the layout is
made under a placeholder name that is replaced in the written text. Run it with Debian's
/usr/bin/python3."""
import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.layers.add("+SUM(2)")
doc.layers.add("-2+3")
block = doc.blocks.new("@A1")
block.add_line((0, 0), (1, 1), dxfattribs={"layer": "+SUM(2)"})
model = doc.modelspace()
model.add_line((0, 0), (10, 0), dxfattribs={"layer": "+SUM(2)"})
model.add_blockref("@A1", (5, 5), dxfattribs={"layer": "-2+3"})
doc.layouts.new("FORMULALAYOUT").add_line((0, 0), (5, 5), dxfattribs={"layer": "-2+3"})
doc.saveas(sys.argv[1])
with open(sys.argv[1], encoding="utf-8") as f:
    text = f.read()
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write(text.replace("\nFORMULALAYOUT\n", "\n=1+1\n"))
