#!/usr/bin/python3
"""Print the texts of a block of a DXF file as ezdxf reads them.

Usage: dxf_texts.py FILE [BLOCK]

Reads FILE with ezdxf. Prints one line per TEXT, MTEXT, ATTDEF and ATTRIB of BLOCK (the model
space when BLOCK is not given) in drawing order: "TYPE TEXT", TEXT as a JSON string so that a
line break or other control character in it shows as an escape. For an MTEXT that is its whole
stored text (groups 3 and 1, formatting codes such as \\P kept). Exits 1 when the file has no
BLOCK, 2 when the file cannot be read.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import json
import sys

from drawingfile import read_or_exit


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    doc = read_or_exit(sys.argv[1])
    if len(sys.argv) == 2:
        layout = doc.modelspace()
    elif sys.argv[2] in doc.blocks:
        layout = doc.blocks.get(sys.argv[2])
    else:
        print(f"no block {sys.argv[2]}")
        return 1
    for entity in layout.query("TEXT MTEXT ATTDEF ATTRIB"):
        text = entity.text if entity.dxftype() == "MTEXT" else entity.dxf.text
        print(entity.dxftype(), json.dumps(text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
