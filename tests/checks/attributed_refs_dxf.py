#!/usr/bin/python3
"""Writes a drawing of block references with attributes on one layer, or lists what sits on a layer.

Usage: attributed_refs_dxf.py write FILE LAYER [OTHER] | attributed_refs_dxf.py users FILE LAYER

write: a block TAG (a circle and an attribute definition) referenced with its attribute in model
space, in paper space and inside the block FRAME (itself referenced in model space); every
reference, its attribute and its SEQEND, and a line in model space, sit on LAYER.
users: "LAYOUT-OR-BLOCK TYPE HANDLE" for every entity on LAYER, attributes and sequence ends
included, then "layer LAYER" when the layer is in the table, read with ezdxf. Run it with
Debian's /usr/bin/python3."""
import sys

import ezdxf


def add_tagged_reference(space, layer, at):
    reference = space.add_blockref("TAG", at, dxfattribs={"layer": layer})
    reference.add_attrib("NO", "A1", (at[0], at[1] + 2), dxfattribs={"layer": layer})
    reference.seqend.dxf.layer = layer


def write(path, layer, other=None):
    doc = ezdxf.new("R2018")
    doc.layers.add(layer, color=3)
    if other:
        doc.layers.add(other, color=1)
    tag = doc.blocks.new("TAG")
    tag.add_circle((0, 0), 1)
    tag.add_attdef("NO", (0, 2))
    frame = doc.blocks.new("FRAME")
    add_tagged_reference(frame, layer, (5, 5))
    msp = doc.modelspace()
    add_tagged_reference(msp, layer, (0, 0))
    msp.add_blockref("FRAME", (20, 0))
    msp.add_line((0, 10), (10, 10), dxfattribs={"layer": layer})
    add_tagged_reference(doc.layout("Layout1"), layer, (50, 50))
    doc.saveas(path)


def users(path, layer):
    doc = ezdxf.readfile(path)
    for block in doc.blocks:
        for entity in block:
            parts = [entity]
            if entity.dxftype() == "INSERT":
                parts += list(entity.attribs) + ([entity.seqend] if entity.seqend else [])
            for part in parts:
                if part.dxf.layer.upper() == layer.upper():
                    print(block.name, part.dxftype(), part.dxf.handle)
    if doc.layers.has_entry(layer):
        print("layer", layer)


def main(argv):
    if argv[1:2] == ["write"] and len(argv) in (4, 5):
        write(*argv[2:])
    elif argv[1:2] == ["users"] and len(argv) == 4:
        users(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
