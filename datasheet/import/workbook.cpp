/*
 * Chooses a workbook reader from the file's first bytes, falling back to the name check for CSV,
 * and converts dates to Excel serial numbers.
 */
#include "datasheet/import/workbook.h"

#include <QFile>

namespace datasheet::import {

namespace {

QByteArray magicOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, or that is shorter than eight bytes, never equals kXlsMagic.
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

const QByteArray kXlsMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

bool isXlsFile(const QString& path) {
    return magicOf(path) == kXlsMagic;
}

SheetRead readWorkbook(const QString& path, const KeepGoing& keepGoing) {
    const QByteArray magic = magicOf(path);
    if (magic.startsWith("PK\x03\x04"))
        return readZipWorkbook(path, keepGoing);
    if (magic == kXlsMagic)
        return readXlsWorkbook(path);
    if (isCsvFile(path))
        return readCsvFile(path, keepGoing);
    // A default SheetRead: Unreadable, with an empty table.
    return {};
}

double serialDate(QDate date, QTime time) {
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    // 1900-01-01 at 12:00 gives 2 + 0.5 = 2.5.
    return days + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace datasheet::import
