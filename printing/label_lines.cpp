#include "printing/label_lines.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace printing::label_lines {

QFont puFont(const QString& family, double points, const QPaintDevice* device) {
    QFont f = labelFont(family);
    f.setPointSizeF(std::max(0.5, points) * 100.0 / device->logicalDpiY());
    return f;
}

LineInk lineInk(const QString& text, const QFont& font, const QPaintDevice* device, double width) {
    LineInk ink;
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    ink.text = metrics.elidedText(line, Qt::ElideRight, width);
    ink.width = metrics.horizontalAdvance(ink.text);
    const QRectF tight = metrics.tightBoundingRect(ink.text);
    ink.top = metrics.ascent() + tight.top();
    ink.bottom = metrics.ascent() + tight.bottom();
    if (tight.isEmpty())
        ink.top = ink.bottom = 0;
    return ink;
}

namespace {

// The largest module of a matrix symbol on a label: a larger one only wastes the label.
constexpr double kLargestMatrixModuleMm = 1.5;
constexpr double kSmallestMatrixModuleMm = 0.25;

// The cell of a label with a matrix symbol, in `room` (from the label's top-left): the
// square symbol with its quiet zone beside the title and comment where the label is wide
// enough for that to give the larger symbol, else above them; the texts one line each,
// elided to their width. A caption (the symbol's data in plain text) goes with the texts,
// next to the symbol, made smaller rather than cut where it is too wide.
CellLayout matrixCell(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                      const LabelStyle& style, const QRectF& room, const QRectF& label,
                      double dotMm, LabelFit& fit) {
    const symbology::ModuleMatrix& m = *content.matrix;
    const double across = m.columns + 2 * content.quietModules;
    const double down = m.rows + 2 * content.quietModules;
    const double largest = kLargestMatrixModuleMm / kMmPerPu;
    // On a printer's dots, the smallest module is the fewest whole dots that make it.
    const double smallestMm =
        dotMm > 0 ? std::max(1.0, std::ceil(kSmallestMatrixModuleMm / dotMm - 1e-6)) * dotMm
                  : kSmallestMatrixModuleMm;
    const double smallest = smallestMm / kMmPerPu;
    const double titlePts = titlePointSize(grid, style.titleSize);
    const double commentPts = commentPointSize(grid, style.commentSize);
    const double gap = 0.3 * grid.textBase * kPuPerPoint;
    const bool hasTitle = !content.title.trimmed().isEmpty();
    const bool hasComment = !content.comment.trimmed().isEmpty();
    const bool hasCaption = content.hasCaption && !content.caption.isEmpty();
    const bool hasText = hasTitle || hasComment || hasCaption;

    // The text lines in a column `width` wide, and the height of their stack.
    LineInk title, caption, comment;
    double captionPts = grid.textBase;
    const auto measure = [&](double width) {
        double h = 0;
        int lines = 0;
        if (hasCaption) {
            // Made smaller until it fits: a font's advance does not shrink quite in step with
            // its size.
            captionPts = grid.textBase;
            for (int tries = 0; tries < 8; ++tries) {
                const QFont font = puFont(QString::fromLatin1(kCaptionFamily), captionPts, device);
                const double natural =
                    QFontMetricsF(font, device).horizontalAdvance(content.caption);
                if (natural <= width || !(natural > 0))
                    break;
                captionPts *= width / natural * 0.98;
            }
            caption = lineInk(content.caption,
                              puFont(QString::fromLatin1(kCaptionFamily), captionPts, device),
                              device, width);
            h += caption.height();
            ++lines;
        }
        if (hasTitle) {
            title =
                lineInk(content.title, puFont(style.titleFamily, titlePts, device), device, width);
            h += title.height();
            ++lines;
        }
        if (hasComment) {
            comment = lineInk(content.comment, puFont(style.commentFamily, commentPts, device),
                              device, width);
            h += comment.height();
            ++lines;
        }
        return h + std::max(0, lines - 1) * gap;
    };
    // The texts' widest line, as last measured.
    const auto textWidth = [&] {
        return std::max({hasTitle ? title.width : 0.0, hasComment ? comment.width : 0.0,
                         hasCaption ? caption.width : 0.0});
    };
    // At least a millimetre between the modules and the texts.
    const double minApart = std::max(gap, 1.0 / kMmPerPu);
    // Above the texts: the symbol takes the room's width and what the texts leave of its
    // height. Beside them: the texts keep at least a third of the width, and the symbol
    // gives up to half its size so that they keep their whole width where they can.
    const double textHeight = hasText ? measure(room.width()) : 0;
    const double above = std::min(room.width() / across,
                                  (room.height() - (hasText ? textHeight + minApart : 0)) / down);
    const double besideLargest = std::min(room.width() * 2 / 3 / across, room.height() / down);
    const double textsWhole = (room.width() - minApart - textWidth()) / across;
    const double beside =
        hasText ? std::min(besideLargest, std::max(textsWhole, besideLargest / 2)) : above;
    const bool besideTexts = hasText && beside > above;
    double module = std::min(largest, std::max(0.0, besideTexts ? beside : above));
    if (dotMm > 0)
        module = std::floor(module * kMmPerPu / dotMm + 1e-6) * dotMm / kMmPerPu;

    fit.smallestModuleMm = smallestMm;
    fit.moduleMm = module * kMmPerPu;
    fit.fits = module >= smallest * (1 - 1e-4);
    fit.roomMm = room.size() * kMmPerPu;
    fit.neededMm =
        besideTexts
            ? QSizeF(across * smallestMm + (minApart + room.width() / 3) * kMmPerPu,
                     std::max(down * smallestMm, textHeight * kMmPerPu))
            : QSizeF(across * smallestMm,
                     down * smallestMm + (hasText ? (textHeight + minApart) * kMmPerPu : 0));
    if (!fit.fits) {
        // The symbol alone would fit: it is the texts beside or under it that do not.
        const bool alone = std::min(room.width() / across, room.height() / down) >= smallest;
        fit.misfit = alone && hasText ? LabelFit::Misfit::Texts
                     : room.width() / across < room.height() / down
                         ? LabelFit::Misfit::SymbolWidth
                         : LabelFit::Misfit::SymbolHeight;
        if (!alone)
            fit.neededMm = QSizeF(across * smallestMm, down * smallestMm);
    }

    CellLayout cell;
    cell.titlePoints = titlePts;
    cell.commentPoints = commentPts;
    // The symbol's ink and the texts are centred together; the quiet zone, white, keeps
    // the texts away from the modules and stays on the label (it may lie in the margin,
    // which only keeps ink off the label's edge).
    const double quiet = content.quietModules * module;
    const QSizeF symbol(across * module, down * module);
    const QSizeF modules(m.columns * module, m.rows * module);
    const double apart = std::max(minApart, quiet);
    QRectF texts;
    if (besideTexts) {
        const double column = std::max(0.0, room.width() - symbol.width() - minApart);
        measure(column);
        const double width = std::min(column, textWidth());
        const double left = std::max(label.left() + quiet,
                                     room.center().x() - (modules.width() + apart + width) / 2);
        cell.barcode =
            QRectF(QPointF(left - quiet, room.center().y() - symbol.height() / 2), symbol);
        // A hair wider than the text, so that the printer's own metrics do not elide it.
        texts = QRectF(left + modules.width() + apart - 1, room.top(), width + 2, room.height());
    } else {
        const double top = std::max(
            label.top() + quiet,
            room.center().y() - (modules.height() + (hasText ? apart + textHeight : 0)) / 2);
        cell.barcode = QRectF(QPointF(room.center().x() - symbol.width() / 2, top - quiet), symbol);
        texts = QRectF(room.left(), top + modules.height() + apart, room.width(),
                       std::max(0.0, room.bottom() - top - modules.height() - apart));
    }
    if (!hasText)
        return cell;
    const double stack = measure(texts.width());
    double y = besideTexts ? texts.center().y() - stack / 2 : texts.top();
    const auto place = [&](const LineInk& line, double points, const QString& family) {
        const QFontMetricsF metrics(puFont(family, points, device), device);
        const QRectF box(texts.left(), y - line.top, texts.width(), metrics.height());
        y += line.height() + gap;
        return box;
    };
    // The caption keeps next to the symbol: first under it, after the title beside it.
    const auto placeCaption = [&] {
        cell.captionPoints = captionPts;
        cell.caption = place(caption, captionPts, QString::fromLatin1(kCaptionFamily));
    };
    if (hasCaption && !besideTexts)
        placeCaption();
    if (hasTitle)
        cell.title = place(title, titlePts, style.titleFamily);
    if (hasCaption && besideTexts)
        placeCaption();
    if (hasComment)
        cell.comment = place(comment, commentPts, style.commentFamily);
    return cell;
}

} // namespace

CellLayout centredMatrixCell(QPaintDevice* device, const LabelGrid& grid,
                             const LabelContent& content, const LabelStyle& style, QSizeF labelSize,
                             double dotMm, LabelFit& fit) {
    const double m = grid.sheet.innerMarginPu;
    const QRectF label(QPointF(0, 0), labelSize);
    CellLayout cell =
        matrixCell(device, grid, content, style, label.adjusted(m, m, -m, -m), label, dotMm, fit);
    cell.centred = true;
    cell.frame = label;
    cell.cornerRadiusPu = grid.sheet.cornerRadiusPu;
    return cell;
}

CellLayout matrixLabel(QPaintDevice* device, const LabelGrid& grid, const LabelContent& content,
                       const LabelStyle& style, float H, LabelFit& fit) {
    const QRectF frame = cellLayout(grid, QPointF(0, 0), H, false).frame;
    const double margin = std::min(1.0 / kMmPerPu, std::min(frame.width(), frame.height()) / 6);
    CellLayout cell = matrixCell(device, grid, content, style,
                                 frame.adjusted(margin, margin, -margin, -margin), frame, 0, fit);
    cell.frame = frame;
    return cell;
}

} // namespace printing::label_lines
