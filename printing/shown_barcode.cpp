/*
 * Builds the barcode the main window shows from a symbology and a typed code, with its on-screen
 * sizes. A matrix symbology gets its module matrix, quiet zone and an optional caption. A linear
 * one gets its encoded glyph string, font and check digit. Its point size is fitted to the area's
 * height for EAN, or taken from a table by glyph count for the Code 128 family.
 */
#include "printing/shown_barcode.h"

#include "printing/barcode_shape.h"

#include <algorithm>

namespace printing {

// Rows by glyph count, for example 12 glyphs: 60-point bars and a 13-point caption whose top is 80
// px below the area's top.
Code128Size code128Size(int glyphCount) {
    if (glyphCount <= 11)
        return {72, 14, 100};
    if (glyphCount <= 14)
        return {60, 13, 80};
    if (glyphCount <= 18)
        return {50, 12, 70};
    if (glyphCount <= 25)
        return {40, 10, 50};
    // 26 to 100, and longer strings from documents or data sheets: the smallest row.
    return {34, 9, 40};
}

int fittedEanSize(int reference, double measuredHeight, int areaHeight) {
    // The negated test also catches NaN. Example: reference 72, measured 160, area 130 gives 130 /
    // 160 * 72 = 58.5, truncated to 58.
    if (!(measuredHeight > 0) || measuredHeight <= areaHeight)
        return reference;
    return static_cast<int>(areaHeight / measuredHeight * reference);
}

int shownMatrixModulePx(int modules, int belowPx) {
    // Example: 25 modules with a 22 px caption gives (130 - 22) / 25 = 4 px per module. A zero or
    // negative count gives 1.
    return std::max(1, modules > 0 ? (kBarcodeDisplaySize.height() - belowPx) / modules : 1);
}

ShownBarcode makeShownBarcode(symbology::Symbology s, const QString& code,
                              const symbology::MatrixOptions& options) {
    ShownBarcode b;
    b.symbology = s;
    b.typedCode = code;
    if (symbology::isMatrix(s)) {
        b.matrix = symbology::matrixOf(s, code, options);
        b.quietModules = symbology::describe(s).quietModulesOutside;
        // When matrixOf yields no usable matrix, glyphs stays empty, so the result is empty and
        // the matrix's error says why.
        if (b.isMatrix()) {
            b.glyphs = code;
            b.caption = symbology::captionOf(s, code);
            if (!b.caption.isEmpty()) {
                b.captionPoints = kMatrixCaptionPoints;
                // The caption takes the bottom 22 px, so its top is 108 px down the 130 px area.
                b.captionTopPx = kBarcodeDisplaySize.height() - kMatrixCaptionPx;
            }
        }
        return b;
    }
    b.glyphs = symbology::encode(s, code);
    // A refused code returns with only symbology and typedCode set.
    if (b.glyphs.isEmpty())
        return b;
    b.fontFamily = symbology::fontFamily(s);
    b.checkDigit = symbology::checkDigit(s, code);
    if (symbology::isEan(s)) {
        // The fitting sample is one line of the font: its height is the font's line height.
        const int reference = symbology::describe(s).eanReferenceSize;
        b.pointSize = fittedEanSize(reference, barcodeFontLineHeight(b.fontFamily, reference),
                                    kBarcodeDisplaySize.height());
    } else {
        const Code128Size size = code128Size(int(b.glyphs.size()));
        b.caption = symbology::captionOf(s, code);
        b.pointSize = size.barcodePoints;
        b.captionPoints = size.linePoints;
        b.captionTopPx = size.lineTopPx;
    }
    return b;
}

} // namespace printing
