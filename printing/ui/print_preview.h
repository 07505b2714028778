#pragma once
// The print preview of a run of labels, one procedure for the main window and the data
// sheet window.

#include "printing/label_run.h"

#include <functional>

class QPrinter;
class QWidget;
class SettingsStore;

namespace platform {
class Dialogs;
} // namespace platform

namespace settings {
struct SettingsRecord;
} // namespace settings

namespace printing_ui {

// Shows the preview window of `dialogs` over `parent`, its pages laid out by `record` for
// the printer a print would go to (for PDF output when no printer is installed).
// `labelsFit` says whether the labels fit the pages of that printer, and tells the user
// why when they do not: then no preview shows. `drawPages` draws every page on the printer
// it is given, with the calibration to draw them with: the one `store` keeps for the
// printer they go to when the user prints from the preview window, none for the preview's
// own pages or a PDF file.
void showPrintPreview(
    QWidget* parent, platform::Dialogs& dialogs, const settings::SettingsRecord& record,
    const SettingsStore& store, const std::function<bool(QPrinter&)>& labelsFit,
    const std::function<void(QPrinter&, const printing::Calibration&)>& drawPages);

} // namespace printing_ui
