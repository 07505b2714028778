#pragma once
// Workbooks for the import tests, made by LibreOffice itself from small CSV texts: nothing
// is downloaded or checked in.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace testing_support {

// Writes each CSV text to `dir`/<name>.csv (UTF-8, comma-separated, "-quoted) and has one
// headless LibreOffice convert them all to `format` ("xlsx", "ods", "xls"), into `dir`.
// Numbers, dates and booleans become typed cells, as when a user opens the CSV in Calc.
// False when the office is missing or did not write every file.
bool convertCsvFiles(const QString& dir, const QStringList& names, const QStringList& csvTexts,
                     const QString& format);

// The office program the tests use, or "" when LibreOffice is not installed.
QString officeProgram();

// A zip archive of the given parts, written with QuaZip.
bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts);

// A small XLSX file without an office: one worksheet whose row r holds rows[r], cells of
// digits as numbers, the others as inline strings.
bool writeXlsx(const QString& path, const QList<QStringList>& rows);

} // namespace testing_support
