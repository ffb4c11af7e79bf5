#!/usr/bin/python3
"""Writes a large drawing with ezdxf, so the benchmark's input is not our writer's output.

Usage: make_large_dxf.py OUTPUT [COUNT] [--varied]   (COUNT entities, 500000 by default)

A mix of lines, circles, arcs, lightweight polylines, texts and block references in model space.
Plain, they lie on a few layers (24 distinct symbologies). With --varied they vary as real
drawings do: layers, colours, linetypes, lineweights and text styles combine into about
1.8 * COUNT ** 0.74 distinct symbologies (about 3,000 at 25,000 entities, 30,000 at 500,000),
so the grouping of a check meets as many groups as real work gives it.
Run with Debian's /usr/bin/python3, which has ezdxf.
"""
import argparse

import ezdxf

KINDS = 6
COLOURS = [256, 1, 2, 3, 4, 5, 6, 7, 8, 30]
LINETYPES = ["BYLAYER", "CONTINUOUS", "DASHED", "HIDDEN", "CENTER"]
WEIGHTS = [-1, 13, 25, 35, 50, 70]
TEXT_STYLES = ["Standard", "NOTES", "TITLES"]


def plain_attribs(i):
    return {"layer": f"LAYER{i % 8}"}, i % KINDS


def varied_symbologies(count, layers):
    """The attributes of each distinct symbology, spread over every combination."""
    wanted = max(1, round(1.8 * count ** 0.74))
    combinations = KINDS * len(layers) * len(COLOURS) * len(LINETYPES) * len(WEIGHTS)
    step = 7919  # a prime that shares no factor with the number of combinations
    chosen = []
    for n in range(min(wanted, combinations)):
        k = (n * step) % combinations
        k, kind = divmod(k, KINDS)
        k, layer = divmod(k, len(layers))
        k, colour = divmod(k, len(COLOURS))
        weight, linetype = divmod(k, len(LINETYPES))
        chosen.append(({"layer": layers[layer], "color": COLOURS[colour], "linetype": LINETYPES[linetype],
                        "lineweight": WEIGHTS[weight]}, kind))
    return chosen


def main():
    parser = argparse.ArgumentParser(description="Writes a large drawing with ezdxf for the benchmarks.")
    parser.add_argument("output")
    parser.add_argument("count", nargs="?", type=int, default=500000)
    parser.add_argument("--varied", action="store_true")
    args = parser.parse_args()
    out, count, varied = args.output, args.count, args.varied
    doc = ezdxf.new("R2018", setup=varied)
    layers = [f"LAYER{i}" for i in range(8)]
    if varied:
        # Names as drawings have them: grouped by discipline, in mixed case.
        layers = [f"{part}-{name}-{i:02d}" for part in ("A", "S", "M", "E", "c")
                  for name in ("Wall", "DOOR", "Grid", "anno", "Equip", "pipe") for i in range(8)]
        for style in TEXT_STYLES[1:]:
            doc.styles.add(style, font="arial.ttf")
    for i, name in enumerate(layers):
        doc.layers.add(name, color=i % 7 + 1)
    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    symbologies = varied_symbologies(count, layers) if varied else None
    msp = doc.modelspace()
    for i in range(count):
        x, y = (i % 1000) * 10.0, (i // 1000) * 10.0
        if symbologies:
            # Scattered over the drawing, as a symbology's entities are.
            attribs, kind = symbologies[(i * 104729) % len(symbologies)]
            attribs = dict(attribs)
        else:
            attribs, kind = plain_attribs(i)
        if kind == 0:
            msp.add_line((x, y), (x + 5, y + 5), dxfattribs=attribs)
        elif kind == 1:
            msp.add_circle((x, y), 2.5, dxfattribs=attribs)
        elif kind == 2:
            msp.add_arc((x, y), 3, 10, 200, dxfattribs=attribs)
        elif kind == 3:
            msp.add_lwpolyline([(x, y), (x + 4, y), (x + 4, y + 4)], dxfattribs=attribs)
        elif kind == 4:
            if symbologies:
                attribs["style"] = TEXT_STYLES[i % len(TEXT_STYLES)]
            msp.add_text(f"T{i}", dxfattribs={**attribs, "insert": (x, y), "height": 1.0})
        else:
            msp.add_blockref("MARK", (x, y), dxfattribs=attribs)
    doc.saveas(out)


if __name__ == "__main__":
    main()
