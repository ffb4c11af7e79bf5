"""Prints the model-space entity types of a DXF file in draw order, blank-separated."""
import sys

import ezdxf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    print(" ".join(e.dxftype() for e in doc.modelspace().entities_in_redraw_order()))


if __name__ == "__main__":
    main()
