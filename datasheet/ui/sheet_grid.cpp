/*
 * Commits and closes the grid's open cell editor, when one is open.
 */
#include "datasheet/ui/sheet_grid.h"

void SheetGrid::commitEdit() {
    if (!editing())
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
