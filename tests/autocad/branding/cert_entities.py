#!/usr/bin/python3
"""Prints how ezdxf reads the certification entities of a DXF file.

Lines: one "class" line per CLASSES entry of the plug-in's application (DXF name, class name,
application, proxy flags, was-a-proxy flag, is-an-entity flag); "proxies N" with the number of
ACAD_PROXY_ENTITY entities; then one line per watermark or marker of model space: its DXF type,
its block name and insertion point as the INSERT part gives them, and the group codes of its own
part (after its class marker).
"""
import sys

import ezdxf

OWN = {"ZOROZARIDERADOR": "KnDbWatermark", "ZOVOZEDEDADA": "KnDbMarker"}

sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
for cls in doc.classes:
    if cls.dxf.app_name == "Normwright" and cls.dxf.name in OWN:
        print("class", cls.dxf.name, cls.dxf.cpp_class_name, cls.dxf.app_name, cls.dxf.flags,
              cls.dxf.was_a_proxy, cls.dxf.is_an_entity)
print("proxies", len(doc.modelspace().query("ACAD_PROXY_ENTITY")))
for entity in doc.modelspace():
    name = entity.dxftype()
    if name not in OWN:
        continue
    insert = entity.xtags.get_subclass("AcDbBlockReference")
    block = next(t.value for t in insert if t.code == 2)
    point = next(t.value for t in insert if t.code == 10)
    own = entity.xtags.get_subclass(OWN[name])
    print(name, block, "%g,%g" % (point[0], point[1]), ",".join(str(t.code) for t in own[1:]))
