#pragma once
// How the data sheet grid draws and edits its cells: rows on white or, every second one,
// on green; the Type cell edited as a choice of the four symbology tags; the Code cell
// typed up to 48 characters.

#include <QStyledItemDelegate>

class SheetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Longest code typed into a Code cell.
    static constexpr int kMaxTypedCode = 48;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // A Type value that is none of the tags shows as no choice, and stays the cell's value
    // unless one is chosen.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
