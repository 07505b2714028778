#pragma once
// Barcode fonts: registering the shipped font files and asking whether a family exists.

#include "platform/font_files.h"

#include <QString>
#include <QStringList>

namespace platform {

// Registers a font file for this process (the counterpart of installing it). Returns
// false when the file could not be loaded.
bool registerFontFile(const QString& path);

// Registers the barcode font `files` (symbology::fontFiles()) from `appFolder`, or from the
// application folder. The folder is also where barcodeFontFile finds them.
void registerBarcodeFonts(const QStringList& files, const QString& appFolder);
void registerBarcodeFonts(const QStringList& files);

// True when an installed or registered family's name equals `family`, ignoring case.
bool FontInstallee(const QString& family);

} // namespace platform
