#!/usr/bin/python3
"""List a DXF file's entities with their properties, and check that every name they use resolves.

Usage: dxf_entities.py FILE

Reads FILE with ezdxf. Prints one line per entity of every block (model and paper space
included, each block in drawing order; a block reference's attributes follow it):
"HANDLE TYPE layer=... color=N linetype=... ltscale=N lineweight=N", then by type: the text
style (when the entity names one) and height (TEXT, MTEXT, ATTRIB, ATTDEF), the dimension style
when named (dimensions, leaders, tolerances), the block name, X scale and rotation (INSERT), the pattern name, angle and scale
(HATCH; for a user-defined pattern the spacing and double flag). Names may hold blanks; numbers
are written with up to six decimals. Then one line per layer, "layer NAME color=N linetype=NAME
description=TEXT".
Every layer, linetype, text style, dimension style and block an entity names, and each layer's
linetype, must be a record of the matching table, and no layer of a drawing that holds plot style
names may point at none (handle 0): each one that is not gives a line
"missing TABLE NAME (WHERE)" after the list, and the script exits 1. Exits 2 when the file
cannot be read, 0 otherwise.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf

STYLED = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}
DIMSTYLED = {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "LEADER", "TOLERANCE"}


def number(value):
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def value(entity, key, default):
    return entity.dxf.get(key, default) if entity.dxf.is_supported(key) else default


def fields(entity):
    """(key, shown value, table, name to resolve or None) of the entity's properties."""
    kind = entity.dxftype()
    result = [("layer", value(entity, "layer", "0"), "layers", value(entity, "layer", "0")),
              ("color", value(entity, "color", 256), None, None),
              ("linetype", value(entity, "linetype", "BYLAYER"), "linetypes", value(entity, "linetype", None)),
              ("ltscale", number(value(entity, "ltscale", 1.0)), None, None),
              ("lineweight", value(entity, "lineweight", -1), None, None)]
    if kind in STYLED:
        height = value(entity, "char_height" if kind == "MTEXT" else "height", 0.0)
        if entity.dxf.hasattr("style"):
            result.append(("style", entity.dxf.style, "styles", entity.dxf.style))
        result.append(("height", number(height), None, None))
    if kind in DIMSTYLED and entity.dxf.hasattr("dimstyle"):
        result.append(("dimstyle", entity.dxf.dimstyle, "dimstyles", entity.dxf.dimstyle))
    if kind == "INSERT":
        result += [("block", entity.dxf.name, "blocks", entity.dxf.name),
                   ("xscale", number(value(entity, "xscale", 1.0)), None, None),
                   ("rotation", number(value(entity, "rotation", 0.0)), None, None)]
    if kind == "HATCH":
        result += [("pattern", entity.dxf.pattern_name, None, None),
                   ("angle", number(value(entity, "pattern_angle", 0.0)), None, None)]
        if entity.dxf.pattern_type == 0:
            result += [("spacing", number(value(entity, "pattern_scale", 1.0)), None, None),
                       ("double", value(entity, "pattern_double", 0), None, None)]
        else:
            result.append(("scale", number(value(entity, "pattern_scale", 1.0)), None, None))
    return result


def resolves(doc, table, name):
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
    lines, missing = [], []

    def listed(entity):
        properties = fields(entity)
        lines.append(f"{entity.dxf.handle} {entity.dxftype()} " + " ".join(f"{k}={v}" for k, v, _, _ in properties))
        for key, _, table, name in properties:
            if table and name and not resolves(doc, table, name):
                missing.append(f"missing {key} {name} ({entity.dxftype()} #{entity.dxf.handle})")

    for block in doc.blocks:
        for entity in block:
            listed(entity)
            for attrib in getattr(entity, "attribs", []):
                listed(attrib)
    # ezdxf makes up the dictionary of plot style names for a drawing without one.
    with open(sys.argv[1], "rb") as file:
        has_plot_styles = b"\nACAD_PLOTSTYLENAME" in file.read()
    for layer in doc.layers:
        lines.append(f"layer {layer.dxf.name} color={layer.dxf.color} linetype={layer.dxf.linetype} "
                     f"description={layer.description}")
        if not resolves(doc, "linetypes", layer.dxf.linetype):
            missing.append(f"missing linetype {layer.dxf.linetype} (layer {layer.dxf.name})")
        if has_plot_styles and layer.dxf.get("plotstyle_handle") == "0":
            missing.append(f"missing plotstyle 0 (layer {layer.dxf.name})")
    print("\n".join(lines + missing))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
