"""Checks entity values of a DXF file with ezdxf: dxf_entity_values.py FILE HANDLE:NAME=VALUE ...

NAME is a DXF attribute of the entity (layer, color, lineweight, ltscale, style, height,
char_height, xscale, rotation, pattern_name, pattern_scale, pattern_angle, ...), "dstyle:CODE"
for a dimension-variable override kept in the entity's ACAD DSTYLE extended data, or "@PATH" for
a value that ezdxf keeps outside the DXF attributes (dotted attribute names and list indexes from
the entity, e.g. "@context.mtext.width" of a multileader). Numbers compare
within 1e-6, texts without case. Exit 0 when every value matches, 1 with one line per
difference, 2 when the file cannot be read.
"""
import sys

import ezdxf


def dstyle(entity, code):
    if not entity.has_xdata("ACAD"):
        return None
    tags = list(entity.get_xdata("ACAD"))
    for i, tag in enumerate(tags[:-1]):
        if tag.code == 1070 and tag.value == code:
            return tags[i + 1].value
    return None


def walk(entity, path):
    value = entity
    for step in path.split("."):
        value = value[int(step)] if step.isdigit() else getattr(value, step, None)
        if value is None:
            return None
    return value


def same(found, wanted):
    try:
        return abs(float(found) - float(wanted)) <= 1e-6
    except (TypeError, ValueError):
        return str(found).lower() == wanted.lower()


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFStructureError) as error:
        print(error)
        return 2
    failures = []
    for check in sys.argv[2:]:
        handle, rest = check.split(":", 1)
        name, wanted = rest.split("=", 1)
        entity = doc.entitydb.get(handle)
        if entity is None:
            failures.append(f"{handle}: no entity")
            continue
        if name.startswith("dstyle:"):
            found = dstyle(entity, int(name.split(":", 1)[1]))
        elif name.startswith("@"):
            found = walk(entity, name[1:])
        else:
            found = entity.dxf.get(name)
        if not same(found, wanted):
            failures.append(f"{handle} {entity.dxftype()} {name}: {found!r}, expected {wanted}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
