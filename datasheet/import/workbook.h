#pragma once
// Workbook readers: each gives the cell texts of a workbook's first worksheet, or says why
// it could not. The program reads XLSX, ODS and XLS files itself; the Calc route asks a
// headless LibreOffice for every cell's displayed text instead.

#include "datasheet/import/cell_table.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QTime>

#include <functional>

namespace datasheet::import {

struct SheetRead {
    enum class Status {
        Ok,
        Unreadable,         // not a workbook the reader understands, or damaged
        OfficeMissing,      // the office suite is not installed
        OfficeBridgeFailed, // it is, but could not be started or talked to (its Python
                            // bridge or Python macro support missing or failing)
        OfficeTimedOut,     // the office stayed silent past the time limit and was ended
        Cancelled           // the caller's progress callback said stop
    };
    Status status = Status::Unreadable;
    CellTable table;
};

// Asked now and then with the number of worksheet rows read so far; false cancels.
using KeepGoing = std::function<bool(int rowsRead)>;

// XLSX, ODS or XLS, told apart by the file's content rather than its name; any other file
// named .csv or .tsv is read as CSV.
SheetRead readWorkbook(const QString& path, const KeepGoing& keepGoing = {});

// A CSV or TSV file (named .csv or .tsv, whatever the case): each field a text cell, row by
// row. RFC 4180 quoting; the separator is the comma, semicolon or tab that the first record
// holds most often outside quotes; UTF-8 with or without a byte-order mark, else
// Windows-1252.
bool isCsvFile(const QString& path);
SheetRead readCsvFile(const QString& path, const KeepGoing& keepGoing = {});
// The same, from the decoded text.
SheetRead readCsvText(const QString& text, const KeepGoing& keepGoing = {});
// The separator of a CSV text.
QChar csvSeparator(QStringView text);

// The file starts as a BIFF (.xls) workbook does.
bool isXlsFile(const QString& path);

// An XLSX or ODS file: a zip of XML parts. Parts are read with a size limit, and a part
// that declares a document type is refused, so no entity is ever expanded or fetched.
SheetRead readZipWorkbook(const QString& path, const KeepGoing& keepGoing = {});

// A BIFF (.xls) file, through FreeXL.
SheetRead readXlsWorkbook(const QString& path);

// The program's side of readXlsWorkbook: what its child process hands back (cell by cell, a
// kind, the row and column, the value), read into a table. It must hold against any bytes,
// since a child that FreeXL has damaged may send anything.
SheetRead decodeXlsCells(const QByteArray& bytes);

struct OfficeOptions {
    // The office program, found on PATH unless it is a path.
    QString program = QStringLiteral("soffice");
    // Our script that talks to the office; "" for the one in the application folder.
    QString script;
    // How long the office may stay silent (starting, loading, between rows) before it is
    // taken for hung and ended.
    int silenceLimitMs = 60000;
    KeepGoing keepGoing;
};

// The name of the script in the application folder.
inline constexpr const char* kOfficeScript = "import_calc.py";

// A private, invisible LibreOffice is started for this one workbook (with a profile of its
// own, so a LibreOffice the user has open is neither used nor disturbed) and always ended
// before this returns, whatever happened. The first 1023 header cells at most are read.
// It waits in an event loop, so it needs the application object (QCoreApplication or
// QApplication), and the caller's windows keep being drawn meanwhile.
SheetRead readThroughOffice(const QString& path, const OfficeOptions& options);

// The environment the office and our script run in: the user's, with the system's search
// path for programs and without the variables of Python version managers and virtual
// environments (PYTHON*, PYENV*, VIRTUAL_ENV, CONDA*, ...), which would give the office's
// Python another Python's library.
QProcessEnvironment officeEnvironment(const QProcessEnvironment& user);

// The date and time in Excel's serial form: days since 1899-12-30, the time of day as the
// fraction. Readers whose format keeps dates as text give this number, as Excel's value of
// the cell is.
double serialDate(QDate date, QTime time = QTime(0, 0));

} // namespace datasheet::import
