/*
 * Prints runs of labels onto paged devices. printRun hands printPage to printPages, which opens
 * one painter and calls it once per page, starting a new page each time it returns true. printPage
 * asks the source for the page's grid, sets print units and any calibration, draws outlines, then
 * lays out and draws labels until the page fills or the source runs out. The source's XX counts
 * the positions used on the current page, and II the labels drawn, so II of 0 marks the first
 * page. calibrationFromFigures makes the Calibration that applyCalibration applies; pageCount and
 * firstLabelRefusal check a run's figures.
 */
#include "printing/label_run.h"

#include "printing/label_cell.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace printing {

void drawLabelOutlines(QPainter& painter, const LabelGrid& grid) {
    painter.save();
    painter.setPen(QPen(QColor(96, 96, 96), 0.8));
    painter.setBrush(Qt::NoBrush);
    // A grid with no positive count still shows its first position.
    const int count = std::max(1, grid.labelsPerPage);
    const LabelSheet& sheet = grid.sheet;
    for (int i = 0; i < count; ++i)
        painter.drawRoundedRect(sheet.label(i), sheet.cornerRadiusPu, sheet.cornerRadiusPu);
    painter.restore();
}

// A calibration works from the paper's corner: the printable area starts the device's
// unprintable margins inside it.
void applyCalibration(QPainter& painter, QPaintDevice* device, const Calibration& c) {
    // Read from the last call back: a point moves from the printable area to the paper's
    // coordinates, is scaled there and then offset, so the scale works about the paper's corner
    // and not the printable area's.
    const QPointF margins(hardLeftMarginPu(device), hardTopMarginPu(device));
    painter.translate(-margins + QPointF(c.dxMm, c.dyMm) * kPrintUnitsPerMmExact);
    painter.scale(c.scaleX, c.scaleY);
    painter.translate(margins);
}

std::optional<Calibration> calibrationFromFigures(QPointF firstMm, QPointF lastMm,
                                                  QPointF firstOffMm, QPointF lastOffMm,
                                                  QString* why) {
    // The printer puts a point p at a + b p on each axis; the correction draws p where the
    // printer takes it back to p: at (p - a) / b. One label across an axis gives no scale.
    const auto axis = [](double first, double last, double firstOff, double lastOff, double& scale,
                         double& offset) {
        // Two labels within 1 mm of each other on an axis keep b at 1: only an offset is found.
        double b = 1;
        if (std::abs(last - first) > 1.0)
            b = ((last + lastOff) - (first + firstOff)) / (last - first);
        const double a = first + firstOff - b * first;
        scale = 1 / b;
        offset = -a / b;
    };
    Calibration c;
    axis(firstMm.x(), lastMm.x(), firstOffMm.x(), lastOffMm.x(), c.scaleX, c.dxMm);
    axis(firstMm.y(), lastMm.y(), firstOffMm.y(), lastOffMm.y(), c.scaleY, c.dyMm);
    const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    if (!within(c.scaleX, kMinCalibrationScale, kMaxCalibrationScale) ||
        !within(c.scaleY, kMinCalibrationScale, kMaxCalibrationScale) ||
        !within(c.dxMm, -kMaxCalibrationOffsetMm, kMaxCalibrationOffsetMm) ||
        !within(c.dyMm, -kMaxCalibrationOffsetMm, kMaxCalibrationOffsetMm)) {
        // A refusal sets the message only when the caller gave somewhere to put it.
        if (why)
            *why = QStringLiteral("These figures ask for an offset of %1, %2 mm and a scale of "
                                  "%3, %4; a printer is corrected by at most 10 mm and a scale "
                                  "from 0.97 to 1.03. Check the figures and their signs.")
                       .arg(c.dxMm, 0, 'f', 1)
                       .arg(c.dyMm, 0, 'f', 1)
                       .arg(c.scaleX, 0, 'f', 4)
                       .arg(c.scaleY, 0, 'f', 4);
        return std::nullopt;
    }
    // Kept to the steps the figures are typed in: 0.1 mm and 0.0001.
    c.dxMm = std::round(c.dxMm * 10) / 10;
    c.dyMm = std::round(c.dyMm * 10) / 10;
    c.scaleX = std::round(c.scaleX * 10000) / 10000;
    c.scaleY = std::round(c.scaleY * 10000) / 10000;
    return c;
}

bool printPage(QPainter& painter, LabelSource& source) {
    QPaintDevice* device = painter.device();
    const std::optional<LabelGrid> grid = source.pageGrid(device);
    // Without a grid the run ends here, and the source is told so before printing stops.
    if (!grid) {
        source.finish();
        return false;
    }
    usePrintUnits(painter, device);
    if (!source.calibration.isIdentity())
        applyCalibration(painter, device, source.calibration);
    if (source.style().outlines)
        drawLabelOutlines(painter, *grid);
    // The first page starts after the positions already used on the sheet.
    int i = 0;
    if (source.II == 0) {
        // Example: 3 skipped on a sheet of 10 starts at position 3; 12 skipped is held to 9, the
        // sheet's last position.
        i = std::clamp(source.skipped(), 0, std::max(1, grid->labelsPerPage) - 1);
        source.XX = i;
    }
    while (source.nextLabel(*grid)) {
        const LabelContent& content = source.content();
        const CellLayout cell =
            labelCell(device, *grid, i, content, source.style(), source.lineHeight());
        drawLabel(painter, *grid, cell, content, source.style());
        ++source.XX;
        ++source.II;
        // A negative labels-per-page count (origin below the page) fills a page with one
        // label.
        if (source.XX > grid->labelsPerPage - 1 && source.remains()) {
            source.pageBreak();
            source.XX = 0;
            return true;
        }
        ++i;
    }
    // Reached once the source has no more labels.
    source.finish();
    return false;
}

bool printPages(QPagedPaintDevice& device, const std::function<bool(QPainter&)>& page,
                const PageProgress& progress) {
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    int pages = 0;
    while (page(painter)) {
        // A progress callback that returns false stops the run and closes the painter.
        if (progress && !progress(++pages)) {
            painter.end();
            return false;
        }
        if (!device.newPage())
            return false;
    }
    // The last page is counted after the loop, since it ends without a new page.
    if (progress)
        progress(++pages);
    return painter.end();
}

bool printRun(QPagedPaintDevice& device, LabelSource& source, const PageProgress& progress) {
    return printPages(
        device, [&source](QPainter& painter) { return printPage(painter, source); }, progress);
}

int pageCount(const LabelGrid& grid, qint64 labels, int skipped) {
    // An empty run still counts one page.
    if (labels <= 0)
        return 1;
    if (grid.labelsPerPage > 1)
        labels += std::clamp(skipped, 0, grid.labelsPerPage - 1);
    // Fewer than one label per page means one label per page, as in printPage.
    if (grid.labelsPerPage < 1)
        return int(std::min<qint64>(labels, std::numeric_limits<int>::max()));
    return int(std::min<qint64>((labels + grid.labelsPerPage - 1) / grid.labelsPerPage,
                                std::numeric_limits<int>::max()));
}

} // namespace printing

namespace printing {

QString firstLabelRefusal(int firstLabel, const LabelGrid& grid) {
    const int perPage = std::max(1, grid.labelsPerPage);
    // An empty string means the first label is accepted.
    if (firstLabel >= 1 && firstLabel <= perPage)
        return {};
    return perPage == 1 ? QStringLiteral("The first label must be 1: a page holds one label.")
                        : QStringLiteral("The first label must be from 1 to %1: a page holds %1 "
                                         "labels.")
                              .arg(perPage);
}

} // namespace printing
