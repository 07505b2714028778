#pragma once
// Test helpers: draw glyph strings in the barcode fonts and read them back.

#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace testing_support {

// Makes sure a QGuiApplication exists and the two barcode fonts of the application
// folder are registered.
void ensureBarcodeFonts();

// The barcode font the program uses: family, regular style, no hinting, pixel size.
QFont barcodeFont(const QString& family, double pixelSize);

// Draws `glyphs` anti-aliased in black on white into a grayscale image as wide as the
// text's advance plus `margin` pixels on each side. `baseline` receives the baseline's y.
QImage renderGlyphs(const QString& glyphs, const QFont& font, int margin, int* baseline = nullptr);

struct Decoded {
    bool ok = false;
    std::string text;
    std::string symbologyIdentifier;
};

// Decodes one linear barcode with ZXing-cpp (EAN-13, EAN-8 or Code 128).
Decoded decode(const QImage& image);
// The same, also reading QR Code and Data Matrix (GS1 data with its "]d2" identifier and the
// group separator between fields).
Decoded decodeAny(const QImage& image);

// Bar and space widths in pixels along row y, from the first dark pixel to the last.
// `leading` and `trailing` receive the light widths before the first and after the last bar.
std::vector<int> runLengths(const QImage& image, int y, int* leading, int* trailing);

} // namespace testing_support
