#pragma once
// The settings quillmark-cli print and layout lay labels out with: the user's, or with
// --preset CODE those the settings dialog leaves after applying that label sheet preset,
// without writing the store. For the roll of labels (ROU), --roll WIDTHxHEIGHT in
// centimetres and --count give the label size and count.

#include "settings/settings_record.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

namespace cli {

// --preset CODE, --roll WIDTHxHEIGHT, --stock ID and --stock-file FILE.
QList<QCommandLineOption> presetOptions();

struct SheetSettings {
    settings::SettingsRecord record;
    QString error; // why the options are wrong, or ""
};

// The user's settings as the main window loads them, with the preset of --preset applied
// and then the label stock of --stock or --stock-file. With the roll's preset, --count is
// also the roll's label count. A label stock that cannot be had (a product of the settings
// no longer installed) is an error, as printing from the windows refuses it.
SheetSettings sheetSettings(const QCommandLineParser& args);

} // namespace cli
