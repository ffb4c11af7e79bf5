#!/usr/bin/python3
"""The quick check written with ezdxf, the peer of quickcheck_bench.

Usage: quickcheck_peer.py DRAWING

Loads the drawing, groups model space's entities by element class, layer, colour, linetype and
lineweight, matches each group against the feature list (the first three quarters of the
drawing's layer names in sorted order, each with a Linear, a Text and a Block feature that
require that layer and colour by layer), and lists every entity of an unmatched group with its
handle, layer and reference point. Prints "load_seconds check_seconds entities errors groups".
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
    groups = {}
    entities = 0
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind in SET_ASIDE:
            continue
        entities += 1
        element_class = CLASSES.get(kind, -9999)
        dxf = entity.dxf
        key = (element_class, dxf.get("layer", "0"), dxf.get("color", 256), dxf.get("linetype", "BYLAYER"),
               dxf.get("lineweight", -1))
        groups.setdefault(key, []).append(entity)
    errors = []
    for (element_class, layer, colour, _linetype, _weight), members in groups.items():
        if element_class == -9999:
            continue
        if colour == 256 and (element_class, layer) in features:
            continue
        for entity in members:
            x, y = reference_point(entity)
            errors.append((entity.dxf.handle, layer, x, y))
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
