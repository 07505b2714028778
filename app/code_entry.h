#pragma once
// Rules of the code entry, free of widgets: what each symbology accepts from the keyboard,
// and the random code. What each symbology shows (hint,
// lengths, status texts) is its row of the symbology table.

#include "symbology/symbology.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <random>

namespace code_entry {

using Symbology = symbology::Symbology;
using symbology::isEan;

// Keyboard filter: control characters (below 32) always pass; a matrix symbology takes any
// character; otherwise the character's Windows-1252 code must be in the symbology's
// accepted set. Characters the code page cannot represent are refused.
bool keyAccepted(Symbology s, QChar c);

// Typing `typed` (one key's text) into a field holding `length` characters of which
// `selected` are selected and replaced: every character must pass the keyboard filter, and
// printable text must keep the field within `maxLength`. Control characters pass.
bool typingAccepted(Symbology s, const QString& typed, qsizetype length, qsizetype selected,
                    int maxLength);

// What a paste inserts: the clipboard's first line (up to CR or LF), cut to the room left in
// a field holding `length` characters of which `selected` are replaced. Pasted characters
// are not filtered: an encoder refuses what it cannot draw.
QString pastedText(const QString& clipboard, qsizetype length, qsizetype selected, int maxLength);

// The shortest code the Validate button takes: 2 characters for the Code 128 family, 1 for
// the matrix codes.
int shortestCode(Symbology s);

// Status-bar text of a matrix symbol: "(21 x 21 modules, 11 characters)".
QString matrixStatus(const symbology::ModuleMatrix& m, const QString& text);

// Status-bar digits of a Code 128 / EAN-128 code: "(k digits)", k the length of the code
// without spaces at either end.
QString code128Digits(const QString& code);

// A random code of digits: 7 for EAN-8, 12 for EAN-13, 2 to 39 for Code 128, QR Code and
// Data Matrix; for the GS1 symbologies a GTIN, "(01)" and 14 digits with their check digit
// ("01" and the digits for EAN-128).
QString randomCode(Symbology s, std::mt19937& rng);

} // namespace code_entry
