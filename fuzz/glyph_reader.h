#pragma once
// Reads glyph strings back into the code they carry, from the font's contract alone (what
// each glyph character draws), not from the encoders' tables: the fuzz targets hold every
// encoder's output against it.

#include <QString>

#include <optional>

namespace fuzzing {

// The 13 (8) digits of an EAN-13 (EAN-8) glyph string, check digit last, or nothing when
// the string is not a well-formed symbol (wrong guards, number sets that do not match the
// leading digit's pattern).
std::optional<QString> readEan13(const QString& glyphs);
std::optional<QString> readEan8(const QString& glyphs);

// The code of a Code 128 glyph string: start B or C, data in sets B and C, a check
// character that matches, stop. With `ean128` the first data symbol must be FNC1, which is
// not part of the code; a later FNC1 reads as character 207. Nothing when malformed.
std::optional<QString> readCode128(const QString& glyphs, bool ean128);

// The GS1 modulo-10 check digit of a string of digits.
int gs1CheckDigit(const QString& digits);

} // namespace fuzzing
