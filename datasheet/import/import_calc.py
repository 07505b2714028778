#!/usr/bin/env python3
"""Reads the first worksheet of a workbook through a running LibreOffice, for Quillmark's
"Import from Open-Office Calc".

Usage: import_calc.py PIPE-NAME PROFILE-FOLDER WORKBOOK

Quillmark starts a private, headless LibreOffice with the profile folder given, listening on
the named pipe, runs this script, and ends the office afterwards; once the rows are out the
script asks the office to quit, so that it removes its pipes and temporary files itself. The script installs itself
as a Python macro of that profile and has the office run read_sheet() in its own process:
every cell is then asked for in-process, where a call across the pipe would cost
milliseconds. read_sheet() loads the workbook hidden and read-only, with macros off and
links not updated, and writes each cell's displayed text (Calc's String property), one JSON
array per worksheet row from row 1 down: first the header row up to its first empty cell
(at most 1023 cells), then the data rows, each as wide as the header row (at least two
cells), until a row whose first two cells are both empty. Quillmark decides which columns
and rows to keep; the script only bounds what it reads.

Standard output carries those rows, then nothing else; while the office works, a line
holding only "." now and then says that it still does. Exit status: 0 done, 3 no office to
talk to (the Python bridge or the office's Python macro support is missing), 4 the office
cannot load the workbook or it has no worksheet. Until the office answers on the pipe the
script keeps trying; Quillmark ends it when the office stays silent too long.
"""

import json
import os
import shutil
import sys
import tempfile
import threading
import time

EXIT_OK = 0
EXIT_NO_OFFICE = 3
EXIT_INVALID = 4
HEADER_LIMIT = 1023
MACRO_NAME = "quillmark_import_calc.py"

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    if __name__ == "__main__":
        sys.exit(EXIT_NO_OFFICE)
    raise


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


# ---- Run by the office, in its own process ----

def read_sheet(path, out_path):
    """Writes the rows of the first worksheet of `path` to `out_path`; the exit status."""
    desktop = XSCRIPTCONTEXT.getDesktop()  # noqa: F821 (given to macros by the office)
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

    with open(out_path, "w", encoding="utf-8") as out:
        header = []
        for column in range(HEADER_LIMIT):
            cell = text(column, 0)
            if cell == "":
                break
            header.append(cell)
        out.write(json.dumps(header) + "\n")
        if header:
            width = max(2, len(header))
            last_row = sheet.getRows().getCount() - 1
            for row in range(1, last_row + 1):
                cells = [text(column, row) for column in range(width)]
                if cells[0] == "" and cells[1] == "":
                    break
                out.write(json.dumps(cells) + "\n")
    try:
        document.close(True)
    except Exception:
        pass
    return EXIT_OK


g_exportedScripts = (read_sheet,)


# ---- Run by Quillmark ----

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


def keep_saying_alive(done):
    while not done.wait(1.0):
        sys.stdout.write(".\n")
        sys.stdout.flush()


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    pipe, profile, path = sys.argv[1:]
    # The private profile's own macros: the office finds this script there.
    macros = os.path.join(profile, "user", "Scripts", "python")
    os.makedirs(macros, exist_ok=True)
    shutil.copyfile(os.path.abspath(__file__), os.path.join(macros, MACRO_NAME))

    context = connect(pipe)
    try:
        factory = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.script.provider.MasterScriptProviderFactory", context)
        script = factory.createScriptProvider("").getScript(
            "vnd.sun.star.script:%s$read_sheet?language=Python&location=user" % MACRO_NAME)
    except Exception:
        return EXIT_NO_OFFICE

    done = threading.Event()
    alive = threading.Thread(target=keep_saying_alive, args=(done,), daemon=True)
    alive.start()
    with tempfile.TemporaryDirectory() as work:
        out_path = os.path.join(work, "rows.jsonl")
        try:
            status, _, _ = script.invoke((path, out_path), (), ())
        except Exception:
            status = EXIT_INVALID
        done.set()
        alive.join()
        if status == EXIT_OK:
            with open(out_path, encoding="utf-8") as rows:
                shutil.copyfileobj(rows, sys.stdout)
    sys.stdout.flush()
    # The office quits by itself, and so removes its pipes and temporary files.
    try:
        context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context).terminate()
    except Exception:
        pass
    return status


if __name__ == "__main__":
    sys.exit(main())
