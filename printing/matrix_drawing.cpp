#include "printing/matrix_drawing.h"

#include "printing/bar_renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace printing {

QPainterPath matrixPath(const symbology::ModuleMatrix& m, QPointF topLeft, double module) {
    QPainterPath path;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns;) {
            if (!m.at(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m.columns && m.at(r, end))
                ++end;
            path.addRect(QRectF(topLeft.x() + c * module, topLeft.y() + r * module,
                                (end - c) * module, module));
            c = end;
        }
    }
    return path;
}

double drawMatrix(QPainter& painter, const symbology::ModuleMatrix& m, int quiet, const QRectF& box,
                  const QColor& colour) {
    if (m.isNull() || box.isEmpty())
        return 0;
    const int across = m.columns + 2 * quiet;
    const int down = m.rows + 2 * quiet;
    double module = std::min(box.width() / across, box.height() / down);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QTransform toDevice = painter.deviceTransform();
    if (snapsToPixels(painter.device()) && !toDevice.isRotating() && toDevice.m11() > 0 &&
        toDevice.m22() > 0) {
        // Whole device pixels: the largest module that fits, drawn from a whole pixel.
        const int pixels =
            std::max(1, int(std::floor(module * std::min(toDevice.m11(), toDevice.m22()))));
        const QRectF deviceBox = toDevice.mapRect(box);
        const QPointF origin(std::round(deviceBox.center().x() - pixels * m.columns / 2.0),
                             std::round(deviceBox.center().y() - pixels * m.rows / 2.0));
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawPath(matrixPath(m, origin, pixels));
        module = pixels / toDevice.m11();
    } else {
        const QPointF origin(box.center().x() - module * m.columns / 2.0,
                             box.center().y() - module * m.rows / 2.0);
        painter.drawPath(matrixPath(m, origin, module));
    }
    painter.restore();
    return module;
}

} // namespace printing
