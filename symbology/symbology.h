#pragma once
// The four symbologies and what each needs: its encoder, check digit and font.

#include <QString>
#include <QStringView>

#include <optional>

namespace symbology {

// Values as the settings store keeps the main window's choice.
enum class Symbology { Ean8 = 1, Ean13 = 2, Ean128 = 3, Code128 = 4 };

// The glyph string of `code`, or "" when the symbology refuses it.
QString encode(Symbology s, QStringView code);

// The EAN check digit of `code` ("" for Code 128 and EAN-128, and for a refused code).
QString checkDigit(Symbology s, QStringView code);

// The font family that draws the symbology's glyph strings.
QString fontFamily(Symbology s);

// Code 128 and EAN-128 print their code as a caption line under the bars.
inline bool hasCaption(Symbology s) {
    return s == Symbology::Ean128 || s == Symbology::Code128;
}

// Names on the command line: "ean13", "ean8", "ean128", "code128" (any case).
std::optional<Symbology> fromName(QStringView name);

} // namespace symbology
