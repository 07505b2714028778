#include "printing/image_export.h"

#include "platform/atomic_file.h"
#include "platform/gif_writer.h"
#include "printing/bar_renderer.h"
#include "printing/label_grid.h"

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

constexpr double kMetresPerInch = 0.0254;

// Where the top-left corner of the text's layout goes.
constexpr QPointF kTextOrigin{5, 5};

QString tr(const char* text) {
    return QCoreApplication::translate("ImageExport", text);
}

} // namespace

bool isImageFormat(const QString& format) {
    return std::any_of(kImageFormats.begin(), kImageFormats.end(),
                       [&](const char* f) { return format == QLatin1String(f); });
}

ImageExportInput exportInput(const ShownBarcode& shown, const QColor& colour, int dpi) {
    ImageExportInput in;
    in.glyphs = shown.glyphs;
    in.fontFamily = shown.fontFamily;
    in.pointSize = shown.pointSize;
    in.leadingBlanks = symbology::describe(shown.symbology).imageLeadingBlanks;
    in.color = colour;
    in.dpi = dpi;
    in.displaySize = kBarcodeDisplaySize;
    return in;
}

QString proposedFileName(const QString& typedCode) {
    QString name = typedCode;
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QSize exportImageSize(QSize displaySize, int dpi) {
    // Whole parts; 64-bit so no resolution overflows before the image is refused.
    const qint64 w = qint64(displaySize.width()) * dpi / 96;
    const qint64 h = qint64(displaySize.height()) * dpi / 96;
    if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() ||
        h > std::numeric_limits<int>::max())
        return {};
    return QSize(int(w), int(h));
}

namespace {

QImage whiteImage(QSize size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The recorded resolution also makes the painter turn points into dpi / 72 pixels,
    // so the symbol grows with the resolution exactly as the image does.
    const int dotsPerMetre = int(std::lround(dpi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// The text to draw: the blanks, then the glyphs.
QString lineText(const ImageExportInput& in) {
    return QString(std::max(0, in.leadingBlanks), QLatin1Char(' ')) + in.glyphs;
}

// One em of the barcode font in pixels of the image.
double emPixels(const ImageExportInput& in) {
    return std::max(1, nearestEven(in.pointSize)) * double(in.dpi) / 72.0;
}

// The image of a font whose glyphs are not whole modules (or that is missing): the text
// as the font draws it.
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
    painter.setPen(in.color);
    const QFontMetricsF metrics(font, &image);
    painter.drawText(QPointF(kTextOrigin.x(), kTextOrigin.y() + metrics.ascent()), lineText(in));
    painter.end();
    return image;
}

} // namespace

QSize renderedImageSize(const ImageExportInput& in) {
    const QSize size = exportImageSize(in.displaySize, in.dpi);
    if (size.isEmpty())
        return {};
    const std::shared_ptr<const BarcodeShape> shape = barcodeShape(in.fontFamily, lineText(in));
    if (!shape->isValid())
        return size;
    // Whole-pixel modules make the symbol a little wider or narrower than the font's; a
    // symbol that no longer fits grows the image rather than losing its quiet zone.
    const double em = emPixels(in);
    const double right = kTextOrigin.x() + double(shape->modules) * modulePixels(*shape, em);
    const double bottom = kTextOrigin.y() + (shape->ascent + shape->inkBottom) * em;
    if (right > std::numeric_limits<int>::max() || bottom > std::numeric_limits<int>::max())
        return {};
    return size.expandedTo(QSize(int(std::ceil(right)), int(std::ceil(bottom))));
}

QImage renderBarcodeImage(const ImageExportInput& in) {
    const QSize size = renderedImageSize(in);
    if (size.isEmpty())
        return {};
    const QString text = lineText(in);
    const std::shared_ptr<const BarcodeShape> shape = barcodeShape(in.fontFamily, text);
    if (!shape->isValid())
        return renderText(in, size);
    QImage image = whiteImage(size, in.dpi);
    if (image.isNull())
        return {};
    BarcodePlacement place;
    place.em = emPixels(in);
    place.x = kTextOrigin.x();
    place.baseline = kTextOrigin.y() + shape->ascent * place.em;
    QPainter painter(&image);
    drawSnappedBarcode(painter, *shape, place, in.color);
    painter.end();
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

ImageExportResult writeImage(const QImage& image, const QString& path, const QString& format) {
    if (!isImageFormat(format))
        return {false, tr("Unknown image format \"%1\".").arg(format)};
    if (image.isNull())
        return {false, tr("The image could not be created.")};

    // Encoded in memory first, so that a failure of the encoder and a failure of the disk
    // each report their own reason.
    QByteArray encoded;
    if (format == QLatin1String("gif")) {
        // Qt reads GIF but has no GIF writer.
        QString error;
        if (!platform::encodeGif(image, encoded, &error))
            return {false, error};
    } else {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        if (!writer.write(smallestExactImage(image, format)))
            return {false, writer.errorString()};
    }

    const platform::FileWriteResult written = platform::writeFileAtomically(path, encoded);
    return {written.ok, written.errorText};
}

ImageExportResult exportBarcodeImage(const ImageExportInput& in, const QString& path,
                                     const QString& format) {
    if (!isImageFormat(format))
        return writeImage({}, path, format);
    if (exportImageSize(in.displaySize, in.dpi).isEmpty())
        return {false, tr("A resolution of %1 dpi gives no image.").arg(in.dpi)};
    const QSize size = renderedImageSize(in);
    const QImage image = renderBarcodeImage(in);
    if (image.isNull())
        return {false, tr("Not enough memory for an image of %1 x %2 pixels.")
                           .arg(size.width())
                           .arg(size.height())};
    return writeImage(image, path, format);
}

} // namespace printing
