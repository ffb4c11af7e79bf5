#!/usr/bin/python3
"""Prints what the custom report export wrote, as openpyxl reads it, one item a line:
"cell<TAB>sheet!A1<TAB>type<TAB>value" (type s text, n number, f formula), "merge<TAB>sheet!A1:B2",
"comment<TAB>sheet!A1<TAB>text", "border<TAB>sheet!A1<TAB>style" for each right border on rows 6
and 1024, and "width<TAB>sheet!A<TAB>width" for each sized column."""
import sys
import openpyxl

sys.stdout.reconfigure(encoding="utf-8")
book = openpyxl.load_workbook(sys.argv[1])
for index, sheet in enumerate(book.worksheets, start=1):
    name = str(index)
    for merged in sheet.merged_cells.ranges:
        print(f"merge\t{name}!{merged.coord}")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.comment is not None:
                print(f"comment\t{name}!{cell.coordinate}\t{cell.comment.text}")
            if cell.row in (6, 1024) and cell.border.right is not None and cell.border.right.style:
                print(f"border\t{name}!{cell.coordinate}\t{cell.border.right.style}")
            if cell.value is None:
                continue
            kind = "f" if cell.data_type == "f" else ("s" if isinstance(cell.value, str) else "n")
            print(f"cell\t{name}!{cell.coordinate}\t{kind}\t{cell.value}")
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.customWidth:
            print(f"width\t{name}!{letter}\t{dimension.width:g}")
