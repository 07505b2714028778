/*
 * Turns the settings record into what printing needs: grid settings, label style, print-job
 * settings and a whole sheet job, each copied field by field, with the page always copied by
 * setPage. The label stock is resolved from the record's PLANCHE choice and the page as it lies.
 * When it resolves, its paper size and roll flag go into the print job and it becomes the grid's
 * stock. Small per-store choices are read from and written to the SettingsStore: the first label
 * keyed by stock, per-printer calibration, outlines, content turn and PDF resolution. Unreadable
 * or out-of-range text falls back to a default. Calibration pages reuse sheetJob with one fixed
 * EAN-13 sample, so printing the page and measuring it share one layout.
 */
#include "settings/print_settings.h"

#include "settings/colour_text.h"
#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include "printing/calibration_page.h"
#include "printing/label_painter.h"

#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>

#include <cmath>

namespace settings {

namespace {

// The page as the record gives it, the same for the grid and the print job.
void setPage(printing::PageSettings& page, const SettingsRecord& r) {
    page.HAUTEUR_PAGE = r.HAUTEUR_PAGE;
    page.LARGEUR_PAGE = r.LARGEUR_PAGE;
    page.FORMAT_PORTRAIT = r.FORMAT_PORTRAIT;
}

} // namespace

printing::GridSettings gridSettings(const SettingsRecord& r) {
    printing::GridSettings g;
    setPage(g, r);
    g.TAILLECODEBARRE = r.TAILLECODEBARRE;
    g.COEFCADREX = r.COEFCADREX;
    g.COEFCADREY = r.COEFCADREY;
    g.ESPACE_ENTRE_CADRES = r.ESPACE_ENTRE_CADRES;
    g.ESPACETITRE = r.ESPACETITRE;
    g.ESPACECOMMENTAIRE = r.ESPACECOMMENTAIRE;
    g.DECALAGE_VERTICAL = r.DECALAGE_VERTICAL;
    g.DECALAGE_HORIZONTAL = r.DECALAGE_HORIZONTAL;
    g.NBCOLONNES = r.NBCOLONNES;
    g.FONT_SIZE_TITRE = r.FONT_SIZE_TITRE;
    g.FONT_SIZE_COMMENTAIRE = r.FONT_SIZE_COMMENTAIRE;
    // An empty optional when the record has no stock or its stock does not resolve; the grid then
    // has no stock to lay out by.
    g.stock = stockOf(r).stock;
    return g;
}

printing::ResolvedStock stockOf(const SettingsRecord& r) {
    // The page as it lies: a roll's label is the page.
    const double width = 10.0 * (r.FORMAT_PORTRAIT ? r.LARGEUR_PAGE : r.HAUTEUR_PAGE);
    const double height = 10.0 * (r.FORMAT_PORTRAIT ? r.HAUTEUR_PAGE : r.LARGEUR_PAGE);
    return printing::resolveStock(r.PLANCHE, width, height);
}

QString stockRefusal(const SettingsRecord& r) {
    return stockOf(r).problem();
}

printing::LabelStyle labelStyle(const SettingsRecord& r) {
    printing::LabelStyle s;
    s.barcodeColour = colourFromText(r.COULEUR_CODE_BARRE);
    s.titleColour = colourFromText(r.COULEUR_TITRE);
    s.commentColour = colourFromText(r.COULEUR_COMMENTAIRE);
    s.titleFamily = r.FONT_TITRE;
    s.commentFamily = r.FONT_COMMENTAIRE;
    s.titleSize = r.FONT_SIZE_TITRE;
    s.commentSize = r.FONT_SIZE_COMMENTAIRE;
    // Only the exact text "1" turns the frame on; any other text, empty included, leaves it off.
    s.frame = r.CADRE_AUTOUR == QLatin1String("1");
    return s;
}

printing::PrintJobSettings printJobSettings(const SettingsRecord& r) {
    printing::PrintJobSettings p;
    setPage(p, r);
    p.IMPRIMANTE = r.IMPRIMANTE;
    p.QUALITE_IMPRESSION = r.QUALITE_IMPRESSION;
    // Only a resolved stock sets the paper size in millimetres and the roll flag; otherwise the
    // job keeps just the page that setPage copied.
    if (const std::optional<printing::LabelStock> stock = stockOf(r).stock; stock) {
        p.paperMm = QSizeF(stock->paperWidthMm, stock->paperHeightMm);
        p.roll = stock->roll;
    }
    return p;
}

printing::SheetJob sheetJob(const SettingsRecord& r, const printing::ShownBarcode& barcode,
                            const QString& title, const QString& comment, int count) {
    printing::SheetJob job;
    job.grid = gridSettings(r);
    job.style = labelStyle(r);
    job.content.glyphs = barcode.glyphs;
    job.content.fontFamily = symbology::layoutFontFamily(barcode.symbology);
    job.content.title = title;
    job.content.comment = comment;
    job.content.caption = barcode.caption;
    // A matrix symbol's caption is one more line of its texts; a linear one's keeps its line
    // in every cell.
    job.content.hasCaption = symbology::hasCaption(barcode.symbology) || !barcode.caption.isEmpty();
    job.content.matrix = barcode.matrix;
    job.content.quietModules = barcode.quietModules;
    job.content.symbology = barcode.symbology;
    // Unlike hasCaption, this follows the symbology alone, so a non-empty caption on a symbology
    // without one does not set it.
    job.captionReserved = symbology::hasCaption(barcode.symbology);
    // Linear codes count the typed characters plus the check digit, e.g. 12 typed and 1 check
    // digit give 13; matrix symbols give 0.
    job.codeLength =
        barcode.isMatrix() ? 0 : int(barcode.typedCode.size() + barcode.checkDigit.size());
    job.count = count;
    job.code = barcode.typedCode + barcode.checkDigit;
    return job;
}

namespace {

// What the first label is remembered for: the stock's ID, or "" for the computed grid.
QString stockKey(const SettingsRecord& r) {
    return r.PLANCHE.id();
}

} // namespace

int rememberedFirstLabel(const SettingsStore& store, const SettingsRecord& r) {
    // The entry reads as a number, a space and the stock key. A number that does not parse, one
    // below 1, or a stock other than the record's gives 1. Text without a space is all number,
    // with an empty stock part.
    const QString text = read(store, entries::kFirstLabel);
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = text.left(space < 0 ? text.size() : space).toInt(&ok);
    const QString stock = space < 0 ? QString() : text.mid(space + 1);
    return ok && n >= 1 && stock == stockKey(r) ? n : 1;
}

void rememberFirstLabel(SettingsStore& store, const SettingsRecord& r, int firstLabel) {
    // Writes the form rememberedFirstLabel parses; an empty key leaves a trailing space, e.g. "3
    // ", which reads back as 3 with an empty stock part.
    write(store, entries::kFirstLabel,
          QString::number(firstLabel) + QLatin1Char(' ') + stockKey(r));
}

printing::Calibration printerCalibration(const SettingsStore& store, const QString& printer) {
    // Four space-separated figures: x and y offsets in millimetres, then x and y scales. An empty
    // printer name, a count other than four, or any figure that is not a number gives the default
    // Calibration.
    const QStringList figures =
        store.get(calibrationKey(printer)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (printer.isEmpty() || figures.size() != 4)
        return {};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = figures[i].toDouble(&ok);
        if (!ok)
            return {};
    }
    using namespace printing;
    // Offsets are bounded in absolute value and scales on both sides; any figure outside gives the
    // default rather than a clamped value.
    if (std::abs(v[0]) > kMaxCalibrationOffsetMm || std::abs(v[1]) > kMaxCalibrationOffsetMm ||
        v[2] < kMinCalibrationScale || v[2] > kMaxCalibrationScale || v[3] < kMinCalibrationScale ||
        v[3] > kMaxCalibrationScale)
        return {};
    return {v[0], v[1], v[2], v[3]};
}

platform::FileWriteResult storeCalibration(SettingsStore& store, const QString& printer,
                                           const printing::Calibration& c) {
    // Offsets keep one decimal and scales four, e.g. 1, -0.5, 1.0023, 0.998 are saved as "1.0 -0.5
    // 1.0023 0.9980", so a re-read calibration can differ slightly from `c`.
    store.save(calibrationKey(printer), QStringLiteral("%1 %2 %3 %4")
                                            .arg(c.dxMm, 0, 'f', 1)
                                            .arg(c.dyMm, 0, 'f', 1)
                                            .arg(c.scaleX, 0, 'f', 4)
                                            .arg(c.scaleY, 0, 'f', 4));
    return store.sync();
}

platform::FileWriteResult removeCalibration(SettingsStore& store, const QString& printer) {
    store.remove(calibrationKey(printer));
    return store.sync();
}

bool outlinesShown(const SettingsStore& store) {
    return read(store, entries::kOutlines) == QLatin1String("1");
}

std::optional<int> turnFromText(const QString& text) {
    // Trimmed and lower-cased, so " Auto " is accepted; turns must match QString::number exactly,
    // so "090" is refused.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("auto"))
        return printing::LabelStyle::kTurnAuto;
    for (int turn : {0, 90, 180, 270}) {
        if (t == QString::number(turn))
            return turn;
    }
    return std::nullopt;
}

QString turnText(int turn) {
    return turn == printing::LabelStyle::kTurnAuto ? QStringLiteral("auto") : QString::number(turn);
}

int contentTurn(const SettingsStore& store) {
    return turnFromText(read(store, entries::kContentTurn))
        .value_or(printing::LabelStyle::kTurnAuto);
}

int pdfDotsPerInch(const SettingsStore& store) {
    bool ok = false;
    const int dpi = read(store, entries::kPdfDpi).trimmed().toInt(&ok);
    // Trimmed text within 100 to 2400 is kept, e.g. " 300 " gives 300; "50" or unreadable text
    // gives 0.
    return ok && dpi >= kLeastPdfDpi && dpi <= kMostPdfDpi ? dpi : 0;
}

void readDrawingChoices(const SettingsStore& store, printing::LabelStyle& style) {
    style.outlines = outlinesShown(store);
    style.turn = contentTurn(store);
    style.pdfDotsPerInch = pdfDotsPerInch(store);
}

QString sheetName(const SettingsRecord& r) {
    const std::optional<printing::LabelStock> stock = stockOf(r).stock;
    if (stock)
        return stock->name();
    // A stock that did not resolve still shows its ID; only a record with no stock gets the
    // generic name.
    return r.PLANCHE.isNone() ? QStringLiteral("Label sheet of the settings") : r.PLANCHE.id();
}

CalibrationSheet calibrationSheet(const SettingsRecord& r, QPaintDevice* device) {
    // A fixed EAN-13 sample, with no title or comment and one label, gives the same layout for a
    // record each time, both on the printed page and in calibrationFromPage.
    const printing::SheetJob job = sheetJob(
        r, printing::makeShownBarcode(symbology::Symbology::Ean13, QStringLiteral("590123412345")),
        QString(), QString(), 1);
    CalibrationSheet sheet;
    sheet.sheet = printing::sheetGrid(job, device).sheet;
    sheet.name = sheetName(r);
    return sheet;
}

bool printCalibrationPage(QPagedPaintDevice& device, const SettingsRecord& r,
                          const QString& printer,
                          const std::optional<printing::Calibration>& calibration) {
    const CalibrationSheet sheet = calibrationSheet(r, &device);
    printing::CalibrationPageText text;
    text.printer = printer;
    text.sheet = sheet.name;
    text.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    text.corrected = calibration.has_value();
    // Without a calibration the page is drawn with the default Calibration and marked as not
    // corrected.
    return printing::printCalibrationPage(device, sheet.sheet, text,
                                          calibration.value_or(printing::Calibration{}));
}

std::optional<printing::Calibration> calibrationFromPage(const SettingsRecord& r, QPointF first,
                                                         QPointF last, QString* why) {
    // The labels as the paper holds them: PDF output has no unprintable margins.
    QBuffer sink;
    // The PDF goes into a memory buffer that is then dropped; only the layout it gives the sheet
    // is used.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sink);
    printing::preparePdf(pdf, printJobSettings(r));
    const CalibrationSheet sheet = calibrationSheet(r, &pdf);
    const std::vector<QRectF> labels = printing::labelRectsMm(sheet.sheet);
    // The first and last labels' centres as laid out, together with the measured offsets of those
    // two labels, determine the calibration.
    return printing::calibrationFromFigures(labels.front().center(), labels.back().center(), first,
                                            last, why);
}

} // namespace settings
