"""Reads an exported workbook back. Prints, per sheet, a line "# NAME FREEZE
CHARTS", then each row's cells joined by US (0x1f), each cell as its type and
value: s:TEXT, n:NUMBER, d:YYYY-MM-DD (a date cell), -: (empty)."""
import datetime
import sys

import openpyxl


def cell(value):
    if value is None:
        return "-:"
    if isinstance(value, datetime.datetime):
        return "d:" + value.date().isoformat()
    if isinstance(value, (int, float)):
        return "n:" + ("%d" % value if float(value).is_integer() else "%.2f" % value)
    return "s:" + value


book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("# %s %s %d" % (sheet.title, sheet.freeze_panes, len(sheet._charts)))
    for row in sheet.iter_rows(values_only=True):
        print("\x1f".join(cell(v) for v in row))
