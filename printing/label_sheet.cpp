/*
 * Maps a label index onto the sheet's per-page rectangles and anchors, wrapping any index round,
 * and converts between print units and millimetres at 0.254 mm a unit.
 */
#include "printing/label_sheet.h"

namespace printing {

namespace {

constexpr double kMmPerPrintUnit = 0.254;

// Folds any index into 0..count-1, negatives included: wrapped(7, 3) is 1 and wrapped(-1, 3) is 2.
// An empty list gives -1, which the callers turn into an empty rectangle or point.
int wrapped(int index, int count) {
    if (count <= 0)
        return -1;
    const int i = index % count;
    return i < 0 ? i + count : i;
}

} // namespace

QRectF LabelSheet::label(int index) const {
    const int i = wrapped(index, count());
    return i < 0 ? QRectF() : labels[std::size_t(i)];
}

QPointF LabelSheet::anchor(int index) const {
    const int i = wrapped(index, int(anchors.size()));
    return i < 0 ? QPointF() : anchors[std::size_t(i)];
}

QRectF LabelSheet::content(int index) const {
    const double m = innerMarginPu;
    return label(index).adjusted(m, m, -m, -m);
}

QRectF LabelSheet::labelMm(int index) const {
    const QRectF r = label(index).translated(-paperCornerPu);
    return {r.x() * kMmPerPrintUnit, r.y() * kMmPerPrintUnit, r.width() * kMmPerPrintUnit,
            r.height() * kMmPerPrintUnit};
}

QRectF LabelSheet::paperPu() const {
    return {paperCornerPu, paperMm / kMmPerPrintUnit};
}

void addLabel(LabelSheet& sheet, const QRectF& label, QPointF anchor) {
    sheet.labels.push_back(label);
    sheet.anchors.push_back(anchor);
}

} // namespace printing
