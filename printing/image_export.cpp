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

QString tr(const char* text) {
    return QCoreApplication::translate("ImageExport", text);
}

} // namespace

ImageExportInput exportInput(const ShownBarcode& shown, const QColor& colour, int dpi) {
    return exportInputArgb(shown, std::uint32_t(colour.rgba()), dpi);
}

namespace {

QImage whiteImage(QSize size, int dpi) {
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

// The image of a font whose glyphs are not whole modules (or that is missing): the text
// as the font system draws it.
QImage renderText(const ImageExportInput& in, QSize size) {
    QImage image = whiteImage(size, in.dpi);
    if (image.isNull())
        return {};
    QFont font(in.fontFamily);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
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
    if (raster.isNull())
        return barcodeShape(in.fontFamily, imageLineText(in))->isValid() ? QImage()
                                                                         : renderText(in, size);
    QImage image = whiteImage(size, in.dpi);
    if (image.isNull())
        return {};
    QRgb shades[256];
    for (int v = 0; v < 256; ++v)
        shades[v] = raster.shade(std::uint8_t(v));
    for (int y = 0; y < raster.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* ink = raster.ink.data() + std::size_t(y) * std::size_t(raster.width);
        for (int x = 0; x < raster.width; ++x)
            row[x] = shades[ink[x]];
    }
    return image;
}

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
            const QRgb c = row[x] | 0xff000000u;
            if (any && c == last)
                continue;
            any = true;
            last = c;
            grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
            if (colours.size() <= 256 && !index.contains(c)) {
                index.insert(c, int(colours.size()));
                colours.append(c);
            }
        }
        if (colours.size() > 256 && !grey)
            return image;
    }
    // JPEG has no palettes; a grey image is stored as grey there too.
    const bool palettes = format != QLatin1String("jpg");
    QImage out;
    if (palettes && colours.size() <= 2) {
        out = QImage(image.size(), QImage::Format_Mono);
        if (out.isNull())
            return image;
        out.setColorTable(colours);
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* bits = out.scanLine(y);
            std::fill(bits, bits + out.bytesPerLine(), uchar(0));
            for (int x = 0; x < w; ++x) {
                if (index.value(row[x] | 0xff000000u))
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        }
    } else if (grey && format != QLatin1String("bmp")) {
        out = QImage(image.size(), QImage::Format_Grayscale8);
        if (out.isNull())
            return image;
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* bits = out.scanLine(y);
            for (int x = 0; x < w; ++x)
                bits[x] = uchar(qRed(row[x]));
        }
    } else if (palettes && colours.size() <= 256) {
        out = QImage(image.size(), QImage::Format_Indexed8);
        if (out.isNull())
            return image;
        out.setColorTable(colours);
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* bits = out.scanLine(y);
            for (int x = 0; x < w; ++x)
                bits[x] = uchar(index.value(row[x] | 0xff000000u));
        }
    } else {
        return image;
    }
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

ImageExportResult encodeImage(const QImage& image, const QString& format, QByteArray& bytes) {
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
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        if (!writer.write(smallestExactImage(image, format)))
            return {false, writer.errorString()};
    }
    return {true, {}};
}

ImageExportResult writeImage(const QImage& image, const QString& path, const QString& format) {
    // Encoded in memory first, so that a failure of the encoder and a failure of the disk
    // each report their own reason.
    QByteArray encoded;
    if (const ImageExportResult made = encodeImage(image, format, encoded); !made)
        return made;
    const platform::FileWriteResult written = platform::writeFileAtomically(path, encoded);
    return {written.ok, written.errorText};
}

ImageExportResult encodeBarcodeImage(const ImageExportInput& in, const QString& format,
                                     QByteArray& bytes) {
    if (!isImageFormat(format))
        return encodeImage({}, format, bytes);
    if (format == QLatin1String("png")) {
        if (std::optional<ImageExportResult> made = encodeBarcodePng(in, bytes))
            return *made;
    }
    if (exportImageSize(in.displaySize, in.dpi).isEmpty())
        return {false, tr("A resolution of %1 dpi gives no image.").arg(in.dpi)};
    const QSize size = renderedImageSize(in);
    const QImage image = renderBarcodeImage(in);
    if (image.isNull())
        return {false, tr("Not enough memory for an image of %1 x %2 pixels.")
                           .arg(size.width())
                           .arg(size.height())};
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
