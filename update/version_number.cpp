#include "update/version_number.h"

#include <QString>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

namespace update {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Parses digits, an optional decimal part and an optional exponent from `s` at `i`
// (blanks skipped when `skip` says so), into a C number text. Returns false when no digit
// of the mantissa was seen.
struct Scanner {
    QStringView s;
    qsizetype i = 0;
    bool (*skip)(QChar);
    std::string out;

    void blanks() {
        while (i < s.size() && skip(s[i]))
            ++i;
    }
    bool accept(char c) {
        blanks();
        if (i < s.size() && s[i] == QLatin1Char(c)) {
            ++i;
            return true;
        }
        return false;
    }
    int digits() {
        int n = 0;
        for (blanks(); i < s.size() && isDigit(s[i]); blanks()) {
            out += char(s[i].unicode());
            ++i;
            ++n;
        }
        return n;
    }
    // Sign, digits, an optional `point` with digits, an optional exponent.
    bool number(char point) {
        if (accept('-'))
            out += '-';
        else
            accept('+');
        int mantissa = digits();
        if (accept(point)) {
            out += '.';
            mantissa += digits();
        }
        if (mantissa == 0)
            return false;
        const qsizetype beforeExponent = i;
        const std::size_t kept = out.size();
        if (accept('e') || accept('E')) {
            out += 'e';
            if (accept('-'))
                out += '-';
            else
                accept('+');
            if (digits() == 0) { // "1e" is the number 1 followed by other text
                i = beforeExponent;
                out.resize(kept);
            }
        }
        return true;
    }
};

bool valBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool noBlank(QChar) {
    return false;
}

bool isSpaceOrLineEnd(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QStringView trimmed(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && isSpaceOrLineEnd(text[from]))
        ++from;
    while (to > from && isSpaceOrLineEnd(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// The leading-number rule with exponents; 0 when no digit comes first.
double leadingValue(QStringView text) {
    Scanner sc{text, 0, valBlank, {}};
    if (!sc.number('.'))
        return 0;
    return std::strtod(sc.out.c_str(), nullptr);
}

// The whole text as one number ("," as the decimal point, blanks only around it), or
// nothing when it is anything else.
std::optional<double> strictValue(QStringView text) {
    text = text.trimmed();
    Scanner sc{text, 0, noBlank, {}};
    if (!sc.number(',') || sc.i != text.size())
        return std::nullopt;
    return std::strtod(sc.out.c_str(), nullptr);
}

// Single precision, or nothing when the value does not fit.
std::optional<float> single(double value) {
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return std::nullopt;
    return float(value);
}

} // namespace

float ConvertNumerique(QStringView text) {
    float value = 0;
    QString t = trimmed(text).toString();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0)
        return single(leadingValue(t)).value_or(value);

    const QStringView whole = QStringView(t).first(comma);
    const QStringView fraction = QStringView(t).sliced(comma + 1);
    const double wholeValue = leadingValue(whole);
    if (const auto v = single(wholeValue))
        value = *v;
    else
        return value;
    const std::optional<double> fractionValue = strictValue(fraction);
    if (!fractionValue || !(*fractionValue > 0))
        return value;
    const double combined = wholeValue + *fractionValue / std::pow(10.0, double(fraction.size()));
    return single(combined).value_or(value);
}

bool isNewer(QStringView published, QStringView own) {
    return ConvertNumerique(published) > ConvertNumerique(own);
}

} // namespace update
