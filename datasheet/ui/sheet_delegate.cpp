#include "datasheet/ui/sheet_delegate.h"

#include "datasheet/row.h"
#include "symbology/symbology.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using datasheet::Column;

QWidget* SheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    if (index.column() == int(Column::Type)) {
        auto* choice = new QComboBox(parent);
        choice->setEditable(false);
        for (const symbology::Descriptor& d : symbology::all())
            choice->addItem(QString::fromLatin1(d.sheetTag));
        // A choice is written as soon as it is made, as the grid's choice cells do.
        connect(choice, &QComboBox::activated, this,
                [this, choice] { emit const_cast<SheetDelegate*>(this)->commitData(choice); });
        return choice;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == int(Column::Code)) {
        // A two-dimensional or GS1 row takes a text as long as the main window's field does.
        const auto type = symbology::fromSheetTag(
            index.sibling(index.row(), int(Column::Type)).data(Qt::EditRole).toString());
        line->setMaxLength(type ? std::max(symbology::describe(*type).maxTyped, kMaxTypedCode)
                                : kMaxTypedCode);
    }
    return editor;
}

void SheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        choice->setCurrentIndex(choice->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SheetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        if (choice->currentIndex() >= 0)
            model->setData(index, choice->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void SheetDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The view's base colour is the grey of the empty area; rows are white.
    if (!(option->features & QStyleOptionViewItem::Alternate))
        option->backgroundBrush = QBrush(Qt::white);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}
