// The cell of a label with a linear symbol on label stock: title, symbol, caption and comment
// stacked and centred in the room inside the label, the symbol sized to that room.

#include "printing/barcode_shape.h"
#include "printing/label_lines.h"
#include "printing/symbol_sizing.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace printing::label_lines {

namespace {

// Texts shrink to half their size before the symbol gives up anything.
constexpr double kSmallestTextScale = 0.5;
// EAN bars shorter than this part of their standard height are refused.
constexpr double kLeastEanBarPart = 0.25;

// The title, caption and comment of a label, measured at a scale of their sizes.
struct TextStack {
    QPaintDevice* device;
    const LabelContent& content;
    const LabelStyle& style;
    double width;
    double titlePts, commentPts, captionPts, gapPu;
    bool hasTitle, hasCaption, hasComment, hasSymbol;

    LineInk title, caption, comment;
    double captionPoints = 0;

    // The height of the texts and of the gaps between every part of the stack at `t`.
    double measure(double t) {
        double h = 0;
        int parts = hasSymbol ? 1 : 0;
        if (hasTitle) {
            title = lineInk(content.title, puFont(style.titleFamily, titlePts * t, device), device,
                            width);
            h += title.height();
            ++parts;
        }
        if (hasCaption) {
            captionPoints = captionFit(content.caption, captionPts * t, device, width);
            caption = lineInk(content.caption,
                              puFont(QString::fromLatin1(kCaptionFamily), captionPoints, device),
                              device, width);
            h += caption.height();
            ++parts;
        }
        if (hasComment) {
            comment = lineInk(content.comment, puFont(style.commentFamily, commentPts * t, device),
                              device, width);
            h += comment.height();
            ++parts;
        }
        return h + std::max(0, parts - 1) * gapPu * t;
    }
};

} // namespace

std::optional<symbology::Symbology> symbologyOf(const LabelContent& content) {
    if (content.symbology)
        return content.symbology;
    for (const symbology::Descriptor& d : symbology::all()) {
        if (d.matrix || content.fontFamily != QLatin1String(d.fontFamily))
            continue;
        // The EAN font draws both EANs: an EAN-8's glyph string has 11 characters.
        if (d.symbology == symbology::Symbology::Ean8 && content.glyphs.size() != 11)
            continue;
        return d.symbology;
    }
    return std::nullopt;
}

