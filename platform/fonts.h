#pragma once
// Barcode fonts: registering the shipped font files and asking whether a family exists.

#include "platform/font_files.h"

#include <QString>

namespace platform {

// Registers a font file for this process (the counterpart of installing it). Returns
// false when the file could not be loaded.
bool registerFontFile(const QString& path);

// Registers both barcode fonts from the fonts of `appFolder`, or of the application folder.
// The folder is also where barcodeFontFile finds them.
void registerBarcodeFonts(const QString& appFolder);
void registerBarcodeFonts();

// True when an installed or registered family's name equals `family`, ignoring case.
bool FontInstallee(const QString& family);

} // namespace platform
