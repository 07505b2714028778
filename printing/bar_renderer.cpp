#include "printing/bar_renderer.h"

#include "platform/fonts.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace printing {

namespace {

// A closed contour taller than this (in ems) that is an upright rectangle is a bar; figures
// and other text are far shorter than any bar of the barcode fonts.
constexpr double kMinBarHeightEm = 0.4;
// How far an edge may lie from the module grid (in modules) and still be on it.
constexpr double kGridTolerance = 0.05;
// Shapes kept for drawing again.
constexpr int kKeptShapes = 64;

// The contours of `path`, each as a path of its own (curves kept).
std::vector<QPainterPath> contours(const QPainterPath& path) {
    std::vector<QPainterPath> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.emplace_back();
            out.back().moveTo(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            if (!out.empty())
                out.back().lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            if (!out.empty() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                out.back().cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out;
}

// True when `contour` is made of straight lines through exactly the four corners of its
// bounding rectangle: an upright rectangle.
bool isUprightRectangle(const QPainterPath& contour) {
    const QRectF box = contour.boundingRect();
    int corners = 0;
    for (int i = 0; i < contour.elementCount(); ++i) {
        const QPainterPath::Element e = contour.elementAt(i);
        if (e.type != QPainterPath::MoveToElement && e.type != QPainterPath::LineToElement)
            return false;
        const bool onX = e.x == box.left() || e.x == box.right();
        const bool onY = e.y == box.top() || e.y == box.bottom();
        if (!onX || !onY)
            return false;
        // A closing line back to the start repeats the first corner.
        if (i > 0 && e.x == contour.elementAt(0).x && e.y == contour.elementAt(0).y)
            continue;
        ++corners;
    }
    return corners == 4 && box.width() > 0 && box.height() > 0;
}

// Modules from the start of the line to `x` (ems), or -1 when `x` is off the grid.
int onGrid(double x, double moduleEm) {
    const double modules = x / moduleEm;
    const double whole = std::round(modules);
    return std::abs(modules - whole) <= kGridTolerance ? int(whole) : -1;
}

// One glyph taken apart, in the raw font's pixels from the glyph's origin: its bars and the
// rest of its outline.
struct GlyphParts {
    std::vector<QRectF> bars;
    QPainterPath figure;
};

// The parts of glyph `index` of `font`, taken apart once: the same glyphs come back in every
// symbol of a batch.
const GlyphParts& glyphParts(const QRawFont& font, quint32 index) {
    static QHash<QPair<QString, quint32>, GlyphParts> kept;
    const QPair<QString, quint32> key(
        font.familyName() + QLatin1Char('@') + QString::number(font.pixelSize()), index);
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    GlyphParts parts;
    const double em = font.pixelSize();
    for (const QPainterPath& contour : contours(font.pathForGlyph(index))) {
        const QRectF box = contour.boundingRect();
        if (box.height() >= kMinBarHeightEm * em && isUprightRectangle(contour))
            parts.bars.push_back(box);
        else
            parts.figure.addPath(contour);
    }
    return *kept.insert(key, std::move(parts));
}

BarcodeShape takeApart(const QRawFont& font, const QString& glyphs) {
    BarcodeShape shape;
    if (!font.isValid() || glyphs.isEmpty())
        return shape;
    const double em = font.pixelSize();
    const QList<quint32> indexes = font.glyphIndexesForString(glyphs);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);

    struct Edges {
        double left, right, top, bottom;
    };
    std::vector<Edges> bars;
    double pen = 0;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const GlyphParts& parts = glyphParts(font, indexes[i]);
        for (const QRectF& box : parts.bars)
            bars.push_back({(pen + box.left()) / em, (pen + box.right()) / em, box.top() / em,
                            box.bottom() / em});
        if (!parts.figure.isEmpty()) {
            QTransform toEms;
            toEms.scale(1 / em, 1 / em);
            toEms.translate(pen, 0);
            BarcodeShape::Figure f;
            f.outline = toEms.map(parts.figure);
            f.outline.setFillRule(Qt::WindingFill); // TrueType fills by the non-zero rule
            const QRectF box = f.outline.boundingRect();
            f.centre = box.center().x();
            f.top = box.top();
            shape.inkBottom = std::max(shape.inkBottom, box.bottom());
            shape.figures.push_back(std::move(f));
        }
        pen += advances.value(i).x();
    }
    if (bars.empty())
        return {};

    // The module is the narrowest bar or space; every edge must lie on its grid.
    std::sort(bars.begin(), bars.end(),
              [](const Edges& a, const Edges& b) { return a.left < b.left; });
    double module = bars.front().right - bars.front().left;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        module = std::min(module, bars[i].right - bars[i].left);
        if (i > 0 && bars[i].left > bars[i - 1].right)
            module = std::min(module, bars[i].left - bars[i - 1].right);
    }
    if (!(module > 0))
        return {};
    const int lineModules = onGrid(pen / em, module);
    if (lineModules <= 0)
        return {};
    for (const Edges& b : bars) {
        const int left = onGrid(b.left, module);
        const int right = onGrid(b.right, module);
        if (left < 0 || right <= left)
            return {};
        shape.bars.push_back({left, right - left, b.top, b.bottom});
        shape.inkBottom = std::max(shape.inkBottom, b.bottom);
    }
    shape.moduleEm = module;
    shape.modules = lineModules;
    shape.ascent = font.ascent() / em;
    return shape;
}

} // namespace

