#pragma once
// The text forms of numbers in the settings store: how numbers are written as text and
// read back. Every reader accepts any text and never fails.

#include "printing/rounding.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace settings {

// The number at the start of a text: blanks are ignored, then an optional sign, digits and
// "." as the only decimal point; reading stops at the first other character. Text with no
// leading number reads as 0 ("1,3" -> 1, "11.25" -> 11.25, "abc" -> 0). A number too
// large for a double reads as plus or minus infinity.
double leadingNumber(QStringView text);

// Either separator: every "." and "," counts as the locale's decimal separator, so "1,3"
// and "1.3" both read as 1.3 under any locale. Text that does not parse, or that names
// no finite number, reads as 0.
double ConvertStringToDouble(QStringView text, const QLocale& locale = QLocale());

// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values beyond
// the 32-bit range give its nearest end; NaN gives 0.
using printing::nearestEven;

// A whole number as decimal digits, "-" first when negative ("-16777216").
QString wholeText(qint64 value);

// A fraction in the locale's number format without digit grouping: the shortest digits
// that read back as the same value ("1.3", or "1,3" under a decimal-comma locale; "11"
// for a whole value). The float form keeps the digits of the single-precision value.
QString fractionText(double value, const QLocale& locale = QLocale());
QString fractionText(float value, const QLocale& locale = QLocale());

// Colours are the signed 32-bit ARGB value as a whole number ("-16777216" is opaque
// black). A text that is not such a number counts as opaque black.
// (settings/colour_text.h turns them into Qt colours.)
std::uint32_t argbFromText(QStringView text);

} // namespace settings
