/*
 * Measures a linear symbol in modules and derives its module width and bar heights in millimetres.
 * linearSymbol reads the bars and figures of a BarcodeShape together with the symbology's limits.
 * moduleForWidth, smallestModule and onDots pick a module that fits the room and lands on whole
 * printer dots. The bar-height functions scale from that chosen module.
 */
#include "printing/symbol_sizing.h"

#include "printing/barcode_shape.h"

#include <algorithm>
#include <cmath>

namespace printing {

LinearSymbol linearSymbol(const BarcodeShape& shape, symbology::Symbology s) {
    LinearSymbol symbol;
    if (!shape.isValid() || shape.bars.empty())
        return symbol;
    const symbology::Descriptor& d = symbology::describe(s);
    int first = shape.bars.front().module;
    int last = 0;
    // A bar's bottom grows downward. The smallest bottom is where the data bars end, and anything
    // reaching lower (guard bars, figures) counts toward belowModules.
    double dataBottom = shape.bars.front().bottom;
    for (const BarcodeShape::Bar& bar : shape.bars) {
        first = std::min(first, bar.module);
        last = std::max(last, bar.module + bar.modules);
        dataBottom = std::min(dataBottom, bar.bottom);
    }
    symbol.modules = shape.modules;
    symbol.inkModules = last - first;
    symbol.moduleEm = shape.moduleEm;
    double inkBottom = dataBottom;
    for (const BarcodeShape::Bar& bar : shape.bars)
        inkBottom = std::max(inkBottom, bar.bottom);
    for (const BarcodeShape::Figure& figure : shape.figures)
        inkBottom = std::max(inkBottom, figure.top + figure.bounds.height());
    // Converts from em to modules. Example: with moduleEm 0.1, ink reaching 0.5 em below the data
    // bars gives belowModules 5.
    symbol.belowModules = (inkBottom - dataBottom) / shape.moduleEm;
    double left = first, right = last;
    // Figures (printed digits) can stick out past the bars on either side. Their em positions are
    // divided by moduleEm so the ink centre includes them.
    for (const BarcodeShape::Figure& figure : shape.figures) {
        left = std::min(left, (figure.centre - figure.bounds.width() / 2) / shape.moduleEm);
        right = std::max(right, (figure.centre + figure.bounds.width() / 2) / shape.moduleEm);
    }
    symbol.inkCentreModules = (left + right) / 2;
    symbol.smallestModuleMm = d.smallestModuleMm;
    symbol.sizing = d.sizing;
    return symbol;
}

double onDots(double moduleMm, double dotMm) {
    if (dotMm <= 0)
        return moduleMm;
    // Rounds down to whole dots, with a minimum of one dot. Example: 0.33 mm on 0.125 mm dots
    // gives floor(2.64) = 2, so 0.25 mm. The 1e-6 keeps an exact multiple from dropping a dot to
    // rounding error.
    return std::max(1.0, std::floor(moduleMm / dotMm + 1e-6)) * dotMm;
}

double smallestModule(const LinearSymbol& symbol, double dotMm) {
    if (dotMm <= 0)
        return symbol.smallestModuleMm;
    // Rounds up instead, so the module never falls below the symbology's minimum. Example: 0.25 mm
    // on 0.0847 mm dots gives ceil(2.95) = 3 dots, or about 0.254 mm.
    return std::max(1.0, std::ceil(symbol.smallestModuleMm / dotMm - 1e-6)) * dotMm;
}

double moduleForWidth(const LinearSymbol& symbol, double roomMm, double preferredMm, double dotMm) {
    if (symbol.modules <= 0 || roomMm <= 0)
        return 0;
    const double widest = roomMm / symbol.modules;
    const double least = smallestModule(symbol, dotMm);
    // Clamps the preferred module into the symbology's range. The upper bound is raised to the
    // smallest module when the descriptor's largest module is below it.
    double module = std::clamp(preferredMm, symbol.smallestModuleMm,
                               std::max(symbol.smallestModuleMm, symbol.sizing.largestModuleMm));
    // The module is capped at the room, snapped down to dots, then raised back to the dotted
    // minimum. Example: 113 modules in 30 mm allow 0.2655 mm, which snaps to 0.25 mm on 0.125 mm
    // dots. That passes when the minimum is 0.25.
    module = std::max(least, onDots(std::min(module, widest), dotMm));
    // The relative tolerance accepts an exact fit that floating-point division leaves a hair over
    // the limit.
    return module <= widest * (1 + 1e-9) ? module : 0;
}

double standardBarMm(const LinearSymbol& symbol, double moduleMm) {
    // standardBarModules is 0 for non-EAN symbologies, so the result is 0 for them.
    return symbol.sizing.standardBarModules * moduleMm;
}

double leastBarMm(const LinearSymbol& symbol, double moduleMm) {
    if (symbol.isEan())
        return standardBarMm(symbol, moduleMm) / 2;
    // Example: 100 ink modules of 0.25 mm make 25 mm, and 15 % of that is 3.75 mm. A symbology
    // least bar of 5 mm then wins.
    return std::max(symbol.sizing.leastBarMm, 0.15 * symbol.inkModules * moduleMm);
}

double targetBarMm(const LinearSymbol& symbol, double moduleMm) {
    if (symbol.isEan())
        return standardBarMm(symbol, moduleMm);
    // Half the symbol's width makes a line a scanner's beam crosses easily; GS1-128 asks for
    // its logistics height where the label has it.
    return std::max({leastBarMm(symbol, moduleMm), 0.5 * symbol.inkModules * moduleMm,
                     symbol.sizing.preferredBarMm});
}

} // namespace printing
