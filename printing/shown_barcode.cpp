#include "printing/shown_barcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace printing {

namespace {

// A screen of 96 pixels per inch, for measuring without a window.
const QImage& standardScreen() {
    static const QImage screen = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = int(std::lround(96 / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return screen;
}

// The EAN size: the reference size, reduced when a line of the fitting sample measured on
// the area's surface is taller than the area.
int eanPointSize(symbology::Symbology s, const QPaintDevice* surface) {
    const int reference = symbology::describe(s).eanReferenceSize;
    QFont font(symbology::fontFamily(s));
    font.setPointSize(reference);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font,
                                const_cast<QPaintDevice*>(surface ? surface : &standardScreen()));
    const double measured =
        metrics.size(Qt::TextSingleLine, QString::fromLatin1(kFittingSample)).height();
    return fittedEanSize(reference, measured, kBarcodeDisplaySize.height());
}

} // namespace

Code128Size code128Size(int glyphCount) {
    if (glyphCount <= 11)
        return {72, 14, 100};
    if (glyphCount <= 14)
        return {60, 13, 80};
    if (glyphCount <= 18)
        return {50, 12, 70};
    if (glyphCount <= 25)
        return {40, 10, 50};
    // 26 to 100, and longer strings from documents or data sheets: the smallest row.
    return {34, 9, 40};
}

int fittedEanSize(int reference, double measuredHeight, int areaHeight) {
    if (!(measuredHeight > 0) || measuredHeight <= areaHeight)
        return reference;
    return static_cast<int>(areaHeight / measuredHeight * reference);
}

ShownBarcode makeShownBarcode(symbology::Symbology s, const QString& code,
                              const QPaintDevice* surface) {
    ShownBarcode b;
    b.symbology = s;
    b.typedCode = code;
    b.glyphs = symbology::encode(s, code);
    if (b.glyphs.isEmpty())
        return b;
    b.fontFamily = symbology::fontFamily(s);
    b.checkDigit = symbology::checkDigit(s, code);
    if (symbology::isEan(s)) {
        b.pointSize = eanPointSize(s, surface);
    } else {
        const Code128Size size = code128Size(int(b.glyphs.size()));
        b.caption = code;
        b.pointSize = size.barcodePoints;
        b.captionPoints = size.linePoints;
        b.captionTopPx = size.lineTopPx;
    }
    return b;
}

} // namespace printing
