#pragma once
// Windows-1252 helpers. Typed codes, barcode documents and the encoders judge characters
// by their Windows-1252 code; Qt 6 has no such codec without ICU, so this is our own.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace symbology {

// The Windows-1252 code (0 to 255) of a Unicode character, or -1 when the code page
// cannot represent it.
int cp1252Code(char16_t unicode);

// The Unicode character of a Windows-1252 code (0 to 255).
char16_t cp1252ToUnicode(unsigned char code);

// Encodes text as Windows-1252. Returns false (and leaves `out` partly written) when a
// character has no Windows-1252 code.
bool toCp1252(QStringView text, QByteArray& out);

// Decodes Windows-1252 bytes; every byte has a character.
QString fromCp1252(const QByteArray& bytes);

} // namespace symbology
