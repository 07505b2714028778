/*
 * Turns an ImageExportInput into the bytes of an image file. PNG comes from encodeBarcodePng.
 * Other formats draw the raster straight into the smallest exact pixel form through rasterImage
 * and imageIn. A linear code with no raster is painted as text with QPainter and then reduced by
 * smallestExactImage. encodeAsItIs does the encoding itself, using the platform GIF writer or
 * QImageWriter into an in-memory buffer. The two file writers encode first and only then replace
 * the file atomically.
 */
#include "printing/image_export.h"

#include "platform/atomic_file.h"
#include "platform/gif_writer.h"
#include "printing/barcode_shape.h"
#include "printing/rounding.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImageWriter>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace printing {

namespace {

// The "ImageExport" context groups these messages in the translation files.
QString tr(const char* text) {
    return QCoreApplication::translate("ImageExport", text);
}

} // namespace

ImageExportInput exportInput(const ShownBarcode& shown, const QColor& colour, int dpi) {
    // QColor::rgba() packs alpha into the top byte, which is the ARGB word that exportInputArgb
    // takes.
    return exportInputArgb(shown, std::uint32_t(colour.rgba()), dpi);
}

namespace {

QImage whiteImage(QSize size, int dpi) {
    // A null image here means the allocation failed, for example for a huge size; callers report
    // that as a shortage of memory.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The recorded resolution also makes the painter turn points into dpi / 72 pixels,
    // so the symbol grows with the resolution exactly as the image does.
    image.setDotsPerMeterX(dotsPerMetre(dpi));
    image.setDotsPerMeterY(dotsPerMetre(dpi));
    image.fill(Qt::white);
    return image;
}

// The raster in 32-bit colour.
QImage colourImage(const BarcodeRaster& raster) {
    QImage image = whiteImage(QSize(raster.width, raster.height), raster.dpi);
    if (image.isNull())
        return {};
    // The 256 shades are computed once, so each pixel costs a table lookup instead of a call to
    // shade().
    QRgb shades[256];
    for (int v = 0; v < 256; ++v)
        shades[v] = raster.shade(std::uint8_t(v));
    for (int y = 0; y < raster.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Multiplying as size_t keeps the row offset from overflowing int on large rasters.
        const std::uint8_t* ink = raster.ink.data() + std::size_t(y) * std::size_t(raster.width);
        for (int x = 0; x < raster.width; ++x)
            row[x] = shades[ink[x]];
    }
    return image;
}

// The image of a font whose glyphs are not whole modules (or that is missing): the text
// as the font system draws it.
QImage renderText(const ImageExportInput& in, QSize size) {
    QImage image = whiteImage(size, in.dpi);
    if (image.isNull())
        return {};
    QFont font(in.fontFamily);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    // The size is rounded by nearestEven and kept at 1 point or more, because setPointSize needs a
    // positive size.
    font.setPointSize(std::max(1, nearestEven(in.pointSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    // Grey-level anti-aliasing: coloured subpixel fringes would blur the bar edges.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(in.colour));
    const QFontMetricsF metrics(font, &image);
    // drawText places the baseline, so adding the ascent puts the top of the text at
    // kImageTextTop.
    painter.drawText(QPointF(kImageTextLeft, kImageTextTop + metrics.ascent()), imageLineText(in));
    painter.end();
    return image;
}

} // namespace

QImage renderBarcodeImage(const ImageExportInput& in) {
    const QSize size = renderedImageSize(in);
    if (size.isEmpty())
        return {};
    const BarcodeRaster raster = renderBarcodeRaster(in);
    // A matrix symbol without a raster has no text fallback. A linear line is drawn as text only
    // when its barcodeShape is not valid.
    if (raster.isNull() && in.isMatrix())
        return {};
    if (raster.isNull())
        return barcodeShape(in.fontFamily, imageLineText(in))->isValid() ? QImage()
                                                                         : renderText(in, size);
    return colourImage(raster);
}

namespace {

// Whether `format` stores palettes (JPEG has none; GIF makes its own from 32-bit pixels)
// and 8-bit grey (BMP has none).
bool storesPalettes(const QString& format) {
    return format != QLatin1String("jpg") && format != QLatin1String("gif");
}
bool storesGrey(const QString& format) {
    return format != QLatin1String("bmp") && format != QLatin1String("gif");
}

// An image of `size` in `form` (not Colour), its pixels `pixel(x, y)`: a place in
// `colours`, or the grey level itself.
template <typename Pixel>
QImage imageIn(QSize size, PixelForm form, const QList<QRgb>& colours, const Pixel& pixel) {
    QImage out(size, form == PixelForm::Mono   ? QImage::Format_Mono
                     : form == PixelForm::Grey ? QImage::Format_Grayscale8
                                               : QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    if (form != PixelForm::Grey)
        out.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y) {
        uchar* bits = out.scanLine(y);
        if (form == PixelForm::Mono) {
            // Mono rows are padded to 32 bits, so the whole row is cleared. Pixels are packed most
            // significant bit first: x = 10 sets bit 0x20 of byte 1.
            std::fill(bits, bits + out.bytesPerLine(), uchar(0));
            for (int x = 0; x < size.width(); ++x)
                if (pixel(x, y))
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
        } else {
            for (int x = 0; x < size.width(); ++x)
                bits[x] = uchar(pixel(x, y));
        }
    }
    return out;
}

} // namespace

QImage smallestExactImage(const QImage& image, const QString& format) {
    if (image.isNull() || image.format() != QImage::Format_RGB32 ||
        format == QLatin1String("gif")) // the GIF writer makes its own palette
        return image;
    // The colours, up to one more than a palette holds.
    QList<QRgb> colours;
    QHash<QRgb, int> index;
    bool grey = true;
    const int w = image.width(), h = image.height();
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Forcing the alpha byte to opaque keeps a stray alpha value from splitting one colour
            // into two entries.
            const QRgb c = row[x] | 0xff000000u;
            // Runs of one colour, such as a wide bar or the white margin, skip the hash lookup.
            if (any && c == last)
                continue;
            any = true;
            last = c;
            grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
            // Collection stops at 257 colours, which is enough to know that no palette holds the
            // image.
            if (colours.size() <= 256 && !index.contains(c)) {
                index.insert(c, int(colours.size()));
                colours.append(c);
            }
        }
        // With more than 256 colours that are not all grey, no smaller form can be exact, so the
        // scan stops early.
        if (colours.size() > 256 && !grey)
            return image;
    }
    const PixelForm form =
        smallestPixelForm(int(colours.size()), grey, storesPalettes(format), storesGrey(format));
    if (form == PixelForm::Colour)
        return image;
    const auto at = [&image](int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xff000000u;
    };
    QImage out = imageIn(image.size(), form, colours, [&](int x, int y) {
        // For a grey pixel red equals green and blue, so the red channel is the grey level.
        return form == PixelForm::Grey ? qRed(at(x, y)) : index.value(at(x, y));
    });
    // If the smaller image cannot be allocated, the 32-bit original is still encoded.
    if (out.isNull())
        return image;
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

QImage rasterImage(const BarcodeRaster& raster, const QString& format) {
    if (raster.isNull())
        return {};
    const RasterPixels pixels = rasterPixels(raster, storesPalettes(format), storesGrey(format));
    const QSize size(raster.width, raster.height);
    const auto ink = [&raster](int x, int y) {
        return raster.ink[std::size_t(y) * std::size_t(raster.width) + std::size_t(x)];
    };
    if (pixels.form == PixelForm::Colour)
        return colourImage(raster);
    const QList<QRgb> colours(pixels.colours.begin(), pixels.colours.end());
    QImage out = imageIn(size, pixels.form, colours, [&](int x, int y) {
        const std::uint8_t amount = ink(x, y);
        // The lowest byte of a grey shade is its blue channel, which equals the grey level.
        return pixels.form == PixelForm::Grey ? int(raster.shade(amount) & 0xff)
                                              : int(pixels.index[amount]);
    });
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(raster.dotsPerMetre());
    out.setDotsPerMeterY(raster.dotsPerMetre());
    return out;
}

namespace {

// `image` encoded in `format` as it is.
ImageExportResult encodeAsItIs(const QImage& image, const QString& format, QByteArray& bytes) {
    if (!isImageFormat(format))
        return {false, tr("Unknown image format \"%1\".").arg(format)};
    if (image.isNull())
        return {false, tr("The image could not be created.")};
    bytes.clear();
    if (format == QLatin1String("gif")) {
        // Qt reads GIF but has no GIF writer.
        QString error;
        if (!platform::encodeGif(image, bytes, &error))
            return {false, error};
    } else {
        // bytes was cleared above, so the buffer holds only this file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        if (!writer.write(image))
            return {false, writer.errorString()};
    }
    return {true, {}};
}

} // namespace

ImageExportResult encodeImage(const QImage& image, const QString& format, QByteArray& bytes) {
    // Unknown formats and null images still pass through encodeAsItIs, so that its error messages
    // are the ones reported.
    if (!isImageFormat(format) || image.isNull())
        return encodeAsItIs(image, format, bytes);
    return encodeAsItIs(smallestExactImage(image, format), format, bytes);
}

ImageExportResult writeImage(const QImage& image, const QString& path, const QString& format) {
    // Encoded in memory first, so that a failure of the encoder and a failure of the disk
    // each report their own reason.
    QByteArray encoded;
    // A failed encoding returns before the disk is touched, so an existing file stays as it was.
    if (const ImageExportResult made = encodeImage(image, format, encoded); !made)
        return made;
    const platform::FileWriteResult written = platform::writeFileAtomically(path, encoded);
    return {written.ok, written.errorText};
}

ImageExportResult encodeBarcodeImage(const ImageExportInput& in, const QString& format,
                                     QByteArray& bytes) {
    // An unknown format gets the same "Unknown image format" message as encodeImage gives.
    if (!isImageFormat(format))
        return encodeImage({}, format, bytes);
    if (format == QLatin1String("png")) {
        // No result means the line must be drawn as text, so the PNG case falls through to the
        // general path below.
        if (std::optional<ImageExportResult> made = encodeBarcodePng(in, bytes))
            return *made;
    }
    ImageExportResult refusal;
    const BarcodeRaster raster = checkedRaster(in, refusal);
    // checkedRaster reports a refusal through errorText; a null raster with empty text means the
    // line is drawn as text.
    if (!refusal.errorText.isEmpty())
        return refusal;
    if (!raster.isNull()) {
        // Straight from the raster in the smallest pixel format the file stores.
        const QImage image = rasterImage(raster, format);
        if (image.isNull())
            return {false, notEnoughMemoryFor(QSize(raster.width, raster.height))};
        return encodeAsItIs(image, format, bytes);
    }
    // A line drawn as text.
    const QImage image = renderBarcodeImage(in);
    if (image.isNull())
        return {false, notEnoughMemoryFor(renderedImageSize(in))};
    // renderBarcodeImage gives 32-bit pixels, so encodeImage still reduces them to the smallest
    // exact form.
    return encodeImage(image, format, bytes);
}

ImageExportResult exportBarcodeImage(const ImageExportInput& in, const QString& path,
                                     const QString& format) {
    QByteArray encoded;
    if (const ImageExportResult made = encodeBarcodeImage(in, format, encoded); !made)
        return made;
    const platform::FileWriteResult written = platform::writeFileAtomically(path, encoded);
    return {written.ok, written.errorText};
}

} // namespace printing
