#include "printing/label_cell.h"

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

namespace {

// The symbology row of a barcode font; the first of those drawn with it.
const symbology::Descriptor* descriptorOf(const QString& family) {
    for (const symbology::Descriptor& d : symbology::all()) {
        if (family == QLatin1String(d.fontFamily))
            return &d;
    }
    return nullptr;
}

// Where a line of barcode glyphs puts its ink, in ems.
struct SymbolInk {
    bool valid = false;
    double moduleEm = 0;
    double advanceEm = 0;   // the glyphs' advance
    double neededEm = 0;    // the advance and the quiet zones beyond it
    double inkCentreEm = 0; // from the start of the line
    double inkTopEm = 0;    // from the top of the line
    double inkBottomEm = 0;
};

SymbolInk symbolInk(const QString& family, const QString& glyphs) {
    SymbolInk ink;
    if (glyphs.isEmpty())
        return ink;
    const std::shared_ptr<const BarcodeShape> shape = barcodeShape(family, glyphs);
    if (!shape->isValid() || shape->bars.empty())
        return ink;
    const symbology::Descriptor* d = descriptorOf(family);
    const int quiet = d ? d->quietModulesOutside : 0;
    ink.valid = true;
    ink.moduleEm = shape->moduleEm;
    ink.advanceEm = shape->modules * shape->moduleEm;
    ink.neededEm = (shape->modules + 2 * quiet) * shape->moduleEm;
    double left = shape->bars.front().module * shape->moduleEm;
    double right = 0;
    double top = 0;
    for (const BarcodeShape::Bar& bar : shape->bars) {
        left = std::min(left, bar.module * shape->moduleEm);
        right = std::max(right, (bar.module + bar.modules) * shape->moduleEm);
        top = std::min(top, bar.top);
    }
    for (const BarcodeShape::Figure& figure : shape->figures) {
        left = std::min(left, figure.centre - figure.bounds.width() / 2);
        right = std::max(right, figure.centre + figure.bounds.width() / 2);
        top = std::min(top, figure.top);
    }
    ink.inkCentreEm = (left + right) / 2;
    ink.inkTopEm = shape->ascent + top;
    ink.inkBottomEm = shape->ascent + shape->inkBottom;
    return ink;
}

// The caption's point size: the text base, or less so that the code stays on one line.
double captionPoints(const QString& caption, double points, const QPaintDevice* device,
                     double width) {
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

// The smallest module of a symbol: its symbology's, or the chosen one when that is
// smaller already (a small size class prints as it always has when it fits).
double smallestModuleMm(const QString& family, double chosenModuleMm) {
    const symbology::Descriptor* d = descriptorOf(family);
    const double smallest = d ? d->smallestModuleMm : 0.25;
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
        const double smallest = smallestModuleMm(content.fontFamily, chosenModule);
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
        cell.captionPoints = captionPoints(content.caption, grid.textBase, device, width);
    return cell;
}

// The cell of a label on label stock, from the label's top-left: title, symbol, caption
// and comment stacked by their ink and centred in the room inside the label; everything
// made smaller together when the stack is taller than the room.
CellLayout stockCell(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                     const LabelStyle& style, LabelFit& fit) {
    const QRectF label = stockLabelRect(grid, 0);
    const QRectF room = stockContentRect(grid, 0).translated(-label.topLeft());
    fit.roomMm = room.size() * kMmPerPu;

    const double titlePts = titlePointSize(grid, style.titleSize);
    const double commentPts = commentPointSize(grid, style.commentSize);
    const double captionBase = grid.textBase;
    const bool hasTitle = !content.title.trimmed().isEmpty();
    const bool hasComment = !content.comment.trimmed().isEmpty();
    const bool hasCaption = content.hasCaption && !content.caption.isEmpty();
    const SymbolInk ink = symbolInk(content.fontFamily, content.glyphs);
    const double emPu = grid.barcodePoints * kPuPerPoint;
    const double gapPu = 0.3 * captionBase * kPuPerPoint;

    // The stack's height with the texts at `t` of their size and the symbol at `b`.
    const auto stackHeight = [&](double t, double b, LineInk* title, LineInk* caption,
                                 LineInk* comment) {
        double h = 0;
        int parts = 0;
        const auto add = [&](bool present, const QString& text, const QString& family,
                             double points, LineInk* out) {
            if (!present)
                return;
            const LineInk line =
                lineInk(text, puFont(family, points, device), device, room.width());
            if (out)
                *out = line;
            h += line.height();
            ++parts;
        };
        add(hasTitle, content.title, style.titleFamily, titlePts * t, title);
        if (ink.valid) {
            h += (ink.inkBottomEm - ink.inkTopEm) * emPu * b;
            ++parts;
        }
        if (hasCaption)
            add(true, content.caption, QString::fromLatin1(kCaptionFamily),
                captionPoints(content.caption, captionBase * t, device, room.width()), caption);
        add(hasComment, content.comment, style.commentFamily, commentPts * t, comment);
        return h + std::max(0, parts - 1) * gapPu * t;
    };

    // A symbol whose chosen modules are thinner than its symbology's smallest grows to it
    // where the label has the room (a small size class on a large label), and shrinks to
    // the label's width where it is too wide.
    double b = 1;
    if (ink.valid) {
        const symbology::Descriptor* d = descriptorOf(content.fontFamily);
        const double chosen = ink.moduleEm * emPu * kMmPerPu;
        if (d && chosen < d->smallestModuleMm)
            b = d->smallestModuleMm / chosen;
        if (ink.neededEm * emPu * b > room.width())
            b = room.width() / (ink.neededEm * emPu);
    }
    double t = 1;
    const double natural = stackHeight(1, b, nullptr, nullptr, nullptr);
    if (natural > room.height() && natural > 0) {
        t = room.height() / natural;
        b *= t;
    }
    LineInk title, caption, comment;
    const double total = stackHeight(t, b, &title, &caption, &comment);

    CellLayout cell;
    cell.stock = true;
    cell.frame = QRectF(QPointF(0, 0), label.size());
    cell.cornerRadiusPu = grid.stock->cornerRadiusMm * kPrintUnitsPerMmExact;
    cell.titlePoints = titlePts * t;
    cell.commentPoints = commentPts * t;
    cell.barcodePoints = grid.barcodePoints * b;
    cell.captionPoints =
        hasCaption ? captionPoints(content.caption, captionBase * t, device, room.width()) : 0;

    double y = room.center().y() - total / 2;
    const auto place = [&](const LineInk& line, double points, const QString& family) {
        const QFontMetricsF metrics(puFont(family, points, device), device);
        const QRectF box(room.left(), y - line.top, room.width(), metrics.height());
        y += line.height() + gapPu * t;
        return box;
    };
    if (hasTitle)
        cell.title = place(title, cell.titlePoints, style.titleFamily);
    if (ink.valid) {
        const double em = emPu * b;
        cell.barcode =
            QRectF(room.left(), y - ink.inkTopEm * em, room.width(), ink.inkBottomEm * em);
        cell.barcodeShiftPu = (ink.advanceEm / 2 - ink.inkCentreEm) * em;
        y += (ink.inkBottomEm - ink.inkTopEm) * em + gapPu * t;
        const double chosenModule = ink.moduleEm * grid.barcodePoints * kPuPerPoint * kMmPerPu;
        const double smallest = smallestModuleMm(content.fontFamily, chosenModule);
        fit.moduleMm = chosenModule * b;
        fit.smallestModuleMm = smallest;
        fit.fits = fit.moduleMm >= smallest * (1 - 1e-4);
        const double smallestEm = smallest / ink.moduleEm / kMmPerPu;
        const double textHeight = total - (ink.inkBottomEm - ink.inkTopEm) * em;
        fit.neededMm =
            QSizeF(ink.neededEm * smallestEm * kMmPerPu,
                   (textHeight / t + (ink.inkBottomEm - ink.inkTopEm) * smallestEm) * kMmPerPu);
    }
    if (hasCaption)
        cell.caption = place(caption, cell.captionPoints, QString::fromLatin1(kCaptionFamily));
    if (hasComment)
        cell.comment = place(comment, cell.commentPoints, style.commentFamily);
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
    std::optional<LabelStock> stock;
    int devType = 0, dpiX = 0, dpiY = 0;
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
               frameCoef == o.frameCoef && H == o.H && stock == o.stock && devType == o.devType &&
               dpiX == o.dpiX && dpiY == o.dpiY;
    }
};

QRectF moved(const QRectF& r, QPointF by) {
    return r.isNull() ? r : r.translated(by);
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
    key.stock = grid.stock;
    key.devType = device->devType();
    key.dpiX = device->logicalDpiX();
    key.dpiY = device->logicalDpiY();

    thread_local KeptCell kept;
    if (!kept.sameAs(key)) {
        key.fit = LabelFit();
        key.cell = content.isMatrix() ? matrixLabel(device, grid, content, style, H, key.fit)
                   : grid.stock       ? stockCell(device, grid, content, style, key.fit)
                                      : gridCell(device, grid, content, H, key.fit);
        kept = std::move(key);
    }
    if (fit)
        *fit = kept.fit;
    CellLayout cell = kept.cell;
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
    return QStringLiteral("%1 does not fit its label: with its smallest module (%2 mm) it needs "
                          "%3 x %4 mm, and the label has %5 x %6 mm inside its margins. Use a "
                          "shorter code, a smaller barcode size or larger labels.")
        .arg(what, QString::number(fit.smallestModuleMm, 'f', 3), mm(fit.neededMm.width()),
             mm(fit.neededMm.height()), mm(fit.roomMm.width()), mm(fit.roomMm.height()));
}

} // namespace printing
