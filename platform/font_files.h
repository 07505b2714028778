#pragma once
// Where the barcode fonts' files are: read by the font system of the windows and, without
// it, by the barcode drawing of images and labels. Which file holds which font is the
// symbology table's to say.

#include <QString>

namespace platform {

// Makes barcodeFontFile look in the fonts of `appFolder` from now on ("" for the
// application folder).
void setBarcodeFontFolder(const QString& appFolder);

// Where a shipped barcode font file ("Fonts/EAN13.ttf") is: in the folder the barcode
// fonts were registered from, else in the application folder. "" for "".
QString barcodeFontFile(const QString& file);

} // namespace platform
