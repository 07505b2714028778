#pragma once
// Barcode fonts: registering the shipped font files and asking whether a family exists.

#include <QString>

namespace platform {

// Font files of the application folder.
inline constexpr const char* kEanFontFile = "Fonts/EAN13.ttf";
inline constexpr const char* kCode128FontFile = "Fonts/CODE128-MOD.ttf";

// Registers a font file for this process (the counterpart of installing it). Returns
// false when the file could not be loaded.
bool registerFontFile(const QString& path);

// Registers both barcode fonts from the fonts of `appFolder`, or of the application folder.
void registerBarcodeFonts(const QString& appFolder);
void registerBarcodeFonts();

// True when an installed or registered family's name equals `family`, ignoring case.
bool FontInstallee(const QString& family);

} // namespace platform
