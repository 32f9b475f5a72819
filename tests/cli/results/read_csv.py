"""Reads an exported CSV as a spreadsheet would: UTF-8 with its mark, ';'
between fields. Prints each row's fields joined by US (0x1f), one row a line."""
import csv
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    for row in csv.reader(f, delimiter=";"):
        print("\x1f".join(row))
