#pragma once
// One page loop for every run of labels. A run takes its labels from a source (one barcode
// times N for the main window, the data sheet's rows times their counts) and the loop
// places them on the page's grid, cell after cell, page after page. The source keeps the
// run's place between pages in its own counters; the loop counts the labels drawn on the
// page (XX) and in the run (II).

#include "printing/label_grid.h"
#include "printing/label_painter.h"

#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace printing {

// How a printer's pages are corrected so that labels land where they should: every point of
// the page, in millimetres from the paper's top-left corner, is drawn at (x * scaleX + dxMm,
// y * scaleY + dyMm). The identity changes nothing.
struct Calibration {
    double dxMm = 0;
    double dyMm = 0;
    double scaleX = 1;
    double scaleY = 1;

    bool isIdentity() const { return dxMm == 0 && dyMm == 0 && scaleX == 1 && scaleY == 1; }
    friend bool operator==(const Calibration&, const Calibration&) = default;
};

// The limits a calibration keeps to: ±10 mm, and a scale from 0.97 to 1.03.
inline constexpr double kMaxCalibrationOffsetMm = 10.0;
inline constexpr double kMinCalibrationScale = 0.97;
inline constexpr double kMaxCalibrationScale = 1.03;

// The calibration that brings labels back where they belong, from how far the printed centres
// of the first and last labels of a page (at `firstMm` and `lastMm` from the paper's corner)
// sat from the real labels' centres (`firstOffMm`, `lastOffMm`, right and down positive).
// With `why` set and none returned when the figures ask for more than the limits allow.
std::optional<Calibration> calibrationFromFigures(QPointF firstMm, QPointF lastMm,
                                                  QPointF firstOffMm, QPointF lastOffMm,
                                                  QString* why);

// Draws, on a painter in print units, the outline of every position of a page of `grid`,
// labels drawn or not, to check a layout on plain paper.
void drawLabelOutlines(QPainter& painter, const LabelGrid& grid);

// Makes `painter`, in print units on `device`, draw as corrected by `c`.
void applyCalibration(QPainter& painter, QPaintDevice* device, const Calibration& c);

class LabelSource {
public:
    int II = 0; // labels drawn in the run (counted only)
    int XX = 0; // labels drawn on the current page
    // The correction of the printer the run is sent to; the identity for PDF files.
    Calibration calibration;

    virtual ~LabelSource() = default;

    // The grid of the page about to be drawn on `device`, which every label of the page is
    // placed on; none when the run has nothing to place at all (the page stays blank and
    // no page follows).
    virtual std::optional<LabelGrid> pageGrid(QPaintDevice* device) = 0;
    // Moves to the next label of the run; false once the run's last label is drawn.
    virtual bool nextLabel(const LabelGrid& grid) = 0;
    // The label nextLabel() moved to, and the barcode line height H of its font.
    virtual const LabelContent& content() const = 0;
    virtual float lineHeight() const = 0;
    // How the labels look.
    virtual const LabelStyle& style() const = 0;
    // Positions left empty at the start of the first page (a sheet partly used already).
    virtual int skipped() const { return 0; }
    // Whether a label is still to be drawn after the current one.
    virtual bool remains() const = 0;
    // The page is full and another follows: the source keeps its place for the next page.
    virtual void pageBreak() {}
    // After the last label: the run goes back to its start, so that a second rendering of
    // the same document (printing from the preview) starts again from the first label.
    virtual void finish() { II = XX = 0; }
};

// The page event: draws the next page of `source`'s run with `painter`, open on the page's
// device. True when another page follows.
bool printPage(QPainter& painter, LabelSource& source);

// After each page: the pages done so far; false stops the run there.
using PageProgress = std::function<bool(int pagesDone)>;

// Raises the page event `page` once per page on `device` until it says no page follows, or
// `progress` says stop. False when the device could not be opened, a page could not be
// started, or the run was stopped.
bool printPages(QPagedPaintDevice& device, const std::function<bool(QPainter&)>& page,
                const PageProgress& progress = {});

// Renders the whole run of `source` on `device`, page after page.
bool printRun(QPagedPaintDevice& device, LabelSource& source, const PageProgress& progress = {});

// Pages a run of `labels` labels takes on `grid` (never a blank last page), its first page
// starting `skipped` positions in; at least 1.
int pageCount(const LabelGrid& grid, qint64 labels, int skipped = 0);

// Why a run cannot start at label `firstLabel` (from 1, row by row) of `grid`'s pages, or
// "" when it can. The window and the command line refuse with this text.
QString firstLabelRefusal(int firstLabel, const LabelGrid& grid);

} // namespace printing
