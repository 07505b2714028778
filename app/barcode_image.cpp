/*
 * Builds the widget-free description of the shown barcode and turns it into image-export input.
 * displayedBarcode encodes the typed code into font glyphs and, unless the encoder refuses it,
 * picks the font and, through displayPointSize, the point size. exportInput copies those fields
 * and adds the dpi and the leading blanks an EAN symbol needs.
 */
#include "app/barcode_image.h"

#include "symbology/symbology.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace barcode_image {

namespace {

// Only EAN-8 and EAN-13 get leading blanks; every other symbology, matrix codes included, gets 0.
int leadingBlanks(code_entry::Symbology s) {
    switch (s) {
    case code_entry::Symbology::Ean8:
        return printing::kEan8LeadingBlanks;
    case code_entry::Symbology::Ean13:
        return printing::kEan13LeadingBlanks;
    case code_entry::Symbology::Ean128:
    case code_entry::Symbology::Code128:
        break;
    }
    return 0;
}

} // namespace

printing::ImageExportInput exportInput(const DisplayedBarcode& barcode, int dpi) {
    printing::ImageExportInput in;
    in.glyphs = barcode.glyphs;
    in.fontFamily = barcode.fontFamily;
    in.pointSize = barcode.pointSize;
    in.leadingBlanks = leadingBlanks(barcode.symbology);
    in.color = barcode.colour;
    in.dpi = dpi;
    in.displaySize = barcode.displaySize;
    return in;
}

int displayPointSize(code_entry::Symbology s, const QString& glyphs) {
    // A Code 128 size depends only on the glyph count; no font is measured.
    if (!symbology::isEan(s))
        return code_entry::code128Size(int(glyphs.size())).barcodePoints;
    const int reference = symbology::describe(s).eanReferenceSize;
    // The screen the display is laid out for: 96 pixels per inch.
    QImage screen(1, 1, QImage::Format_RGB32);
    // 96 dots per inch in dots per metre: 96 / 0.0254 is about 3779.5, rounded to 3780.
    const int dotsPerMetre = int(std::lround(96 / 0.0254));
    screen.setDotsPerMeterX(dotsPerMetre);
    screen.setDotsPerMeterY(dotsPerMetre);
    QFont font(symbology::fontFamily((s)));
    font.setPointSize(reference);
    // Hinting is turned off so the height measured is that of the unhinted outlines.
    font.setHintingPreference(QFont::PreferNoHinting);
    const double measured =
        QFontMetricsF(font, &screen)
            .size(Qt::TextSingleLine, QString::fromLatin1(code_entry::kFittingSample))
            .height();
    // The measured height is in pixels of the 96-dpi image, the same unit as the display height it
    // is compared with.
    return code_entry::fittedEanSize(reference, measured, printing::kBarcodeDisplaySize.height());
}

DisplayedBarcode displayedBarcode(code_entry::Symbology s, const QString& code,
                                  const QColor& colour) {
    DisplayedBarcode b;
    b.symbology = s;
    b.typedCode = code;
    b.colour = colour;
    b.glyphs = symbology::encode(s, code);
    // A refused code leaves the font family empty and the point size at 0; callers tell it by the
    // empty glyphs.
    if (b.glyphs.isEmpty())
        return b;
    b.fontFamily = symbology::fontFamily((s));
    b.pointSize = displayPointSize(s, b.glyphs);
    return b;
}

QString proposedFileName(const QString& typedCode) {
    QString name = typedCode;
    // Only "/" is replaced: "A/B/1" becomes "A_B_1", and every other character passes unchanged.
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace barcode_image
