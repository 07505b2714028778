#pragma once
// A line of barcode glyphs taken apart into the bars and figures its font draws, read from
// the shipped font file itself (FreeType, no font system), so that images, labels and
// screens all place the same bars. Widget-free and free of Qt's drawing classes.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace printing {

// One step of a glyph outline: a new contour, a straight line, or a quadratic or cubic curve
// (controls c1, c2) to `to`.
struct OutlineElement {
    enum Kind : unsigned char { MoveTo, LineTo, QuadTo, CubicTo };
    Kind kind = MoveTo;
    QPointF c1;
    QPointF c2;
    QPointF to;
};
using Outline = std::vector<OutlineElement>;

// A line of barcode glyphs as its font draws it. Lengths are in ems, x from the start of
// the line, y from the baseline downwards (above the baseline is negative).
struct BarcodeShape {
    struct Bar {
        int module;  // first module, from the start of the line
        int modules; // width in modules
        double top;
        double bottom;
    };
    // What is not a bar (the figures under EAN bars), one outline per glyph, filled by the
    // non-zero rule. The outline is the glyph's own, from its origin, shared by every line
    // that has the glyph, so that it is drawn the same wherever the glyph stands.
    struct Figure {
        std::shared_ptr<const Outline> outline;
        QRectF bounds;     // of the outline, from the glyph's origin
        double centre = 0; // of the outline, horizontally, from the start of the line
        double top = 0;    // of the outline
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

// How wide a line of barcode glyphs is, in ems, and its font's module, without taking the
// line apart: what fitting a line to its room needs, for every label of a data sheet.
// Both 0 when the font cannot be read or does not draw whole modules.
struct LineAdvance {
    double moduleEm = 0;
    double advanceEm = 0;
};
LineAdvance barcodeLineAdvance(const QString& family, const QString& glyphs);

// Height in pixels of one line of the barcode font `family` at `points` on a surface of
// `dpi` dots per inch, as Qt's text layout measures it (the font's ascent and descent at
// the whole pixel size); 0 when the font cannot be read.
double barcodeFontLineHeight(const QString& family, int points, int dpi = 96);

// Device pixels per module for a font whose em is `emPixels` device pixels: the font's
// module at that size, rounded to the nearest whole pixel, at least 1.
int modulePixels(const BarcodeShape& shape, double emPixels);

// Device pixels per module for `shape` drawn `emPixels` large into a space `roomPixels`
// wide: modulePixels, or one pixel less when that one fits and the nearest does not, so
// that a label's symbol keeps its outer bars and quiet zones. roomPixels <= 0: no limit.
int modulePixelsWithin(const BarcodeShape& shape, double emPixels, double roomPixels);

// A line of barcode glyphs laid out on whole device pixels: what every raster drawer (images,
// screen, raster printers) fills.
struct ModuleLayout {
    // Every bar, its modules whole pixels wide, its ends rounded to whole pixels.
    std::vector<QRect> bars;
    // Every figure: its glyph's outline is drawn scaled by `scale` ems to the pixel, its
    // outline's top centre at `at`.
    struct Placed {
        const BarcodeShape::Figure* figure;
        QPointF at;
        double scale;
    };
    std::vector<Placed> figures;
};

// `shape` with modules `module` pixels wide, its line starting at `left` with its baseline at
// `baseline`, an em `emX` by `emY` pixels. The figures shrink with the modules so that they
// stay apart, and never grow beyond their font size.
ModuleLayout layOutModules(const BarcodeShape& shape, int left, double baseline, double emX,
                           double emY, int module);

} // namespace printing
