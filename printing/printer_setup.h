#pragma once
// Print jobs on a printer: QPrinter set up from the settings. Kept apart from the rest of
// printing, which draws on any paint device without Qt's printer support.

#include "printing/print_job.h"

class QPrinter;

namespace printing {

// Points `printer` at the settings' printer with a custom paper size in portrait
// dimensions, the landscape flag and the print quality (CUPS print-quality where the
// queue offers it, else the printer's lowest or highest resolution). The printer's own
// margins stay, so the page's origin is the printable area's top-left corner. Without a
// printer (no name, or none installed) `printer` makes PDF output without margins, as
// preparePdf does.
void preparePrinter(QPrinter& printer, const PrintJobSettings& s);

// Whether pages drawn on `printer` go to a printer: not a PDF file, not the pages of a print
// preview (which draws on a picture engine), but the job of the printer it names.
bool isPrinterJob(QPrinter& printer);

// The printer's unprintable top margin in print units.
float printerTopMarginPu(const QPrinter& printer);

} // namespace printing
