#include "printing/bar_renderer.h"

#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace printing {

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

namespace {

// An outline as Qt paints it.
QPainterPath painterPath(const Outline& outline) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // TrueType fills by the non-zero rule
    for (const OutlineElement& e : outline) {
        switch (e.kind) {
        case OutlineElement::MoveTo:
            path.moveTo(e.to);
            break;
        case OutlineElement::LineTo:
            path.lineTo(e.to);
            break;
        case OutlineElement::QuadTo:
            path.quadTo(e.c1, e.to);
            break;
        case OutlineElement::CubicTo:
            path.cubicTo(e.c1, e.c2, e.to);
            break;
        }
    }
    return path;
}

} // namespace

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
    const ModuleLayout laid = layOutModules(shape, left, baseline, emX, emY, module);
    for (QRect bar : laid.bars) {
        if (!clip.isNull())
            bar &= clip;
        if (!bar.isEmpty())
            painter.fillRect(bar, colour);
    }
    if (!laid.figures.empty()) {
        if (!clip.isNull())
            painter.setClipRect(clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(colour);
        for (const ModuleLayout::Placed& f : laid.figures) {
            QTransform t;
            t.translate(f.at.x(), f.at.y());
            t.scale(f.scale * emX, f.scale * emY);
            t.translate(-f.figure->bounds.center().x(), -f.figure->bounds.top());
            painter.drawPath(t.map(painterPath(*f.figure->outline)));
        }
    }
    painter.restore();
    return true;
}

double deviceDot(const QPaintDevice* device, int pdfDotsPerInch) {
    if (snapsToPixels(device))
        return 1;
    if (pdfDotsPerInch > 0 && device)
        return double(device->logicalDpiX()) / pdfDotsPerInch;
    return 0;
}

namespace {

// `v` on the grid of `dot` device units (unchanged without one).
double onGrid(double v, double dot) {
    return dot > 0 ? std::round(v / dot) * dot : v;
}

// A length on whole dots, at least one.
double wholeDots(double v, double dot) {
    return dot > 0 ? std::max(1.0, std::round(v / dot)) * dot : v;
}

} // namespace

void drawSizedBars(QPainter& painter, const BarcodeShape& shape, const SizedBars& bars,
                   const QColor& colour) {
    if (!shape.isValid() || shape.bars.empty() || bars.modulePu <= 0)
        return;
    const QTransform toDevice = painter.deviceTransform();
    // The line's axes on the device: along the bars' row, and down them. A quarter turn
    // keeps both on the device's axes.
    const QPointF origin = toDevice.map(bars.topLeft);
    const QPointF along = toDevice.map(bars.topLeft + QPointF(1, 0)) - origin;
    const QPointF down = toDevice.map(bars.topLeft + QPointF(0, 1)) - origin;
    const double alongScale = std::hypot(along.x(), along.y());
    const double downScale = std::hypot(down.x(), down.y());
    if (alongScale <= 0 || downScale <= 0)
        return;
    const QPointF ax = along / alongScale;
    const QPointF ay = down / downScale;
    const bool square = (std::abs(ax.x()) < 1e-9 || std::abs(ax.y()) < 1e-9) &&
                        (std::abs(ay.x()) < 1e-9 || std::abs(ay.y()) < 1e-9);
    const double dot = square ? deviceDot(painter.device(), bars.pdfDotsPerInch) : 0;

    const double module = wholeDots(bars.modulePu * alongScale, dot);
    const double barHeight = wholeDots(bars.barHeightPu * downScale, dot);
    const double em = module / shape.moduleEm; // device units per em, as the module goes
    const QPointF start(onGrid(origin.x(), dot), onGrid(origin.y(), dot));
    double dataBottom = shape.bars.front().bottom;
    for (const BarcodeShape::Bar& b : shape.bars)
        dataBottom = std::min(dataBottom, b.bottom);
    // A point `a` along the line and `d` down from the bars' top, on the device.
    const auto at = [&](double a, double d) { return start + ax * a + ay * d; };

    // A PDF file's rasteriser may paint every dot a shape touches, even at its edge: the
    // bars keep a hair inside their dots' edges, so that they paint their dots exactly.
    const double hair = dot > 0 && !snapsToPixels(painter.device()) ? dot / 32 : 0;
    QList<QRectF> rects;
    rects.reserve(qsizetype(shape.bars.size()));
    for (const BarcodeShape::Bar& b : shape.bars) {
        // Every bar starts at the bars' top; those that reach below the data bars (EAN
        // guards) go as much further as the module makes them.
        const double length =
            barHeight + (b.bottom > dataBottom ? wholeDots((b.bottom - dataBottom) * em, dot) : 0);
        rects.append(QRectF(at(b.module * module, 0), at((b.module + b.modules) * module, length))
                         .normalized()
                         .adjusted(hair, hair, -hair, -hair));
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.setRenderHint(QPainter::Antialiasing, dot == 0 && !square);
    painter.drawRects(rects.constData(), int(rects.size()));
    if (!shape.figures.empty()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const BarcodeShape::Figure& f : shape.figures) {
            // The figure's top centre, as far below the data bars as in the font.
            const QPointF place =
                at(f.centre / shape.moduleEm * module, barHeight + (f.top - dataBottom) * em);
            const QTransform t(ax.x() * em, ax.y() * em, ay.x() * em, ay.y() * em, place.x(),
                               place.y());
            QTransform fromOutline;
            fromOutline.translate(-f.bounds.center().x(), -f.bounds.top());
            painter.drawPath((fromOutline * t).map(painterPath(*f.outline)));
        }
    }
    painter.restore();
}

} // namespace printing
