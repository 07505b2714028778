#pragma once
// What the layout of a label's cell shares between its kinds of label: print-unit fonts, one
// line of text measured by its ink, and the cell of a label with a two-dimensional symbol.

#include "printing/label_cell.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

class QPaintDevice;

namespace printing::label_lines {

inline constexpr double kPuPerPoint = 100.0 / 72.0;
inline constexpr double kMmPerPu = 0.254;

// A text font of `points` whose metrics on `device` are in print units.
QFont puFont(const QString& family, double points, const QPaintDevice* device);

// One line of text as a stock label shows it: elided to the room's width, with the top
// and bottom of its ink from the top of its line.
struct LineInk {
    QString text;
    double top = 0;
    double bottom = 0;
    double width = 0; // of the elided text's advance
    double height() const { return bottom - top; }
};

LineInk lineInk(const QString& text, const QFont& font, const QPaintDevice* device, double width);

// The caption's point size: `points`, or less so that the code stays on one line `width`
// wide.
double captionFit(const QString& caption, double points, const QPaintDevice* device, double width);

// The cell of a label whose content is a matrix symbol on the computed grid, from the
// label's top-left: the room inside the grid cell's frame (its line height `H`).
CellLayout matrixLabel(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                       const LabelStyle& style, float H, LabelFit& fit);

// The cells of centred labels of `labelSize` (as the content lies, turned or not), from the
// label's top-left, the room inside the sheet's inner margin; `dotMm` the printer's dot the
// symbol keeps to (0: none).
CellLayout centredMatrixCell(QPaintDevice* device, const LabelGrid& grid,
                             const LabelContent& content, const LabelStyle& style, QSizeF labelSize,
                             double dotMm, LabelFit& fit);
CellLayout centredLinearCell(QPaintDevice* device, const LabelGrid& grid,
                             const LabelContent& content, const LabelStyle& style, QSizeF labelSize,
                             double dotMm, LabelFit& fit);

// The symbology of a label's linear symbol.
std::optional<symbology::Symbology> symbologyOf(const LabelContent& content);

} // namespace printing::label_lines
