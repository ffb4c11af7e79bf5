#!/usr/bin/python3
"""Writes a drawing whose model space references one attributed block, once per value given.

Usage: attributed_blocks_dxf.py FILE BLOCK TAG VALUE...
The block BLOCK (a line and an attribute definition TAG) is referenced once per VALUE, each
reference's attribute TAG holding that value. Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf


def main(path, block_name, tag, values):
    doc = ezdxf.new("R2018")
    block = doc.blocks.new(block_name)
    block.add_line((0, 0), (1, 0))
    block.add_attdef(tag, (0, 1), dxfattribs={"height": 0.25})
    model = doc.modelspace()
    for i, value in enumerate(values):
        model.add_blockref(block_name, (3 * i, 0)).add_attrib(tag, value, (3 * i, 1))
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
