/*
 * Draws a label sheet's calibration page and offers it as a one-page print job.
 * drawCalibrationPage first switches the painter to print units, then applies the printer's
 * calibration when it is not the identity, then shifts by the device's hard margins and scales to
 * millimetres; every later drawing step works in those millimetres. It draws the rulers, each
 * label's outline with a cross and a small circle at its centre, and a few lines of text in the
 * first label. drawTextLines undoes the millimetre scale to size its fonts, so it depends on that
 * scale being in place. calibrationMarginWarning reports the hard margins that clip the rulers.
 */
#include "printing/calibration_page.h"

#include "printing/label_cell.h"
#include "printing/label_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

// Pen width in millimetres for outlines and crosses, read under the millimetre scale that
// drawCalibrationPage sets.
constexpr double kPenMm = 0.2;
// Font sizes are divided by the device's logical dpi over this value. For example, 600 dpi gives
// 6, so a 7 pt request becomes a font of about 1.17 pt, which appears at 7 pt once drawn in print
// units.
constexpr double kPrintUnitsPerInch = 100.0;

// Writes `lines` in `box` (millimetres, on a painter in millimetres), left-aligned, at most
// `points` large and smaller when they would not fit.
void drawTextLines(QPainter& painter, const QRectF& box, const QStringList& lines, double points) {
    // An empty box, or no lines, draws nothing.
    if (lines.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    constexpr double kMmPerPoint = 25.4 / 72;
    // Lines stand 1.25 times the point size apart, and the size is capped so that every line fits
    // the box's height. For example, a 10 mm box with 4 lines caps the size at 10 / (4 × 1.25 ×
    // 0.353) ≈ 5.7 pt, so a 7 pt request shrinks to that.
    points = std::min(points, box.height() / (lines.size() * 1.25 * kMmPerPoint));
    // Text that would come out below 3 points is not drawn at all.
    if (points < 3)
        return;
    // save and restore keep the caller's millimetre scale and pen for what it draws next.
    painter.save();
    // Fonts are sized for the device: back to print units, the size divided by their scale.
    painter.scale(1 / kPrintUnitsPerMmExact, 1 / kPrintUnitsPerMmExact);
    QFont font;
    font.setPointSizeF(points / (painter.device()->logicalDpiY() / kPrintUnitsPerInch));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    // The box in the print units the painter now draws in.
    const QRectF pu(box.topLeft() * kPrintUnitsPerMmExact, box.size() * kPrintUnitsPerMmExact);
    double y = pu.top();
    for (const QString& line : lines) {
        // A line wider than the box is cut at the right with an ellipsis.
        const QString shown = metrics.elidedText(line, Qt::ElideRight, pu.width());
        // drawText takes the baseline, so adding the ascent puts the top of the line at y.
        painter.drawText(QPointF(pu.left(), y + metrics.ascent()), shown);
        // Steps down by the same 1.25 × points pitch that capped the size, converted to print
        // units.
        y += points * 1.25 * kMmPerPoint * kPrintUnitsPerMmExact;
    }
    painter.restore();
}

// Ticks every millimetre along the paper's top and left edges, longer every 5 and 10 mm,
// the tens numbered.
void drawRulers(QPainter& painter, double widthMm, double heightMm) {
    painter.setPen(QPen(Qt::black, 0.15));
    // Tick length in millimetres: 6 at every tenth millimetre, 4 at every fifth, 2.5 otherwise.
    const auto tick = [](int mm) { return mm % 10 == 0 ? 6.0 : mm % 5 == 0 ? 4.0 : 2.5; };
    // Ticks run from 1 mm up to, but not onto, the paper's far edge.
    for (int x = 1; x < widthMm; ++x)
        painter.drawLine(QPointF(x, 0), QPointF(x, tick(x)));
    for (int y = 1; y < heightMm; ++y)
        painter.drawLine(QPointF(0, y), QPointF(tick(y), y));
    // Each number stands 0.4 mm past its tick, from 4.2 mm in, at up to 6 pt. No number is placed
    // within 3 mm of the far edge.
    for (int x = 10; x < widthMm - 3; x += 10)
        drawTextLines(painter, QRectF(x + 0.4, 4.2, 8, 2.6), {QString::number(x)}, 6);
    for (int y = 10; y < heightMm - 3; y += 10)
        drawTextLines(painter, QRectF(4.2, y + 0.3, 8, 2.6), {QString::number(y)}, 6);
}

} // namespace

