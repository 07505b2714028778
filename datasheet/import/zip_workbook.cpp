// XLSX and ODS workbooks: zip archives of XML parts, read with QuaZip and
// QXmlStreamReader. Only what the import needs is read: the first worksheet's cell values
// (cached results for formulas), and for XLSX the shared strings that its cells point to.

#include "datasheet/import/workbook.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace datasheet::import {

namespace {

// No part of a workbook the import can use is this large; a bigger one (or a zip bomb) is
// refused rather than inflated into memory.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
// The grid of the largest worksheets office suites make, and a bound on the cells kept.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCells = 5'000'000;
// How often the parser reports its progress, in rows.
constexpr int kProgressEvery = 1000;

// The uncompressed bytes of one part, or nothing when it is missing, damaged or too large.
std::optional<QByteArray> readPart(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name, QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFile part(&zip);
    if (!part.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data;
    // The size the archive declares, trusted only up to the limit.
    data.reserve(static_cast<qsizetype>(std::clamp<qint64>(part.usize(), 0, kMaxPartBytes)));
    char buffer[65536];
    for (;;) {
        const qint64 n = part.read(buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        data.append(buffer, n);
        if (data.size() > kMaxPartBytes)
            return std::nullopt;
    }
    part.close();
    // A CRC mismatch shows only once the whole entry has been read.
    if (part.getZipError() != UNZ_OK)
        return std::nullopt;
    return data;
}

// Walks a part's tokens. A document type declaration is refused outright: workbook parts
// never carry one, and refusing it means no entity is ever declared, expanded or fetched.
class Xml {
public:
    explicit Xml(const QByteArray& data) : m_reader(data) {}

    // The next start element inside the element that was current when `depth` was taken;
    // false at its end (or at a fault).
    bool nextChildOf(qint64 depth) {
        while (advance()) {
            if (m_reader.isStartElement()) {
                if (++m_depth == depth + 1)
                    return true;
            } else if (m_reader.isEndElement()) {
                if (--m_depth < depth)
                    return false;
            }
        }
        return false;
    }
    // The next start element anywhere below.
    bool nextElement() {
        while (advance()) {
            if (m_reader.isStartElement()) {
                ++m_depth;
                return true;
            }
            if (m_reader.isEndElement())
                --m_depth;
        }
        return false;
    }
    // Skips the rest of the current element.
    void skip() {
        const qint64 depth = m_depth;
        while (nextChildOf(depth))
            ;
    }

    qint64 depth() const { return m_depth; }
    QStringView name() const { return m_reader.name(); }
    // An attribute without namespace.
    QStringView attribute(QStringView name) const {
        for (const QXmlStreamAttribute& a : m_reader.attributes())
            if (a.qualifiedName() == name)
                return a.value();
        return {};
    }
    // An attribute of a namespace, whatever prefix the file gives it.
    QStringView attribute(QStringView ns, QStringView name) const {
        for (const QXmlStreamAttribute& a : m_reader.attributes())
            if (a.name() == name && a.namespaceUri() == ns)
                return a.value();
        return {};
    }
    // An attribute of the relationships namespace ("r:id"), whatever its prefix.
    QStringView relationshipId() const {
        for (const QXmlStreamAttribute& a : m_reader.attributes())
            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                return a.value();
        return {};
    }
    bool isCharacters() const { return m_reader.isCharacters(); }
    QStringView text() const { return m_reader.text(); }
    bool failed() const { return m_failed || m_reader.hasError(); }

    // The raw next token, for callers that collect text themselves; keeps the depth.
    bool advance() {
        if (m_failed || m_reader.atEnd())
            return false;
        m_reader.readNext();
        if (m_reader.tokenType() == QXmlStreamReader::DTD ||
            m_reader.tokenType() == QXmlStreamReader::EntityReference) {
            m_failed = true;
            return false;
        }
        return !m_reader.hasError();
    }
    bool atStart() const { return m_reader.isStartElement(); }
    bool atEnd() const { return m_reader.isEndElement(); }
    void enter() { ++m_depth; }
    void leave() { --m_depth; }

private:
    QXmlStreamReader m_reader;
    qint64 m_depth = 0;
    bool m_failed = false;
};

// The text of the current element and everything below it; the reader ends on its end
// tag. `skipped` names child elements whose text does not count.
QString collectText(Xml& xml, QStringView skipped = {}) {
    QString text;
    const qint64 depth = xml.depth();
    int skipping = 0;
    while (xml.advance()) {
        if (xml.atStart()) {
            xml.enter();
            if (skipping || (!skipped.isEmpty() && xml.name() == skipped))
                ++skipping;
        } else if (xml.atEnd()) {
            xml.leave();
            if (xml.depth() < depth)
                break;
            if (skipping)
                --skipping;
        } else if (xml.isCharacters() && !skipping) {
            text += xml.text();
        }
    }
    return text;
}

// Characters the XML cannot hold are written "_xHHHH_" in XLSX strings ("_x000D_" for a
// carriage return, "_x005F_" for an underscore that would start such a sequence).
QString decodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// "B12" as row 11, column 1; false when it is not a cell reference.
bool parseReference(QStringView ref, int& row, int& column) {
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxColumns)
            return false;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// A part's path resolved against the folder of the part that names it ("/xl/x.xml" is
// already from the archive's root).
QString resolvePart(const QString& fromFolder, QStringView target) {
    QString path =
        target.startsWith(u'/') ? target.mid(1).toString() : fromFolder + target.toString();
    QStringList parts;
    for (const QString& p : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

struct Relationship {
    QString type;
    QString target;
};

// The relationships of a part, by id.
std::optional<QHash<QString, Relationship>> readRelationships(QuaZip& zip, const QString& part) {
    const QString relsPath = folderOf(part) + QStringLiteral("_rels/") +
                             part.mid(folderOf(part).size()) + QStringLiteral(".rels");
    const auto data = readPart(zip, relsPath);
    if (!data)
        return std::nullopt;
    QHash<QString, Relationship> rels;
    Xml xml(*data);
    while (xml.nextElement())
        if (xml.name() == u"Relationship")
            rels.insert(xml.attribute(u"Id").toString(),
                        {xml.attribute(u"Type").toString(),
                         resolvePart(folderOf(part), xml.attribute(u"Target"))});
    if (xml.failed())
        return std::nullopt;
    return rels;
}

// Text for a boolean cell, as Excel's value of it reads in text.
QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A number stored as text in the file ("1234567890123", "0.1", "1E-3").
QString storedNumberText(QStringView stored) {
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok ? numberText(value) : stored.toString();
}

class Progress {
public:
    explicit Progress(const KeepGoing& keepGoing) : m_keepGoing(keepGoing) {}
    // False when the caller asked to stop.
    bool row(int rowsRead) {
        if (!m_keepGoing || ++m_count % kProgressEvery != 0)
            return true;
        return m_keepGoing(rowsRead);
    }

private:
    const KeepGoing& m_keepGoing;
    int m_count = 0;
};

// Stores a cell inside the grid's bounds; false once the table has grown past reason.
bool store(CellTable& table, int row, int column, const QString& text) {
    if (row >= kMaxRows || column >= kMaxColumns || text.isEmpty())
        return true;
    table.set(row, column, text);
    return table.cellCount() <= kMaxCells;
}

SheetRead fail(SheetRead::Status status = SheetRead::Status::Unreadable) {
    SheetRead read;
    read.status = status;
    return read;
}

// ---- XLSX ----

bool endsWith(const QString& text, const char* suffix) {
    return text.endsWith(QLatin1String(suffix));
}

std::optional<QStringList> readSharedStrings(QuaZip& zip, const QString& part) {
    QStringList strings;
    if (part.isEmpty())
        return strings;
    const auto data = readPart(zip, part);
    if (!data)
        return std::nullopt;
    Xml xml(*data);
    while (xml.nextElement())
        if (xml.name() == u"si")
            strings << decodeEscapes(collectText(xml, u"rPh"));
    if (xml.failed())
        return std::nullopt;
    return strings;
}

SheetRead readXlsx(QuaZip& zip, const KeepGoing& keepGoing) {
    // The workbook part, named by the package's relationships.
    QString workbook = QStringLiteral("xl/workbook.xml");
    if (const auto root = readRelationships(zip, QString())) {
        for (const Relationship& rel : *root)
            if (endsWith(rel.type, "/officeDocument"))
                workbook = rel.target;
    }
    const auto rels = readRelationships(zip, workbook);
    const auto workbookXml = readPart(zip, workbook);
    if (!rels || !workbookXml)
        return fail();

    QString sharedStringsPart;
    for (const Relationship& rel : *rels)
        if (endsWith(rel.type, "/sharedStrings"))
            sharedStringsPart = rel.target;

    // The first worksheet in workbook order; chart sheets are not worksheets.
    QString sheetPart;
    Xml wb(*workbookXml);
    while (sheetPart.isEmpty() && wb.nextElement()) {
        if (wb.name() != u"sheet")
            continue;
        const auto rel = rels->constFind(wb.relationshipId().toString());
        if (rel != rels->constEnd() && endsWith(rel->type, "/worksheet"))
            sheetPart = rel->target;
    }
    if (wb.failed() || sheetPart.isEmpty())
        return fail();

    const auto strings = readSharedStrings(zip, sharedStringsPart);
    const auto sheetXml = readPart(zip, sheetPart);
    if (!strings || !sheetXml)
        return fail();

    SheetRead read;
    Progress progress(keepGoing);
    Xml xml(*sheetXml);
    int row = -1;
    while (xml.nextElement()) {
        if (xml.name() != u"row")
            continue;
        int r = 0, c = 0;
        const QStringView rowNumber = xml.attribute(u"r");
        row = rowNumber.isEmpty() ? row + 1 : rowNumber.toInt() - 1;
        if (row < 0)
            return fail();
        if (!progress.row(row))
            return fail(SheetRead::Status::Cancelled);
        int column = -1;
        const qint64 rowDepth = xml.depth();
        while (xml.nextChildOf(rowDepth)) {
            if (xml.name() != u"c") {
                xml.skip();
                continue;
            }
            const QStringView ref = xml.attribute(u"r");
            if (ref.isEmpty()) {
                ++column;
            } else if (parseReference(ref, r, c) && r == row) {
                column = c;
            } else {
                return fail();
            }
            const QString type = xml.attribute(u"t").toString();
            QString value;
            QString inlineText;
            const qint64 cellDepth = xml.depth();
            while (xml.nextChildOf(cellDepth)) {
                if (xml.name() == u"v")
                    value = collectText(xml);
                else if (xml.name() == u"is")
                    inlineText = decodeEscapes(collectText(xml, u"rPh"));
                else
                    xml.skip();
            }
            QString text;
            if (type == u"s") {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= strings->size())
                    return fail();
                text = strings->at(index);
            } else if (type == u"inlineStr") {
                text = inlineText;
            } else if (type == u"str" || type == u"e" || type == u"d") {
                text = decodeEscapes(value);
            } else if (type == u"b") {
                text = value.isEmpty() ? QString() : booleanText(value.trimmed() == u"1");
            } else {
                text = value.isEmpty() ? QString() : storedNumberText(value);
            }
            if (!store(read.table, row, column, text))
                return fail();
        }
    }
    if (xml.failed())
        return fail();
    read.status = SheetRead::Status::Ok;
    return read;
}

// ---- ODS ----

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
        const qint64 depth = xml.depth();
        int skipping = 0;
        while (xml.advance()) {
            if (xml.atStart()) {
                xml.enter();
                if (skipping || xml.name() == u"annotation" || xml.name() == u"note") {
                    ++skipping;
                } else if (xml.name() == u"s") {
                    const int count = xml.attribute(kText, u"c").toInt();
                    text += QString(qBound(1, count, 1024), QLatin1Char(' '));
                } else if (xml.name() == u"tab") {
                    text += QLatin1Char('\t');
                } else if (xml.name() == u"line-break") {
                    text += QLatin1Char('\n');
                }
            } else if (xml.atEnd()) {
                xml.leave();
                if (xml.depth() < depth)
                    break;
                if (skipping)
                    --skipping;
            } else if (xml.isCharacters() && !skipping) {
                text += xml.text();
            }
        }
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

SheetRead readOds(QuaZip& zip, const KeepGoing& keepGoing) {
    const auto content = readPart(zip, QStringLiteral("content.xml"));
    if (!content)
        return fail();
    Xml xml(*content);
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
                if (!store(read.table, row + i, c, text))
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

} // namespace

SheetRead readZipWorkbook(const QString& path, const KeepGoing& keepGoing) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return fail();
    const QStringList names = zip.getFileNameList();
    SheetRead read;
    if (names.contains(QStringLiteral("xl/workbook.xml")) ||
        names.contains(QStringLiteral("_rels/.rels")))
        read = readXlsx(zip, keepGoing);
    else if (names.contains(QStringLiteral("content.xml")))
        read = readOds(zip, keepGoing);
    zip.close();
    return read;
}

} // namespace datasheet::import
