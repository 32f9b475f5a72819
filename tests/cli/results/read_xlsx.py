"""Reads an exported workbook back. Prints, per sheet, a line "# NAME FREEZE
CHARTS", then each row's cells joined by US (0x1f), each cell as its type and
value: s:TEXT, n:NUMBER, d:YYYY-MM-DD (a date cell), -: (empty). With "pages"
after the file, only a line per sheet of how it prints: "# NAME ORIENTATION
FIT-TO-PAGE WIDE TALL PRINT-AREA TITLE-ROWS" (TALL 0: as many pages as it
takes), then the number formats of its first row under the header,
"formats B2=dd.mm.yyyy", its merged cells, "merged A8:F11", and each chart's
anchor cell and the cells of its series, "chart ROW COLUMN CATEGORIES
VALUES" (row and column from 0)."""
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
if len(sys.argv) > 2 and sys.argv[2] == "pages":
    for sheet in book.worksheets:
        setup = sheet.page_setup
        print("# %s %s %s %s %s %s %s" % (sheet.title, setup.orientation,
                                          sheet.sheet_properties.pageSetUpPr.fitToPage
                                          if sheet.sheet_properties.pageSetUpPr else None,
                                          # absent, each is 1
                                          1 if setup.fitToWidth is None else setup.fitToWidth,
                                          1 if setup.fitToHeight is None else setup.fitToHeight,
                                          sheet.print_area, sheet.print_title_rows))
        print("formats " + " ".join("%s=%s" % (c.coordinate, c.number_format)
                                    for c in sheet[2] if c.number_format != "General"))
        for merged in sheet.merged_cells.ranges:
            print("merged %s" % merged.coord)
        for chart in sheet._charts:
            marker = chart.anchor._from
            series = chart.series[0]
            categories = series.cat.strRef or series.cat.numRef
            print("chart %d %d %s %s" % (marker.row, marker.col, categories.f,
                                         series.val.numRef.f))
    sys.exit(0)
for sheet in book.worksheets:
    print("# %s %s %d" % (sheet.title, sheet.freeze_panes, len(sheet._charts)))
    for row in sheet.iter_rows(values_only=True):
        print("\x1f".join(cell(v) for v in row))
