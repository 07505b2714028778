#pragma once
// A label stock put on as the settings dialog's stock chooser and OK put it on, for the
// main window's tests and the picture tool.

class SettingsStore;

namespace settings {
class CodeEntryLink;
} // namespace settings

namespace testing_support {

// Puts the catalogue's stock `id` on the main window's record and keeps it in `store`, then
// tells the window the settings were applied. Returns false when the catalogue has no `id`.
bool useStock(settings::CodeEntryLink& main, SettingsStore& store, const char* id);

} // namespace testing_support
