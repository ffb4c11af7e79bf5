#!/usr/bin/python3
"""Check that every name a DXF file's entities use exists in its tables, and list the entities.

Usage: dxf_names.py FILE

Reads FILE with ezdxf. For every entity of every block (model and paper space included) the
layer, the linetype, the text style (texts, multiline texts, attributes and their definitions),
the dimension style (dimensions, leaders, tolerances) and the block (block references) must
name a record of the matching table, and so must each layer's linetype. Prints one line per
name that does not resolve and exits 1 when there is any; exits 2 when the file cannot be read.
Otherwise prints one line per entity, "HANDLE TYPE layer=... linetype=... style=...
dimstyle=... block=..." (only the names it has), then one line per layer, "layer NAME
color=N linetype=NAME description=TEXT", and exits 0.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf

STYLED = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}
DIMSTYLED = {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "LEADER", "TOLERANCE"}


def entity_names(entity):
    names = []
    if entity.dxf.is_supported("layer"):
        names.append(("layer", "layers", entity.dxf.get("layer", "0")))
    if entity.dxf.is_supported("linetype") and entity.dxf.hasattr("linetype"):
        names.append(("linetype", "linetypes", entity.dxf.linetype))
    kind = entity.dxftype()
    if kind in STYLED and entity.dxf.hasattr("style"):
        names.append(("style", "styles", entity.dxf.style))
    if kind in DIMSTYLED and entity.dxf.hasattr("dimstyle"):
        names.append(("dimstyle", "dimstyles", entity.dxf.dimstyle))
    if kind == "INSERT":
        names.append(("block", "blocks", entity.dxf.name))
    return names


def has(doc, table, name):
    if table == "blocks":
        return name in doc.blocks
    if table == "linetypes" and name.upper() in ("BYLAYER", "BYBLOCK"):
        return True
    return getattr(doc, table).has_entry(name)


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:
        print(f"{sys.argv[1]}: cannot read: {type(error).__name__}: {error}")
        return 2
    missing, lines = [], []
    for layer in doc.layers:
        if not has(doc, "linetypes", layer.dxf.linetype):
            missing.append(f"layer {layer.dxf.name}: linetype {layer.dxf.linetype} is not in the table")
    for block in doc.blocks:
        for entity in block:
            names = entity_names(entity)
            for what, table, name in names:
                if not has(doc, table, name):
                    missing.append(f"{entity.dxftype()} #{entity.dxf.handle}: {what} {name} is not in the table")
            for attrib in getattr(entity, "attribs", []):
                for what, table, name in entity_names(attrib):
                    if not has(doc, table, name):
                        missing.append(f"ATTRIB #{attrib.dxf.handle}: {what} {name} is not in the table")
            lines.append(f"{entity.dxf.handle} {entity.dxftype()} " + " ".join(f"{w}={n}" for w, _, n in names))
    for line in missing:
        print(line)
    if missing:
        return 1
    for layer in doc.layers:
        lines.append(f"layer {layer.dxf.name} color={layer.dxf.color} linetype={layer.dxf.linetype} "
                     f"description={layer.description}")
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
