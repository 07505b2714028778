#pragma once
// What printing, preview and the command line take from the settings record.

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
// The label stock the record prints on, or none for its computed grid.
std::optional<printing::LabelStock> stockOf(const SettingsRecord& r);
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
void storeCalibration(SettingsStore& store, const QString& printer,
                      const printing::Calibration& calibration);

// The sheet a calibration page shows: the grid of a page of the record's sheet on `device`
// (on no stock, the computed grid as an EAN-13 lays it out), the barcode line height its
// cells are framed with, and the sheet's name.
struct CalibrationSheet {
    printing::LabelGrid grid;
    float lineHeight = 0;
    QString name;
};
CalibrationSheet calibrationSheet(const SettingsRecord& r, QPaintDevice* device);

// The calibration that brings the record's labels back on the real ones, from how far the
// crosses of the first and last label of a calibration page sat from the real labels'
// centres (millimetres, right and down positive); none, with `why`, beyond the limits.
std::optional<printing::Calibration> calibrationFromPage(const SettingsRecord& r, QPointF first,
                                                         QPointF last, QString* why);

// Whether every label's outline is drawn on preview and print.
bool outlinesShown(const SettingsStore& store);

} // namespace settings
