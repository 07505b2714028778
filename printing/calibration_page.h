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

// Every label of a page of `sheet` as a rectangle in millimetres from the paper's top-left
// corner.
std::vector<QRectF> labelRectsMm(const LabelSheet& sheet);

struct CalibrationPageText {
    QString printer;        // the printer it is printed on, or "" for a PDF file
    QString sheet;          // the label sheet's name
    QString date;           // when it was printed
    bool corrected = false; // drawn with the printer's calibration, to check it
};

// Draws the calibration page of `sheet` with `painter`, active on the page's device: the
// labels' outlines, a cross at each label's centre, the rulers, and `text` in the first
// label. `calibration` corrects it as a job for the printer is corrected.
void drawCalibrationPage(QPainter& painter, const LabelSheet& sheet,
                         const CalibrationPageText& text, const Calibration& calibration);

// The calibration page as a one-page document on `device`. False when the device could not
// be opened or the page not finished.
bool printCalibrationPage(QPagedPaintDevice& device, const LabelSheet& sheet,
                          const CalibrationPageText& text, const Calibration& calibration);

// What of the calibration page `device` cannot print: the rulers along the paper's top
// and left edges lose what lies in its unprintable margins; "" when it prints them whole.
QString calibrationMarginWarning(QPaintDevice* device);

// Half the length of the cross drawn at a label's centre, in millimetres.
inline constexpr double kCalibrationCrossMm = 4.0;

} // namespace printing
