/*
 * Paints an optional copy of a label stock: setStock stores the stock and schedules a repaint, and
 * paintEvent scales the paper to the widget and draws its labels from the stock's label
 * rectangles.
 */
#include "settings/ui/sheet_drawing.h"

#include <QPainter>

#include <algorithm>

using printing::LabelStock;

namespace settings_ui {

SheetDrawing::SheetDrawing(QWidget* parent) : QWidget(parent) {
    setMinimumSize(140, 180);
}

void SheetDrawing::setStock(const std::optional<LabelStock>& stock) {
    m_stock = stock;
    update();
}

// The paper in white on grey, its labels outlined, to scale and centred.
void SheetDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    // No stock, or a paper size that is not positive, leaves only the window background.
    if (!m_stock || m_stock->paperWidthMm <= 0 || m_stock->paperHeightMm <= 0)
        return;
    const LabelStock& s = *m_stock;
    // A 4-pixel margin on each side; for example a 180 x 240 widget with A4 paper takes
    // min(172/210, 232/297), about 0.781, so the height sets the scale.
    const double scale = std::min((width() - 8) / s.paperWidthMm, (height() - 8) / s.paperHeightMm);
    const QSizeF paper(s.paperWidthMm * scale, s.paperHeightMm * scale);
    const QPointF at((width() - paper.width()) / 2, (height() - paper.height()) / 2);
    p.translate(at);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(QPointF(0, 0), paper));
    p.setPen(QPen(QColor(40, 90, 160), 1));
    p.setBrush(QColor(215, 230, 250));
    const double r = s.cornerRadiusMm * scale;
    // A roll draws only its first label.
    const int labels = s.roll ? 1 : s.labelsPerSheet();
    for (int i = 0; i < labels; ++i) {
        const QRectF l = s.labelRectMm(i);
        p.drawRoundedRect(
            QRectF(l.x() * scale, l.y() * scale, l.width() * scale, l.height() * scale), r, r);
    }
}

} // namespace settings_ui
