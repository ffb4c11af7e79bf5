#!/usr/bin/python3
"""Prints a workbook as openpyxl reads it, one item a line: "sheet<TAB>name" for each sheet in
order, "cell<TAB>sheet!A1<TAB>value" for each cell holding a value (with its type: s text, n
number, f formula), "merge<TAB>sheet!A1:B2" for each merged range and "font<TAB>sheet!A1<TAB>bold size rgb"
for each cell with a value whose font is bold."""
import sys
import openpyxl

sys.stdout.reconfigure(encoding="utf-8")
book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print(f"sheet\t{sheet.title}")
for sheet in book.worksheets:
    for merged in sheet.merged_cells.ranges:
        print(f"merge\t{sheet.title}!{merged.coord}")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "f" if cell.data_type == "f" else ("s" if isinstance(cell.value, str) else "n")
            print(f"cell\t{sheet.title}!{cell.coordinate}\t{kind}\t{cell.value}")
            if cell.font is not None and cell.font.b:
                colour = cell.font.color.rgb if cell.font.color is not None else "none"
                print(f"font\t{sheet.title}!{cell.coordinate}\tbold {int(cell.font.sz or 0)} {colour}")
