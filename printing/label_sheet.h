#pragma once
// One sheet of labels: the paper and where every label of a page lies on it. Two planners
// make it, label stock (a product's labels, measured from the paper's corner) and the grid
// computed from the layout settings; everything that places, outlines, counts or maps labels
// takes the sheet and never asks which planner made it.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace printing {

// How a label's content is laid out in it: in the computed grid's bands (title, bars,
// caption and comment at the size class's offsets), or stacked and centred in the room
// inside the label, the symbol sized to that room.
enum class CellKind { Bands, Centred };

struct LabelSheet {
    // The paper as it lies when printed, in millimetres.
    QSizeF paperMm;
    // The paper's top-left corner in the page's drawing coordinates (print units from the
    // printable area's top-left, which lies the device's unprintable margins inside it).
    QPointF paperCornerPu;
    // Every label of a page, in drawing coordinates, the top-left first, row by row.
    std::vector<QRectF> labels;
    // Where each label's content is laid out from: a grid cell's bands start at its
    // position, which lies a little inside its frame.
    std::vector<QPointF> anchors;
    double cornerRadiusPu = 0;
    // A centred label's content keeps this far inside the label's edge.
    double innerMarginPu = 0;
    CellKind cells = CellKind::Bands;
    // The product's ID, for reports; "" for the computed grid.
    QString stockId;

    int count() const { return int(labels.size()); }
    // Label `index` of a page; an index past the page's last label comes round again.
    QRectF label(int index) const;
    QPointF anchor(int index) const;
    // The room a centred label's content keeps to.
    QRectF content(int index) const;
    // Label `index` in millimetres from the paper's corner.
    QRectF labelMm(int index) const;
    // The paper in drawing coordinates.
    QRectF paperPu() const;
};

// A label's rectangle in print units is added to a sheet with its anchor.
void addLabel(LabelSheet& sheet, const QRectF& label, QPointF anchor);

} // namespace printing
