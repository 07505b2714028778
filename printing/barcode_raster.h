#pragma once
// Barcode images drawn without Qt's font or image classes: the barcode as the main window
// shows it (same glyph string, same font file), as ink over a white image whose size
// follows the barcode display and the chosen resolution, and its PNG file. The export
// dialog and quillmark-cli both come here; other formats are written from this drawing by
// image_export.h.

#include "printing/shown_barcode.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
    std::uint32_t colour = 0xff000000u; // ARGB
    int dpi = 96;
    QSize displaySize = kBarcodeDisplaySize; // screen pixels, at 96 per inch
    // A two-dimensional symbol instead of glyphs: the image is the symbol with its quiet zone
    // of `quietModules`, every module as many pixels as it has on screen, scaled to `dpi`.
    std::shared_ptr<const symbology::ModuleMatrix> matrix;
    int quietModules = 0;

    bool isMatrix() const { return matrix && !matrix->isNull(); }
};

// What the export draws of the barcode shown, in `argb` at `dpi`: the glyphs after the
// blanks that keep an EAN symbol's left digit inside the image, in the display's font.
ImageExportInput exportInputArgb(const ShownBarcode& shown, std::uint32_t argb, int dpi);

// The file name the save chooser proposes: the typed code, with "/" (which would name a
// folder) replaced by "_", and cut to 200 bytes of UTF-8 (a QR Code's text can be far longer
// than a file name may be).
QString proposedFileName(const QString& typedCode);

// Pixel size of the image: the whole part of display size x dpi / 96.
QSize exportImageSize(QSize displaySize, int dpi);

// Pixel size of the image drawn: the export size, grown just enough to hold the symbol with
// its quiet zones where its whole-pixel modules make it wider than that. Empty when the
// export size is.
QSize renderedImageSize(const ImageExportInput& in);

// Where the top-left corner of the line's layout goes in an image.
inline constexpr double kImageTextLeft = 5;
inline constexpr double kImageTextTop = 5;

// How wide the symbol's bars come out at `in.dpi` against the width the font asks for (1 is
// true to size): modules of whole pixels make it a little wider or narrower, the more so at
// low resolutions. 1 when the line is not drawn as bars.
double barWidthRatio(const ImageExportInput& in);

// The resolutions from `lo` to `hi` whose bars keep within `tolerance` (0.05 for 5 %) of the
// width the font asks for.
std::vector<int> resolutionsTrueToSize(ImageExportInput in, int lo, int hi, double tolerance);

// The text the image draws: the blanks, then the glyphs.
QString imageLineText(const ImageExportInput& in);

// One em of the barcode font in pixels of the image.
double imageEmPixels(const ImageExportInput& in);

// A resolution in dots per metre, as image files record it.
int dotsPerMetre(int dpi);

// A barcode image as ink over white: for each pixel, how much of it the colour covers.
struct BarcodeRaster {
    int width = 0;
    int height = 0;
    int dpi = 96;
    std::uint32_t colour = 0xff000000u; // opaque ARGB of full ink
    std::vector<std::uint8_t> ink;      // row after row; 0 white, 255 the colour
    std::array<bool, 256> used{};       // the amounts of ink found in `ink`

    bool isNull() const { return width <= 0 || height <= 0; }
    // The opaque ARGB colour of `ink`.
    std::uint32_t shade(std::uint8_t ink) const;
    int dotsPerMetre() const { return printing::dotsPerMetre(dpi); }
};

// The opaque colour `argb` paints over white: an image has no background to show through.
std::uint32_t overWhite(std::uint32_t argb);

// A white raster of `size` at `in`'s resolution, for its colour over white; null when memory
// is short.
BarcodeRaster blankRaster(QSize size, const ImageExportInput& in);

// Pixels per module of a matrix symbol's image: its modules on screen scaled to the
// resolution, a whole number, at least 1.
int matrixModulePixels(const ImageExportInput& in);

// The image of a matrix symbol: white, the quiet zone all round, every module a square of
// whole pixels. Null when the size is empty or memory is short.
BarcodeRaster renderMatrixRaster(const ImageExportInput& in);

// The image exactly as it is written: white, the line of glyphs with the top left of its
// layout at (5, 5), every module a whole number of pixels with hard-edged bars, the
// figures anti-aliased. Null when the size is empty, memory is short, or the font's glyphs
// cannot be taken apart into bars (the line is then drawn as text by image_export.h).
BarcodeRaster renderBarcodeRaster(const ImageExportInput& in);

// The smallest pixel format that holds every pixel of an image exactly, among those its file
// format stores: 1 bit with a two-colour palette, 8-bit grey, an 8-bit palette, or 32-bit
// colour. One rule for every image written.
enum class PixelForm { Mono, Grey, Palette, Colour };
PixelForm smallestPixelForm(int colours, bool allGrey, bool palettes, bool greyLevels);

// The pixels of a raster in its smallest form: the colours of its ink amounts (white
// first, each colour once) and, for each amount, its colour's place in them.
struct RasterPixels {
    PixelForm form = PixelForm::Palette;
    std::vector<std::uint32_t> colours;
    std::array<std::uint8_t, 256> index{};
};
// `palettes` and `greyLevels`: whether the file format stores palettes and 8-bit grey.
RasterPixels rasterPixels(const BarcodeRaster& raster, bool palettes = true,
                          bool greyLevels = true);

// The PNG file of `raster` in its smallest pixel form; the resolution recorded.
QByteArray barcodePng(const BarcodeRaster& raster);

struct ImageExportResult {
    bool ok = false;
    QString errorText; // the failure's own message when !ok
    explicit operator bool() const { return ok; }
};

// "Not enough memory for an image of W x H pixels."
QString notEnoughMemoryFor(QSize size);

// Checks `in`'s resolution and draws it: the result's error text says why there is no
// image ("" with a null raster: the line must be drawn as text).
BarcodeRaster checkedRaster(const ImageExportInput& in, ImageExportResult& refusal);

// The PNG file of `in` in `bytes`, or why there is none; std::nullopt when the line can
// only be drawn as text (image_export.h does).
std::optional<ImageExportResult> encodeBarcodePng(const ImageExportInput& in, QByteArray& bytes);

} // namespace printing
