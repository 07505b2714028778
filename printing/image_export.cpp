#include "printing/image_export.h"

#include "printing/label_grid.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace printing {

namespace {

constexpr double kMetresPerInch = 0.0254;

// Where the top-left corner of the text's layout goes.
constexpr QPointF kTextOrigin{5, 5};

QString tr(const char* text) {
    return QCoreApplication::translate("ImageExport", text);
}

// Appends what giflib encodes to the QByteArray passed to EGifOpen.
int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
    return length;
}

QString gifError(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromLocal8Bit(text) : tr("GIF encoding failed (error %1)").arg(code);
}

// A palette of at most 256 colours and one index per pixel. A barcode in one colour on
// white has at most 256 colours (each anti-aliased shade is a mix of the two), so the
// palette is usually exact; a richer image is reduced by giflib's median cut.
struct IndexedImage {
    std::vector<GifColorType> palette;
    std::vector<GifByteType> pixels;
};

bool indexExactly(const QImage& rgb, IndexedImage& out) {
    QHash<QRgb, GifByteType> index;
    out.pixels.resize(size_t(rgb.width()) * size_t(rgb.height()));
    GifByteType* dst = out.pixels.data();
    // White first, so the background is always entry 0.
    index.insert(qRgb(255, 255, 255), 0);
    out.palette.push_back({255, 255, 255});
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = row[x] | 0xff000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                if (out.palette.size() == 256)
                    return false;
                it = index.insert(c, GifByteType(out.palette.size()));
                out.palette.push_back(
                    {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
            }
            *dst++ = it.value();
        }
    }
    return true;
}

bool indexByMedianCut(const QImage& rgb, IndexedImage& out, QString* error) {
    const size_t count = size_t(rgb.width()) * size_t(rgb.height());
    std::vector<GifByteType> r(count), g(count), b(count);
    size_t i = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x, ++i) {
            r[i] = GifByteType(qRed(row[x]));
            g[i] = GifByteType(qGreen(row[x]));
            b[i] = GifByteType(qBlue(row[x]));
        }
    }
    int size = 256;
    out.palette.assign(256, GifColorType{0, 0, 0});
    out.pixels.resize(count);
    if (GifQuantizeBuffer(unsigned(rgb.width()), unsigned(rgb.height()), &size, r.data(), g.data(),
                          b.data(), out.pixels.data(), out.palette.data()) != GIF_OK) {
        *error = tr("Could not reduce the image to 256 colours.");
        return false;
    }
    out.palette.resize(size_t(std::max(size, 1)));
    return true;
}

// Encodes an opaque image as a GIF in memory.
bool encodeGif(const QImage& image, QByteArray& out, QString* error) {
    if (image.width() > 65535 || image.height() > 65535) {
        *error = tr("The image is too large for the GIF format (at most 65535 x 65535 pixels).");
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedImage indexed;
    if (!indexExactly(rgb, indexed) && !indexByMedianCut(rgb, indexed, error))
        return false;

    // giflib wants a power-of-two colour table.
    int tableSize = 2;
    while (tableSize < int(indexed.palette.size()))
        tableSize *= 2;
    indexed.palette.resize(size_t(tableSize), GifColorType{0, 0, 0});

    int code = 0;
    GifFileType* gif = EGifOpen(&out, appendGifBytes, &code);
    if (!gif) {
        *error = gifError(code);
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(tableSize, indexed.palette.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(image.width()),
                         image.width()) == GIF_OK;
    if (!ok)
        code = map ? gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM;
    GifFreeMapObject(map);
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok)
        *error = gifError(code);
    return ok;
}

// QSaveFile's message, or a plain one when it has none to give.
QString saveError(const QSaveFile& file, const QString& path) {
    const QString text = file.errorString();
    if (text.isEmpty() || file.error() == QFileDevice::NoError)
        return tr("Could not write %1.").arg(path);
    return text;
}

} // namespace

bool isImageFormat(const QString& format) {
    return std::any_of(kImageFormats.begin(), kImageFormats.end(),
                       [&](const char* f) { return format == QLatin1String(f); });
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

QImage renderBarcodeImage(const ImageExportInput& in) {
    const QSize size = exportImageSize(in.displaySize, in.dpi);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The recorded resolution also makes the painter turn points into dpi / 72 pixels,
    // so the symbol grows with the resolution exactly as the image does.
    const int dotsPerMetre = int(std::lround(in.dpi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);

    QFont font(in.fontFamily);
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    font.setPointSize(std::max(1, nearestEven(in.pointSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    // Grey-level anti-aliasing: coloured subpixel fringes would blur the bar edges.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));

    const QString text = QString(std::max(0, in.leadingBlanks), QLatin1Char(' ')) + in.glyphs;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(in.color);
    const QFontMetricsF metrics(font, &image);
    painter.drawText(QPointF(kTextOrigin.x(), kTextOrigin.y() + metrics.ascent()), text);
    painter.end();
    return image;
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
        if (!encodeGif(image, encoded, &error))
            return {false, error};
    } else {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        if (!writer.write(image))
            return {false, writer.errorString()};
    }

    // Unbuffered, so the system's reason for a refused write reaches us here rather than
    // being lost in the flush at commit time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, saveError(file, path)};
    for (qint64 written = 0; written < encoded.size();) {
        // A short write (disk full, size limit) is followed by one that fails with the
        // reason.
        const qint64 n = file.write(encoded.constData() + written, encoded.size() - written);
        if (n <= 0) {
            const QString error = saveError(file, path);
            file.cancelWriting();
            return {false, error};
        }
        written += n;
    }
    if (!file.commit())
        return {false, saveError(file, path)};
    return {true, {}};
}

ImageExportResult exportBarcodeImage(const ImageExportInput& in, const QString& path,
                                     const QString& format) {
    if (!isImageFormat(format))
        return writeImage({}, path, format);
    const QSize size = exportImageSize(in.displaySize, in.dpi);
    if (size.isEmpty())
        return {false, tr("A resolution of %1 dpi gives no image.").arg(in.dpi)};
    const QImage image = renderBarcodeImage(in);
    if (image.isNull())
        return {false, tr("Not enough memory for an image of %1 x %2 pixels.")
                           .arg(size.width())
                           .arg(size.height())};
    return writeImage(image, path, format);
}

} // namespace printing
