"""Prints what the overall-statistics workbook holds, one line per fact, for the C++ test.

Lines: "sheet <name>", "cell <ref> <value>" for every non-empty cell of columns B and C,
"merged <range>", "bold <ref>" for bold cells of column B, "title <ref> <rgb>" for merged
title cells with their font colour.
"""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet", sheet.title)
for row in book.active.iter_rows(min_col=2, max_col=3):
    for cell in row:
        if cell.value not in (None, ""):
            print("cell", cell.coordinate, cell.value)
        if cell.column == 2 and cell.font is not None and cell.font.b:
            print("bold", cell.coordinate)
for merged in sorted(str(r) for r in book.active.merged_cells.ranges):
    print("merged", merged)
    first = book.active[merged.split(":")[0]]
    colour = first.font.color.rgb if first.font.color is not None else None
    print("title", first.coordinate, colour, first.font.sz, bool(first.font.i))