std::shared_ptr<const BarcodeShape> barcodeShape(const QString& family, const QString& glyphs) {
    // Labels of one run draw one line over and over; a data sheet draws many.
    static QHash<QPair<QString, QString>, std::shared_ptr<const BarcodeShape>> kept;
    const QPair<QString, QString> key(family, glyphs);
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    auto shape =
        std::make_shared<const BarcodeShape>(takeApart(platform::barcodeRawFont(family), glyphs));
    if (kept.size() >= kKeptShapes)
        kept.clear();
    kept.insert(key, shape);
    return shape;
}

namespace {

PrinterDotsTest& printerDotsTest() {
    static PrinterDotsTest test = nullptr;
    return test;
}

} // namespace

void setPrinterDotsTest(PrinterDotsTest test) {
    printerDotsTest() = test;
}

bool snapsToPixels(const QPaintDevice* device) {
    if (!device)
        return false;
    switch (device->devType()) {
    case QInternal::Image:
    case QInternal::Pixmap:
    case QInternal::Widget:
        return true;
    case QInternal::Printer:
        // A printer that writes a PDF file is vector output.
        return printerDotsTest() && printerDotsTest()(device);
    default:
        return false;
    }
}

int modulePixels(const BarcodeShape& shape, double emPixels) {
    return std::max(1, int(std::lround(shape.moduleEm * emPixels)));
}

int modulePixelsWithin(const BarcodeShape& shape, double emPixels, double roomPixels) {
    const int nearest = modulePixels(shape, emPixels);
    if (roomPixels <= 0 || nearest <= 1 || shape.modules * nearest <= roomPixels)
        return nearest;
    const int smaller = nearest - 1;
    return shape.modules * smaller <= roomPixels ? smaller : nearest;
}

bool drawSnappedBarcode(QPainter& painter, const BarcodeShape& shape, const BarcodePlacement& place,
                        const QColor& colour) {
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.isRotating() || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return false;
    if (!shape.isValid())
        return true;
    const double emX = place.em * toDevice.m11();
    const double emY = place.em * toDevice.m22();
    const double room = place.clip.isEmpty() ? 0 : place.clip.width() * toDevice.m11();
    const int module = modulePixelsWithin(shape, emX, room);
    const int width = shape.modules * module;
    const QPointF anchor = toDevice.map(QPointF(place.x, place.baseline));
    const int left = int(std::lround(place.centred ? anchor.x() - width / 2.0 : anchor.x()));
    const double baseline = anchor.y();

    // Only a line that overflows its box is clipped.
    QRect clip;
    if (!place.clip.isEmpty()) {
        clip = toDevice.mapRect(place.clip).toAlignedRect();
        const QRect line(left, int(std::floor(baseline - shape.ascent * emY)), width,
                         int(std::ceil((shape.ascent + shape.inkBottom) * emY)) + 1);
        if (clip.contains(line))
            clip = QRect();
    }

    painter.save();
    // Device pixels from here on.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const BarcodeShape::Bar& b : shape.bars) {
        const int top = int(std::lround(baseline + b.top * emY));
        const int bottom = int(std::lround(baseline + b.bottom * emY));
        QRect bar(left + b.module * module, top, b.modules * module, bottom - top);
        if (!clip.isNull())
            bar &= clip;
        if (!bar.isEmpty())
            painter.fillRect(bar, colour);
    }
    if (!shape.figures.empty()) {
        if (!clip.isNull())
            painter.setClipRect(clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(colour);
        // Figures follow their modules, and shrink with them so that they stay apart.
        const double scale = std::min(1.0, module / (shape.moduleEm * emX));
        for (const BarcodeShape::Figure& f : shape.figures) {
            QTransform t;
            t.translate(left + f.centre / shape.moduleEm * module, baseline + f.top * emY);
            t.scale(scale * emX, scale * emY);
            t.translate(-f.centre, -f.top);
            painter.drawPath(t.map(f.outline));
        }
    }
    painter.restore();
    return true;
}

} // namespace printing
