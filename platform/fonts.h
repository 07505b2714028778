#pragma once
// Barcode fonts: registering the shipped font files and asking whether a family exists.

#include <QRawFont>
#include <QString>

namespace platform {

// Font files of the application folder.
inline constexpr const char* kEanFontFile = "Fonts/EAN13.ttf";
inline constexpr const char* kCode128FontFile = "Fonts/CODE128-MOD.ttf";

// Registers a font file for this process (the counterpart of installing it). Returns
// false when the file could not be loaded.
bool registerFontFile(const QString& path);

// Registers both barcode fonts from the fonts of `appFolder`, or of the application folder.
// The folder is also where barcodeRawFont reads them from.
void registerBarcodeFonts(const QString& appFolder);
void registerBarcodeFonts();

// True when an installed or registered family's name equals `family`, ignoring case.
bool FontInstallee(const QString& family);

// The shipped file of a barcode font family ("Code EAN13" or "Code 128", case ignored):
// in the folder the barcode fonts were registered from, else in the application folder.
// "" for any other family.
QString barcodeFontFile(const QString& family);

// Pixel size at which barcodeRawFont loads its fonts: large enough that outlines keep the
// precision of the font's design units.
inline constexpr double kOutlinePixelSize = 2000;

// The barcode font `family` for reading outlines and metrics, at kOutlinePixelSize. A
// shipped barcode font is read straight from its file, without the system's font database;
// a registered font of that family stands in when the file cannot be read. Invalid when
// neither exists, and for any other family. Loaded once per family.
QRawFont barcodeRawFont(const QString& family);

} // namespace platform
