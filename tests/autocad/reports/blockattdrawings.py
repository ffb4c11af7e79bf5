"""Drawings with attributed blocks for the block attribute report tests.

Usage: blockattdrawings.py FOLDER
Writes FOLDER/a.dxf (blocks DOOR with NUMBER and WIDTH, WINDOW with TYPE, GROUP holding a
DOOR; references in model space and in the layouts C-301, b-201 and A-101) and FOLDER/b.dxf (no
block references), and prints the handles of a.dxf's references as JSON.
"""
import json
import sys

import ezdxf


def door_block(doc):
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (1, 0))
    door.add_attdef("NUMBER", (0, 1), dxfattribs={"height": 0.25})
    door.add_attdef("WIDTH", (0, 2), dxfattribs={"height": 0.25})
    window = doc.blocks.new("WINDOW")
    window.add_line((0, 0), (0, 1))
    window.add_attdef("TYPE", (0, 1), dxfattribs={"height": 0.25})
    group = doc.blocks.new("GROUP")
    group.add_blockref("DOOR", (5, 5)).add_attrib("NUMBER", "nested", (5, 6))


def door(space, at, **attributes):
    reference = space.add_blockref("DOOR", at)
    for tag, text in attributes.items():
        reference.add_attrib(tag, text, (at[0], at[1] + 1))
    return reference.dxf.handle


def main(folder):
    doc = ezdxf.new("R2018")
    door_block(doc)
    model = doc.modelspace()
    handles = {
        "d1": door(model, (0, 0), NUMBER="D1", WIDTH="900"),
        "d2": door(model, (3, 0), NUMBER="D2"),
    }
    window = model.add_blockref("WINDOW", (6, 0))
    window.add_attrib("TYPE", "W1", (6, 1))
    handles["w1"] = window.dxf.handle
    model.add_blockref("GROUP", (9, 0))
    doc.layouts.rename("Layout1", "C-301")
    handles["d3"] = door(doc.layouts.new("b-201"), (1, 1), NUMBER="D3", WIDTH="800")
    doc.layouts.new("A-101")
    doc.saveas(f"{folder}/a.dxf")

    other = ezdxf.new("R2018")
    other.modelspace().add_line((0, 0), (1, 1))
    other.saveas(f"{folder}/b.dxf")
    print(json.dumps(handles))


if __name__ == "__main__":
    main(sys.argv[1])
