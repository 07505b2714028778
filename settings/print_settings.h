#pragma once
// What printing, preview and the command line take from the settings record.

#include "platform/atomic_file.h"
#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "printing/shown_barcode.h"
#include "settings/settings_record.h"
#include "symbology/symbology.h"

#include <QPointF>

#include <optional>

class SettingsStore;

namespace settings {

printing::GridSettings gridSettings(const SettingsRecord& r);
// The label stock the record prints on (none for its computed grid), or why it cannot.
printing::ResolvedStock stockOf(const SettingsRecord& r);
// Why printing, preview, the calibration page and the first-label map refuse the record's
// label stock (a product no longer installed, a custom sheet that no longer reads); "" when
// they can go on. Everything that takes the record's grid asks this first: the grid of a
// stock that cannot be had is the computed grid, which is not what the user chose.
QString stockRefusal(const SettingsRecord& r);
printing::LabelStyle labelStyle(const SettingsRecord& r);
printing::PrintJobSettings printJobSettings(const SettingsRecord& r);

// A sheet of `count` identical labels of `barcode` with the record's layout and looks.
printing::SheetJob sheetJob(const SettingsRecord& r, const printing::ShownBarcode& barcode,
                            const QString& title, const QString& comment, int count);

// The first label remembered for the record's stock (or its computed grid); 1 when none
// was chosen for it.
int rememberedFirstLabel(const SettingsStore& store, const SettingsRecord& r);
// Keeps `firstLabel` for the next print on the record's stock.
void rememberFirstLabel(SettingsStore& store, const SettingsRecord& r, int firstLabel);

// The calibration stored for `printer`; the identity when it has none (or an unreadable one).
printing::Calibration printerCalibration(const SettingsStore& store, const QString& printer);
// Keeps `calibration` for `printer`; what writing the settings file gave.
platform::FileWriteResult storeCalibration(SettingsStore& store, const QString& printer,
                                           const printing::Calibration& calibration);
// The printer prints as it does without a calibration.
platform::FileWriteResult removeCalibration(SettingsStore& store, const QString& printer);

// The name of the sheet the record prints on: its stock's ("Avery L7160"), or "Label sheet
// of the settings" for its computed grid.
QString sheetName(const SettingsRecord& r);

// The sheet a calibration page shows: the labels of a page of the record's sheet on
// `device` (on no stock, the computed grid as an EAN-13 lays it out) and the sheet's name.
struct CalibrationSheet {
    printing::LabelSheet sheet;
    QString name;
};
CalibrationSheet calibrationSheet(const SettingsRecord& r, QPaintDevice* device);

// Draws the calibration page of the record's sheet on `device` as a one-page document, for
// `printer` ("" for a PDF file), dated now. Without `calibration` it shows where the printer
// itself puts the labels; with one (to check it) it is corrected by it. False when the
// device could not be opened or the page not finished.
bool printCalibrationPage(QPagedPaintDevice& device, const SettingsRecord& r,
                          const QString& printer,
                          const std::optional<printing::Calibration>& calibration);

// The calibration that brings the record's labels back on the real ones, from how far the
// crosses of the first and last label of a calibration page sat from the real labels'
// centres (millimetres, right and down positive); none, with `why`, beyond the limits.
std::optional<printing::Calibration> calibrationFromPage(const SettingsRecord& r, QPointF first,
                                                         QPointF last, QString* why);

// Whether every label's outline is drawn on preview and print.
bool outlinesShown(const SettingsStore& store);

// How the content of labels on stock is turned, from its text ("auto", "0", "90", "180" or
// "270"); none for any other text. And back.
std::optional<int> turnFromText(const QString& text);
QString turnText(int turn);
// The turn the settings keep (automatic when the entry holds no turn).
int contentTurn(const SettingsStore& store);

// The printer resolutions PDF files may be made for, in dots per inch (0: any), as the
// Printing tab offers them; the command line takes any from kLeastPdfDpi to kMostPdfDpi.
inline constexpr int kPdfDpiChoices[] = {0, 203, 300, 600};
inline constexpr int kLeastPdfDpi = 100;
inline constexpr int kMostPdfDpi = 2400;
// The resolution the settings keep: 0 for any (also for a text that is no resolution).
int pdfDotsPerInch(const SettingsStore& store);

// The stored choices of how labels are drawn: outlines, the content's turn and the PDF
// files' printer resolution.
void readDrawingChoices(const SettingsStore& store, printing::LabelStyle& style);

} // namespace settings
