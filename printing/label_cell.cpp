#include "printing/label_cell.h"

#include "printing/bar_renderer.h"
#include "printing/barcode_shape.h"
#include "printing/label_lines.h"
#include "symbology/symbology.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <optional>

namespace printing {

using namespace label_lines;

namespace label_lines {

// The caption's point size: the text base, or less so that the code stays on one line.
double captionFit(const QString& caption, double points, const QPaintDevice* device, double width) {
    if (caption.isEmpty() || width <= 0)
        return points;
    // Every label of a data sheet measures its caption: the metrics are made once.
    struct Kept {
        double points = -1;
        int dpi = 0;
        std::optional<QFontMetricsF> metrics;
    };
    thread_local Kept kept;
    if (kept.points != points || kept.dpi != device->logicalDpiY() || !kept.metrics) {
        kept.points = points;
        kept.dpi = device->logicalDpiY();
        kept.metrics.emplace(puFont(QString::fromLatin1(kCaptionFamily), points, device),
                             const_cast<QPaintDevice*>(device));
    }
    const double natural = kept.metrics->horizontalAdvance(caption);
    return natural > width ? points * width / natural * 0.98 : points;
}

} // namespace label_lines

namespace {

// The smallest module of a symbol: its symbology's, or the chosen one when that is
// smaller already (a small size class prints as it always has when it fits).
double smallestModuleMm(const LabelContent& content, double chosenModuleMm) {
    const std::optional<symbology::Symbology> s = symbologyOf(content);
    const double smallest = s ? symbology::describe(*s).smallestModuleMm : 0.25;
    return std::min(smallest, chosenModuleMm);
}

// The cell of a label on a computed grid, from its top-left: the grid's bands, the symbol
// narrowed to the label's width and the caption kept to one line.
CellLayout gridCell(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                    float H, LabelFit& fit) {
    CellLayout cell = cellLayout(grid, QPointF(0, 0), H, content.hasCaption);
    const LineAdvance ink = barcodeLineAdvance(content.fontFamily, content.glyphs);
    double points = grid.barcodePoints;
    const double width = cell.barcode.width();
    fit.roomMm = QSizeF(width * kMmPerPu, cell.frame.height() * kMmPerPu);
    if (ink.moduleEm > 0) {
        const double chosenModule = ink.moduleEm * points * kPuPerPoint * kMmPerPu;
        const double smallest = smallestModuleMm(content, chosenModule);
        // The grid's gaps hold the quiet zones: the glyphs keep to the label's width.
        const double needed = ink.advanceEm * points * kPuPerPoint;
        if (needed > width)
            points *= width / needed;
        fit.moduleMm = ink.moduleEm * points * kPuPerPoint * kMmPerPu;
        fit.smallestModuleMm = smallest;
        fit.fits = fit.moduleMm >= smallest * (1 - 1e-4);
        fit.neededMm = QSizeF(ink.advanceEm * smallest / ink.moduleEm, fit.roomMm.height());
        cell.barcodePoints = points;
    }
    if (content.hasCaption)
        cell.captionPoints = captionFit(content.caption, grid.textBase, device, width);
    return cell;
}

// The last cell worked out, from its label's top-left: a run draws the same label many
// times.
struct KeptCell {
    QString glyphs, family, title, comment, caption;
    bool hasCaption = false;
    std::shared_ptr<const symbology::ModuleMatrix> matrix; // kept alive: compared by address
    int quietModules = 0;
    QString titleFamily, commentFamily;
    double titleSize = 0, commentSize = 0;
    int barcodePoints = 0, textBase = 0, lineAllowance = 0, titleOffset = 0, commentGap = 0;
    float labelWidth = 0, frameCoef = 0, H = 0;
    CellKind cells = CellKind::Bands;
    QSizeF labelSize;
    double cornerRadius = 0, innerMargin = 0;
    int devType = 0, dpiX = 0, dpiY = 0;
    std::optional<symbology::Symbology> symbology;
    int turn = 0;
    double dotMm = 0;
    CellLayout cell;
    LabelFit fit;

