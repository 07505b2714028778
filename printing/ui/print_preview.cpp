#include "printing/ui/print_preview.h"

#include "platform/dialogs.h"
#include "platform/printers.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"

#include <QPrinter>

namespace printing_ui {

void showPrintPreview(
    QWidget* parent, platform::Dialogs& dialogs, const settings::SettingsRecord& record,
    const SettingsStore& store, const std::function<bool(QPrinter&)>& labelsFit,
    const std::function<void(QPrinter&, const printing::Calibration&)>& drawPages) {
    printing::PrintJobSettings job = settings::printJobSettings(record);
    // The pages are laid out for the printer a print would go to; without one, for PDF.
    const platform::Printers printers = platform::installedPrinters();
    job.IMPRIMANTE =
        printing::printerToUse(job.IMPRIMANTE, printers.names, printers.defaultName).printer;
    QPrinter printer(QPrinter::HighResolution);
    // Without any printer the preview still shows the pages, laid out for PDF output.
    printing::preparePrinter(printer, job);
    if (!labelsFit(printer))
        return;
    // The preview shows the labels where they belong; printed from the preview window, they
    // are corrected for the printer they are sent to.
    dialogs.preview(parent, printer, printing::previewWindowSize(job), printing::kPreviewZoom,
                    [&](QPrinter* target) {
                        drawPages(*target,
                                  printing::isPrinterJob(*target)
                                      ? settings::printerCalibration(store, target->printerName())
                                      : printing::Calibration{});
                    });
}

} // namespace printing_ui
