#!/usr/bin/python3
"""Writes the sample templates of the Excel exports into a folder, keeping any that exist.

make_templates.py FOLDER

customreporttemplate.xlsm (the custom report) and attributereporttemplate.xlsx (the block
attribute report): workbooks with the sheets the exports fill and the labels beside the cells
they write. Each export copies its template and fills the copy, so what a template holds
(labels, styles, macros) stays; an organisation replaces these with its own. The .xlsm is
stored with the macro-enabled workbook type its extension promises."""
import os
import sys
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Font

TEMPLATES = {
    # sheet name: {cell: label}
    "customreporttemplate.xlsm": {
        "Summary": {"C1": "Report name", "C2": "Report date", "C3": "Results file", "C4": "Settings file"},
        "Details": {"A7": "Drawing", "B7": "Check details"},
    },
    "attributereporttemplate.xlsx": {
        "Attributes": {"A1": "Block attribute report", "A2": "Settings", "A3": "Output", "A4": "Date", "A6": "Files"},
        "Block Count": {"A1": "Block count", "A2": "Settings", "A3": "Output", "A4": "Date", "A6": "Files"},
        "Files": {},
    },
}
MACRO_ENABLED = b"application/vnd.ms-excel.sheet.macroEnabled.main+xml"
PLAIN = b"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"


def write(path, sheets):
    book = Workbook()
    book.remove(book.active)
    for name, labels in sheets.items():
        sheet = book.create_sheet(name)
        for cell, label in labels.items():
            sheet[cell] = label
            sheet[cell].font = Font(bold=True)
    book.save(path)
    if path.endswith(".xlsm"):
        with zipfile.ZipFile(path) as source:
            parts = [(info, source.read(info)) for info in source.infolist()]
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
            for info, data in parts:
                if info.filename == "[Content_Types].xml":
                    data = data.replace(PLAIN, MACRO_ENABLED)
                target.writestr(info, data)


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, sheets in TEMPLATES.items():
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        write(path, sheets)
