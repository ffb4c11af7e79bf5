#!/usr/bin/python3
"""Prints each row of a CSV file as Python's csv module reads it: the column count, a tab and
the columns joined with "|". Rows end at CR LF, LF or a lone CR."""
import csv
import sys

sys.stdout.reconfigure(encoding="utf-8")
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        print(f"{len(row)}\t{'|'.join(row)}")
