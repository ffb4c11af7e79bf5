#!/usr/bin/python3
"""Writes a drawing of many block definitions with ezdxf, or one of as many plain entities.

Usage: make_blocks_dxf.py OUTPUT COUNT [--plain | --referenced]

COUNT block definitions (BLK0, BLK1, ...), each holding one line; with --plain, COUNT lines in
model space and no block definitions. Both hold the same number of entities, so loading them side
by side shows what the block definitions cost. With --referenced, model space also holds one
reference to each block (what a drawing inserted into another brings along).
Run with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf


def main():
    args = [a for a in sys.argv[1:] if a not in ("--plain", "--referenced")]
    plain, referenced = "--plain" in sys.argv[1:], "--referenced" in sys.argv[1:]
    out, count = args[0], int(args[1])
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    for i in range(count):
        if plain:
            x, y = float(i % 200), float(i // 200)
            msp.add_line((x, y), (x + 0.5, y + 0.5), dxfattribs={"layer": f"LAYER{i % 8}"})
            continue
        block = doc.blocks.new(f"BLK{i}")
        block.add_line((0, 0), (0.5, 0.5), dxfattribs={"layer": f"LAYER{i % 8}"})
        if referenced:
            msp.add_blockref(f"BLK{i}", (float(i % 200), float(i // 200)))
    doc.saveas(out)


if __name__ == "__main__":
    main()
