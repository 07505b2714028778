#pragma once
// Barcode encoders. Each turns a typed code into the glyph string that one of the two
// barcode fonts draws as the complete symbol (guards, check characters, start and stop
// included). An empty result means the input was refused. All functions are pure.

#include <QString>
#include <QStringView>

namespace symbology {

// Font families that draw the glyph strings.
inline constexpr const char* kEanFontFamily = "Code EAN13";
inline constexpr const char* kCode128FontFamily = "Code 128";

// EAN-13 from 12 digits: 15 glyphs (leading digit, 6 left digits in number sets A/B,
// centre guard, 6 right digits in number set C, end guard). "" for anything else.
QString EAN13(QStringView code);

// EAN-8 from 7 digits: 11 glyphs (start guard, 4 set-A digits, centre guard, 4 set-C
// digits, end guard). "" for anything else.
QString EAN8(QStringView code);

// The GS1 modulo-10 check digit of 12 (7) digits as a one-character string, or "" when
// the argument is not exactly 12 (7) digits.
QString CleDeControleEAN13(QStringView code);
QString CleDeControleEAN8(QStringView code);

// Code 128 in code sets B and C with its modulo-103 check and stop. "" when the code is
// empty or holds a character whose Windows-1252 code is not 32 to 126 or 203.
QString Code128(QStringView code);

// EAN-128 (GS1-128): Code 128 with FNC1 first. Character 207 inside the code is a further
// FNC1. "" when a character's Windows-1252 code is not 32 to 126, 203 or 207.
QString EAN128(QStringView code);

// The EAN-128 of GS1 data (GS1-128), in either form gs1::parse reads: "" when the data is no
// valid GS1 data or holds more than 48 data characters. Data typed with separators is
// encoded as typed; data in parentheses as its element strings, with FNC1 after each field
// whose length is not predefined, but the last.
QString GS1_128(QStringView code);

// Code 128 glyph characters (their codes are also the Windows-1252 codes).
namespace glyph128 {
inline constexpr char16_t CodeC = 204;
inline constexpr char16_t CodeB = 205;
inline constexpr char16_t Fnc1 = 207;
inline constexpr char16_t StartA = 208;
inline constexpr char16_t StartB = 209;
inline constexpr char16_t StartC = 210;
inline constexpr char16_t Stop = 211;

// The symbol value (0 to 106) a glyph character draws, or -1 for a character the font
// does not map.
constexpr int value(char16_t c) {
    if (c >= 32 && c <= 126)
        return c - 32;
    if (c >= 200 && c <= 211)
        return c - 105;
    return -1;
}

// The glyph character that draws a symbol value (0 to 106).
constexpr char16_t character(int v) {
    return static_cast<char16_t>(v < 95 ? v + 32 : v + 105);
}
} // namespace glyph128

} // namespace symbology
