#pragma once
// Barcode image export in every format: the drawing of barcode_raster.h as a QImage, and
// files in PNG, JPEG, BMP, GIF or TIFF. Widget-free; the export dialog reads its controls
// into an ImageExportInput and calls exportBarcodeImage.

#include "printing/barcode_raster.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace printing {

// What the export draws of the barcode shown, in `colour` at `dpi`.
ImageExportInput exportInput(const ShownBarcode& shown, const QColor& colour, int dpi);

// The image exactly as it is written (renderBarcodeRaster), 32-bit, with the dpi recorded
// as dots per metre; a line whose font cannot be taken apart is drawn as text. A null image
// when the size is empty.
QImage renderBarcodeImage(const ImageExportInput& in);

// `image` (32-bit) in the smallest pixel format that `format` can store and that holds every
// pixel exactly: 1 bit with a two-colour palette, 8-bit grey, or an 8-bit palette; the image
// itself when none does. JPEG keeps grey as grey and colour as colour; GIF makes its own
// palette. The resolution stays.
QImage smallestExactImage(const QImage& image, const QString& format);

// `raster` as an image in the smallest pixel format that `format` stores and that holds every
// pixel exactly (smallestPixelForm), the resolution recorded; null when memory is short.
QImage rasterImage(const BarcodeRaster& raster, const QString& format);

// `image` encoded in `format` (one of kImageFormats) into `bytes`, or why it cannot be.
ImageExportResult encodeImage(const QImage& image, const QString& format, QByteArray& bytes);

// Writes `image` to `path` in `format` (one of kImageFormats), replacing an existing file
// only once the new one is complete: on failure an existing file stays as it was.
ImageExportResult writeImage(const QImage& image, const QString& path, const QString& format);

// The file of `in` in `format`: the PNG of barcode_raster.h, or renderBarcodeImage encoded.
ImageExportResult encodeBarcodeImage(const ImageExportInput& in, const QString& format,
                                     QByteArray& bytes);

// encodeBarcodeImage written to `path`, replacing an existing file only once the new one is
// complete: on failure an existing file stays as it was.
ImageExportResult exportBarcodeImage(const ImageExportInput& in, const QString& path,
                                     const QString& format);

} // namespace printing
