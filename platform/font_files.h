#pragma once
// Where the barcode fonts' files are: read by the font system of the windows and, without
// it, by the barcode drawing of images and labels.

#include <QString>

namespace platform {

// Font files of the application folder.
inline constexpr const char* kEanFontFile = "Fonts/EAN13.ttf";
inline constexpr const char* kCode128FontFile = "Fonts/CODE128-MOD.ttf";

// Makes barcodeFontFile look in the fonts of `appFolder` from now on ("" for the
// application folder).
void setBarcodeFontFolder(const QString& appFolder);

// The shipped file of a barcode font family ("Code EAN13" or "Code 128", case ignored):
// in the folder the barcode fonts were registered from, else in the application folder.
// "" for any other family.
QString barcodeFontFile(const QString& family);

} // namespace platform
