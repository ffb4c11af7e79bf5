#!/usr/bin/python3
"""The quick check written with ezdxf, the peer of quickcheck_bench.

Usage: quickcheck_peer.py DRAWING

Loads the drawing, counts model space's entities by type (keeping their handles), groups them by
element class, layer, colour, linetype and lineweight, keeps each group's handles by element
class, matches each group against the feature list (the first three quarters of the drawing's
layer names in sorted order, each with a Linear, a Text and a Block feature that require that
layer and colour by layer), summarises each group (match, description, count, handles), and
lists every entity of an unmatched group with its handle, layer, reference point, element class
and description, as the quick check does. Prints
"load_seconds check_seconds entities errors groups".
Run with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys
import time

import ezdxf

CLASSES = {
    "INSERT": 0,
    "LINE": 1, "LWPOLYLINE": 1, "POLYLINE": 1, "CIRCLE": 1, "ARC": 1, "ELLIPSE": 1, "SPLINE": 1, "MLINE": 1,
    "TEXT": 3, "MTEXT": 3, "ATTDEF": 3,
    "DIMENSION": 6, "ARC_DIMENSION": 6,
    "LEADER": 7, "MULTILEADER": 7,
    "HATCH": 8,
    "SOLID": 9,
}
SET_ASIDE = {"VIEWPORT"}


def feature_list(doc):
    layers = sorted(layer.dxf.name for layer in doc.layers)
    kept = layers[: len(layers) * 3 // 4]
    return {(element_class, name) for name in kept for element_class in (0, 1, 3)}


def reference_point(entity):
    for attribute in ("start", "insert", "center", "defpoint"):
        if entity.dxf.hasattr(attribute):
            point = entity.dxf.get(attribute)
            return f"{point[0]:.3f}", f"{point[1]:.3f}"
    return "", ""


def quick_check(doc, features):
    types = {}
    groups = {}
    entities = 0
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind in SET_ASIDE:
            continue
        entities += 1
        dxf = entity.dxf
        types.setdefault(kind, []).append(dxf.handle)
        element_class = CLASSES.get(kind, -9999)
        key = (element_class, dxf.get("layer", "0"), dxf.get("color", 256), dxf.get("linetype", "BYLAYER"),
               dxf.get("lineweight", -1))
        groups.setdefault(key, []).append(entity)
    by_class = {}
    summaries = []
    errors = []
    for (element_class, layer, colour, linetype, weight), members in groups.items():
        handles = [entity.dxf.handle for entity in members]
        by_class.setdefault(element_class, []).extend(handles)
        if element_class == -9999:
            continue
        matched = colour == 256 and (element_class, layer) in features
        description = f"Object type: {element_class}, Layer: {layer},Color: {colour}, Weight: {weight}, Style: {linetype}"
        summaries.append((matched, description, len(members), handles))
        if matched:
            continue
        for entity in members:
            x, y = reference_point(entity)
            errors.append((entity.dxf.handle, layer, x, y, str(element_class),
                           f"Acad Type:{entity.dxftype()};{description}"))
    return entities, errors, len(groups)


def main():
    start = time.perf_counter()
    doc = ezdxf.readfile(sys.argv[1])
    loaded = time.perf_counter()
    entities, errors, groups = quick_check(doc, feature_list(doc))
    checked = time.perf_counter()
    print(f"{loaded - start:.6f} {checked - loaded:.6f} {entities} {len(errors)} {groups}")


if __name__ == "__main__":
    main()
