#include "printing/label_painter.h"

#include "printing/bar_renderer.h"
#include "printing/matrix_drawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <vector>

namespace printing {

namespace {

// One print unit is 1/100 inch; a point is 1/72 inch.
constexpr double kPrintUnitsPerInch = 100.0;

// The LightGray of the frames.
const QColor kFrameColour(211, 211, 211);

// A font of `points` for a painter scaled to print units: the painter's scale would
// enlarge a font sized for the device, so the size is divided by that scale.
QFont scaledFont(const QString& family, double points, const QPainter& painter) {
    QFont f = labelFont(family);
    const double scale = painter.device()->logicalDpiY() / kPrintUnitsPerInch;
    f.setPointSizeF(points / scale);
    return f;
}

// A text laid out in its band: the lines that fit (at least the first), the last of them
// ending in an ellipsis when text remains.
struct BandLayout {
    QTextLayout layout;
    std::vector<QTextLine> lines; // the lines drawn, the last one aside when elided
    QString elided;               // the last line's text when text remains, else ""
    QRectF elidedBox;             // where it goes, from the band's top left
    double bottom = 0;            // of the lines drawn
    bool clipped = false;         // a line is wider than the band: the band clips it

    BandLayout(const QString& text, const QFont& font, QPaintDevice* device)
        : layout(text, font, device) {}
};

// How a text fills its box: a band keeps the lines that fit and elides the rest; a box
// shows every line, wrapped or not, and clips what falls outside.
enum class Fill { Band, WrappedBox, LineBox };

// The lines of `text` in a band or box of `size` on `device`.
std::unique_ptr<BandLayout> layOutBand(const QSizeF& size, const QString& text, const QFont& font,
                                       QPaintDevice* device, Fill fill) {
    auto band = std::make_unique<BandLayout>(text, font, device);
    QTextLayout& layout = band->layout;
    QTextOption option(fill == Fill::Band ? Qt::Alignment(Qt::AlignHCenter)
                                          : Qt::AlignHCenter | Qt::AlignTop);
    // A word longer than the box breaks where the box ends rather than running out of it.
    option.setWrapMode(fill == Fill::LineBox ? QTextOption::NoWrap
                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QTextLine> lines;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(size.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.push_back(line);
    }
    layout.endLayout();
    if (lines.empty())
        return band;
    if (fill != Fill::Band) {
        band->lines = lines;
        band->bottom = height;
        // Only ink outside the box needs the clip: the room a line keeps above and below its
        // glyphs does not, and a clip for every label costs the page its size.
        const QRectF box(QPointF(0, 0), size);
        const QFontMetricsF metrics(font, device);
        for (const QTextLine& line : lines) {
            const QRectF ink =
                metrics.tightBoundingRect(text.mid(line.textStart(), line.textLength()))
                    .translated(line.naturalTextRect().left(), line.y() + line.ascent());
            band->clipped = band->clipped || !box.contains(ink);
        }
        return band;
    }

    std::size_t shown = 0;
    while (shown < lines.size() &&
           (shown == 0 || lines[shown].y() + lines[shown].height() <= size.height()))
        ++shown;
    const QTextLine& last = lines[shown - 1];
    band->bottom = last.y() + last.height();
    band->lines.assign(lines.begin(), lines.begin() + std::ptrdiff_t(shown));
    if (shown < lines.size()) {
        band->lines.pop_back();
        const QString rest = text.mid(last.textStart());
        band->elided =
            QFontMetricsF(font, device).elidedText(rest.simplified(), Qt::ElideRight, size.width());
        band->elidedBox = QRectF(0, last.y(), size.width(), last.height());
    }
    for (const QTextLine& line : band->lines)
        band->clipped = band->clipped || line.naturalTextWidth() > size.width();
    return band;
}

// A band layout kept for the labels that follow, and what it was made from.
struct KeptBand {
    struct Key {
        QString text;
        QString font;
        double width, height;
        int devType, dpiX, dpiY;
        Fill fill;
        bool operator==(const Key&) const = default;
    };
    Key key;
    std::unique_ptr<BandLayout> band;
};

// The band layouts of the labels drawn lately. They are let go with the application (a
// font engine must not outlive the font system) and never destroyed at exit, where a test's
// application may still live.
std::vector<KeptBand>& keptBands() {
    static auto* const kept = [] {
        qAddPostRoutine([] { keptBands().clear(); });
        return new std::vector<KeptBand>;
    }();
    return *kept;
}

// `text` laid out in a band of `size` on `device`. A run draws the same title and comment
// on every label: laid out once, they are drawn again and again.
const BandLayout& bandLayout(const QSizeF& size, const QString& text, const QFont& font,
                             QPaintDevice* device, Fill fill = Fill::Band) {
    std::vector<KeptBand>& kept = keptBands();
    const KeptBand::Key key{text,
                            font.key(),
                            size.width(),
                            size.height(),
                            device->devType(),
                            device->logicalDpiX(),
                            device->logicalDpiY(),
                            fill};
    for (const KeptBand& k : kept) {
        if (k.key == key)
            return *k.band;
    }
    // A data sheet shows many texts: the oldest go.
    constexpr std::size_t kKept = 16;
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back({key, layOutBand(size, text, font, device, fill)});
    return *kept.back().band;
}

// Text centred horizontally from the top of its box, wrapped at the box width (or kept on
// one line); only a text that overflows its box is clipped to it.
void drawBoxText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& colour, bool wrap) {
    if (text.isEmpty() || box.isEmpty())
        return;
    const BandLayout& laid = bandLayout(box.size(), text, font, painter.device(),
                                        wrap ? Fill::WrappedBox : Fill::LineBox);
    painter.save();
    if (laid.clipped)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    for (const QTextLine& line : laid.lines)
        line.draw(&painter, box.topLeft());
    painter.restore();
}

// The barcode line centred in its box from the box's top: on raster devices with
// whole-pixel modules, on PDF output made for a printer on its dots, elsewhere as the font
// draws it.
void drawBarcodeLine(QPainter& painter, const QRectF& box, const QString& glyphs,
                     const QString& family, double points, const QColor& colour,
                     int pdfDotsPerInch = 0) {
    if (glyphs.isEmpty() || box.isEmpty())
        return;
    if (pdfDotsPerInch > 0 && !snapsToPixels(painter.device())) {
        const std::shared_ptr<const BarcodeShape> shape = barcodeShape(family, glyphs);
        if (shape->isValid() && !shape->bars.empty()) {
            const double em = points * kPrintUnitsPerInch / 72.0;
            double top = shape->bars.front().top, dataBottom = shape->bars.front().bottom;
            for (const BarcodeShape::Bar& b : shape->bars) {
                top = std::min(top, b.top);
                dataBottom = std::min(dataBottom, b.bottom);
            }
            SizedBars bars;
            bars.modulePu = shape->moduleEm * em;
            bars.barHeightPu = (dataBottom - top) * em;
            bars.topLeft = QPointF(box.center().x() - shape->modules * bars.modulePu / 2,
                                   box.top() + (shape->ascent + top) * em);
            bars.pdfDotsPerInch = pdfDotsPerInch;
            drawSizedBars(painter, *shape, bars, colour);
            return;
        }
    }
    if (snapsToPixels(painter.device())) {
        const std::shared_ptr<const BarcodeShape> shape = barcodeShape(family, glyphs);
        if (shape->isValid()) {
            BarcodePlacement place;
            place.em = points * kPrintUnitsPerInch / 72.0; // the painter works in print units
            place.x = box.center().x();
            place.centred = true;
            place.baseline = box.top() + shape->ascent * place.em;
            place.clip = box;
            if (drawSnappedBarcode(painter, *shape, place, colour))
                return;
        }
    }
    // The symbol stays on one line: a value-0 Code 128 glyph is a space, and a break
    // there would cut the symbol in two.
    drawBoxText(painter, box, glyphs, scaledFont(family, points, painter), colour, false);
}

// Text wrapped at the width of its band and kept to the band's height: the lines that fit
// (at least the first), the last of them ending in an ellipsis when text remains. A title
// that ran on over the bars could make them unreadable. Only a text that overflows its
// band is clipped.
void drawBandText(QPainter& painter, const QRectF& band, const QString& text, const QFont& font,
                  const QColor& colour) {
    if (text.isEmpty() || band.width() <= 0)
        return;
    const BandLayout& laid = bandLayout(band.size(), text, font, painter.device());
    painter.save();
    if (laid.clipped)
        painter.setClipRect(
            QRectF(band.topLeft(), QSizeF(band.width(), std::max(band.height(), laid.bottom))),
            Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    for (const QTextLine& line : laid.lines)
        line.draw(&painter, band.topLeft());
    if (!laid.elided.isEmpty())
        painter.drawText(laid.elidedBox.translated(band.topLeft()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, laid.elided);
    painter.restore();
}

// One line of text centred at the top of its box, elided to the box's width.
void drawLineText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                  const QColor& colour) {
    if (text.isEmpty() || box.isEmpty())
        return;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString shown =
        QFontMetricsF(font, painter.device()).elidedText(line, Qt::ElideRight, box.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.restore();
}

// The label's frame when the style asks for one: a stock label's own outline, rounded as the
// product, or the grid cell's rectangle.
void drawFrame(QPainter& painter, const CellLayout& cell, const LabelStyle& style) {
    if (!style.frame)
        return;
    painter.save();
    painter.setPen(QPen(kFrameColour, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cell.frame, cell.cornerRadiusPu, cell.cornerRadiusPu);
    painter.restore();
}

// What takes a turned cell's own coordinates to the page: the content turned about the
// label's centre.
QTransform turnTransform(const CellLayout& cell) {
    QTransform t;
    if (cell.turn == 0)
        return t;
    const QPointF centre = cell.turnedLabel.center();
    t.translate(centre.x(), centre.y());
    t.rotate(cell.turn);
    t.translate(-cell.turnedSize.width() / 2, -cell.turnedSize.height() / 2);
    return t;
}

// A label on label stock: the parts where its cell put them, at the sizes it chose, turned
// with the content when it is.
void drawCentredLabel(QPainter& painter, const CellLayout& cell, const LabelContent& content,
                      const LabelStyle& style) {
    const QTransform turn = turnTransform(cell);
    painter.save();
    painter.setTransform(turn, true);
    drawLineText(painter, cell.title, content.title,
                 scaledFont(style.titleFamily, cell.titlePoints, painter), style.titleColour);
    if (!content.isMatrix()) {
        const std::shared_ptr<const BarcodeShape> shape =
            content.glyphs.isEmpty() ? nullptr : barcodeShape(content.fontFamily, content.glyphs);
        if (shape && shape->isValid() && cell.modulePu > 0) {
            SizedBars bars;
            bars.topLeft = cell.barcode.topLeft();
            bars.modulePu = cell.modulePu;
            bars.barHeightPu = cell.barHeightPu;
            bars.pdfDotsPerInch = style.pdfDotsPerInch;
            drawSizedBars(painter, *shape, bars, style.barcodeColour);
        }
    }
    if (content.hasCaption)
        drawLineText(painter, cell.caption, content.caption,
                     scaledFont(QString::fromLatin1(kCaptionFamily), cell.captionPoints, painter),
                     style.barcodeColour);
    drawLineText(painter, cell.comment, content.comment,
                 scaledFont(style.commentFamily, cell.commentPoints, painter), style.commentColour);
    painter.restore();
    // A matrix reads any way round: it is drawn upright, so that its modules keep to the
    // device's pixels.
    if (content.isMatrix())
        drawMatrix(painter, *content.matrix, content.quietModules, turn.mapRect(cell.barcode),
                   style.barcodeColour, style.pdfDotsPerInch);
    drawFrame(painter, cell, style);
}

// A label of the computed grid with a matrix symbol: the symbol and one line each of title,
// caption and comment where its cell put them.
void drawMatrixLabel(QPainter& painter, const CellLayout& cell, const LabelContent& content,
                     const LabelStyle& style) {
    drawMatrix(painter, *content.matrix, content.quietModules, cell.barcode, style.barcodeColour,
               style.pdfDotsPerInch);
    if (content.hasCaption)
        drawLineText(painter, cell.caption, content.caption,
                     scaledFont(QString::fromLatin1(kCaptionFamily), cell.captionPoints, painter),
                     style.barcodeColour);
    drawLineText(painter, cell.title, content.title,
                 scaledFont(style.titleFamily, cell.titlePoints, painter), style.titleColour);
    drawLineText(painter, cell.comment, content.comment,
                 scaledFont(style.commentFamily, cell.commentPoints, painter), style.commentColour);
    drawFrame(painter, cell, style);
}

} // namespace

QFont labelFont(const QString& family) {
    QFont f(family);
    f.setStyle(QFont::StyleNormal);
    f.setWeight(QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

float barcodeLineHeight(const QString& family, int points) {
    // A 96 dpi surface: the screen's own resolution cancels out of the rule.
    QImage screen(1, 1, QImage::Format_ARGB32);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));
    QFont f = labelFont(family);
    f.setPointSize(points);
    const QFontMetricsF fm(f, &screen);
    return float(fm.lineSpacing() * 1.02 * 96.0 / screen.logicalDpiY());
}

float measureTextPu(QPaintDevice* device, const QString& family, int points,
                    const QString& glyphs) {
    return GlyphMeasure(device, family, points).widthPu(glyphs);
}

namespace {

QFont sizedLabelFont(const QString& family, int points) {
    QFont f = labelFont(family);
    f.setPointSize(points);
    return f;
}

} // namespace

GlyphMeasure::GlyphMeasure(QPaintDevice* device, const QString& family, int points)
    : m_metrics(sizedLabelFont(family, points), device), m_dpi(device->logicalDpiX()) {}

float GlyphMeasure::widthPu(const QString& glyphs) const {
    return float(m_metrics.horizontalAdvance(glyphs) * kPrintUnitsPerInch / m_dpi);
}

float hardTopMarginPu(QPaintDevice* device) {
    // A printer is a paged device whose layout holds the margins it cannot print on.
    if (device->devType() != QInternal::Printer)
        return 0;
    const QPageLayout layout = static_cast<QPagedPaintDevice*>(device)->pageLayout();
    return float(
        (layout.paintRect(QPageLayout::Inch).top() - layout.fullRect(QPageLayout::Inch).top()) *
        kPrintUnitsPerInch);
}

float hardLeftMarginPu(QPaintDevice* device) {
    if (device->devType() != QInternal::Printer)
        return 0;
    const QPageLayout layout = static_cast<QPagedPaintDevice*>(device)->pageLayout();
    return float(
        (layout.paintRect(QPageLayout::Inch).left() - layout.fullRect(QPageLayout::Inch).left()) *
        kPrintUnitsPerInch);
}

void usePrintUnits(QPainter& painter, QPaintDevice* device) {
    painter.resetTransform();
    painter.scale(device->logicalDpiX() / kPrintUnitsPerInch,
                  device->logicalDpiY() / kPrintUnitsPerInch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

void drawLabel(QPainter& painter, const LabelGrid& grid, const CellLayout& cell,
               const LabelContent& content, const LabelStyle& style) {
    if (cell.centred) {
        drawCentredLabel(painter, cell, content, style);
        return;
    }
    if (content.isMatrix()) {
        drawMatrixLabel(painter, cell, content, style);
        return;
    }
    // The title keeps to its band above the bars, the comment to its band below them down
    // to the label's bottom.
    const QRectF titleBand(cell.title.topLeft(),
                           QSizeF(cell.title.width(), cell.barcode.top() - cell.title.top()));
    const QRectF commentBand(
        cell.comment.topLeft(),
        QSizeF(cell.comment.width(), std::max(0.0, cell.frame.bottom() - cell.comment.top())));
    drawBandText(painter, titleBand, content.title,
                 scaledFont(style.titleFamily, titlePointSize(grid, style.titleSize), painter),
                 style.titleColour);
    // A symbol too wide for its label is drawn smaller (labelCell), never clipped, and the
    // caption keeps to one line.
    drawBarcodeLine(painter, cell.barcode, content.glyphs, content.fontFamily,
                    cell.barcodePoints > 0 ? cell.barcodePoints : grid.barcodePoints,
                    style.barcodeColour, style.pdfDotsPerInch);
    if (content.hasCaption) {
        drawBoxText(painter, cell.caption, content.caption,
                    scaledFont(QString::fromLatin1(kCaptionFamily),
                               cell.captionPoints > 0 ? cell.captionPoints : grid.textBase,
                               painter),
                    style.barcodeColour, false);
    }
    drawBandText(
        painter, commentBand, content.comment,
        scaledFont(style.commentFamily, commentPointSize(grid, style.commentSize), painter),
        style.commentColour);
    drawFrame(painter, cell, style);
}

} // namespace printing
