#!/usr/bin/python3
"""Compare a saved DXF file with the drawing it was made from.

Usage: dxf_compare.py ORIGINAL SAVED

Both files are read with ezdxf (the original falls back to ezdxf's recover mode, since drawings
from other programs may be damaged; the saved file must read normally). Compared:
  - the graphical entities of every block (model space, paper spaces, block definitions), by
    handle: the same handles exist in both; each keeps its type, block, layer, colour (ACI and
    true colour), linetype, linetype scale, lineweight, invisibility and basic geometry
    (points, radii, angles, scales, texts, vertices, hatch boundary counts);
  - per block, the count of entities of each type on each layer;
  - the table records (layers, linetypes, text styles, dimension styles, block records, views,
    UCS, application ids) by name, and for layers their colour, linetype, lineweight, flags and
    plot flag.
Prints one line per difference and exits 1 when there is any, 2 when a file cannot be read,
0 (printing "same") when nothing differs. Numbers compare with a relative tolerance of 1e-9.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import math
import sys
from collections import Counter

import ezdxf
from ezdxf import recover

COMMON = ["layer", "color", "true_color", "linetype", "ltscale", "lineweight", "invisible"]
GEOMETRY = [
    "start", "end", "center", "radius", "start_angle", "end_angle", "major_axis", "ratio",
    "start_param", "end_param", "insert", "xscale", "yscale", "zscale", "rotation", "name",
    "text", "height", "width", "location", "defpoint", "defpoint2", "defpoint3", "defpoint4",
    "text_midpoint", "dimtype", "elevation", "thickness", "const_width", "closed", "flags",
    "vtx0", "vtx1", "vtx2", "vtx3", "tag", "char_height", "attachment_point", "extrusion",
    "pattern_name", "solid_fill",
]
TABLES = ["layers", "linetypes", "styles", "dimstyles", "block_records", "views", "ucs", "appids"]
LAYER_FIELDS = ["color", "true_color", "linetype", "lineweight", "flags", "plot"]


def load(path, allow_recover):
    try:
        return ezdxf.readfile(path)
    except Exception as error:  # ezdxf raises KeyError and others on damaged structure
        if not allow_recover:
            raise
        doc, _auditor = recover.readfile(path)
        return doc


def attribute(entity, key):
    if not entity.dxf.is_supported(key):
        return None
    value = entity.dxf.get(key)
    if value is None:
        try:
            value = entity.dxf.get_default(key)
        except Exception:
            value = None
    return value


def normalized(value):
    """Points, vectors and lists as tuples, so both files' values compare alike."""
    if hasattr(value, "__iter__") and not isinstance(value, (str, bytes)):
        return tuple(normalized(v) for v in value)
    return value


def close(a, b):
    if isinstance(a, tuple) and isinstance(b, tuple):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)
    return a == b


def vertices(entity):
    kind = entity.dxftype()
    try:
        if kind == "LWPOLYLINE":
            return tuple(tuple(p) for p in entity.get_points("xyseb"))
        if kind == "POLYLINE":
            return tuple(tuple(v.dxf.location) for v in entity.vertices)
        if kind == "SPLINE":
            return tuple(tuple(p) for p in entity.control_points) + tuple(tuple(p) for p in entity.fit_points)
        if kind == "HATCH":
            return (len(entity.paths),)
        if kind == "MTEXT":
            return (entity.text,)
    except Exception as error:
        return ("unreadable: " + str(error),)
    return ()


def describe(entity):
    props = {key: normalized(attribute(entity, key)) for key in COMMON + GEOMETRY}
    props["vertices"] = normalized(vertices(entity))
    return props


def entities(doc):
    """handle -> (block name, type, properties); and (block, type, layer) -> count."""
    found = {}
    counts = Counter()
    for block in doc.blocks:
        for entity in block:
            handle = entity.dxf.get("handle")
            found[handle] = (block.name, entity.dxftype(), describe(entity))
            counts[(block.name, entity.dxftype(), attribute(entity, "layer") or "0")] += 1
    return found, counts


def tables(doc):
    records = {}
    for table_name in TABLES:
        table = getattr(doc, table_name)
        for record in table:
            name = record.dxf.get("name")
            fields = {}
            if table_name == "layers":
                fields = {key: attribute(record, key) for key in LAYER_FIELDS}
            records[(table_name, name)] = fields
    return records


def compare(original, saved):
    differences = []
    old_entities, old_counts = entities(original)
    new_entities, new_counts = entities(saved)
    for handle in sorted(set(old_entities) - set(new_entities)):
        block, kind, _ = old_entities[handle]
        differences.append(f"entity #{handle} ({kind} in {block}) is missing from the saved file")
    for handle in sorted(set(new_entities) - set(old_entities)):
        block, kind, _ = new_entities[handle]
        differences.append(f"entity #{handle} ({kind} in {block}) is new in the saved file")
    for handle in sorted(set(old_entities) & set(new_entities)):
        old_block, old_kind, old_props = old_entities[handle]
        new_block, new_kind, new_props = new_entities[handle]
        if (old_block, old_kind) != (new_block, new_kind):
            differences.append(f"entity #{handle}: was {old_kind} in {old_block}, is {new_kind} in {new_block}")
            continue
        for key in old_props:
            if not close(old_props[key], new_props[key]):
                differences.append(f"entity #{handle} ({old_kind}): {key} was {old_props[key]!r}, is {new_props[key]!r}")
    for key in sorted(set(old_counts) | set(new_counts)):
        if old_counts[key] != new_counts[key]:
            block, kind, layer = key
            differences.append(f"{block}: {kind} on layer {layer}: {old_counts[key]} before, {new_counts[key]} after")
    old_tables = tables(original)
    new_tables = tables(saved)
    for key in sorted(set(old_tables) | set(new_tables), key=str):
        table, name = key
        if key not in new_tables:
            differences.append(f"{table} record {name!r} is missing from the saved file")
        elif key not in old_tables:
            differences.append(f"{table} record {name!r} is new in the saved file")
        else:
            for field, value in old_tables[key].items():
                if not close(normalized(value), normalized(new_tables[key][field])):
                    differences.append(f"{table} record {name!r}: {field} was {value!r}, is {new_tables[key][field]!r}")
    return differences


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    original_path, saved_path = sys.argv[1], sys.argv[2]
    try:
        original = load(original_path, allow_recover=True)
    except Exception as error:
        print(f"{original_path}: cannot read: {type(error).__name__}: {error}")
        return 2
    try:
        saved = load(saved_path, allow_recover=False)
    except Exception as error:
        print(f"{saved_path}: cannot read: {type(error).__name__}: {error}")
        return 2
    differences = compare(original, saved)
    for line in differences:
        print(line)
    if differences:
        return 1
    print("same")
    return 0


if __name__ == "__main__":
    sys.exit(main())
