#pragma once
// Workbooks for the import tests, made by LibreOffice itself from small CSV texts: nothing
// is downloaded or checked in.

#include <QString>
#include <QStringList>

namespace testing_support {

// Writes each CSV text to `dir`/<name>.csv (UTF-8, comma-separated, "-quoted) and has one
// headless LibreOffice convert them all to `format` ("xlsx", "ods", "xls"), into `dir`.
// Numbers, dates and booleans become typed cells, as when a user opens the CSV in Calc.
// False when the office is missing or did not write every file.
bool convertCsvFiles(const QString& dir, const QStringList& names, const QStringList& csvTexts,
                     const QString& format);

// The office program the tests use, or "" when LibreOffice is not installed.
QString officeProgram();

} // namespace testing_support
