#pragma once
// Rules of the code entry, free of widgets: what each symbology shows and accepts, the
// on-screen barcode sizes, and the random code.

#include "symbology/symbology.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <random>

namespace code_entry {

// The four symbologies; the values are what the settings store keeps under "TYC".
using Symbology = symbology::Symbology;

// What the window shows and accepts for one symbology.
struct Setup {
    const char* hint;         // text above the entry field
    int maxLength;            // of the entry field
    const char* statusType;   // status bar: barcode type
    const char* statusDigits; // status bar: digits ("" for the Code 128 family)
    bool checkDigitShown;     // "Control key" label and the check-digit box
    bool validateShown;       // Validate button
    bool humanReadableShown;  // text line under the bars
};

const Setup& setupFor(Symbology s);

inline bool isEan(Symbology s) {
    return s == Symbology::Ean8 || s == Symbology::Ean13;
}

// Number of digits an EAN code is typed with (7 or 12); 0 for the Code 128 family.
int eanLength(Symbology s);

// Keyboard filter: control characters (below 32) always pass; otherwise the character's
// Windows-1252 code must be in the symbology's accepted set. Characters the code page
// cannot represent are refused.
bool keyAccepted(Symbology s, QChar c);

// "TYC" text: "1" to "4"; anything else selects EAN 13.
Symbology symbologyFromStoreText(const QString& text);
QString storeText(Symbology s);

// Barcode document tags, compared exactly: "EAN8", "EAN13", "EAN128", "CODE128".
std::optional<Symbology> symbologyFromTag(const QString& tag);
QString documentTag(Symbology s);

// On-screen sizes of a Code 128 / EAN-128 barcode by the length of its glyph string.
struct Code128Size {
    int barcodePoints;
    int linePoints; // human-readable line
    int lineTopPx;  // its top, below the barcode area's top
};
Code128Size code128Size(int glyphCount);

// Point size of an EAN barcode: the reference size `reference`, reduced when the text
// measured at that size is taller than the area. A failed measurement (height <= 0)
// keeps the reference size.
int fittedEanSize(int reference, double measuredHeight, int areaHeight);

// Reference sizes of the fitting: EAN-8 100 points, EAN-13 70.
int eanReferenceSize(Symbology s);

// The text measured by the fitting.
inline constexpr const char* kFittingSample = ":CDBD*cbdj+";

// Status-bar digits of a Code 128 / EAN-128 code: "(k digits)", k the length of the code
// without spaces at either end.
QString code128Digits(const QString& code);

// A random code of digits: 7 for EAN-8, 12 for EAN-13, 2 to 39 for the other two.
QString randomCode(Symbology s, std::mt19937& rng);

} // namespace code_entry
