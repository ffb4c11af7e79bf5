#!/usr/bin/python3
"""Writes the certification block library of the default set-up, keeping one that exists.

make_watermark_library.py LIBRARY.dxf

The library holds the two blocks certification places: CERTIFIED, the watermark a certified
drawing shows, and MARKER, the cell that reserves a place for it. CERTIFIED's texts hold the
placeholders the server configuration names (prepare-default.sh), which certification replaces
in each watermark's own copy of the block: the certifier, the date, the feature tables, the
achieved and the required conformance, and the lock word. An organisation replaces this file
with its own."""
import os
import sys

import ezdxf

PLACEHOLDERS = {
    "user": "#USER#",
    "date": "#DATE#",
    "tables": "#TABLES#",
    "achieved": "#ACHIEVED#",
    "required": "#REQUIRED#",
    "locked": "LOCKED",
}

path = sys.argv[1]
if not os.path.exists(path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    drawing = ezdxf.new("R2018", setup=False)
    drawing.units = ezdxf.units.MM

    watermark = drawing.blocks.new("CERTIFIED")
    watermark.add_lwpolyline([(0, 0), (80, 0), (80, 36), (0, 36)], close=True)
    watermark.add_text("CERTIFIED", height=5, dxfattribs={"insert": (4, 28)})
    watermark.add_text(PLACEHOLDERS["locked"], height=2.5, dxfattribs={"insert": (60, 29)})
    watermark.add_text(f"By {PLACEHOLDERS['user']} on {PLACEHOLDERS['date']}", height=2.5,
                       dxfattribs={"insert": (4, 21)})
    watermark.add_text(f"Conformance {PLACEHOLDERS['achieved']} (required {PLACEHOLDERS['required']})",
                       height=2.5, dxfattribs={"insert": (4, 15)})
    watermark.add_mtext(f"Feature tables:\\P{PLACEHOLDERS['tables']}",
                        dxfattribs={"insert": (4, 10), "char_height": 2.5, "width": 72})

    marker = drawing.blocks.new("MARKER")
    marker.add_lwpolyline([(0, 0), (80, 0), (80, 36), (0, 36)], close=True)
    marker.add_line((0, 0), (80, 36))
    marker.add_line((0, 36), (80, 0))

    drawing.saveas(path)
