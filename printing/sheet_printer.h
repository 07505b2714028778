#pragma once
// A sheet of identical labels: the page event and the run that spans its pages.

#include "printing/label_grid.h"
#include "printing/label_painter.h"
#include "printing/label_run.h"
#include "printing/pdf_page_copies.h"

#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace printing {

// Everything one run of identical labels needs.
struct SheetJob {
    GridSettings grid;
    LabelStyle style;
    LabelContent content;
    int codeLength = 0;           // typed code plus check-digit text; 0 for a matrix symbol
    bool captionReserved = false; // Code 128 or EAN-128 selected
    int count = 1;                // labels in the run
    QString code;                 // the code as typed, with its check digit: named in refusals
    int firstLabel = 1;           // the first page starts at this position (from 1)
};

// The run of one barcode times `count`: labels drawn in the run (II) and on the current
// page (XX). A run starts at 0/0 and returns there after its last label, so a second
// rendering of the same document (printing from the preview) starts again from the first
// label.
class SheetRun : public LabelSource {
public:
    void reset() { II = XX = 0; }

    // Draws the next page of the run with `painter`, which is open on the page's device.
    // Returns true when another page follows.
    bool printPage(QPainter& painter, const SheetJob& job);

    // Renders the whole run on `device` (a printer or a PDF writer), page after page.
    // False when the device could not be opened or a page could not be started.
    bool printAll(QPagedPaintDevice& device, const SheetJob& job);

    // The same for writePdfFile(), given `copies`, drawing only the pages that differ: every
    // full page of identical labels is the same, so it draws the first full page and the last
    // page when it is partial, and `copies` says how many more full pages the first stands
    // for. Given none, it draws every page.
    bool printAll(QPagedPaintDevice& device, const SheetJob& job, PageCopies* copies);

    // LabelSource, over the job of the page being drawn.
    std::optional<LabelGrid> pageGrid(QPaintDevice* device) override;
    bool nextLabel(const LabelGrid&) override { return II < m_job->count; }
    const LabelContent& content() const override { return m_job->content; }
    float lineHeight() const override { return m_lineHeight; }
    const LabelStyle& style() const override { return m_job->style; }
    bool remains() const override { return II < m_job->count; }
    int skipped() const override { return m_job ? m_job->firstLabel - 1 : 0; }

private:
    const SheetJob* m_job = nullptr;
    float m_lineHeight = 0;
};

// The grid of a page of `job` on `device`.
LabelGrid sheetGrid(const SheetJob& job, QPaintDevice* device);

// Why the labels of `job` cannot be printed on `device`, or "" when they can: a symbol
// wider than the page's printable width would be printed with its bars off the paper (and
// a very long code would take minutes to do it), and one that does not fit its label even
// with its smallest module would be cut. Every print path asks before it starts.
QString labelWidthRefusal(const SheetJob& job, QPaintDevice* device);

// What the labels of `job` on `device` print worse than they should, to be said before
// printing (none is a reason to refuse): labels that reach into the printer's unprintable
// margin, EAN bars well under their standard height.
QStringList labelWarnings(const SheetJob& job, QPaintDevice* device);

// The labels of `grid` whose content reaches into `device`'s unprintable margin, named in a
// warning; "" when none does.
QString marginWarning(const LabelGrid& grid, QPaintDevice* device);

// The same for a symbol `symbolPu` print units wide on `grid`'s pages of `device`.
QString symbolWidthRefusal(float symbolPu, const LabelGrid& grid, QPaintDevice* device);

} // namespace printing
