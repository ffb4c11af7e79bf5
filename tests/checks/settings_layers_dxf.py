#!/usr/bin/python3
"""Write a drawing whose layers are given, with the linetypes of the default standard.

Usage: settings_layers_dxf.py FILE LAYER...

Each LAYER is "NAME|COLOR|LINETYPE|LINEWEIGHT|DESCRIPTION" (a negative colour for a layer that is
off, a lineweight in hundredths of a millimetre, -3 for the default). The drawing (R2018) holds the linetypes DASHED and HIDDEN with
the patterns and descriptions of the default set-up's standard, the layers and one line on each.
Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import sys

import ezdxf


def main(path, layers):
    doc = ezdxf.new("R2018")
    for name, pattern, description in (("DASHED", [0.75, 0.5, -0.25], "Dashed __ __ __ __"),
                                       ("HIDDEN", [0.375, 0.25, -0.125], "Hidden _ _ _ _ _")):
        if name in doc.linetypes:
            doc.linetypes.remove(name)
        doc.linetypes.add(name, pattern=pattern, description=description)
    msp = doc.modelspace()
    for index, spec in enumerate(layers):
        name, color, linetype, lineweight, description = spec.split("|")
        layer = doc.layers.add(name, color=abs(int(color)), linetype=linetype, lineweight=int(lineweight))
        layer.description = description
        if int(color) < 0:
            layer.off()
        msp.add_line((0, index), (10, index), dxfattribs={"layer": name})
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
