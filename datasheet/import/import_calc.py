#!/usr/bin/env python3
"""Reads the first worksheet of a workbook through a running LibreOffice, for Quillmark's
"Import from Open-Office Calc".

Usage: import_calc.py PIPE-NAME WORKBOOK

Quillmark starts a private, headless LibreOffice listening on the named pipe, runs this
script, and ends the office afterwards. The script loads the workbook hidden and read-only,
with macros off and links not updated, and writes each cell's displayed text (Calc's
String property) to standard output, one JSON array per worksheet row from row 1 down:
first the header row up to its first empty cell (at most 1023 cells), then the data rows,
each as wide as the header row (at least two cells), until a row whose first two cells are
both empty. Quillmark decides which columns and rows to keep; the script only bounds what
it reads.

Exit status: 0 done, 3 no office to talk to (the Python bridge is missing), 4 the office
cannot load the workbook or it has no worksheet. Until the office answers on the pipe the
script keeps trying; Quillmark ends it when the office stays silent too long.
"""

import json
import sys
import time

EXIT_NO_OFFICE = 3
EXIT_INVALID = 4
HEADER_LIMIT = 1023

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    sys.exit(EXIT_NO_OFFICE)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    while True:
        try:
            return resolver.resolve(url)
        except NoConnectException:
            time.sleep(0.1)


def write_row(cells):
    sys.stdout.write(json.dumps(cells))
    sys.stdout.write("\n")
    sys.stdout.flush()


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    pipe, path = sys.argv[1], sys.argv[2]
    context = connect(pipe)
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    if desktop is None:
        return EXIT_NO_OFFICE

    # Hidden and read-only; never run the workbook's macros (NEVER_EXECUTE = 0) nor fetch
    # what its links point to (NO_UPDATE = 0).
    properties = (prop("Hidden", True), prop("ReadOnly", True),
                  prop("MacroExecutionMode", 0), prop("UpdateDocMode", 0))
    try:
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0, properties)
    except Exception:
        document = None
    if document is None or not hasattr(document, "Sheets"):
        return EXIT_INVALID
    try:
        sheet = document.Sheets.getByIndex(0)
    except Exception:
        return EXIT_INVALID

    def text(column, row):
        return sheet.getCellByPosition(column, row).getString()

    header = []
    for column in range(HEADER_LIMIT):
        cell = text(column, 0)
        if cell == "":
            break
        header.append(cell)
    write_row(header)
    if not header:
        return 0

    width = max(2, len(header))
    last_row = sheet.getRows().getCount() - 1
    row = 1
    while row <= last_row:
        cells = [text(column, row) for column in range(width)]
        if cells[0] == "" and cells[1] == "":
            break
        write_row(cells)
        row += 1

    try:
        document.close(True)
    except Exception:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
