#!/usr/bin/python3
"""Writes an R2000 drawing in a Windows code page with texts beyond ASCII, or shows those texts.

Usage: codepage_dxf.py FILE CODEC
       codepage_dxf.py --show FILE

CODEC is the Python codec of an AutoCAD code page ("cp1251", "cp932", "cp1252"): ezdxf writes
the file's bytes in it and names it in $DWGCODEPAGE ("ANSI_1251" …). A layer, a TEXT, an MTEXT
and the XDATA string of the application NWSAMPLE hold a text of that page's script.
--show prints, as ezdxf reads FILE, its $DWGCODEPAGE, the layers other than "0", then each model-space TEXT and
MTEXT with its layer and its NWSAMPLE strings, one JSON list a line. Exits 2 when FILE cannot
be read. Run it with Debian's /usr/bin/python3."""
import json
import sys

import ezdxf

SAMPLES = {"cp1251": "Стены и окна", "cp932": "壁と窓の表示", "cp1252": "Mauer Straße café"}


def write(path, codec):
    sample = SAMPLES[codec]
    doc = ezdxf.new("R2000")
    doc.encoding = codec
    doc.layers.add(sample, color=3)
    doc.appids.add("NWSAMPLE")
    model = doc.modelspace()
    text = model.add_text(sample, dxfattribs={"layer": sample})
    text.set_xdata("NWSAMPLE", [(1000, sample), (1070, 7)])
    model.add_mtext(sample + " (mtext)", dxfattribs={"layer": sample})
    doc.saveas(path)
    return 0


def show(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:
        print(f"{path}: cannot read: {type(error).__name__}: {error}")
        return 2
    print(json.dumps(["codepage", doc.header.get("$DWGCODEPAGE", "")]))
    print(json.dumps(["layers"] + sorted(layer.dxf.name for layer in doc.layers if layer.dxf.name != "0"),
                     ensure_ascii=False))
    for entity in doc.modelspace().query("TEXT MTEXT"):
        text = entity.text if entity.dxftype() == "MTEXT" else entity.dxf.text
        strings = [value for code, value in entity.get_xdata("NWSAMPLE") if code == 1000] \
            if entity.has_xdata("NWSAMPLE") else []
        print(json.dumps([entity.dxftype(), entity.dxf.layer, text] + strings, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(show(sys.argv[2]) if sys.argv[1] == "--show" else write(sys.argv[1], sys.argv[2]))
