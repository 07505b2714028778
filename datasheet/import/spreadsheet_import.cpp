/*
 * Turns a workbook file into an ImportResult. importWorkbook picks a reader by route, maps the
 * reader's status to a refusal or a cancellation, and otherwise scans the headers and reads rows
 * from the cell table. messagesToShow then turns the result into the ordered messages for the
 * user. A refusal carries its text in message. An import without a Type or Code column still
 * counts as Imported, with no rows.
 */
#include "datasheet/import/spreadsheet_import.h"

#include "datasheet/import/sheet_rows.h"

namespace datasheet::import {

QString messages::officeTimedOut(int seconds) {
    return QStringLiteral("LibreOffice did not answer for %1 seconds and was stopped.\n\n"
                          "The data sheet has not been changed.")
        .arg(seconds);
}

QString messages::count(int imported) {
    return QStringLiteral(" %1 rows successfully imported").arg(imported);
}

QString messages::rowLimit() {
    return QStringLiteral("The worksheet holds more rows than a data sheet takes: only its first "
                          "%1 rows were imported.")
        .arg(kMaxRows);
}

QStringList ImportResult::messagesToShow() const {
    switch (outcome) {
    case Outcome::Refused:
        return {message};
    case Outcome::Cancelled:
        return {};
    case Outcome::Imported:
        break;
    }
    // The order is: the missing-columns notice, the row-limit notice, then the count, which reads
    // 0 when columns were missing.
    QStringList shown;
    if (!columnsFound)
        shown << QLatin1String(messages::kMissingColumns);
    if (cutShort)
        shown << messages::rowLimit();
    shown << messages::count(static_cast<int>(rows.size()));
    return shown;
}

namespace {

ImportResult refused(const QString& message) {
    ImportResult result;
    result.outcome = ImportResult::Outcome::Refused;
    result.message = message;
    return result;
}

ImportResult cancelled() {
    ImportResult result;
    result.outcome = ImportResult::Outcome::Cancelled;
    return result;
}

} // namespace

ImportResult importWorkbook(const QString& path, Route route, const ImportOptions& options) {
    SheetRead read;
    OfficeOptions office = options.office;
    // This overrides any keepGoing in options.office, so both routes report to the caller's one
    // callback.
    office.keepGoing = options.keepGoing;
    if (route == Route::Excel) {
        read = readWorkbook(path, options.keepGoing);
        // Our XLS reader refuses some files that office suites read (a cell holding an empty
        // text, say): an installed LibreOffice gets the last word on them.
        if (read.status == SheetRead::Status::Unreadable && isXlsFile(path)) {
            SheetRead throughOffice = readThroughOffice(path, office);
            // An office that is missing or unreachable leaves the Unreadable status in place, so
            // the Excel message is shown. A success, a timeout or a cancel from the office
            // replaces it.
            if (throughOffice.status != SheetRead::Status::OfficeMissing &&
                throughOffice.status != SheetRead::Status::OfficeBridgeFailed)
                read = std::move(throughOffice);
        }
    } else {
        read = readThroughOffice(path, office);
    }

    using Status = SheetRead::Status;
    switch (read.status) {
    case Status::Ok:
        break;
    case Status::Cancelled:
        return cancelled();
    case Status::OfficeMissing:
        return refused(QLatin1String(messages::kCalcMissing));
    case Status::OfficeBridgeFailed:
        return refused(QLatin1String(messages::kCalcBridgeFailed));
    case Status::OfficeTimedOut:
        // Integer division: a 90500 ms limit reads as 90 seconds, and a limit below 1000 ms reads
        // as 0.
        return refused(messages::officeTimedOut(options.office.silenceLimitMs / 1000));
    case Status::Unreadable:
        return refused(QLatin1String(route == Route::Excel ? messages::kExcelInvalidFile
                                                           : messages::kCalcInvalidFile));
    }

    ImportResult result;
    result.outcome = ImportResult::Outcome::Imported;
    const ColumnMap columns =
        scanHeaders(read.table, route == Route::Calc ? kCalcHeaders : kAllHeaders);
    result.columnsFound = hasTypeAndCode(columns);
    // No row is read at all here, so rows stays empty and cutShort stays false.
    if (!result.columnsFound)
        return result;
    // One row more than a sheet takes tells whether the worksheet goes on past it.
    auto rows = readRows(read.table, columns, options.keepGoing, kMaxRows + 1);
    // A cancel while rows are read gives Cancelled, even though the workbook itself was read.
    if (!rows)
        return cancelled();
    result.rows = std::move(*rows);
    // With kMaxRows + 1 rows read, the last one is dropped and cutShort is set. Exactly kMaxRows
    // rows leave cutShort false.
    if (result.rows.size() > kMaxRows) {
        result.rows.resize(kMaxRows);
        result.cutShort = true;
    }
    return result;
}

} // namespace datasheet::import
