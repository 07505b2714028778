#pragma once
// Where the parts of one label go and how large they are drawn. Nothing of a label is ever
// clipped: a symbol too wide for its label is drawn with smaller modules, down to the
// smallest its symbology allows, and a label whose content still does not fit is refused
// before anything is printed. On label stock the content is stacked and centred on the
// product's label; on a computed grid it keeps the cell's bands.

#include "printing/label_grid.h"
#include "printing/label_painter.h"

#include <QSizeF>
#include <QString>

class QPaintDevice;

namespace printing {

// What it takes to draw a label whole.
struct LabelFit {
    // What does not fit: the symbol across the label or down it with its smallest module and
    // shortest bars, or the texts beside it at their smallest.
    enum class Misfit { None, SymbolWidth, SymbolHeight, Texts };

    bool fits = true;
    Misfit misfit = Misfit::None;
    double moduleMm = 0;         // of the symbol as it is drawn; 0 without a symbol
    double smallestModuleMm = 0; // the smallest it may be drawn with
    double barMm = 0;            // height of a linear symbol's bars as drawn
    bool bars = false;           // the symbol is a linear one, sized by its bars' height too
    QSizeF neededMm;             // room the content needs with the smallest module
    QSizeF roomMm;               // room the label has for it
    int turn = 0;                // the content is turned by this much (degrees, clockwise)
    bool fitsTurned = false;     // it does not fit, but would turned by 90 degrees
    // Drawn, but worse than a scanner likes (EAN bars well under their standard height).
    QString warning;
};

// The cell of label `index` (0-based on its page) on `grid`, for `content` drawn on
// `device` in `style`; `H` is the barcode line height of the label's font. `fit`, when
// given, says whether the label can be drawn whole.
CellLayout labelCell(QPaintDevice* device, const LabelGrid& grid, int index,
                     const LabelContent& content, const LabelStyle& style, float H,
                     LabelFit* fit = nullptr);

// The message that refuses a print of `code` (with its data sheet row when `row` > 0)
// whose label `fit` does not fit: what does not fit, and what would help.
QString labelFitRefusal(const LabelFit& fit, const QString& code, int row = 0);

// The warning for a label that fits but prints worse than scanners like; "" for none.
QString labelFitWarning(const LabelFit& fit, const QString& code, int row = 0);

} // namespace printing
