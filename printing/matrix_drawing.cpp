#include "printing/matrix_drawing.h"

#include "printing/bar_renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace printing {

QList<QRectF> matrixRects(const symbology::ModuleMatrix& m, QPointF topLeft, double module) {
    // Disjoint rectangles (a path fills by the odd-even rule): each a run of dark modules
    // of a row, carried down the rows below that repeat it, so that a symbol takes few of
    // them.
    QList<QRectF> rects;
    std::vector<bool> taken(m.dark.size(), false);
    const auto free = [&](int r, int c) {
        return m.at(r, c) && !taken[std::size_t(r * m.columns + c)];
    };
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns;) {
            if (!free(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m.columns && free(r, end))
                ++end;
            int bottom = r + 1;
            const auto repeats = [&](int row) {
                for (int x = c; x < end; ++x)
                    if (!free(row, x))
                        return false;
                // The run must end where the row's own run ends, or the rest of that row's
                // run would be cut into more pieces.
                return (c == 0 || !free(row, c - 1)) && (end == m.columns || !free(row, end));
            };
            while (bottom < m.rows && repeats(bottom))
                ++bottom;
            for (int y = r; y < bottom; ++y)
                for (int x = c; x < end; ++x)
                    taken[std::size_t(y * m.columns + x)] = true;
            rects.append(QRectF(topLeft.x() + c * module, topLeft.y() + r * module,
                                (end - c) * module, (bottom - r) * module));
            c = end;
        }
    }
    return rects;
}

QPainterPath matrixPath(const symbology::ModuleMatrix& m, QPointF topLeft, double module) {
    QPainterPath path;
    for (const QRectF& r : matrixRects(m, topLeft, module))
        path.addRect(r);
    return path;
}

double drawMatrix(QPainter& painter, const symbology::ModuleMatrix& m, int quiet, const QRectF& box,
                  const QColor& colour, int pdfDotsPerInch) {
    if (m.isNull() || box.isEmpty())
        return 0;
    const int across = m.columns + 2 * quiet;
    const int down = m.rows + 2 * quiet;
    double module = std::min(box.width() / across, box.height() / down);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QTransform toDevice = painter.deviceTransform();
    const double dot = deviceDot(painter.device(), pdfDotsPerInch);
    if (dot > 0 && !toDevice.isRotating() && toDevice.m11() > 0 && toDevice.m22() > 0) {
        // Whole dots: the largest module that fits, drawn from a whole dot.
        const double pixels =
            std::max(1.0,
                     std::floor(module * std::min(toDevice.m11(), toDevice.m22()) / dot + 1e-6)) *
            dot;
        const QRectF deviceBox = toDevice.mapRect(box);
        const QPointF origin(
            std::round((deviceBox.center().x() - pixels * m.columns / 2.0) / dot) * dot,
            std::round((deviceBox.center().y() - pixels * m.rows / 2.0) / dot) * dot);
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (snapsToPixels(painter.device())) {
            painter.drawPath(matrixPath(m, origin, pixels));
        } else {
            // A PDF file's rasteriser may paint every dot a shape touches, even at its edge:
            // the modules keep a hair inside their dots' edges.
            const double hair = dot / 32;
            QList<QRectF> rects = matrixRects(m, origin, pixels);
            for (QRectF& r : rects)
                r.adjust(hair, hair, -hair, -hair);
            painter.drawRects(rects.constData(), int(rects.size()));
        }
        module = pixels / toDevice.m11();
    } else {
        const QPointF origin(box.center().x() - module * m.columns / 2.0,
                             box.center().y() - module * m.rows / 2.0);
        // Rectangles, not a path: a PDF keeps each as one short "re" under a single fill.
        const QList<QRectF> rects = matrixRects(m, origin, module);
        painter.drawRects(rects.constData(), int(rects.size()));
    }
    painter.restore();
    return module;
}

} // namespace printing
