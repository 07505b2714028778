#include "printing/label_run.h"

#include "printing/label_cell.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace printing {

bool printPage(QPainter& painter, LabelSource& source) {
    QPaintDevice* device = painter.device();
    const std::optional<LabelGrid> grid = source.pageGrid(device);
    if (!grid) {
        source.finish();
        return false;
    }
    usePrintUnits(painter, device);
    int i = 0;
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

int pageCount(const LabelGrid& grid, qint64 labels) {
    if (labels <= 0)
        return 1;
    if (grid.labelsPerPage < 1)
        return int(std::min<qint64>(labels, std::numeric_limits<int>::max()));
    return int(std::min<qint64>((labels + grid.labelsPerPage - 1) / grid.labelsPerPage,
                                std::numeric_limits<int>::max()));
}

} // namespace printing