CellLayout centredLinearCell(QPaintDevice* device, const LabelGrid& grid,
                             const LabelContent& content, const LabelStyle& style, QSizeF labelSize,
                             double dotMm, LabelFit& fit) {
    const double margin = grid.sheet.innerMarginPu;
    const QRectF room = QRectF(QPointF(0, 0), labelSize).adjusted(margin, margin, -margin, -margin);
    fit = LabelFit();
    fit.roomMm = room.size() * kMmPerPu;

    const std::optional<symbology::Symbology> s = symbologyOf(content);
    std::shared_ptr<const BarcodeShape> shape;
    LinearSymbol symbol;
    if (s && !content.glyphs.isEmpty()) {
        shape = barcodeShape(content.fontFamily, content.glyphs);
        symbol = linearSymbol(*shape, *s);
    }
    const bool hasSymbol = symbol.modules > 0;

    TextStack texts{device,
                    content,
                    style,
                    room.width(),
                    titlePointSize(grid, style.titleSize),
                    commentPointSize(grid, style.commentSize),
                    double(grid.textBase),
                    0.3 * grid.textBase * kPuPerPoint,
                    !content.title.trimmed().isEmpty(),
                    content.hasCaption && !content.caption.isEmpty(),
                    !content.comment.trimmed().isEmpty(),
                    hasSymbol,
                    {},
                    {},
                    {},
                    0};

    // Across: the module, from the label's width alone.
    double module = 0; // print units
    double below = 0, bar = 0, t = 1;
    if (hasSymbol) {
        const double preferredMm = symbol.moduleEm * grid.barcodePoints * 25.4 / 72.0;
        double moduleMm = moduleForWidth(symbol, fit.roomMm.width(), preferredMm, dotMm);
        fit.smallestModuleMm = smallestModule(symbol, dotMm);
        if (moduleMm <= 0) {
            fit.fits = false;
            fit.misfit = LabelFit::Misfit::SymbolWidth;
            moduleMm = fit.roomMm.width() / symbol.modules;
        }
        module = moduleMm / kMmPerPu;
    }
    const auto belowOf = [&](double m) { return symbol.belowModules * m; };
    const auto least = [&](double m) { return leastBarMm(symbol, m * kMmPerPu) / kMmPerPu; };
    const auto target = [&](double m) { return targetBarMm(symbol, m * kMmPerPu) / kMmPerPu; };

    // Down: the bars take what the texts leave, up to their height; the texts shrink first.
    double textHeight = texts.measure(1);
    if (hasSymbol) {
        below = belowOf(module);
        const double spare = room.height() - below - least(module);
        if (textHeight > spare && textHeight > 0) {
            t = std::max(kSmallestTextScale, std::min(1.0, spare / textHeight));
            textHeight = texts.measure(t);
            // Lines do not shrink quite in proportion: a few steps finish the fit.
            for (int i = 0; i < 4 && t > kSmallestTextScale && textHeight > spare; ++i) {
                t = std::max(kSmallestTextScale, t * 0.95);
                textHeight = texts.measure(t);
            }
        }
        double avail = room.height() - textHeight; // for the bars and what hangs below them
        if (avail - below < least(module) && symbol.isEan()) {
            // Smaller modules make shorter EAN bars standard: as small as allowed.
            const double perModule = symbol.sizing.standardBarModules / 2 + symbol.belowModules;
            const double smallest = fit.smallestModuleMm / kMmPerPu;
            const double m =
                std::max(smallest, onDots(avail / perModule * kMmPerPu, dotMm) / kMmPerPu);
            module = std::min(module, m);
            below = belowOf(module);
        }
        bar = std::min(avail - below, target(module));
        const double standard = standardBarMm(symbol, module * kMmPerPu) / kMmPerPu;
        if (fit.fits && bar < least(module) * (1 - 1e-6)) {
            if (symbol.isEan() && bar >= kLeastEanBarPart * standard) {
                fit.warning = QStringLiteral("its bars are %1 % of their standard height on this "
                                             "label; some scanners may not read them")
                                  .arg(std::lround(100 * bar / standard));
            } else {
                fit.fits = false;
                // Without its title and comment at their smallest, would the symbol fit?
                const double alone =
                    room.height() -
                    (texts.hasCaption ? texts.caption.height() + texts.gapPu * t : 0);
                const double leastBar =
                    symbol.isEan() ? kLeastEanBarPart * standard : least(module);
                fit.misfit = alone - below >= leastBar && (texts.hasTitle || texts.hasComment)
                                 ? LabelFit::Misfit::Texts
                                 : LabelFit::Misfit::SymbolHeight;
            }
        }
        bar = std::max(bar, 0.0);
        fit.moduleMm = module * kMmPerPu;
        fit.barMm = bar * kMmPerPu;
        fit.bars = true;
        if (!fit.fits) {
            // What the label would need: the smallest symbol and the texts at their smallest.
            const double leastBarNeeded =
                symbol.isEan() ? kLeastEanBarPart * standardBarMm(symbol, fit.smallestModuleMm)
                               : leastBarMm(symbol, fit.smallestModuleMm);
            fit.neededMm = QSizeF(symbol.modules * fit.smallestModuleMm,
                                  leastBarNeeded + symbol.belowModules * fit.smallestModuleMm +
                                      texts.measure(kSmallestTextScale) * kMmPerPu);
            textHeight = texts.measure(t);
        }
    } else if (textHeight > room.height() && textHeight > 0) {
        t = std::max(kSmallestTextScale, room.height() / textHeight);
        textHeight = texts.measure(t);
    }

    CellLayout cell;
    cell.centred = true;
    cell.frame = QRectF(QPointF(0, 0), labelSize);
    cell.cornerRadiusPu = grid.sheet.cornerRadiusPu;
    cell.titlePoints = texts.titlePts * t;
    cell.commentPoints = texts.commentPts * t;
    cell.captionPoints = texts.hasCaption ? texts.captionPoints : 0;
    cell.modulePu = module;
    cell.barHeightPu = bar;
    if (hasSymbol)
        cell.barcodePoints = module / symbol.moduleEm / kPuPerPoint;

    const double total = textHeight + (hasSymbol ? bar + below : 0);
    double y = room.center().y() - total / 2;
    const double gap = texts.gapPu * t;
    const auto place = [&](const LineInk& line, double points, const QString& family) {
        const QFontMetricsF metrics(puFont(family, points, device), device);
        const QRectF box(room.left(), y - line.top, room.width(), metrics.height());
        y += line.height() + gap;
        return box;
    };
    if (texts.hasTitle)
        cell.title = place(texts.title, cell.titlePoints, style.titleFamily);
    if (hasSymbol) {
        // The ink centred (the quiet zones are not even: an EAN-13's leading digit stands in
        // its wider left one); the quiet zones, white, may lie in the label's margin, which
        // only keeps ink off its edge.
        const double width = symbol.modules * module;
        const double left = std::clamp(room.center().x() - symbol.inkCentreModules * module, 0.0,
                                       std::max(0.0, labelSize.width() - width));
        cell.barcode = QRectF(left, y, width, bar + below);
        y += bar + below + gap;
    }
    if (texts.hasCaption)
        cell.caption =
            place(texts.caption, cell.captionPoints, QString::fromLatin1(kCaptionFamily));
    if (texts.hasComment)
        cell.comment = place(texts.comment, cell.commentPoints, style.commentFamily);
    return cell;
}

} // namespace printing::label_lines
