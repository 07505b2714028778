#include "datasheet/sheet_limits.h"

#include "datasheet/sheet_print.h"
#include "printing/label_painter.h"
#include "symbology/symbology.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace datasheet {

namespace {

// A code as a message names it: a very long one is cut.
QString shownCode(const QString& code) {
    constexpr int kShown = 40;
    return code.size() > kShown ? code.left(kShown) + QStringLiteral("...") : code;
}

QString rowName(int index, const Row& row) {
    return QStringLiteral("Row %1 (%2)")
        .arg(index + 1)
        .arg(shownCode(row[Column::Code].value_or(QString())));
}

// The page's printable width in print units: the page, within the device's margins.
float printableWidthPu(const printing::GridSettings& settings, QPaintDevice* device) {
    printing::GridInput in;
    in.settings = settings;
    const printing::LabelGrid grid = printing::computeLabelGrid(in);
    const float pagePu = float(grid.pageWidthMm) * printing::kPrintUnitsPerMm;
    return std::min(pagePu, float(device->width()) * 100.0f / float(device->logicalDpiX()));
}

// The narrowest a code character can be drawn, in print units: half a Code 128 symbol
// character (code set C packs two digits in one), measured as the growth of an all-digit
// symbol. EAN symbols, of a fixed length, are wider per digit.
float narrowestCharacterPu(const printing::GridSettings& settings, QPaintDevice* device) {
    const printing::GlyphMeasure measure(
        device, QString::fromLatin1(symbology::kCode128FontFamily),
        printing::sizeClass(settings.TAILLECODEBARRE).barcodePoints);
    const auto width = [&](int digits) {
        return measure.widthPu(
            symbology::encode(symbology::Symbology::Code128, QString(digits, QLatin1Char('0'))));
    };
    return (width(40) - width(20)) / 20.0f;
}

} // namespace

QString sheetLimitRefusal(const std::vector<Row>& rows, const printing::GridSettings& grid,
                          QPaintDevice* device) {
    qint64 labels = 0;
    bool typed = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[size_t(i)];
        typed = typed || !row[Column::Type].value_or(QString()).isEmpty();
        // A row without a Type or a Code value prints nothing.
        if (!row[Column::Type] || !row[Column::Code])
            continue;
        const int copies = NombreCodes(row[Column::Nombre]);
        if (copies > kMaxRowLabels)
            return QStringLiteral("%1: a row prints at most %2 labels, not %3.")
                .arg(rowName(i, row))
                .arg(kMaxRowLabels)
                .arg(copies);
        labels += std::max(copies, 0);
    }
    // A sheet without a typed row prints nothing at all.
    if (typed && labels > kMaxRunLabels)
        return QStringLiteral("The sheet asks for %1 labels: one print run takes at most %2.")
            .arg(labels)
            .arg(kMaxRunLabels);

    // Every linear code counts, printed or not: the grid is laid out for the longest.
    const float printable = printableWidthPu(grid, device);
    const float narrowest = narrowestCharacterPu(grid, device);
    if (!(narrowest > 0))
        return {};
    const qsizetype longest = qsizetype(std::floor(printable / narrowest));
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[size_t(i)];
        // A QR Code or Data Matrix grows in two directions: its label's fit rule judges it.
        const std::optional<symbology::Symbology> s =
            row[Column::Type] ? symbology::fromSheetTag(*row[Column::Type]) : std::nullopt;
        if (s && symbology::isMatrix(*s))
            continue;
        const qsizetype length = row[Column::Code] ? row[Column::Code]->size() : 0;
        if (length > longest)
            return QStringLiteral("%1: a code of %2 characters makes a barcode wider than the "
                                  "%3 cm printable width of the page. Use a shorter code, a "
                                  "smaller barcode size or a wider page.")
                .arg(rowName(i, row))
                .arg(length)
                .arg(QString::number(printable * 2.54 / 100, 'f', 1));
    }
    return {};
}

} // namespace datasheet
