#!/usr/bin/python3
"""Compare a drawing inserted as a block with the drawing it was inserted from.

Usage: dxf_inserted.py SOURCE SAVED BLOCK TARGET

SOURCE was inserted as block BLOCK into TARGET, which was saved as SAVED; each is read with
ezdxf. The entities of BLOCK in SAVED are compared, in order, with the model space entities of
SOURCE: each keeps its type and every DXF attribute it has (numbers with a relative tolerance of
1e-9; the names of layers, linetypes, text and dimension styles without regard to case, as the
target spells its records), its extended data, its attributes and vertices; a handle-valued
attribute names an object of the same type (or none in both); a block reference or dimension
names a block whose entities compare the same way (an anonymous block may be renamed). Every
layer, linetype, text style and dimension style the compared entities name is in SAVED with the
main values TARGET's record of that name has, or SOURCE's when TARGET had none (records merge by
name). ezdxf's
audit of SAVED finds no error. Prints one line per difference and exits 1 when there is any, 0
(printing "same" and the number of entities compared) when nothing differs.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import math
import sys

import ezdxf

OWNERS = {"handle", "owner"}
NAMES = {"layer", "linetype", "style", "dimstyle", "text_style"}
# The table of the records an attribute names.
RECORDS = {"layer": "layers", "linetype": "linetypes", "style": "styles", "dimstyle": "dimstyles"}
# What a record keeps: compared where both drawings write it (a saved drawing writes defaults
# another program may leave out).
FIELDS = {"layers": ["color", "true_color", "linetype", "lineweight", "flags"], "linetypes": ["description"],
          "styles": ["font", "height", "width", "oblique", "bigfont"], "dimstyles": ["dimtxt", "dimasz", "dimscale", "dimexo", "dimgap"]}
BLOCK_NAMES = {("INSERT", "name"), ("DIMENSION", "geometry"), ("ARC_DIMENSION", "geometry"),
               ("LARGE_RADIAL_DIMENSION", "geometry")}


def is_handle(entity, key):
    definition = entity.DXFATTRIBS.get(key)
    code = definition.code if definition is not None else 0
    return code == 105 or 320 <= code <= 369 or 390 <= code <= 399 or 480 <= code <= 481


def same_value(a, b):
    if a is None or b is None or isinstance(a, str) or isinstance(b, str):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-12)
    if hasattr(a, "__iter__") and hasattr(b, "__iter__"):
        a, b = list(a), list(b)
        return len(a) == len(b) and all(same_value(x, y) for x, y in zip(a, b))
    return a == b


class Compare:
    def __init__(self, source, saved, target):
        self.source, self.saved, self.target = source, saved, target
        self.named = {table: set() for table in RECORDS.values()}
        self.differences = []
        self.compared = 0
        self.blocks_done = set()

    def differ(self, where, what):
        self.differences.append(f"{where}: {what}")

    def kind_of(self, doc, handle):
        if handle in (None, "", "0"):
            return None
        entity = doc.entitydb.get(handle)
        return entity.dxftype() if entity is not None else "missing"

    def entities(self, where, ours, theirs):
        ours, theirs = list(ours), list(theirs)
        if len(ours) != len(theirs):
            self.differ(where, f"{len(theirs)} entities, the source has {len(ours)}")
        for i, (a, b) in enumerate(zip(ours, theirs)):
            self.entity(f"{where}[{i}] {a.dxftype()}", a, b)

    def entity(self, where, a, b):
        self.compared += 1
        if a.dxftype() != b.dxftype():
            self.differ(where, f"is {b.dxftype()}")
            return
        ours, theirs = a.dxf.all_existing_dxf_attribs(), b.dxf.all_existing_dxf_attribs()
        for key in sorted(set(ours) | set(theirs)):
            if key in OWNERS:
                continue
            x, y = ours.get(key), theirs.get(key)
            if (a.dxftype(), key) in BLOCK_NAMES:
                self.block(f"{where}.{key}", x, y)
            elif is_handle(a, key):
                if self.kind_of(self.source, x) != self.kind_of(self.saved, y):
                    self.differ(where, f"{key} names {self.kind_of(self.saved, y)}, the source's {self.kind_of(self.source, x)}")
            elif key in NAMES and isinstance(x, str) and isinstance(y, str):
                if key in RECORDS:
                    self.named[RECORDS[key]].add(x)
                if x.casefold() != y.casefold():
                    self.differ(where, f"{key} {y!r}, the source's {x!r}")
            elif not same_value(x, y):
                self.differ(where, f"{key} {y!r}, the source's {x!r}")
        self.xdata(where, a, b)
        if a.dxftype() == "INSERT":
            self.entities(f"{where}.attribs", a.attribs, b.attribs)
        if a.dxftype() == "POLYLINE":
            self.entities(f"{where}.vertices", a.vertices, b.vertices)

    def xdata(self, where, a, b):
        ours = a.xdata.data if a.xdata else {}
        theirs = b.xdata.data if b.xdata else {}
        if sorted(ours) != sorted(theirs):
            self.differ(where, f"xdata of {sorted(theirs)}, the source's of {sorted(ours)}")
            return
        for app in ours:
            x, y = list(ours[app]), list(theirs[app])
            plain = lambda tags: [(t.code, t.value) for t in tags if t.code != 1005]
            if len(x) != len(y) or not same_value([v for _, v in plain(x)], [v for _, v in plain(y)]) or \
                    [c for c, _ in plain(x)] != [c for c, _ in plain(y)]:
                self.differ(where, f"xdata {app} {plain(y)}, the source's {plain(x)}")

    def block(self, where, ours, theirs):
        if ours is None or theirs is None:
            if ours != theirs:
                self.differ(where, f"names {theirs!r}, the source {ours!r}")
            return
        a, b = self.source.blocks.get(ours), self.saved.blocks.get(theirs)
        if a is None or b is None:
            if (a is None) != (b is None):
                self.differ(where, f"block {theirs!r} {'missing' if b is None else 'there'}, the source's {ours!r}")
            return
        if not ours.startswith("*") and ours.casefold() != theirs.casefold():
            self.differ(where, f"names block {theirs!r}, the source {ours!r}")
        if (ours, theirs) in self.blocks_done:
            return
        self.blocks_done.add((ours, theirs))
        self.entities(f"block {theirs}", a, b)

    def records(self):
        for table, names in self.named.items():
            for name in sorted(names):
                if name.casefold() in ("bylayer", "byblock"):
                    continue
                record = record_of(self.saved, table, name)
                had = record_of(self.target, table, name)
                expected = had if had is not None else record_of(self.source, table, name)
                if expected is None:  # a name neither drawing has a record of
                    continue
                if record is None:
                    self.differ(f"{table} {name}", "missing")
                    continue
                for key in FIELDS[table]:
                    if not record.dxf.is_supported(key):
                        continue
                    x, y = expected.dxf.get(key), record.dxf.get(key)
                    if isinstance(x, str) and isinstance(y, str):
                        x, y = x.casefold(), y.casefold()
                    if x is not None and y is not None and not same_value(x, y):
                        self.differ(f"{table} {name}", f"{key} {y!r}, {'the target' if had is not None else 'the source'}'s {x!r}")


def record_of(doc, table, name):
    records = getattr(doc, table)
    return records.get(name) if records.has_entry(name) else None


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, saved, target = (ezdxf.readfile(path) for path in (sys.argv[1], sys.argv[2], sys.argv[4]))
    block = saved.blocks.get(sys.argv[3])
    compare = Compare(source, saved, target)
    if block is None:
        compare.differ("saved", f"no block {sys.argv[3]}")
    else:
        compare.entities(f"block {sys.argv[3]}", source.modelspace(), block)
        compare.records()
    for error in saved.audit().errors:
        compare.differ("audit", str(error.message))
    for line in compare.differences[:50]:
        print(line)
    if compare.differences:
        sys.exit(1)
    print("same", compare.compared)


if __name__ == "__main__":
    main()
