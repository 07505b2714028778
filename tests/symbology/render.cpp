/*
 * Test helpers that draw glyph strings in the barcode fonts with Qt and read them back.
 * ensureBarcodeFonts must run before any drawing, so that an application object exists and the
 * font families resolve. barcodeFont and renderGlyphs share a 96 dpi convention that turns a
 * requested pixel size into exact pixels. decode and decodeAny hand the image to ZXing-cpp through
 * decodeWith, and runLengths measures bar widths along one row of it.
 */
#include "render.h"

#include "platform/fonts.h"
#include "symbology/symbology.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <ZXing/ReadBarcode.h>

#include <cmath>

namespace testing_support {

void ensureBarcodeFonts() {
    // The flag is set before the work, so later calls return at once even if registration did
    // nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    // A test that has its own application keeps it. Otherwise one is created once and
    // never destroyed: tearing Qt down during static destruction, after the test
    // framework has finished, is not worth the crash risk.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quillmark-tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    // Registered as the program registers them, so that the drawing that reads the font files
    // finds them too.
    platform::registerBarcodeFonts(symbology::fontFiles(), QStringLiteral(QUILLMARK_APP_DIR));
}

QFont barcodeFont(const QString& family, double pixelSize) {
    QFont f(family);
    f.setStyle(QFont::StyleNormal);
    f.setWeight(QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    // At 96 dpi a point is 96/72 pixels, so a pixel size of 120 becomes 90 points, which
    // renderGlyphs' 96 dpi images turn back into 120 px.
    f.setPointSizeF(pixelSize * 72.0 / 96.0);
    return f;
}

QImage renderGlyphs(const QString& glyphs, const QFont& font, int margin, int* baseline) {
    QImage probe(1, 1, QImage::Format_Grayscale8);
    probe.setDotsPerMeterX(3780); // 96 dpi, so point sizes map to the pixel sizes asked for
    probe.setDotsPerMeterY(3780);
    const QFontMetricsF fm(font, &probe);
    // Rounding up keeps the last bar whole: an advance of 300.2 px with margin 20 gives 301 + 40 =
    // 341 px.
    const int width = int(std::ceil(fm.horizontalAdvance(glyphs))) + 2 * margin;
    const int height = int(std::ceil(fm.height())) + 2 * margin;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::black);
    // drawText places text by its baseline, so the ascent below the top margin puts the glyph tops
    // at the margin.
    const int base = margin + int(std::round(fm.ascent()));
    p.drawText(QPointF(margin, base), glyphs);
    p.end();
    if (baseline)
        *baseline = base;
    return image;
}

namespace {

Decoded decodeWith(const QImage& image, ZXing::BarcodeFormats formats) {
    // ZXing reads one byte per pixel; the row stride is passed because Qt pads each scanline to 4
    // bytes.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                          int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Decoded d;
    // On failure text and symbologyIdentifier stay empty.
    d.ok = r.isValid();
    if (d.ok) {
        d.text = r.text();
        d.symbologyIdentifier = r.symbologyIdentifier();
    }
    return d;
}

} // namespace

Decoded decode(const QImage& image) {
    return decodeWith(image, ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                                 ZXing::BarcodeFormat::Code128);
}

Decoded decodeAny(const QImage& image) {
    return decodeWith(image, ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                                 ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode |
                                 ZXing::BarcodeFormat::DataMatrix);
}

std::vector<int> runLengths(const QImage& image, int y, int* leading, int* trailing) {
    const uchar* row = image.constScanLine(y);
    const int w = image.width();
    int first = 0, last = w - 1;
    // A pixel below 128 counts as dark. On an all-light row first ends at w and last at -1, the
    // loop below never runs, and runs stays empty.
    while (first < w && row[first] >= 128)
        ++first;
    while (last >= 0 && row[last] >= 128)
        --last;
    std::vector<int> runs;
    if (leading)
        *leading = first;
    if (trailing)
        *trailing = w - 1 - last;
    int start = first;
    // Runs alternate dark, light, dark, starting with a bar. The extra step at last + 1 closes the
    // final bar. Example: a row of light, dark, dark, light, dark, light gives runs {2, 1, 1},
    // leading 1 and trailing 1.
    for (int x = first + 1; x <= last + 1; ++x) {
        const bool dark = x <= last && row[x] < 128;
        const bool prevDark = row[x - 1] < 128;
        if (x == last + 1 || dark != prevDark) {
            runs.push_back(x - start);
            start = x;
        }
    }
    return runs;
}

} // namespace testing_support
