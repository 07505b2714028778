#include "datasheet/import/workbook.h"

#include <QFile>

namespace datasheet::import {

SheetRead readWorkbook(const QString& path, const KeepGoing& keepGoing) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return readZipWorkbook(path, keepGoing);
    if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return readXlsWorkbook(path);
    return {};
}

double serialDate(QDate date, QTime time) {
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return days + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace datasheet::import
