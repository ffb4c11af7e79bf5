#!/usr/bin/python3
"""Writes the default set-up's discipline template drawing: layers and layer groups.

Usage: make_discipline_template.py FILE

The layers A-DOOR, A-WALL, S-BEAM and M-DUCT and the layer groups Arch (A-DOOR) with the nested
group Doors (A-DOOR), and Struct (S-BEAM), stored as the host keeps layer filters: one XRECORD
per top-level filter in the layer table's extension dictionary "ACLYDICTIONARY". Run it with
Debian's /usr/bin/python3 (ezdxf)."""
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


if __name__ == "__main__":
    write(sys.argv[1])
