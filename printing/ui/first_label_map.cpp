/*
 * Draws a sheet of labels scaled to the widget and lets the user pick the first free label by
 * mouse or keys; FirstLabelDialog wraps the map with a hint, a status line and OK and Cancel
 * buttons. The map keeps the paper size and label rectangles in millimetres, with a first label
 * counted from 1. setFirst clamps that number, repaints, and calls changed, which the dialog uses
 * to refresh its status line. A double-click calls taken, which accepts the dialog. All geometry
 * is recomputed from the widget size at each paint, click or key press, so a resize needs no extra
 * state.
 */
#include "printing/ui/first_label_map.h"

#include "printing/calibration_page.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace printing_ui {

FirstLabelMap::FirstLabelMap(QWidget* parent) : QWidget(parent) {
    // Strong focus lets the map take focus by click or Tab, which the arrow keys need.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 260);
}

void FirstLabelMap::setSheet(QSizeF paperMm, std::vector<QRectF> labelsMm) {
    m_paper = paperMm;
    m_labels = std::move(labelsMm);
    // Clamps the current first label to the new sheet: a first label of 12 on a sheet of 8 labels
    // becomes 8.
    setFirst(m_first);
}

void FirstLabelMap::setFirst(int first) {
    // The upper bound is at least 1, so an empty sheet gives 1 and std::clamp never sees an upper
    // bound below its lower one. changed fires even when the value stays the same.
    m_first = std::clamp(first, 1, std::max(1, int(m_labels.size())));
    update();
    if (changed)
        changed(m_first);
}

double FirstLabelMap::scale() const {
    if (m_paper.width() <= 0 || m_paper.height() <= 0)
        return 1;
    // Pixels per millimetre that fit the paper with a 4 px margin on each side: a 260 x 340 widget
    // and 210 x 297 mm paper give min(252/210, 332/297) ≈ 1.118.
    return std::min((width() - 8) / m_paper.width(), (height() - 8) / m_paper.height());
}

QPointF FirstLabelMap::origin() const {
    const double s = scale();
    // Centres the scaled paper: 210 mm at 1.118 is about 235 px, so x = (260 - 235) / 2 ≈ 12.6.
    return {(width() - m_paper.width() * s) / 2, (height() - m_paper.height() * s) / 2};
}

QRectF FirstLabelMap::labelRect(int index) const {
    const double s = scale();
    const QRectF& l = m_labels.at(size_t(index));
    return {origin() + l.topLeft() * s, l.size() * s};
}

// Labels of the first row: those level with the first label.
int FirstLabelMap::columns() const {
    // Counts labels from the start whose top lies within 0.01 mm of the first one, which relies on
    // the labels being stored row by row; an empty sheet counts as 1 column.
    int n = 0;
    for (const QRectF& l : m_labels) {
        if (std::abs(l.top() - m_labels.front().top()) > 0.01)
            break;
        ++n;
    }
    return std::max(1, n);
}

void FirstLabelMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    if (m_labels.empty())
        return;
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(origin(), m_paper * scale()));
    for (int i = 0; i < int(m_labels.size()); ++i) {
        // Each label is inset by 1 px so the outlines of touching labels stay apart.
        const QRectF r = labelRect(i).adjusted(1, 1, -1, -1);
        if (i + 1 < m_first) {
            // Used already: grey and crossed out.
            p.setPen(QPen(QColor(150, 150, 150), 1));
            p.setBrush(QColor(205, 205, 205));
            p.drawRect(r);
            p.drawLine(r.topLeft(), r.bottomRight());
        } else {
            const bool first = i + 1 == m_first;
            p.setPen(
                QPen(first ? palette().highlight().color() : QColor(40, 90, 160), first ? 3 : 1));
            p.setBrush(first ? QColor(255, 236, 160) : QColor(215, 230, 250));
            p.drawRect(r);
        }
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void FirstLabelMap::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < int(m_labels.size()); ++i) {
        // The first label containing the click point becomes the first free label; a click outside
        // every label goes to QWidget's default handling.
        if (labelRect(i).contains(event->position())) {
            setFirst(i + 1);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void FirstLabelMap::mouseDoubleClickEvent(QMouseEvent* event) {
    // Repeats the press handling, then calls taken even if the double-click hit no label, which in
    // the dialog accepts the current choice.
    mousePressEvent(event);
    if (taken)
        taken();
}

void FirstLabelMap::keyPressEvent(QKeyEvent* event) {
    // Up and Down move one row by the first row's width: with 3 columns, Down from label 5 goes to
    // 8. A move that leaves the sheet is ignored, not clamped.
    const int c = columns();
    int to = m_first;
    switch (event->key()) {
    case Qt::Key_Left:
        to -= 1;
        break;
    case Qt::Key_Right:
        to += 1;
        break;
    case Qt::Key_Up:
        to -= c;
        break;
    case Qt::Key_Down:
        to += c;
        break;
    case Qt::Key_Home:
        to = 1;
        break;
    case Qt::Key_End:
        to = int(m_labels.size());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (to >= 1 && to <= int(m_labels.size()))
        setFirst(to);
}

FirstLabelDialog::FirstLabelDialog(QSizeF paperMm, std::vector<QRectF> labelsMm, int first,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("First label"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Click the first free label of the sheet: the "
                                           "labels before it stay empty on the first page."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    CartePlanche = new FirstLabelMap(this);
    CartePlanche->setObjectName(QStringLiteral("CartePlanche"));
    // The sheet must be set before the first label, since setFirst clamps to the label count.
    CartePlanche->setSheet(paperMm, std::move(labelsMm));
    CartePlanche->setFirst(first);
    layout->addWidget(CartePlanche, 1);
    LabelPremiere = new QLabel(this);
    LabelPremiere->setObjectName(QStringLiteral("LabelPremiere"));
    layout->addWidget(LabelPremiere);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The callbacks are set after setFirst, so the status line is filled by the explicit call
    // below.
    CartePlanche->changed = [this](int) { showFirst(); };
    CartePlanche->taken = [this] { accept(); };
    showFirst();
    // Focus goes to the map so the arrow keys work at once.
    CartePlanche->setFocus();
}

FirstLabelDialog::FirstLabelDialog(const printing::LabelSheet& sheet, int first, QWidget* parent)
    : FirstLabelDialog(sheet.paperMm, printing::labelRectsMm(sheet), first, parent) {}

void FirstLabelDialog::showFirst() {
    // For example: "Printing starts at label 4 of 24."
    LabelPremiere->setText(QStringLiteral("Printing starts at label %1 of %2.")
                               .arg(CartePlanche->first())
                               .arg(CartePlanche->labelCount()));
}

} // namespace printing_ui
