/*
 * Redoes the EAN size fitting with Qt's own text measurement on a given paint device. The result
 * can differ from the font-file measurement used by the overload it wraps; every other field is
 * kept from that overload.
 */
#include "printing/shown_barcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

namespace printing {

ShownBarcode makeShownBarcode(symbology::Symbology s, const QString& code,
                              const QPaintDevice* surface,
                              const symbology::MatrixOptions& options) {
    ShownBarcode b = makeShownBarcode(s, code, options);
    // A null surface, a refused code or a non-EAN symbology keeps the base builder's result
    // unchanged.
    if (!surface || b.isEmpty() || !symbology::isEan(s))
        return b;
    const int reference = symbology::describe(s).eanReferenceSize;
    QFont font(b.fontFamily);
    font.setPointSize(reference);
    // Measured unhinted, as barcodeFont draws it, so the measured height matches the height drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(surface));
    const double measured =
        metrics.size(Qt::TextSingleLine, QString::fromLatin1(kFittingSample)).height();
    b.pointSize = fittedEanSize(reference, measured, kBarcodeDisplaySize.height());
    return b;
}

} // namespace printing
