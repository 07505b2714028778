#pragma once
// Barcodes on raster devices: every module a whole number of device pixels, the same for
// the whole symbol, and bars with hard edges, so that a scanner reads the symbol at any
// resolution. The bars come from the glyph string and the barcode font itself (see
// barcode_shape.h); the figures stay anti-aliased. Vector output keeps the exact font
// drawing.

#include "printing/barcode_shape.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPaintDevice;
class QTransform;

namespace printing {

// True when `device` draws whole pixels of a known size: images, pixmaps, widgets, and
// printers whose pages become dots of the resolution the print system reports. PDF files
// and other recordings are vector output and keep the exact font drawing.
bool snapsToPixels(const QPaintDevice* device);

// Tells whether a printer device prints dots (a print queue) or writes a vector file. The
// printer support installs it when it prepares a printer; until then no printer snaps.
using PrinterDotsTest = bool (*)(const QPaintDevice* printer);
void setPrinterDotsTest(PrinterDotsTest test);

// Where a line of barcode glyphs goes, in the painter's coordinates.
struct BarcodePlacement {
    double x = 0; // the line's left edge, or its centre when `centred`
    bool centred = false;
    double baseline = 0;
    double em = 0; // the font's size: one em in the painter's units
    QRectF clip;   // nothing is drawn outside it; empty: no limit
};

// Draws `shape` in `colour` with whole device pixels per module: bars as hard-edged
// rectangles on whole pixels, figures anti-aliased, moved with their modules and made
// smaller when the modules are (never larger than the font draws them). Within a clip, the
// module is chosen by modulePixelsWithin the clip's width. False, drawing nothing, when the
// painter's transform turns or mirrors the line.
bool drawSnappedBarcode(QPainter& painter, const BarcodeShape& shape, const BarcodePlacement& place,
                        const QColor& colour);

// How a linear symbol is drawn at a size of its own: modules `modulePu` wide, data bars
// `barHeightPu` tall from `topLeft` (the line's left edge, quiet zone included, at the bars'
// top), what hangs below them in proportion to the module. In the painter's units, which may
// be turned by quarter turns.
struct SizedBars {
    QPointF topLeft;
    double modulePu = 0;
    double barHeightPu = 0;
    // The printer dots the bars keep to, per inch, where the device does not draw whole
    // pixels itself (PDF files made for a printer); 0: none.
    int pdfDotsPerInch = 0;
};

// Draws `shape` as `bars` says, as filled rectangles, the figures as outlines. On devices that
// draw whole pixels, and on PDF output given the printer's dots, every module and bar is a
// whole number of dots with its edges on the dot grid.
void drawSizedBars(QPainter& painter, const BarcodeShape& shape, const SizedBars& bars,
                   const QColor& colour);

// The device units of one printer dot on `device`: 1 where it draws whole pixels, the share
// of `pdfDotsPerInch` otherwise; 0 for none.
double deviceDot(const QPaintDevice* device, int pdfDotsPerInch);

} // namespace printing
