#pragma once
// The symbologies, one descriptor row each: every name a symbology goes by (settings store,
// barcode documents, data sheets, command line, status bar), its font and the font's file,
// how many characters are typed, its encoder and check digit. The four linear codes are drawn
// from glyph strings in our barcode fonts; QR Code, the Data Matrix codes and the GS1
// Digital Link are module matrices (matrix_codes.h). EAN-128, GS1 DataMatrix and the Digital
// Link take GS1 data, read and checked by gs1.h. Whoever needs to know something about a symbology
// asks this table; nothing else spells these mappings.

#include "symbology/encoders.h"
#include "symbology/matrix_codes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>

namespace symbology {

// Values as the settings store keeps the main window's choice ("TYC").
enum class Symbology {
    Ean8 = 1,
    Ean13 = 2,
    Ean128 = 3,
    Code128 = 4,
    QrCode = 5,
    DataMatrix = 6,
    Gs1DataMatrix = 7,
    Gs1DigitalLink = 8
};

// How a symbol is sized on a label.
struct LabelSizing {
    double largestModuleMm;    // larger modules only waste the label (EAN: 200 % magnification)
    double standardBarModules; // EAN: the bars' standard height, in modules; 0 for the others
    double leastBarMm;         // the shortest bars a scanner's line still crosses; 0: EAN's rule
    double preferredBarMm;     // bars this tall where the label has the room (GS1-128's logistics
                               // height); 0: none
};

struct Descriptor {
    Symbology symbology;
    const char* storeDigit;   // settings store: "1" to "8"
    const char* documentTag;  // barcode documents: "EAN13"
    const char* sheetTag;     // data sheets and their files: "EAN 13"
    const char* cliName;      // command line: "ean13"
    const char* statusType;   // main window's status bar: "EAN 13"
    const char* statusDigits; // its digits label ("" for the Code 128 family)
    const char* hint;         // text above the entry field
    const char* fontFamily;   // the barcode font that draws the glyph strings ("" for a matrix)
    const char* fontFile;     // that font's file in the application folder
    int typedLength;          // digits typed for an EAN (the check digit is computed); 0 else
    int maxTyped;             // longest code the entry field takes
    bool caption;             // Code 128 family: a line under the bars, kept in every cell
    int eanReferenceSize;     // on-screen reference point size of an EAN, 0 for the others
    int imageLeadingBlanks;   // blanks before an exported EAN symbol, so its left digit shows
    QString (*encoder)(QStringView code);    // nullptr for a matrix symbology
    QString (*checkDigit)(QStringView code); // nullptr but for the EANs
    // The smallest module a symbol may be drawn with when it is made smaller to fit its
    // label (EAN: 80 % magnification; Code 128: what common scanners still read), in mm.
    double smallestModuleMm;
    // Quiet zone a printed symbol needs on each side beyond its glyphs' advance, in modules;
    // for a matrix, around its modules. The barcode fonts' glyphs carry the linear symbols'
    // quiet zones in their advance (EAN-13 11 and 7 modules, EAN-8 7 and 7, Code 128 10 and
    // 10), so these need none beyond it.
    int quietModulesOutside;
    bool matrix;                     // a two-dimensional symbol, drawn module by module
    MatrixSymbology matrixSymbology; // which one, when `matrix`
    LabelSizing sizing;
};

// The rows, in the order the data sheet's Type cell offers them.
inline constexpr std::size_t kSymbologyCount = 8;
const std::array<Descriptor, kSymbologyCount>& all();

const Descriptor& describe(Symbology s);

// The glyph string of `code`, or "" when the symbology refuses it. A matrix symbology has no
// glyphs: its accepted code comes back as it is.
QString encode(Symbology s, QStringView code);

// Why `s` refuses `code`, or "" when it encodes it: the reason a window, a data sheet row
// and the command line all give. GS1 data names the AI and its fault.
QString refusal(Symbology s, const QString& code, const MatrixOptions& options = {});

// QR Code, Data Matrix, GS1 DataMatrix and the GS1 Digital Link.
bool isMatrix(Symbology s);

// EAN-128, GS1 DataMatrix and the GS1 Digital Link, which take GS1 data.
bool takesGs1(Symbology s);

// The module matrix of `code` in a matrix symbology (its error says why there is none; null
// for a linear symbology). The last symbols made are kept, so a label printed many times, or
// checked and then drawn, is encoded once.
std::shared_ptr<const ModuleMatrix> matrixOf(Symbology s, const QString& code,
                                             const MatrixOptions& options = {});

// The EAN check digit of `code` ("" for Code 128 and EAN-128, and for a refused code).
QString checkDigit(Symbology s, QStringView code);

// The font family that draws the symbology's glyph strings.
QString fontFamily(Symbology s);

// The font whose line height lays out a label's cells: the symbology's barcode font; for a
// matrix symbology, which has none, the EAN font (its labels take an EAN-13's cells).
QString layoutFontFamily(Symbology s);

// The file of that font in the application folder ("Fonts/EAN13.ttf").
QString fontFile(Symbology s);
// The file of a barcode font family ("Code EAN13" or "Code 128", case ignored); "" for any
// other family.
QString fontFileOfFamily(QStringView family);
// Every barcode font's file, once each.
QStringList fontFiles();

// Code 128 and EAN-128 print a caption line under the bars, and every cell of a computed
// grid keeps room for it.
bool hasCaption(Symbology s);

// The caption printed under the symbol of `code`: Code 128's code as typed; the GS1 data of
// EAN-128 and GS1 DataMatrix with each AI in parentheses, "(01) 09501101530003 (17)
// 251231"; the Digital Link's primary key, its GTIN. "" for the other symbologies and for a
// refused code.
QString captionOf(Symbology s, const QString& code);

// EAN-8 and EAN-13.
bool isEan(Symbology s);

// Lookups by each name, compared exactly unless said otherwise.
std::optional<Symbology> fromStoreDigit(QStringView digit);
std::optional<Symbology> fromDocumentTag(QStringView tag);
std::optional<Symbology> fromSheetTag(QStringView tag);
// Command-line names, in any case.
std::optional<Symbology> fromName(QStringView name);

QString storeDigit(Symbology s);
QString documentTag(Symbology s);
QString sheetTag(Symbology s);

} // namespace symbology
