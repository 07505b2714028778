/*
 * Finds which worksheet columns hold each data-sheet field from the header row, then turns the
 * rows below it into Row values. scanHeaders fills a ColumnMap by matching trimmed, lower-cased
 * header texts against kHeaderPatterns. hasTypeAndCode tells the caller whether rows are worth
 * reading. readRows then walks the rows from 1, trimming each mapped cell and turning the Type
 * cell into a sheet tag through sheetTypeOf. Only spaces are trimmed, so tabs count as content.
 */
#include "datasheet/import/sheet_rows.h"

#include "symbology/symbology.h"

#include <vector>

namespace datasheet::import {

namespace {

// The texts a header may contain, for each field in column order: the French titles, and
// the English ones the grid shows (and Quantity or Copies for the number of labels).
const std::array<std::vector<const char*>, kColumnCount> kHeaderPatterns = {{
    {"type"},
    {"code"},
    {"titre", "title"},
    {"commentaire", "comment"},
    {"nombre", "number", "quantity", "copies"},
}};

// How often the row loop reports its progress.
constexpr int kProgressEvery = 500;

} // namespace

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 is stripped; a leading tab stops the scan at once.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    // When nothing was trimmed, the text itself is returned rather than a mid() slice.
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

ColumnMap scanHeaders(const CellTable& table, int headerLimit) {
    ColumnMap columns;
    // -1 marks a field that no header names; hasTypeAndCode and readRows both test for it.
    columns.fill(-1);
    for (int c = 0; c < headerLimit; ++c) {
        const QString header = trimSpaces(table.text(0, c)).toLower();
        // A field whose title comes after a gap in row 0 is never found.
        if (header.isEmpty())
            break;
        // Every pattern of every field is tried, and a later match overwrites an earlier one. For
        // headers "Code", "Bar code" the Code column is 1, and a header "Comment title" sets both
        // the Comment and the Title fields.
        for (int field = 0; field < kColumnCount; ++field)
            for (const char* pattern : kHeaderPatterns[field])
                if (header.contains(QLatin1String(pattern)))
                    columns[field] = c;
    }
    return columns;
}

bool hasTypeAndCode(const ColumnMap& columns) {
    return columns[static_cast<int>(Column::Type)] >= 0 &&
           columns[static_cast<int>(Column::Code)] >= 0;
}

Cell sheetTypeOf(const QString& cellText) {
    const QString upper = trimSpaces(cellText).toUpper();
    // Workbooks may spell the tags without the space, as barcode documents do.
    if (const auto s = symbology::fromDocumentTag(upper))
        return symbology::sheetTag(*s);
    if (symbology::fromSheetTag(upper))
        return upper;
    return std::nullopt;
}

std::optional<QList<Row>> readRows(const CellTable& table, const ColumnMap& columns,
                                   const std::function<bool(int)>& keepGoing, int maxRows) {
    QList<Row> rows;
    // r runs from 1 to maxRows, so at most maxRows rows are appended.
    for (int r = 1; r <= maxRows; ++r) {
        // Columns A and B are tested wherever Type and Code were mapped, so a row with data only
        // in later columns ends the read.
        if (trimSpaces(table.text(r, 0)).isEmpty() && trimSpaces(table.text(r, 1)).isEmpty())
            break;
        // Each pass appends one row, so the callback is asked once at each of 0, 500, 1000 rows
        // read, the first time before any row. Answering false drops the rows already read.
        if (keepGoing && rows.size() % kProgressEvery == 0 && !keepGoing(rows.size()))
            return std::nullopt;
        Row row;
        for (int field = 0; field < kColumnCount; ++field) {
            const int c = columns[field];
            if (c < 0)
                continue;
            if (field == static_cast<int>(Column::Type)) {
                row.cells[field] = sheetTypeOf(table.text(r, c));
                // An unrecognised type leaves the cell without a value and keeps the trimmed text
                // in typeRead.
                if (!row.cells[field])
                    row.typeRead = trimSpaces(table.text(r, c));
            } else
                row.cells[field] = trimSpaces(table.text(r, c));
        }
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace datasheet::import
