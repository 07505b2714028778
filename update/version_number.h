#pragma once
// Version texts as numbers. A version reads as one decimal number, not as a list of
// components: "1.10" is 1.1, so a published "1.9" is newer than "1.10" and "1.1" equals it.

#include <QStringView>

namespace update {

// The version text as a single-precision number:
// - spaces and line ends around the text are dropped, every "." becomes ",";
// - without ",": the number at the start of the text (sign, digits, exponent; blanks,
//   tabs and line feeds are skipped wherever they stand; 0 when no digit comes first);
// - with ",": the number of the text before the first "," plus, when the rest (further
//   commas and all) reads as a number greater than 0, that number / 10^length of the rest;
//   a rest that is not a number leaves the integer part alone.
// So "1.10" -> 1.1, "1.05" -> 1.05, "2" -> 2, "1." -> 1, "" -> 0.
float ConvertNumerique(QStringView text);

// True when the published version text is a greater number than our own.
bool isNewer(QStringView published, QStringView own);

} // namespace update
