#pragma once
// Barcodes on raster devices: every module a whole number of device pixels, the same for
// the whole symbol, and bars with hard edges, so that a scanner reads the symbol at any
// resolution. The bars come from the glyph string and the barcode font itself: the outlines
// of the glyphs are taken apart into bars on the font's module grid and the rest (the EAN
// figures), which stays anti-aliased. Vector output keeps the exact font drawing.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTransform;

namespace printing {

// A line of barcode glyphs as its font draws it. Lengths are in ems, x from the start of
// the line, y from the baseline downwards (Qt's axis: above the baseline is negative).
struct BarcodeShape {
    struct Bar {
        int module;  // first module, from the start of the line
        int modules; // width in modules
        double top;
        double bottom;
    };
    // What is not a bar (the figures under EAN bars), one outline per glyph.
    struct Figure {
        QPainterPath outline;
        double centre; // of its outline, horizontally
        double top;
    };

    double moduleEm = 0;  // one module
    int modules = 0;      // the advance of the whole line
    double ascent = 0;    // of the font: the baseline lies this far below the line's top
    double inkBottom = 0; // lowest point of bars and figures
    std::vector<Bar> bars;
    std::vector<Figure> figures;

    // False when the font is missing or its glyphs do not lie on a grid of whole modules:
    // such a line can only be drawn as text.
    bool isValid() const { return modules > 0; }
};

// `glyphs` in the barcode font `family`, taken apart. The last shapes asked for are kept,
// so drawing the same line again costs nothing.
std::shared_ptr<const BarcodeShape> barcodeShape(const QString& family, const QString& glyphs);

// True when `device` draws whole pixels of a known size: images, pixmaps, widgets, and
// printers whose pages become dots of the resolution the print system reports. PDF files
// and other recordings are vector output and keep the exact font drawing.
bool snapsToPixels(const QPaintDevice* device);

// Tells whether a printer device prints dots (a print queue) or writes a vector file. The
// printer support installs it when it prepares a printer; until then no printer snaps.
using PrinterDotsTest = bool (*)(const QPaintDevice* printer);
void setPrinterDotsTest(PrinterDotsTest test);

// Device pixels per module for a font whose em is `emPixels` device pixels: the font's
// module at that size, rounded to the nearest whole pixel, at least 1.
int modulePixels(const BarcodeShape& shape, double emPixels);

// Where a line of barcode glyphs goes, in the painter's coordinates.
struct BarcodePlacement {
    double x = 0; // the line's left edge, or its centre when `centred`
    bool centred = false;
    double baseline = 0;
    double em = 0; // the font's size: one em in the painter's units
    QRectF clip;   // nothing is drawn outside it; empty: no limit
};

// Device pixels per module for `shape` drawn `emPixels` large into a space `roomPixels`
// wide: modulePixels, or one pixel less when that one fits and the nearest does not, so
// that a label's symbol keeps its outer bars and quiet zones. roomPixels <= 0: no limit.
int modulePixelsWithin(const BarcodeShape& shape, double emPixels, double roomPixels);

// Draws `shape` in `colour` with whole device pixels per module: bars as hard-edged
// rectangles on whole pixels, figures anti-aliased, moved with their modules and made
// smaller when the modules are (never larger than the font draws them). Within a clip, the
// module is chosen by modulePixelsWithin the clip's width. False, drawing nothing, when the
// painter's transform turns or mirrors the line.
bool drawSnappedBarcode(QPainter& painter, const BarcodeShape& shape, const BarcodePlacement& place,
                        const QColor& colour);

} // namespace printing
