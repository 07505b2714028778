#pragma once
// Choosing where a print starts on a sheet partly used: a map of the sheet's labels, the
// used ones grey; a click (or the arrow keys and Return) picks the first free label.

#include "printing/label_grid.h"

#include <QDialog>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QDialogButtonBox;

namespace printing_ui {

class FirstLabelMap : public QWidget {
public:
    explicit FirstLabelMap(QWidget* parent = nullptr);
    // The paper and its labels, in millimetres from its top-left corner, row by row.
    void setSheet(QSizeF paperMm, std::vector<QRectF> labelsMm);
    // The first free label, from 1.
    void setFirst(int first);
    int first() const { return m_first; }
    int labelCount() const { return int(m_labels.size()); }
    // Called with the first free label whenever it changes.
    std::function<void(int)> changed;
    // Called when a label is double-clicked, after it has become the first.
    std::function<void()> taken;
    // Where label `index` (from 0) is drawn, in the widget's pixels.
    QRectF labelRect(int index) const;
    QSize sizeHint() const override { return {260, 340}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double scale() const;
    QPointF origin() const;
    int columns() const;

    QSizeF m_paper;
    std::vector<QRectF> m_labels;
    int m_first = 1;
};

class FirstLabelDialog : public QDialog {
public:
    FirstLabelDialog(QSizeF paperMm, std::vector<QRectF> labelsMm, int first,
                     QWidget* parent = nullptr);
    // The map of a page of `sheet`.
    FirstLabelDialog(const printing::LabelSheet& sheet, int first, QWidget* parent = nullptr);
    int first() const { return CartePlanche->first(); }

    FirstLabelMap* CartePlanche;
    QLabel* LabelPremiere;
    QDialogButtonBox* Buttons;

private:
    void showFirst();
};

} // namespace printing_ui
