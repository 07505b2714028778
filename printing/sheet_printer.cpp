#include "printing/sheet_printer.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace printing {

LabelGrid sheetGrid(const SheetJob& job, QPaintDevice* device) {
    GridInput in;
    in.settings = job.grid;
    in.hardTopMarginPu = hardTopMarginPu(device);
    in.codeLength = job.codeLength;
    in.captionReserved = job.captionReserved;
    in.lineHeightPu = barcodeLineHeight(job.content.fontFamily,
                                        sizeClass(job.grid.TAILLECODEBARRE).barcodePoints);
    in.measureGlyphsPu = [&] {
        return measureTextPu(device, job.content.fontFamily,
                             sizeClass(job.grid.TAILLECODEBARRE).barcodePoints, job.content.glyphs);
    };
    return computeLabelGrid(in);
}

QString labelWidthRefusal(const SheetJob& job, QPaintDevice* device) {
    const LabelGrid grid = sheetGrid(job, device);
    const float symbolPu =
        measureTextPu(device, job.content.fontFamily, grid.barcodePoints, job.content.glyphs);
    // The grid spans the page; a printer prints only within its margins (device pixels to
    // print units, hundredths of an inch).
    const float pagePu = float(grid.pageWidthMm) * kPrintUnitsPerMm;
    const float printablePu =
        std::min(pagePu, float(device->width()) * 100.0f / float(device->logicalDpiX()));
    if (symbolPu <= printablePu)
        return {};
    const auto cm = [](float pu) { return QString::number(pu * 2.54 / 100, 'f', 1); };
    return QStringLiteral("The barcode of this code is %1 cm wide and does not fit the %2 cm "
                          "printable width of the page. Use a shorter code, a smaller barcode "
                          "size or a wider page.")
        .arg(cm(symbolPu), cm(printablePu));
}

bool SheetRun::printPage(QPainter& painter, const SheetJob& job) {
    QPaintDevice* device = painter.device();
    const LabelGrid grid = sheetGrid(job, device);
    const float H = barcodeLineHeight(job.content.fontFamily, grid.barcodePoints);
    usePrintUnits(painter, device);

    int i = 0;
    while (II < job.count) {
        const CellLayout cell = cellLayout(grid, labelPosition(grid, i), H, job.content.hasCaption);
        drawLabel(painter, grid, cell, job.content, job.style);
        ++XX;
        ++II;
        // A negative labels-per-page count (origin below the page) fills a page with
        // one label.
        if (XX > grid.labelsPerPage - 1 && II < job.count) {
            XX = 0;
            return true;
        }
        ++i;
    }
    reset();
    return false;
}

bool SheetRun::printAll(QPagedPaintDevice& device, const SheetJob& job) {
    return printPages(device, [&](QPainter& painter) { return printPage(painter, job); });
}

bool printPages(QPagedPaintDevice& device, const std::function<bool(QPainter&)>& page) {
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    while (page(painter)) {
        if (!device.newPage())
            return false;
    }
    return painter.end();
}

} // namespace printing
