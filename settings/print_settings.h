#pragma once
// What printing, preview and the command line take from the settings record.

#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "settings/settings_record.h"
#include "symbology/symbology.h"

namespace settings {

printing::GridSettings gridSettings(const SettingsRecord& r);
printing::LabelStyle labelStyle(const SettingsRecord& r);
printing::PrintJobSettings printJobSettings(const SettingsRecord& r);

// The barcode the main window shows, as printing needs it.
struct ShownBarcode {
    QString glyphs;                // glyph string
    QString fontFamily;            // barcode font
    QString typedCode;             // the code the glyph string was made from
    QString checkDigit;            // the EAN check digit beside the code, "" otherwise
    QString caption;               // the human-readable line (the code, for Code 128 and EAN-128)
    bool captionSymbology = false; // Code 128 or EAN-128 selected
};

// The barcode of `code` as the main window shows it once validated; empty glyphs when
// the symbology refuses the code.
ShownBarcode shownBarcode(symbology::Symbology s, const QString& code);

// A sheet of `count` identical labels of `barcode` with the record's layout and looks.
printing::SheetJob sheetJob(const SettingsRecord& r, const ShownBarcode& barcode,
                            const QString& title, const QString& comment, int count);

} // namespace settings
