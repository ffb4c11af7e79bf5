"""Prints the extents ezdxf computes for each model-space entity of a drawing.

One line per entity: handle, DXF type, min x, min y, max x, max y. Entities without extents
are left out. Used as an independent reference for the renderer's pixel checks.
"""
import sys

import ezdxf
from ezdxf import bbox

doc = ezdxf.readfile(sys.argv[1])
for entity in doc.modelspace():
    box = bbox.extents([entity], fast=False)
    if not box.has_data:
        continue
    print(entity.dxf.handle, entity.dxftype(), box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
