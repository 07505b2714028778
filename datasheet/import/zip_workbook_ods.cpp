// ODS workbooks: the first table of content.xml, with repeated rows and cells, and each
// cell's value as Excel would read it.

#include "datasheet/import/zip_parts.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace datasheet::import::zip {

namespace {

constexpr QStringView kOffice = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView kTable = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView kText = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// The text of a cell: its paragraphs joined by line breaks, with ODF's space, tab and
// line-break elements spelled out; notes attached to the cell are not its text.
QString odsCellText(Xml& xml) {
    QString text;
    const qint64 cellDepth = xml.depth();
    bool firstParagraph = true;
    while (xml.nextChildOf(cellDepth)) {
        if (xml.name() != u"p") {
            xml.skip();
            continue;
        }
        if (!firstParagraph)
            text += QLatin1Char('\n');
        firstParagraph = false;
        // Empty paragraphs add nothing but their line breaks: the cell's length counts them.
        if (text.size() > kMaxCellChars) {
            xml.refuse();
            break;
        }
        text += collectText(xml, [](const Xml& x, QString& paragraph) {
            if (x.name() == u"annotation" || x.name() == u"note")
                return true;
            if (x.name() == u"s") {
                const int count = x.attribute(kText, u"c").toInt();
                paragraph += QString(qBound(1, count, 1024), QLatin1Char(' '));
            } else if (x.name() == u"tab") {
                paragraph += QLatin1Char('\t');
            } else if (x.name() == u"line-break") {
                paragraph += QLatin1Char('\n');
            }
            return false;
        });
    }
    return text;
}

// "PT10H30M15S" as a time of day.
QTime odsTime(QStringView duration) {
    static const QRegularExpression form(
        QStringLiteral("^-?PT?(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?$"));
    const auto m = form.match(duration);
    if (!m.hasMatch())
        return {};
    const double seconds =
        m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
    return QTime(0, 0).addMSecs(static_cast<int>(std::fmod(seconds, 86400.0) * 1000 + 0.5));
}

// A cell's text as Excel's value of the same cell would read: numbers, percentages and
// currencies as plain numbers, dates and times as their serial number, booleans as True or
// False, strings as their text.
QString odsCellValue(Xml& xml) {
    const QString type = xml.attribute(kOffice, u"value-type").toString();
    QString shown;
    QString stringValue = xml.attribute(kOffice, u"string-value").toString();
    const QString value = xml.attribute(kOffice, u"value").toString();
    const QString dateValue = xml.attribute(kOffice, u"date-value").toString();
    const QString timeValue = xml.attribute(kOffice, u"time-value").toString();
    const QString booleanValue = xml.attribute(kOffice, u"boolean-value").toString();
    shown = odsCellText(xml);
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return storedNumberText(value);
    if (type == u"boolean")
        return booleanText(booleanValue == u"true");
    if (type == u"date") {
        QDateTime when = QDateTime::fromString(dateValue, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime(QDate::fromString(dateValue, Qt::ISODate), QTime(0, 0));
        return when.isValid() ? numberText(serialDate(when.date(), when.time())) : shown;
    }
    if (type == u"time") {
        const QTime time = odsTime(timeValue);
        return time.isValid() ? numberText(serialDate(QDate(1899, 12, 30), time)) : shown;
    }
    return stringValue.isEmpty() ? shown : stringValue;
}

// A repeat count, at least 1, kept within the grid.
int repeatCount(QStringView text, int limit) {
    const qint64 n = text.isEmpty() ? 1 : text.toLongLong();
    return static_cast<int>(std::clamp<qint64>(n, 1, limit));
}

} // namespace

SheetRead readOds(QuaZip& zip, const KeepGoing& keepGoing, qint64 costLimit) {
    const auto content = readPart(zip, QStringLiteral("content.xml"));
    if (!content)
        return fail();
    Budget budget(costLimit);
    Xml xml(*content, &budget);
    // The first table of the spreadsheet body.
    bool spreadsheet = false;
    while (xml.nextElement()) {
        if (xml.name() == u"spreadsheet")
            spreadsheet = true;
        else if (spreadsheet && xml.name() == u"table")
            break;
    }
    if (!spreadsheet || xml.failed() || xml.name() != u"table")
        return fail();

    SheetRead read;
    Progress progress(keepGoing);
    int row = 0;
    // Rows may sit directly in the table or in header-row and row-group elements.
    const qint64 tableDepth = xml.depth();
    while (row < kMaxRows && xml.nextElement()) {
        if (xml.depth() <= tableDepth)
            break;
        if (xml.name() != u"table-row")
            continue;
        const int rowRepeat =
            repeatCount(xml.attribute(kTable, u"number-rows-repeated"), kMaxRows - row);
        QList<std::pair<int, QString>> cells;
        int column = 0;
        const qint64 rowDepth = xml.depth();
        while (xml.nextChildOf(rowDepth)) {
            const bool cell = xml.name() == u"table-cell";
            if (!cell && xml.name() != u"covered-table-cell") {
                xml.skip();
                continue;
            }
            const int repeat =
                repeatCount(xml.attribute(kTable, u"number-columns-repeated"), kMaxColumns);
            const QString text = odsCellValue(xml);
            if (!text.isEmpty())
                for (int i = 0; i < repeat && column + i < kMaxColumns; ++i)
                    cells.append({column + i, text});
            column = qMin(column + repeat, kMaxColumns);
        }
        // A block of repeated empty rows (the sheet's unused rest) costs nothing.
        for (int i = 0; i < (cells.isEmpty() ? 0 : rowRepeat); ++i) {
            for (const auto& [c, text] : cells)
                if (!store(read.table, budget, row + i, c, text))
                    return fail();
            if (!progress.row(row + i))
                return fail(SheetRead::Status::Cancelled);
        }
        row += rowRepeat;
    }
    if (xml.failed())
        return fail();
    read.status = SheetRead::Status::Ok;
    return read;
}

} // namespace datasheet::import::zip
