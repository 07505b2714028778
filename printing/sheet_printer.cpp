/*
 * Lays out label sheets on a paint device and checks a job against them. sheetGrid turns a
 * SheetJob and the device's hard margins into a LabelGrid; the refusal and warning functions build
 * that grid and lay out label 0 on it. SheetRun prints a job one page at a time or whole, keeping
 * a pointer to the job and the barcode line height of its last grid. A run whose full pages repeat
 * may draw one of those pages and report the rest as copies.
 */
#include "printing/sheet_printer.h"

#include "printing/label_cell.h"

#include <QPagedPaintDevice>

#include <algorithm>

namespace printing {

LabelGrid sheetGrid(const SheetJob& job, QPaintDevice* device) {
    GridInput in;
    in.settings = job.grid;
    in.hardTopMarginPu = hardTopMarginPu(device);
    in.hardLeftMarginPu = hardLeftMarginPu(device);
    in.codeLength = job.codeLength;
    in.captionReserved = job.captionReserved;
    in.lineHeightPu = barcodeLineHeight(job.content.fontFamily,
                                        sizeClass(job.grid.TAILLECODEBARRE).barcodePoints);
    // The callback holds references to `device` and `job`; computeLabelGrid runs within this call,
    // while both are still alive.
    in.measureGlyphsPu = [&] {
        return measureTextPu(device, job.content.fontFamily,
                             sizeClass(job.grid.TAILLECODEBARRE).barcodePoints, job.content.glyphs);
    };
    return computeLabelGrid(in);
}

// Returns the first reason found, checked in this order: the first label, the barcode width on
// banded cells (matrix content skips this check), then the fit of label 0. Returns empty when
// there is no reason.
QString labelWidthRefusal(const SheetJob& job, QPaintDevice* device) {
    const LabelGrid grid = sheetGrid(job, device);
    if (const QString start = firstLabelRefusal(job.firstLabel, grid); !start.isEmpty())
        return start;
    if (grid.sheet.cells == CellKind::Bands && !job.content.isMatrix()) {
        const QString page = symbolWidthRefusal(
            measureTextPu(device, job.content.fontFamily, grid.barcodePoints, job.content.glyphs),
            grid, device);
        if (!page.isEmpty())
            return page;
    }
    LabelFit fit;
    labelCell(device, grid, 0, job.content, job.style,
              barcodeLineHeight(job.content.fontFamily, grid.barcodePoints), &fit);
    return labelFitRefusal(fit, job.code);
}

namespace {

// "1", "1 and 2", "1 to 4", "1, 2 and 7": label numbers from 1.
QString numbered(const std::vector<int>& labels) {
    const auto n = [](int i) { return QString::number(i + 1); };
    const int count = int(labels.size());
    if (count == 1)
        return n(labels[0]);
    // Callers pass at least one index, ascending and distinct, so the span check means a run. {0,
    // 1} gives "1 and 2", because a range needs three or more labels.
    if (labels.back() - labels.front() == count - 1 && count > 2)
        return QStringLiteral("%1 to %2").arg(n(labels.front()), n(labels.back()));
    QStringList all;
    for (int i = 0; i + 1 < count; ++i)
        all << n(labels[std::size_t(i)]);
    return all.join(QStringLiteral(", ")) + QStringLiteral(" and ") + n(labels.back());
}

} // namespace

QString marginWarning(const LabelGrid& grid, QPaintDevice* device) {
    // The printable area in the page's drawing coordinates: from its own top-left.
    const QRectF printable(0, 0, device->width() * 100.0 / device->logicalDpiX(),
                           device->height() * 100.0 / device->logicalDpiY());
    std::vector<int> outside;
    const LabelSheet& sheet = grid.sheet;
    // The computed grid is laid out inside the printable area already.
    if (sheet.cells != CellKind::Centred)
        return {};
    // Indexes are pushed in ascending order, which numbered() relies on.
    for (int i = 0; i < sheet.count(); ++i) {
        const QRectF content = sheet.cells == CellKind::Centred ? sheet.content(i) : sheet.label(i);
        // A hundredth of a millimetre of rounding is no margin.
        if (!printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(content))
            outside.push_back(i);
    }
    if (outside.empty())
        return {};
    return QStringLiteral("%1 %2 %3 into the printer's unprintable margin: what lies there will "
                          "not be printed. A sheet with wider margins, or a printer that prints "
                          "closer to the paper's edge, prints them whole.")
        .arg(outside.size() == 1 ? QStringLiteral("Label") : QStringLiteral("Labels"),
             numbered(outside),
             outside.size() == 1 ? QStringLiteral("reaches") : QStringLiteral("reach"));
}

// Holds the margin warning, then the fit warning of label 0; the list is empty when neither
// applies.
QStringList labelWarnings(const SheetJob& job, QPaintDevice* device) {
    QStringList warnings;
    const LabelGrid grid = sheetGrid(job, device);
    if (const QString margin = marginWarning(grid, device); !margin.isEmpty())
        warnings << margin;
    LabelFit fit;
    labelCell(device, grid, 0, job.content, job.style,
              barcodeLineHeight(job.content.fontFamily, grid.barcodePoints), &fit);
    if (const QString bars = labelFitWarning(fit, job.code); !bars.isEmpty())
        warnings << bars;
    return warnings;
}

QString symbolWidthRefusal(float symbolPu, const LabelGrid& grid, QPaintDevice* device) {
    // The grid spans the page; a printer prints only within its margins (device pixels to
    // print units, hundredths of an inch).
    const float pagePu = float(grid.pageWidthMm) * kPrintUnitsPerMm;
    // Whichever is narrower, the page or the device's printable width, limits the symbol.
    const float printablePu =
        std::min(pagePu, float(device->width()) * 100.0f / float(device->logicalDpiX()));
    if (symbolPu <= printablePu)
        return {};
    // 850 print units show as 21.6 cm (850 × 2.54 / 100 = 21.59).
    const auto cm = [](float pu) { return QString::number(pu * 2.54 / 100, 'f', 1); };
    return QStringLiteral("The barcode of this code is %1 cm wide and does not fit the %2 cm "
                          "printable width of the page. Use a shorter code, a smaller barcode "
                          "size or a wider page.")
        .arg(cm(symbolPu), cm(printablePu));
}

// m_job must already be set, as printPage and printAll do first; the line height for the grid's
// barcode size is kept in m_lineHeight.
std::optional<LabelGrid> SheetRun::pageGrid(QPaintDevice* device) {
    const LabelGrid grid = sheetGrid(*m_job, device);
    m_lineHeight = barcodeLineHeight(m_job->content.fontFamily, grid.barcodePoints);
    return grid;
}

bool SheetRun::printPage(QPainter& painter, const SheetJob& job) {
    m_job = &job;
    return printing::printPage(painter, *this);
}

bool SheetRun::printAll(QPagedPaintDevice& device, const SheetJob& job) {
    m_job = &job;
    return printRun(device, *this);
}

bool SheetRun::printAll(QPagedPaintDevice& device, const SheetJob& job, PageCopies* copies) {
    if (!copies)
        return printAll(device, job);
    // A grid without room for a whole label still puts one on each page.
    const int perPage = std::max(1, sheetGrid(job, &device).labelsPerPage);
    // A first page that starts further in is drawn on its own; the full pages follow it.
    const int skipped = std::clamp(job.firstLabel - 1, 0, perPage - 1);
    // Example: 10 labels a page, first label 4, 47 labels. skipped is 3, so the first page holds
    // 7, and (47 - 7) / 10 gives 4 full pages.
    const int firstFull = skipped > 0 ? 1 : 0;
    const int fullPages = (job.count - (skipped > 0 ? perPage - skipped : 0)) / perPage;
    // With fewer than two full pages there is nothing to share, so copies are cleared and every
    // page is drawn.
    if (fullPages < 2) {
        *copies = {};
        return printAll(device, job);
    }
    SheetJob drawn = job;
    // Only one full page is drawn: 47 - 3 × 10 = 17 labels, 7 on page 0 and 10 on page 1. copies
    // says that page 1 stands for 3 more.
    drawn.count = job.count - (fullPages - 1) * perPage;
    *copies = {firstFull, fullPages - 1};
    const bool printed = printAll(device, drawn);
    // printAll left m_job pointing at the local `drawn`, which is destroyed on return, so it is
    // pointed back at the caller's job.
    m_job = &job;
    return printed;
}

} // namespace printing
