#!/usr/bin/python3
"""List the entities of a DXF file's model space with the properties drafting gives them.

Usage: dxf_entities.py FILE

One line per entity, in drawing order: its type, then key=value for the layer, colour (ACI),
linetype, linetype scale and lineweight, and by type: the text style and height (TEXT, MTEXT),
the block name, X scale and rotation (INSERT), the pattern name, angle and scale (HATCH; for a
user-defined pattern the spacing and double flag). Numbers are written with up to six
decimals. A name that an entity uses but the file's tables do not hold is listed on a line
"missing TABLE NAME", and then the script exits 1. Exits 2 when the file cannot be read.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf


def number(value):
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFError) as error:
        print(error)
        return 2
    missing = []

    def check(table, label, name):
        if name and name.upper() not in ("BYLAYER", "BYBLOCK") and name not in table:
            missing.append(f"missing {label} {name}")

    for entity in doc.modelspace():
        d = entity.dxf
        fields = [entity.dxftype(), f"layer={d.layer}", f"color={d.get('color', 256)}",
                  f"linetype={d.get('linetype', 'BYLAYER')}", f"ltscale={number(d.get('ltscale', 1.0))}",
                  f"lineweight={d.get('lineweight', -1)}"]
        check(doc.layers, "layer", d.layer)
        check(doc.linetypes, "linetype", d.get("linetype"))
        kind = entity.dxftype()
        if kind in ("TEXT", "MTEXT"):
            height = d.height if kind == "TEXT" else d.char_height
            fields += [f"style={d.get('style', 'Standard')}", f"height={number(height)}"]
            check(doc.styles, "style", d.get("style"))
        elif kind == "INSERT":
            fields += [f"name={d.name}", f"xscale={number(d.get('xscale', 1.0))}",
                       f"rotation={number(d.get('rotation', 0.0))}"]
            if d.name not in doc.blocks:
                missing.append(f"missing block {d.name}")
        elif kind == "HATCH":
            fields += [f"pattern={d.pattern_name}", f"angle={number(d.get('pattern_angle', 0.0))}"]
            if d.pattern_type == 0:
                fields += [f"spacing={number(d.get('pattern_scale', 1.0))}", f"double={d.get('pattern_double', 0)}"]
            else:
                fields += [f"scale={number(d.get('pattern_scale', 1.0))}"]
        print(" ".join(fields))
    for line in missing:
        print(line)
    return 1 if missing else 0


sys.exit(main())
