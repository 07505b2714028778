#pragma once
// SheetGrid, the data sheet window's grid: a table view that can commit the edit in
// progress on request.

#include <QTableView>

class SheetGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Writes the open editor's text into its cell and closes the editor.
    void commitEdit();
    // The grid is editing a cell.
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};
