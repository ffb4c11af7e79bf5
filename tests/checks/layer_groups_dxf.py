#!/usr/bin/python3
"""Writes a discipline template drawing with layers and layer groups, or lists a drawing's.

Usage: layer_groups_dxf.py write FILE | layer_groups_dxf.py list FILE

write: the layers A-DOOR, A-WALL, S-BEAM and M-DUCT and the layer groups Arch (A-DOOR) with the
nested group Doors (A-DOOR), and Struct (S-BEAM), stored as the host keeps layer filters: one
XRECORD per top-level filter in the layer table's extension dictionary "ACLYDICTIONARY".
list: "layer NAME" for each layer, "filter PATH layers=NAME,..." for each group (PATH the names
from the top-level group down, joined with "/"), then "current PATH" (the ACLYCURRENTFILTER
record), read with ezdxf. Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf


def write(path):
    doc = ezdxf.new("R2018")
    for name, colour in [("A-DOOR", 1), ("A-WALL", 2), ("S-BEAM", 3), ("M-DUCT", 4)]:
        doc.layers.add(name, color=colour)
    filters = doc.layers.head.new_extension_dict().dictionary.add_new_dict("ACLYDICTIONARY")
    door = doc.layers.get("A-DOOR").dxf.handle
    beam = doc.layers.get("S-BEAM").dxf.handle
    filters.add_xrecord("*A1").extend([(1, "AcLyLayerGroup"), (1, "Arch"), (90, 1), (330, door), (90, 1),
                                       (1, "AcLyLayerGroup"), (1, "Doors"), (90, 1), (330, door), (90, 0)])
    filters.add_xrecord("*A2").extend([(1, "AcLyLayerGroup"), (1, "Struct"), (90, 1), (330, beam), (90, 0)])
    doc.saveas(path)


def list_filters(path):
    doc = ezdxf.readfile(path)
    names = {layer.dxf.handle: layer.dxf.name for layer in doc.layers}
    for layer in doc.layers:
        print("layer", layer.dxf.name)
    if not doc.layers.head.has_extension_dict:
        return
    xdict = doc.layers.head.get_extension_dict()
    groups = xdict.get("ACLYDICTIONARY")
    for _, record in (groups.items() if groups else []):
        tags = iter(record.tags)

        def read(parent):
            next(tags)  # the class name
            name = parent + next(tags).value
            layers = [names.get(next(tags).value, "?") for _ in range(next(tags).value)]
            print("filter", name, "layers=" + ",".join(layers))
            for _ in range(next(tags).value):
                read(name + "/")

        read("")
    current = xdict.get("ACLYCURRENTFILTER")
    if current is not None:
        print("current", "/".join(tag.value for tag in current.tags))


if __name__ == "__main__":
    (write if sys.argv[1] == "write" else list_filters)(sys.argv[2])
