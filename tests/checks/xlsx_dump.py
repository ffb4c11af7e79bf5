#!/usr/bin/python3
"""Print a spreadsheet's sheets and cell values as JSON, for tests to compare.

Usage: xlsx_dump.py [--styles] [--formulas] FILE

Reads FILE (.xlsx or .xlsm) with openpyxl and prints one JSON object:
  {"sheets": [{"name": ..., "cells": {"A1": value, ...}, "merged": ["A1:B2", ...],
               "columns": {"A": width, ...}}, ...]}
in sheet order. Values are numbers, texts, booleans or ISO dates; formulas appear as their
text ("=SUM(A1:A3)"). Empty cells are left out. With --styles each sheet also has "styles":
{"A1": {"bold": …, "italic": …, "size": …, "color": "FFRRGGBB", "fill": "FFRRGGBB"}} for cells
whose style is not the default. With --formulas each sheet also has "formulas": the cells that
hold a formula ("A1", ...), not a text, and "quoted": the cells with a value whose number format
is text ("@"), which keeps it text when it is edited. Exits 2 when the file cannot be read.
Run it with Debian's /usr/bin/python3, which has openpyxl.
"""
import argparse
import datetime
import json
import sys

import openpyxl


def value_of(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def colour(c):
    return c.rgb if c is not None and c.type == "rgb" and isinstance(c.rgb, str) else None


def style_of(cell):
    font = cell.font
    style = {}
    if font.b:
        style["bold"] = True
    if font.i:
        style["italic"] = True
    if font.sz is not None and float(font.sz) != 11.0:
        style["size"] = float(font.sz)
    if colour(font.color):
        style["color"] = colour(font.color)
    fill = cell.fill
    if fill is not None and fill.fill_type == "solid" and colour(fill.fgColor):
        style["fill"] = colour(fill.fgColor)
    return style


def main():
    parser = argparse.ArgumentParser(description="Dump a spreadsheet as JSON.")
    parser.add_argument("file")
    parser.add_argument("--styles", action="store_true")
    parser.add_argument("--formulas", action="store_true")
    args = parser.parse_args()
    try:
        workbook = openpyxl.load_workbook(args.file, keep_vba=args.file.lower().endswith(".xlsm"))
    except Exception as error:
        print(f"{args.file}: cannot read: {type(error).__name__}: {error}", file=sys.stderr)
        return 2
    sheets = []
    for sheet in workbook.worksheets:
        cells = {}
        styles = {}
        formulas = []
        quoted = []
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    cells[cell.coordinate] = value_of(cell)
                if cell.data_type == "f":
                    formulas.append(cell.coordinate)
                if cell.value is not None and cell.number_format == "@":
                    quoted.append(cell.coordinate)
                if args.styles:
                    style = style_of(cell)
                    if style:
                        styles[cell.coordinate] = style
        entry = {
            "name": sheet.title,
            "cells": cells,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "columns": {key: dim.width for key, dim in sorted(sheet.column_dimensions.items()) if dim.width},
        }
        if args.styles:
            entry["styles"] = styles
        if args.formulas:
            entry["formulas"] = formulas
            entry["quoted"] = quoted
        sheets.append(entry)
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False, indent=1, sort_keys=False)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
