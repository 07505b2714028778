#pragma once
// The two spreadsheet imports, without windows: "Import from Excel" reads the workbook
// itself, "Import from Open-Office Calc" asks LibreOffice for the cells' displayed texts.
// Both give the rows that replace the data sheet's, or the message that refuses the file.
// The data sheet window and quillmark-cli's import command both call importWorkbook.

#include "datasheet/import/workbook.h"
#include "datasheet/row.h"

#include <QList>
#include <QString>

namespace datasheet::import {

enum class Route {
    Excel, // read by the program: XLSX, XLS, and ODS too (an XLS file the program cannot
           // read goes through LibreOffice when it is installed)
    Calc   // through LibreOffice: whatever it opens
};

// Texts of the imports (caption "Quillmark" unless said otherwise).
namespace messages {
inline constexpr const char* kCaption = "Quillmark";
inline constexpr const char* kExcelInvalidFile =
    "Invalid file format (XLS excel file required)\nor Excel incorrectly installed (missing "
    "module)";
inline constexpr const char* kCalcInvalidFile = "Invalid file format";
inline constexpr const char* kCalcMissing =
    "This function requires OpenOffice Calc\n\nYou can install it for free from "
    "https://www.libreoffice.org";
// The office is installed, but it did not start or its Python bridge did not answer.
inline constexpr const char* kCalcBridgeFailed =
    "LibreOffice is installed, but Quillmark could not start it or talk to it through its "
    "Python bridge.\n\nCheck that the packages python3-uno and "
    "libreoffice-script-provider-python are installed, then try again.";
inline constexpr const char* kMissingColumns =
    "The array does not contain any columns.\n\n-The arraw must contain at least one column "
    "with the title Type or Code\n\n-The header (column titles) must be located on the very "
    "first row, and on the first sheet of the file.";
// The office was ended after staying silent for this many seconds.
QString officeTimedOut(int seconds);
// " 12 rows successfully imported".
QString count(int imported);
// The worksheet held more rows than a data sheet takes.
QString rowLimit();
} // namespace messages

struct ImportOptions {
    // Asked now and then with the number of data rows read so far; false cancels, and the
    // result is Cancelled.
    KeepGoing keepGoing;
    // The Calc route's office, script and time limit (its keepGoing is the one above).
    OfficeOptions office;
};

struct ImportResult {
    enum class Outcome {
        Imported, // `rows` replace the sheet's rows (none when `columnsFound` is false)
        Refused,  // `message` is shown and the sheet stays as it was
        Cancelled // nothing is shown and the sheet stays as it was
    };
    Outcome outcome = Outcome::Refused;
    QString message;
    // No Type or no Code header: the sheet is emptied and kMissingColumns comes before the
    // count message.
    bool columnsFound = false;
    QList<Row> rows;
    // The worksheet held more rows than a data sheet takes: `rows` are its first kMaxRows,
    // and rowLimit() comes before the count message.
    bool cutShort = false;

    // The messages to show, in order, and nothing for a cancelled import.
    QStringList messagesToShow() const;
};

ImportResult importWorkbook(const QString& path, Route route, const ImportOptions& options = {});

} // namespace datasheet::import
