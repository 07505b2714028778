// XLSX and ODS workbooks: zip archives of XML parts, read with QuaZip and
// QXmlStreamReader. Only what the import needs is read: the first worksheet's cell values
// (cached results for formulas), and for XLSX the shared strings that its cells point to.
// The ODS reader is in zip_workbook_ods.cpp.

#include "datasheet/import/zip_parts.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace datasheet::import::zip {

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

QString collectText(Xml& xml, const std::function<bool(const Xml& xml, QString& text)>& startOf) {
    QString text;
    const qint64 depth = xml.depth();
    int skipping = 0;
    while (xml.advance()) {
        if (xml.atStart()) {
            xml.enter();
            const qsizetype before = text.size();
            if (skipping || startOf(xml, text))
                ++skipping;
            if (text.size() > before && !xml.take(before, text.size() - before))
                break;
        } else if (xml.atEnd()) {
            xml.leave();
            if (xml.depth() < depth)
                break;
            if (skipping)
                --skipping;
        } else if (xml.isCharacters() && !skipping) {
            if (!xml.take(text.size(), xml.text().size()))
                break;
            text += xml.text();
        }
    }
    return text;
}

QString collectText(Xml& xml, QStringView skipped) {
    return collectText(
        xml, [&](const Xml& x, QString&) { return !skipped.isEmpty() && x.name() == skipped; });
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

// Stores a cell inside the grid's bounds; false once the table has grown past reason.
bool store(CellTable& table, Budget& budget, int row, int column, const QString& text) {
    if (text.size() > kMaxCellChars)
        return false;
    if (row >= kMaxRows || column >= kMaxColumns || text.isEmpty())
        return true;
    table.set(row, column, text);
    return table.cellCount() <= kMaxCells && budget.take(kTextCost);
}

SheetRead fail(SheetRead::Status status) {
    SheetRead read;
    read.status = status;
    return read;
}

namespace {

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

// ---- XLSX ----

bool endsWith(const QString& text, const char* suffix) {
    return text.endsWith(QLatin1String(suffix));
}

std::optional<QStringList> readSharedStrings(QuaZip& zip, const QString& part, Budget& budget) {
    QStringList strings;
    if (part.isEmpty())
        return strings;
    const auto data = readPart(zip, part);
    if (!data)
        return std::nullopt;
    Xml xml(*data, &budget);
    while (xml.nextElement()) {
        if (xml.name() != u"si")
            continue;
        // Even an empty string takes room in the list.
        if (!budget.take(kTextCost))
            return std::nullopt;
        strings << decodeEscapes(collectText(xml, u"rPh"));
    }
    if (xml.failed())
        return std::nullopt;
    return strings;
}

} // namespace

SheetRead readXlsx(QuaZip& zip, const KeepGoing& keepGoing, qint64 costLimit) {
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

    Budget budget(costLimit);
    const auto strings = readSharedStrings(zip, sharedStringsPart, budget);
    const auto sheetXml = readPart(zip, sheetPart);
    if (!strings || !sheetXml)
        return fail();

    SheetRead read;
    Progress progress(keepGoing);
    Xml xml(*sheetXml, &budget);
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
            if (!store(read.table, budget, row, column, text))
                return fail();
        }
    }
    if (xml.failed())
        return fail();
    read.status = SheetRead::Status::Ok;
    return read;
}

} // namespace datasheet::import::zip

namespace datasheet::import {

using namespace zip;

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