    bool sameAs(const KeptCell& o) const {
        return glyphs == o.glyphs && family == o.family && title == o.title &&
               comment == o.comment && caption == o.caption && hasCaption == o.hasCaption &&
               matrix == o.matrix && quietModules == o.quietModules &&
               titleFamily == o.titleFamily && commentFamily == o.commentFamily &&
               titleSize == o.titleSize && commentSize == o.commentSize &&
               barcodePoints == o.barcodePoints && textBase == o.textBase &&
               lineAllowance == o.lineAllowance && titleOffset == o.titleOffset &&
               commentGap == o.commentGap && labelWidth == o.labelWidth &&
               frameCoef == o.frameCoef && H == o.H && cells == o.cells &&
               labelSize == o.labelSize && cornerRadius == o.cornerRadius &&
               innerMargin == o.innerMargin && devType == o.devType && dpiX == o.dpiX &&
               dpiY == o.dpiY && symbology == o.symbology && turn == o.turn && dotMm == o.dotMm;
    }
};

QRectF moved(const QRectF& r, QPointF by) {
    return r.isNull() ? r : r.translated(by);
}

// The printer dot a label's symbol keeps to, in millimetres: the device's own pixels where it
// draws them, the dots of the printer a PDF file is made for, or none.
double dotMmOf(const QPaintDevice* device, const LabelStyle& style) {
    if (snapsToPixels(device))
        return 25.4 / device->logicalDpiX();
    return style.pdfDotsPerInch > 0 ? 25.4 / style.pdfDotsPerInch : 0;
}

// A centred cell for a label of `size` as its content lies.
CellLayout centredCell(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                       const LabelStyle& style, QSizeF size, double dotMm, LabelFit& fit) {
    return content.isMatrix() ? centredMatrixCell(device, grid, content, style, size, dotMm, fit)
                              : centredLinearCell(device, grid, content, style, size, dotMm, fit);
}

// The cell of a centred label, its content turned as the style asks: by a chosen quarter
// turn, or automatically by 90 degrees only when it fits no other way.
CellLayout turnedCell(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                      const LabelStyle& style, double dotMm, LabelFit& fit) {
    const QSizeF size = grid.sheet.label(0).size();
    const QSizeF across(size.height(), size.width());
    const bool automatic = style.turn == LabelStyle::kTurnAuto;
    const int chosen = automatic ? 0 : ((style.turn / 90) % 4 + 4) % 4 * 90;
    const auto sizeFor = [&](int turn) { return turn % 180 ? across : size; };
    CellLayout cell = centredCell(device, grid, content, style, sizeFor(chosen), dotMm, fit);
    fit.turn = chosen;
    if (!fit.fits) {
        const int other = (chosen + 90) % 360;
        LabelFit turnedFit;
        CellLayout turned =
            centredCell(device, grid, content, style, sizeFor(other), dotMm, turnedFit);
        if (turnedFit.fits && automatic) {
            cell = turned;
            fit = turnedFit;
            fit.turn = other;
        } else {
            fit.fitsTurned = turnedFit.fits;
        }
    }
    cell.turn = fit.turn;
    cell.turnedSize = sizeFor(fit.turn);
    return cell;
}

} // namespace

CellLayout labelCell(QPaintDevice* device, const LabelGrid& grid, int index,
                     const LabelContent& content, const LabelStyle& style, float H, LabelFit* fit) {
    KeptCell key;
    key.glyphs = content.glyphs;
    key.family = content.fontFamily;
    key.title = content.title;
    key.comment = content.comment;
    key.caption = content.caption;
    key.hasCaption = content.hasCaption;
    if (content.isMatrix())
        key.matrix = content.matrix;
    key.quietModules = content.quietModules;
    key.titleFamily = style.titleFamily;
    key.commentFamily = style.commentFamily;
    key.titleSize = style.titleSize;
    key.commentSize = style.commentSize;
    key.barcodePoints = grid.barcodePoints;
    key.textBase = grid.textBase;
    key.lineAllowance = grid.lineAllowance;
    key.titleOffset = grid.titleOffset;
    key.commentGap = grid.commentGap;
    key.labelWidth = grid.labelWidth;
    key.frameCoef = grid.frameCoef;
    key.H = H;
    key.cells = grid.sheet.cells;
    key.labelSize = grid.sheet.label(0).size();
    key.cornerRadius = grid.sheet.cornerRadiusPu;
    key.innerMargin = grid.sheet.innerMarginPu;
    key.devType = device->devType();
    key.dpiX = device->logicalDpiX();
    key.dpiY = device->logicalDpiY();
    key.symbology = content.symbology;
    key.turn = style.turn;
    key.dotMm = dotMmOf(device, style);

    thread_local KeptCell kept;
    if (!kept.sameAs(key)) {
        key.fit = LabelFit();
        key.cell = grid.sheet.cells == CellKind::Centred
                       ? turnedCell(device, grid, content, style, key.dotMm, key.fit)
                   : content.isMatrix() ? matrixLabel(device, grid, content, style, H, key.fit)
                                        : gridCell(device, grid, content, H, key.fit);
        kept = std::move(key);
    }
    if (fit)
        *fit = kept.fit;
    CellLayout cell = kept.cell;
    if (cell.turn != 0) {
        // A turned cell keeps the turned label's own coordinates.
        cell.turnedLabel = grid.sheet.label(index);
        cell.frame = cell.turnedLabel;
        return cell;
    }
    // A grid's cell carries the grid's horizontal shift already.
    const QPointF at = labelPosition(grid, index);
    cell.title = moved(cell.title, at);
    cell.barcode = moved(cell.barcode, at);
    cell.caption = moved(cell.caption, at);
    cell.comment = moved(cell.comment, at);
    cell.frame = moved(cell.frame, at);
    return cell;
}

QString labelFitRefusal(const LabelFit& fit, const QString& code, int row) {
    if (fit.fits)
        return {};
    const auto mm = [](double v) { return QString::number(v, 'f', 1); };
    // A QR Code's text can run to a thousand characters: a message names its start.
    const QString named = code.size() > 100 ? code.left(60) + QStringLiteral("...") : code;
    const QString what = row > 0 ? QStringLiteral("Row %1 (%2)").arg(row).arg(named)
                                 : QStringLiteral("The barcode of %1").arg(named);
    const QString room = QStringLiteral("the label has %1 x %2 mm inside its margins")
                             .arg(mm(fit.roomMm.width()), mm(fit.roomMm.height()));
    QString why;
    QString help;
    // A matrix symbol too tall for its label is told as one too large for it.
    const LabelFit::Misfit misfit = fit.misfit == LabelFit::Misfit::SymbolHeight && !fit.bars
                                        ? LabelFit::Misfit::SymbolWidth
                                        : fit.misfit;
    switch (misfit) {
    case LabelFit::Misfit::Texts:
        why = QStringLiteral("%1 does not fit its label: the barcode fits, but not the title and "
                             "comment with it, even at half their size (%2).")
                  .arg(what, room);
        help = QStringLiteral("Use a shorter or smaller title or comment, or larger labels.");
        break;
    case LabelFit::Misfit::SymbolHeight:
        why = QStringLiteral("%1 does not fit its label: with its smallest module (%2 mm) and its "
                             "shortest bars it needs %3 x %4 mm, and %5.")
                  .arg(what, QString::number(fit.smallestModuleMm, 'f', 3),
                       mm(fit.neededMm.width()), mm(fit.neededMm.height()), room);
        help = QStringLiteral("Use a smaller title or comment, or taller labels.");
        break;
    default:
        why = QStringLiteral("%1 does not fit its label: with its smallest module (%2 mm) it needs "
                             "%3 x %4 mm, and %5.")
                  .arg(what, QString::number(fit.smallestModuleMm, 'f', 3),
                       mm(fit.neededMm.width()), mm(fit.neededMm.height()), room);
        help = QStringLiteral("Use a shorter code, a smaller barcode size or larger labels.");
        break;
    }
    if (fit.fitsTurned)
        help = QStringLiteral("It fits turned by 90 degrees: choose \"Automatic\" or a quarter "
                              "turn for \"Turn content\" on the Label Sheets tab of the settings "
                              "(quillmark-cli: --rotate auto).");
    return why + QLatin1Char(' ') + help;
}

QString labelFitWarning(const LabelFit& fit, const QString& code, int row) {
    if (!fit.fits || fit.warning.isEmpty())
        return {};
    const QString named = code.size() > 100 ? code.left(60) + QStringLiteral("...") : code;
    const QString what = row > 0 ? QStringLiteral("Row %1 (%2)").arg(row).arg(named)
                                 : QStringLiteral("The barcode of %1").arg(named);
    return QStringLiteral("%1: %2. Taller labels or a smaller title or comment give taller bars.")
        .arg(what, fit.warning);
}

} // namespace printing
