#pragma once
// Two-dimensional symbols on any device: on raster devices every module a whole number of
// device pixels with hard edges, on vector output one fill of the modules' runs as
// rectangles, so that a PDF stays small. The quiet zone is left white around the modules.

#include "symbology/matrix_codes.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace printing {

// The dark modules of `m` as disjoint rectangles, each a run of dark modules of a row and of
// the rows below that repeat it, modules `module` large, the symbol's top-left module at
// `topLeft`.
QList<QRectF> matrixRects(const symbology::ModuleMatrix& m, QPointF topLeft, double module);

// The same rectangles as one path.
QPainterPath matrixPath(const symbology::ModuleMatrix& m, QPointF topLeft, double module);

// Draws `m` in `colour` into `box` (the painter's units): the symbol with its quiet zone of
// `quiet` modules fills the box's shorter side at most, centred. On a device that draws
// whole pixels the module is a whole number of device pixels (the largest that fits, at
// least 1) and the modules' edges are hard; PDF output made for a printer of
// `pdfDotsPerInch` keeps to whole dots of it in the same way; elsewhere the modules are exact.
// The module size used, in the painter's units.
double drawMatrix(QPainter& painter, const symbology::ModuleMatrix& m, int quiet, const QRectF& box,
                  const QColor& colour, int pdfDotsPerInch = 0);

} // namespace printing
