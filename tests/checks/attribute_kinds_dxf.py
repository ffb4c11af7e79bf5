#!/usr/bin/python3
"""Writes a drawing whose block DOOR holds a constant attribute and two attributes of one tag.

Usage: attribute_kinds_dxf.py FILE
DOOR has the attribute definitions NUM, MAKER (constant, "ACME") and DUP twice; model space
references it twice, each reference with NUM ("D1", "D2") and its two DUP attributes
("first-N", "second-N"), as CAD programs store them (a constant attribute has no ATTRIB of its
own). Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf
from ezdxf.lldxf.const import ATTRIB_CONST


def main(path):
    doc = ezdxf.new("R2018")
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (1, 0))
    door.add_attdef("NUM", (0, 1))
    door.add_attdef("MAKER", (0, 2), text="ACME", dxfattribs={"flags": ATTRIB_CONST})
    door.add_attdef("DUP", (0, 3))
    door.add_attdef("DUP", (0, 4))
    model = doc.modelspace()
    for i in (1, 2):
        reference = model.add_blockref("DOOR", (3 * i, 0))
        reference.add_attrib("NUM", f"D{i}", (3 * i, 1))
        reference.add_attrib("DUP", f"first-{i}", (3 * i, 3))
        reference.add_attrib("DUP", f"second-{i}", (3 * i, 4))
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1])
