#!/usr/bin/python3
"""Prints the brand and drawing-scale objects of a DXF file as ezdxf reads them.

One line per named-objects entry KnBranding and KnDrawingScale: the key, the object's DXF type
and the values of its own part (the groups after its class marker, counts left out), joined
with "|".
"""
import sys

import ezdxf

SUBCLASS = {"KnBranding": "KnBrand", "KnDrawingScale": "KnDrawingScale"}

sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
for key, subclass in SUBCLASS.items():
    entity = doc.rootdict.get(key)
    if entity is None:
        continue
    own = [t for t in entity.xtags.get_subclass(subclass) if t.code not in (100, 90)]
    print(key, entity.dxftype(), "|".join(str(t.value) for t in own))
