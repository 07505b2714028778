/*
 * Maps millimetre rectangles onto page pixels and scans a grey page for ink, finding the tightest
 * box of pixels darker than 128 and giving it back in millimetres.
 */
#include "support/page_ink.h"

#include <algorithm>

namespace testing_support {

QRect pixelsOf(const QRectF& mm) {
    // Edges are truncated, so 1.25 to 3.0 mm covers pixels 12 to 29.
    return QRect(QPoint(int(mm.left() * kPxPerMm), int(mm.top() * kPxPerMm)),
                 QPoint(int(mm.right() * kPxPerMm) - 1, int(mm.bottom() * kPxPerMm) - 1));
}

QRectF inkBounds(const QImage& page, const QRect& pixels) {
    const QRect area = pixels.intersected(page.rect());
    int left = area.right() + 1, right = -1, top = area.bottom() + 1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // The +1 counts the last pixel, so ink in columns 12 to 29 is 1.8 mm wide.
    return {left / kPxPerMm, top / kPxPerMm, (right + 1 - left) / kPxPerMm,
            (bottom + 1 - top) / kPxPerMm};
}

} // namespace testing_support
