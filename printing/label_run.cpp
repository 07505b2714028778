#include "printing/label_run.h"

#include "printing/label_cell.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace printing {

namespace {

// The outline of every position of the page, labels drawn or not, to check a layout on
// plain paper.
void drawOutlines(QPainter& painter, const LabelGrid& grid, float H) {
    painter.save();
    painter.setPen(QPen(QColor(96, 96, 96), 0.8));
    painter.setBrush(Qt::NoBrush);
    const int count = std::max(1, grid.labelsPerPage);
    for (int i = 0; i < count; ++i) {
        if (grid.stock) {
            const double radius = grid.stock->cornerRadiusMm * kPrintUnitsPerMmExact;
            painter.drawRoundedRect(stockLabelRect(grid, i), radius, radius);
        } else {
            painter.drawRect(
                cellLayout(grid, labelPosition(grid, i), H, grid.captionReserved).frame);
        }
    }
    painter.restore();
}

} // namespace

bool printPage(QPainter& painter, LabelSource& source) {
    QPaintDevice* device = painter.device();
    const std::optional<LabelGrid> grid = source.pageGrid(device);
    if (!grid) {
        source.finish();
        return false;
    }
    usePrintUnits(painter, device);
    if (source.style().outlines)
        drawOutlines(painter, *grid, source.gridLineHeight());
    // The first page starts after the positions already used on the sheet.
    int i = 0;
    if (source.II == 0) {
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
        if (progress && !progress(++pages)) {
            painter.end();
            return false;
        }
        if (!device.newPage())
            return false;
    }
    if (progress)
        progress(++pages);
    return painter.end();
}

bool printRun(QPagedPaintDevice& device, LabelSource& source, const PageProgress& progress) {
    return printPages(
        device, [&source](QPainter& painter) { return printPage(painter, source); }, progress);
}

int pageCount(const LabelGrid& grid, qint64 labels, int skipped) {
    if (labels <= 0)
        return 1;
    if (grid.labelsPerPage > 1)
        labels += std::clamp(skipped, 0, grid.labelsPerPage - 1);
    if (grid.labelsPerPage < 1)
        return int(std::min<qint64>(labels, std::numeric_limits<int>::max()));
    return int(std::min<qint64>((labels + grid.labelsPerPage - 1) / grid.labelsPerPage,
                                std::numeric_limits<int>::max()));
}

} // namespace printing

namespace printing {

QString firstLabelRefusal(int firstLabel, const LabelGrid& grid) {
    const int perPage = std::max(1, grid.labelsPerPage);
    if (firstLabel >= 1 && firstLabel <= perPage)
        return {};
    return perPage == 1 ? QStringLiteral("The first label must be 1: a page holds one label.")
                        : QStringLiteral("The first label must be from 1 to %1: a page holds %1 "
                                         "labels.")
                              .arg(perPage);
}

} // namespace printing
