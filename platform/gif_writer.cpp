/*
 * Encodes a QImage as a GIF in memory through giflib. The image is converted to RGB32 and indexed
 * exactly, with white fixed at entry 0. Only when more than 256 colours appear is giflib's
 * median-cut quantizer used instead. The palette is padded to a power of two, then the descriptors
 * and each row go through a write callback into the caller's QByteArray, and any giflib error
 * becomes a translated message.
 */
#include "platform/gif_writer.h"

#include <QCoreApplication>
#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GifWriter", text);
}

// Appends what giflib encodes to the QByteArray passed to EGifOpen.
int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    // giflib calls this for each chunk it emits; returning `length` tells it every byte was taken.
    static_cast<QByteArray*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
    return length;
}

QString gifError(int code) {
    const char* text = GifErrorString(code);
    // GifErrorString gives null for a code it does not know; the fallback keeps the number.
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
            // Alpha is forced to opaque, so pixels differing only in alpha share one palette
            // entry.
            const QRgb c = row[x] | 0xff000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                // A 257th distinct colour ends exact indexing; median cut then rebuilds both the
                // palette and every pixel index from scratch.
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
    // `size` comes back as the number of entries the quantizer used; at least one is kept.
    out.palette.resize(size_t(std::max(size, 1)));
    return true;
}

} // namespace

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
    // For example 5 entries give a table of 8, and 1 entry (an all-white image) gives 2; the
    // padding entries are black and no pixel refers to them.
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
    // Colour resolution 8 and background index 0, which is white whenever exact indexing
    // succeeded; the image is not interlaced and uses the global table.
    bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(image.width()),
                         image.width()) == GIF_OK;
    if (!ok)
        code = map ? gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM;
    GifFreeMapObject(map);
    int closeCode = 0;
    // The file is closed on every path; a close error is reported only when everything before
    // succeeded, so the first error is the one shown.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok)
        *error = gifError(code);
    return ok;
}

} // namespace platform