// Labels come in index order 0 to count() − 1, as sheet.labelMm gives them, so the first rectangle
// belongs to label 0.
std::vector<QRectF> labelRectsMm(const LabelSheet& sheet) {
    std::vector<QRectF> labels;
    for (int i = 0; i < sheet.count(); ++i)
        labels.push_back(sheet.labelMm(i));
    return labels;
}

void drawCalibrationPage(QPainter& painter, const LabelSheet& sheet,
                         const CalibrationPageText& text, const Calibration& calibration) {
    QPaintDevice* device = painter.device();
    // The calibration is applied in print units before the margin shift and the millimetre scale,
    // so it moves the page as it would move a real job.
    usePrintUnits(painter, device);
    if (!calibration.isIdentity())
        applyCalibration(painter, device, calibration);
    // From here on in millimetres from the paper's top-left corner.
    painter.translate(-hardLeftMarginPu(device), -hardTopMarginPu(device));
    painter.scale(kPrintUnitsPerMmExact, kPrintUnitsPerMmExact);

    drawRulers(painter, sheet.paperMm.width(), sheet.paperMm.height());
    const std::vector<QRectF> labels = labelRectsMm(sheet);
    // The sheet's corner radius, converted from print units to millimetres.
    const double radius = sheet.cornerRadiusPu / kPrintUnitsPerMmExact;
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& label : labels) {
        painter.setPen(QPen(QColor(64, 64, 64), kPenMm));
        painter.drawRoundedRect(label, radius, radius);
        // Each arm is kCalibrationCrossMm, but at most 35 % of the label's shorter side. For
        // example, a label 10 mm tall gets 3.5 mm arms.
        const double arm =
            std::min(kCalibrationCrossMm, 0.35 * std::min(label.width(), label.height()));
        const QPointF c = label.center();
        painter.setPen(QPen(Qt::black, kPenMm));
        painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
        // The centre circle's radius is a quarter of the arm.
        painter.drawEllipse(c, arm / 4, arm / 4);
    }

    // What the page is, in the first label below its cross.
    const QRectF first = labels.front();
    const double arm =
        std::min(kCalibrationCrossMm, 0.35 * std::min(first.width(), first.height()));
    // The text box runs from 1 mm below the cross's lower arm to 1 mm above the label's bottom,
    // and is inset 1.5 mm on each side.
    const QRectF box(first.left() + 1.5, first.center().y() + arm + 1, first.width() - 3,
                     first.bottom() - 1 - (first.center().y() + arm + 1));
    QStringList lines{QStringLiteral("Quillmark calibration page"),
                      text.printer.isEmpty() ? QStringLiteral("PDF file")
                                             : QStringLiteral("Printer: %1").arg(text.printer),
                      text.sheet, text.date};
    // The correction note goes second, right after the heading.
    if (text.corrected)
        lines.insert(1, QStringLiteral("Corrected by the printer's calibration"));
    // An empty sheet name or date leaves no blank line.
    lines.removeAll(QString());
    drawTextLines(painter, box, lines, 7);
}

QString calibrationMarginWarning(QPaintDevice* device) {
    // Hard margins in millimetres. Below 0.1 mm on both edges the rulers print whole and no
    // warning is given.
    const double top = hardTopMarginPu(device) / kPrintUnitsPerMmExact;
    const double left = hardLeftMarginPu(device) / kPrintUnitsPerMmExact;
    if (top < 0.1 && left < 0.1)
        return {};
    // Both margins are shown with one decimal.
    return QStringLiteral("The printer cannot print the first %1 mm at the top of the paper and "
                          "%2 mm at its left: the calibration page's rulers along those edges "
                          "lose what lies there. Measure from the labels' crosses.")
        .arg(top, 0, 'f', 1)
        .arg(left, 0, 'f', 1);
}

bool printCalibrationPage(QPagedPaintDevice& device, const LabelSheet& sheet,
                          const CalibrationPageText& text, const Calibration& calibration) {
    QPainter painter(&device);
    // An inactive painter means the device could not be opened, so nothing is drawn.
    if (!painter.isActive())
        return false;
    drawCalibrationPage(painter, sheet, text, calibration);
    // end() finishes the page, and its result is what the caller gets.
    return painter.end();
}

} // namespace printing
