#pragma once
// Printing refuses a label stock of the settings that cannot be had, in every window alike.

class QWidget;

namespace platform {
class Dialogs;
} // namespace platform

namespace settings {
class CodeEntryLink;
} // namespace settings

namespace settings_ui {

// True when the label stock of the settings can be printed on. Otherwise says why over
// `parent` and opens the settings dialog on its Label Sheets tab, where another stock is
// chosen: printing, preview, the calibration page and the first-label map never fall back
// to the computed grid unasked.
bool stockUsable(settings::CodeEntryLink& main, platform::Dialogs& dialogs, QWidget* parent);

} // namespace settings_ui
