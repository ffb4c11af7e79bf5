#!/usr/bin/python3
"""Print the object a DXF file's named-objects dictionary holds under a key.

Usage: dxf_named_object.py FILE KEY

Reads FILE with ezdxf. Prints one line per subclass of the object under KEY in the root
dictionary, after the first (the object's own header): "SUBCLASS code=value code=value ...",
values as ezdxf reads them (numbers with up to six decimals). Objects of classes ezdxf does not
know (a plug-in's) are read as their stored tags. Exits 1 when the dictionary has no KEY, 2 when
the file cannot be read.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

from drawingfile import read_or_exit


def text(value):
    if isinstance(value, float):
        return f"{value:.6f}".rstrip("0").rstrip(".")
    return str(value)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    doc = read_or_exit(sys.argv[1])
    key = sys.argv[2]
    if key not in doc.rootdict:
        print(f"no {key} in the named-objects dictionary")
        return 1
    entity = doc.rootdict[key]
    subclasses = getattr(entity, "xtags", None)
    if subclasses is None:
        print(f"{key} is a {entity.dxftype()}, not a plug-in's object")
        return 1
    for subclass in subclasses.subclasses[1:]:
        tags = list(subclass)
        name = tags[0].value if tags and tags[0].code == 100 else ""
        print(" ".join([name] + [f"{tag.code}={text(tag.value)}" for tag in tags[1:]]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
