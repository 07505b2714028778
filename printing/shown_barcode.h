#pragma once
// The barcode shown: what the main window draws once a code is made into a barcode, and
// what printing and image export take from it. One type, one builder: the window, the
// command line and the settings preview all make it here.

#include "symbology/symbology.h"

#include <QSize>
#include <QString>

#include <memory>

class QPaintDevice;

namespace printing {

// Longest title or comment of a label: the main window's lines take no more, documents
// are cut to it, and the command line refuses more.
inline constexpr int kMaxTextLength = 90;

// Size in screen pixels of the main window's barcode area.
inline constexpr QSize kBarcodeDisplaySize{420, 130};

// On-screen sizes of a Code 128 / EAN-128 barcode by the length of its glyph string.
struct Code128Size {
    int barcodePoints;
    int linePoints; // human-readable line
    int lineTopPx;  // its top, below the barcode area's top
};
Code128Size code128Size(int glyphCount);

// Point size of an EAN barcode: the reference size `reference`, reduced when the text
// measured at that size is taller than the area. A failed measurement (height <= 0)
// keeps the reference size.
int fittedEanSize(int reference, double measuredHeight, int areaHeight);

// The text measured by the fitting.
inline constexpr const char* kFittingSample = ":CDBD*cbdj+";

struct ShownBarcode {
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString typedCode;     // the code the barcode was made from
    QString glyphs;        // the glyph string (a matrix symbol's text); "" when refused
    QString checkDigit;    // EAN: the check digit shown beside the code
    QString caption;       // the line under the symbol (symbology::captionOf); "" for none
    QString fontFamily;    // the barcode font
    int pointSize = 0;     // on-screen size of the barcode
    int captionPoints = 0; // on-screen size of the line under the bars
    int captionTopPx = 0;  // its top, below the barcode area's top
    // QR Code and the Data Matrix codes: the symbol's modules (its error says why there is
    // none) and its quiet zone in modules.
    std::shared_ptr<const symbology::ModuleMatrix> matrix;
    int quietModules = 0;

    bool isEmpty() const { return glyphs.isEmpty(); }
    bool isMatrix() const { return matrix && !matrix->isNull(); }
};

// Module size in screen pixels of a matrix symbol of `modules` modules a side (quiet zone
// included) in the barcode area: the largest whole number that fits its height (less the
// `belowPx` its caption takes), at least 1.
int shownMatrixModulePx(int modules, int belowPx = 0);

// The height in screen pixels a matrix symbol's caption takes at the bottom of the barcode
// area, and its point size.
inline constexpr int kMatrixCaptionPx = 22;
inline constexpr int kMatrixCaptionPoints = 9;

// The barcode of `code` as the main window shows it once made. EAN sizes are fitted to the
// barcode area on a 96-dpi screen, measured from the font file; the Code 128 family follows
// the size table by glyph count.
ShownBarcode makeShownBarcode(symbology::Symbology s, const QString& code,
                              const symbology::MatrixOptions& options = {});

// The same, with EAN sizes fitted to the area as Qt's text layout measures it on `surface`
// (as above when null): the main window measures on its own barcode area.
ShownBarcode makeShownBarcode(symbology::Symbology s, const QString& code,
                              const QPaintDevice* surface,
                              const symbology::MatrixOptions& options = {});

} // namespace printing
