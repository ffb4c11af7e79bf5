#!/usr/bin/python3
"""List the certification watermarks of a DXF file as another program reads them.

Usage: dxf_watermarks.py FILE

Reads FILE with ezdxf. For every watermark entity (DXF class ZOROZARIDERADOR, kept by ezdxf as
tags) of model and paper space prints
"watermark block=NAME insert=X,Y scale=X-SCALE rotation=DEGREES user=LOGIN tables=TABLES
checksum=W1,W2,W3,W4,W5 version=N" (N the record's checksum method), then one
line per entry of its certification history, newest first, "history user=LOGIN", then the
texts of the block it shows, one "text TEXT" line each. The record is read from the certification
book the entity carries. Exits 1 when the block it names is not in the file, 2 when the file
cannot be read, 0 otherwise. Run it with Debian's /usr/bin/python3, which has ezdxf.
"""
import re
import sys

import ezdxf


def number(value):
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def element(text, name):
    found = re.search(f"<{name}>(.*?)</{name}>", text, re.S)
    return found.group(1) if found else ""


def book_of(entity):
    """The certification book: the first text of the watermark's own subclass, after the
    computer name and its line break (written "^M^J" in DXF); a text too long for one group
    comes in pieces, in groups 3 before its last one in group 1."""
    own = entity.xtags.get_subclass("KnDbWatermark")
    pieces = []
    for tag in own:
        if tag.code == 3:
            pieces.append(str(tag.value))
        elif tag.code == 1:
            pieces.append(str(tag.value))
            break
    return "".join(pieces).replace("^M^J", "\n")


def main(path):
    try:
        drawing = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFError) as error:
        print(f"cannot read {path}: {error}")
        return 2
    status = 0
    for layout in drawing.layouts:
        for entity in layout:
            if entity.dxftype() != "ZOROZARIDERADOR":
                continue
            reference = entity.xtags.get_subclass("AcDbBlockReference")
            block = next(str(tag.value) for tag in reference if tag.code == 2)
            insert = next(tag.value for tag in reference if tag.code == 10)
            scale = next((float(tag.value) for tag in reference if tag.code == 41), 1.0)
            rotation = next((float(tag.value) for tag in reference if tag.code == 50), 0.0)
            book = book_of(entity)
            print(f"watermark block={block} insert={number(insert[0])},{number(insert[1])} "
                  f"scale={number(scale)} rotation={number(rotation)} "
                  f"user={element(book, 'username')} tables={element(book, 'datatable')} "
                  f"checksum={element(book, 'checksum')} version={element(book, 'watermarkversion')}")
            for entry in re.findall("<certhistoryelement>(.*?)</certhistoryelement>", book, re.S):
                print(f"history user={element(entry, 'username')}")
            shown = drawing.blocks.get(block)
            if shown is None:
                print(f"missing block {block}")
                status = 1
                continue
            for text in shown.query("TEXT MTEXT"):
                print(f"text {text.dxf.text if text.dxftype() == 'TEXT' else text.text}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
