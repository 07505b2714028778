#pragma once
// How large a linear symbol is drawn on a label: its module from the label's width, its bars'
// height from what the label leaves of its height, each within the symbology's limits.
// Lengths in millimetres.

#include "symbology/symbology.h"

namespace printing {

struct BarcodeShape;

// A line of barcode glyphs measured in modules.
struct LinearSymbol {
    int modules = 0;             // the whole line, its quiet zones included
    int inkModules = 0;          // from the first bar to the end of the last
    double belowModules = 0;     // what hangs below the data bars: EAN guards and figures
    double inkCentreModules = 0; // the middle of the ink, figures included, from the line's start
    double moduleEm = 0;
    double smallestModuleMm = 0.25;
    symbology::LabelSizing sizing{};

    bool isEan() const { return sizing.standardBarModules > 0; }
};

// The line `shape` of symbology `s`; modules 0 when the shape is not valid.
LinearSymbol linearSymbol(const BarcodeShape& shape, symbology::Symbology s);

// The module for a room `roomMm` wide: the preferred one (the size class's) kept within the
// symbology's limits and made smaller to fit, on whole dots of `dotMm` when that is not 0.
// 0 when even the smallest allowed does not fit.
double moduleForWidth(const LinearSymbol& symbol, double roomMm, double preferredMm, double dotMm);

// The smallest module the symbology allows, on whole dots of `dotMm`.
double smallestModule(const LinearSymbol& symbol, double dotMm);

// The module `moduleMm` on whole dots of `dotMm` (at least one), rounded down.
double onDots(double moduleMm, double dotMm);

// The shortest bars a symbol of `moduleMm` may have (EAN: half its standard height; the
// others: 5 mm and 15 % of the symbol's width), and the height they are given where the
// label has the room.
double leastBarMm(const LinearSymbol& symbol, double moduleMm);
double targetBarMm(const LinearSymbol& symbol, double moduleMm);
// EAN: the standard height of bars of `moduleMm`; 0 for the others.
double standardBarMm(const LinearSymbol& symbol, double moduleMm);

} // namespace printing
