/*
 * Writes settings numbers as text and reads them back. leadingNumber scans a loose prefix by hand.
 * ConvertStringToDouble accepts either separator through the locale. The writers give whole
 * numbers, or the shortest fractions that read back exactly, with the locale's decimal point.
 * Readers never fail: bad text reads as 0, or as opaque black for a colour.
 */
#include "settings/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace settings {

namespace {

// Only space, tab, CR and LF are blanks, and they are skipped anywhere in the number, so "1 2"
// reads as 12.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// Shortest round-trip digits in plain decimal notation, with the locale's decimal point.
template <typename Real> QString localeFraction(Real value, const QLocale& locale) {
    // Infinities and NaN are written as 0, and negative zero as plain 0, so every text written
    // reads back as a finite number.
    if (!std::isfinite(value))
        value = 0;
    if (value == 0)
        value = 0;    // no "-0"
    char buffer[400]; // the longest fixed-notation double has 309 integer digits
    // Fixed format with no precision gives the shortest round-trip digits in plain notation.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // The minus sign stays ASCII so that the leading-number rule can read the text back.
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

double leadingNumber(QStringView text) {
    std::string number;
    bool negative = false;
    bool seenSign = false;
    bool seenPoint = false;
    bool seenDigit = false;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        // A sign counts only once, and only before any digit or point; a later sign ends the scan,
        // so "-+3" reads as 0 and "3-4" as 3.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !seenSign && !seenDigit &&
            !seenPoint) {
            seenSign = true;
            negative = c == QLatin1Char('-');
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            number += '.';
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            seenDigit = true;
            number += char(c.unicode());
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    // A leading point gets a 0 in front, so ".5" reads as 0.5.
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 comes before the point; else too small.
        const auto whole = number.substr(0, number.find('.'));
        const bool large = whole.find_first_not_of('0') != std::string::npos;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // The sign is applied last, so "-0" reads as negative zero.
    return negative ? -value : value;
}

double ConvertStringToDouble(QStringView text, const QLocale& locale) {
    QString normalised = text.toString();
    const QString point = locale.decimalPoint();
    // Both marks become the locale's point, so "1.234,5" ends up with two points, fails to parse
    // and reads as 0.
    normalised.replace(QLatin1Char('.'), point);
    normalised.replace(QLatin1Char(','), point);
    bool ok = false;
    const double value = locale.toDouble(normalised, &ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString wholeText(qint64 value) {
    return QString::number(value);
}

QString fractionText(double value, const QLocale& locale) {
    return localeFraction(value, locale);
}

QString fractionText(float value, const QLocale& locale) {
    return localeFraction(value, locale);
}

std::uint32_t argbFromText(QStringView text) {
    bool ok = false;
    // toInt reads a signed 32-bit decimal, so "-16777216" becomes 0xFF000000. Text that does not
    // parse, including a number beyond 32 bits, gives opaque black.
    const int argb = text.toInt(&ok);
    return ok ? static_cast<std::uint32_t>(argb) : 0xFF000000u;
}

} // namespace settings
