#include "printing/bar_renderer.h"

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

} // namespace printing
