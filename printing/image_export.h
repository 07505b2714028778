#pragma once
// Barcode image export: the barcode as the main window shows it (same glyph string, same
// font), drawn on a white image whose size follows the barcode display and the chosen
// resolution, and written as PNG, JPEG, BMP, GIF or TIFF. Widget-free; the export dialog
// reads its controls into an ImageExportInput and calls exportBarcodeImage.

#include "printing/shown_barcode.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>

namespace printing {

// The formats offered, in the order the export dialog lists them. Each is also the file
// extension.
inline constexpr std::array<const char*, 5> kImageFormats = {"png", "jpg", "bmp", "gif", "tiff"};

// True when `format` is one of kImageFormats (exactly, lower case).
bool isImageFormat(const QString& format);

struct ImageExportInput {
    QString glyphs;        // the glyph string shown on screen
    QString fontFamily;    // the barcode display's font family
    double pointSize = 0;  // the barcode display's point size
    int leadingBlanks = 0; // blanks before the glyphs (the symbology's imageLeadingBlanks)
    QColor color = Qt::black;
    int dpi = 96;
    QSize displaySize = kBarcodeDisplaySize; // screen pixels, at 96 per inch
};

// What the export draws of the barcode shown, in `colour` at `dpi`: the glyphs after the
// blanks that keep an EAN symbol's left digit inside the image, in the display's font.
ImageExportInput exportInput(const ShownBarcode& shown, const QColor& colour, int dpi);

// The file name the save chooser proposes: the typed code, with "/" (which would name a
// folder) replaced by "_".
QString proposedFileName(const QString& typedCode);

// Pixel size of the image: the whole part of display size x dpi / 96.
QSize exportImageSize(QSize displaySize, int dpi);

// Pixel size of the image drawn: the export size, grown just enough to hold the symbol with
// its quiet zones where its whole-pixel modules make it wider than that. Empty when the
// export size is.
QSize renderedImageSize(const ImageExportInput& in);

// The image exactly as it is written: white, the line of glyphs with the top left of its
// layout at (5, 5), every module a whole number of pixels with hard-edged bars (the
// figures anti-aliased), dpi recorded as dots per metre. A null image when the size is
// empty.
QImage renderBarcodeImage(const ImageExportInput& in);

// `image` (32-bit) in the smallest pixel format that `format` can store and that holds every
// pixel exactly: 1 bit with a two-colour palette, 8-bit grey, or an 8-bit palette; the image
// itself when none does. JPEG keeps grey as grey and colour as colour; GIF makes its own
// palette. The resolution stays.
QImage smallestExactImage(const QImage& image, const QString& format);

struct ImageExportResult {
    bool ok = false;
    QString errorText; // the failure's own message when !ok
    explicit operator bool() const { return ok; }
};

// Writes `image` to `path` in `format` (one of kImageFormats), replacing an existing file
// only once the new one is complete: on failure an existing file stays as it was.
ImageExportResult writeImage(const QImage& image, const QString& path, const QString& format);

// renderBarcodeImage + writeImage.
ImageExportResult exportBarcodeImage(const ImageExportInput& in, const QString& path,
                                     const QString& format);

} // namespace printing
