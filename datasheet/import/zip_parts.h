#pragma once
// What the XLSX and the ODS readers share: bounded parts of the zip archive, a guarded XML
// reader, and how cells are kept.

#include "datasheet/import/workbook.h"

#include <quazip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace datasheet::import::zip {

// No part of a workbook the import can use is this large; a bigger one (or a zip bomb) is
// refused rather than inflated into memory.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
// The grid of the largest worksheets office suites make, and a bound on the cells kept.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCells = 5'000'000;
// A cell holds at most this many characters in the office suites; a longer text is a
// damaged or hostile file (a few bytes of ODS space elements spell thousands of spaces).
constexpr qsizetype kMaxCellChars = 32767;
// What one import may build, in characters of the texts read (shared strings, cells) plus
// kTextCost for each text kept: about 512 MB at two bytes a character. Enough for the
// largest data sheet, far below what a compressed part can ask for.
constexpr qint64 kMaxImportCost = 256LL * 1024 * 1024;
constexpr qint64 kTextCost = 16;
// How often the parser reports its progress, in rows.
constexpr int kProgressEvery = 1000;

// The uncompressed bytes of one part, or nothing when it is missing, damaged or too large.
std::optional<QByteArray> readPart(QuaZip& zip, const QString& name);

// What is left of one import's allowance (kMaxImportCost).
class Budget {
public:
    explicit Budget(qint64 limit = kMaxImportCost) : m_left(limit) {}
    // Takes `cost`; false once the import has built more than it may.
    bool take(qint64 cost) {
        m_left -= cost;
        return m_left >= 0;
    }

private:
    qint64 m_left;
};

// Walks a part's tokens. A document type declaration is refused outright: workbook parts
// never carry one, and refusing it means no entity is ever declared, expanded or fetched.
class Xml {
public:
    // Texts collected from the part are charged to `budget` when there is one.
    explicit Xml(const QByteArray& data, Budget* budget = nullptr)
        : m_reader(data), m_budget(budget) {}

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

    // Counts `added` characters joining a text of `had`. Past a cell's length or the
    // import's allowance the part counts as damaged: false, and the walk stops.
    bool take(qsizetype had, qsizetype added) {
        if (had + added > kMaxCellChars || (m_budget && !m_budget->take(added)))
            m_failed = true;
        return !m_failed;
    }
    // Stops the walk as at a fault.
    void refuse() { m_failed = true; }

private:
    QXmlStreamReader m_reader;
    Budget* m_budget;
    qint64 m_depth = 0;
    bool m_failed = false;
};

// The text of the current element and everything below it; the reader ends on its end
// tag. `startOf` sees each element that starts below it, outside elements already
// skipped: it may add to the text, and returns true when the element's text does not count.
// A text that grows past a cell's length stops the walk (Xml::take).
QString collectText(Xml& xml, const std::function<bool(const Xml& xml, QString& text)>& startOf);

// The same, where `skipped` names child elements whose text does not count.
QString collectText(Xml& xml, QStringView skipped = {});

// Text for a boolean cell, as Excel's value of it reads in text.
QString booleanText(bool value);

// A number stored as text in the file ("1234567890123", "0.1", "1E-3").
QString storedNumberText(QStringView stored);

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

// Stores a cell inside the grid's bounds, charging it to `budget`; false for a text longer
// than a cell holds, and once the table has grown past reason.
bool store(CellTable& table, Budget& budget, int row, int column, const QString& text);

SheetRead fail(SheetRead::Status status = SheetRead::Status::Unreadable);

// The first worksheet of an XLSX or ODS archive, refused (Unreadable) when it would build
// more than `costLimit` (see kMaxImportCost).
SheetRead readXlsx(QuaZip& zip, const KeepGoing& keepGoing, qint64 costLimit = kMaxImportCost);
SheetRead readOds(QuaZip& zip, const KeepGoing& keepGoing, qint64 costLimit = kMaxImportCost);

} // namespace datasheet::import::zip
