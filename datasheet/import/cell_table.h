#pragma once
// The cell texts of one worksheet, as a workbook reader found them: whatever the file
// format or the office suite, the header scan and the row loop read this table only.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace datasheet::import {

// Sparse: only cells holding a text are kept, so a worksheet with one cell far down or far
// right costs one entry. Rows and columns count from 0 (row 0 is the header row).
class CellTable {
public:
    CellTable() = default;
    // A table whose row r holds the texts rows[r], from column 0 rightwards.
    static CellTable fromRows(const QList<QStringList>& rows);

    // An empty text removes the cell.
    void set(int row, int column, const QString& text);
    // The cell's text, "" for a cell that holds nothing.
    QString text(int row, int column) const;
    int cellCount() const { return static_cast<int>(m_cells.size()); }

private:
    static quint64 key(int row, int column) {
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) |
               static_cast<quint32>(column);
    }
    QHash<quint64, QString> m_cells;
};

// A number as Excel's cell value turned into text with the "en-US" conventions: at most 15
// significant digits, "." as the decimal point, always written out in plain digits (a
// 13-digit article number stays its 13 digits, never "1.23456789012E+12").
QString numberText(double value);

} // namespace datasheet::import
