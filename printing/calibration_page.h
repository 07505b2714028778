#pragma once
// The calibration page: every label of a sheet outlined with a cross at its centre, and
// millimetre rulers along the paper's top and left edges. Printed on plain paper and held
// over a real sheet against the light, it shows how far a printer puts the labels from
// where they belong.

#include "printing/label_grid.h"
#include "printing/label_run.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace printing {

// Every label of a page of `grid` as a rectangle in millimetres from the paper's top-left
// corner (the product's labels on stock, the computed cells otherwise; `H` the barcode line
// height the cells are framed with).
std::vector<QRectF> labelRectsMm(const LabelGrid& grid, float H);

struct CalibrationPageText {
    QString printer;        // the printer it is printed on, or "" for a PDF file
    QString sheet;          // the label sheet's name
    QString date;           // when it was printed
    bool corrected = false; // drawn with the printer's calibration, to check it
};

// Draws the calibration page of `grid` with `painter`, active on the page's device: the
// labels' outlines, a cross at each label's centre, the rulers, and `text` in the first
// label. `calibration` corrects it as a job for the printer is corrected.
void drawCalibrationPage(QPainter& painter, const LabelGrid& grid, float H,
                         const CalibrationPageText& text, const Calibration& calibration);

// The calibration page as a one-page document on `device`. False when the device could not
// be opened or the page not finished.
bool printCalibrationPage(QPagedPaintDevice& device, const LabelGrid& grid, float H,
                          const CalibrationPageText& text, const Calibration& calibration);

// Half the length of the cross drawn at a label's centre, in millimetres.
inline constexpr double kCalibrationCrossMm = 4.0;

} // namespace printing
