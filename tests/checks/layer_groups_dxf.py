#!/usr/bin/python3
"""Lists a drawing's layers and layer groups (layer filters as the host keeps them).

Usage: layer_groups_dxf.py list FILE

"layer NAME" for each layer, "filter PATH layers=NAME,..." for each group (PATH the names
from the top-level group down, joined with "/"), then "current PATH" (the ACLYCURRENTFILTER
record), read with ezdxf. Run it with Debian's /usr/bin/python3."""
import sys

import ezdxf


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
    list_filters(sys.argv[2])
