#!/usr/bin/python3
"""Writes the sample templates of the Excel exports into a folder, keeping any that exist.

make_templates.py FOLDER

customreporttemplate.xlsm (the custom report) and attributereporttemplate.xlsx (the block
attribute report): workbooks with the sheets the exports fill. The exports write new workbooks,
so a template only has to be there; an organisation replaces these with its own."""
import os
import sys

from openpyxl import Workbook

TEMPLATES = {
    "customreporttemplate.xlsm": ["Summary", "Details"],
    "attributereporttemplate.xlsx": ["Attributes", "Block Count", "Files"],
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, sheets in TEMPLATES.items():
    path = os.path.join(folder, name)
    if os.path.exists(path):
        continue
    book = Workbook()
    book.active.title = sheets[0]
    for sheet in sheets[1:]:
        book.create_sheet(sheet)
    book.save(path)
