#!/usr/bin/python3
"""Prints how ezdxf reads a drawing's model space: one line per entity in file order, its DXF
type and, for texts, its text (multiline texts as one text over all their columns, as ezdxf joins them); circles also
give their radius.

Usage: dxf_entities.py FILE
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf

sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
for entity in doc.modelspace():
    kind = entity.dxftype()
    if kind == "MTEXT":
        print(kind, entity.plain_text(split=False).replace("\n", "|"))
    elif kind == "CIRCLE":
        print(kind, entity.dxf.radius)
    else:
        print(kind)
