#pragma once
// What printing, preview and the command line take from the settings record.

#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "printing/shown_barcode.h"
#include "settings/settings_record.h"
#include "symbology/symbology.h"

namespace settings {

printing::GridSettings gridSettings(const SettingsRecord& r);
// The label stock the record prints on, or none for its computed grid.
std::optional<printing::LabelStock> stockOf(const SettingsRecord& r);
printing::LabelStyle labelStyle(const SettingsRecord& r);
printing::PrintJobSettings printJobSettings(const SettingsRecord& r);

// A sheet of `count` identical labels of `barcode` with the record's layout and looks.
printing::SheetJob sheetJob(const SettingsRecord& r, const printing::ShownBarcode& barcode,
                            const QString& title, const QString& comment, int count);

} // namespace settings
