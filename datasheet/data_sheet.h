#pragma once
// The data sheet: its rows in the order shown, as the table model the grid displays.
// Every change of rows, whoever makes it (the window's commands, the series generator, a
// file, an import), goes through this model, so the grid and the row counter follow it.
// Cells keep the difference between no value and an empty text.

#include "datasheet/row.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <vector>

namespace datasheet {

// The column named `name` (compared as `cs` says), if any.
std::optional<Column> columnNamed(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The name a row cell goes by in files, imports, the generator and printing.
QString columnName(Column c);

class DataSheet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSheet(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display and edit roles: the cell's text, or an invalid QVariant for no value. A Type
    // that names no barcode type (a text of a file, or the text an import read for a cell
    // left with no value) is shown in dark red italics, with a tooltip saying how such a
    // row prints.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Any text set by editing becomes the cell's value, an empty one included.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column headers show the header texts; rows have no header text.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sorts the rows by the column's text without regard to case (no value sorts as an
    // empty text); rows with equal texts keep their order. A column outside the sheet leaves it
    // unsorted.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    const Row& row(int index) const { return m_rows[size_t(index)]; }
    const std::vector<Row>& rows() const { return m_rows; }

    const Cell& cell(int row, Column column) const { return m_rows[size_t(row)][column]; }
    void setCell(int row, Column column, Cell value);

    // Appends a row (by default one whose cells hold no value); its index.
    int appendRow(Row row = {});
    // Puts `row` at `position` (0 to size()).
    void insertRow(int position, Row row);
    // Removes the rows at the given indices (any order, repeats allowed).
    void removeRows(std::vector<int> indices);
    // Removes every row.
    void clear();
    // The sheet's rows become `rows` (a file opened, a series generated, a workbook read).
    void replaceRows(std::vector<Row> rows);
    // Lets `edit` change rows `first` to `last` in place, as one change for the grid.
    void editRows(int first, int last, const std::function<void(Row&)>& edit);

    // Rows were edited, added, removed, replaced or sorted since markUnchanged() (the
    // sheet was opened, saved or imported then).
    bool changed() const { return m_changed; }
    void markUnchanged() { m_changed = false; }

signals:
    // The number of rows after rows were added or removed.
    void rowCountChanged(int count);
    // All rows were replaced or removed (replaceRows, clear): whatever order the rows were
    // sorted in is gone.
    void rowsReplaced();

private:
    std::vector<Row> m_rows;
    bool m_changed = false;
};

} // namespace datasheet
