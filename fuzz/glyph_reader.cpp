/*
 * Turns EAN-13, EAN-8 and Code 128 glyph strings back into their digits or text and checks their
 * guard characters, and computes the GS1 modulo-10 check digit on its own. The two EAN readers
 * share leftDigit and rightDigit, which map letter ranges to a digit and, on the left, a number
 * set. readCode128 first maps every glyph to a symbol value with valueOf. It then checks the
 * start, stop and weighted check symbol, and walks the data while switching between sets B and C.
 * The functions keep no state, and the three readers return nothing at the first character that
 * does not fit.
 */
#include "fuzz/glyph_reader.h"

namespace fuzzing {

namespace {

// Number sets of the six left digits of an EAN-13 by its leading digit (ISO/IEC 15420).
const char* const kLeftSets[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                   "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// A left-half glyph: its digit and number set ('A' or 'B'), or nothing.
std::optional<std::pair<int, char>> leftDigit(QChar c) {
    // 'A' to 'J' are the digits 0 to 9 in set A and 'K' to 'T' the same digits in set B, so 'M'
    // gives (2, 'B').
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'J')
        return std::pair<int, char>(u - 'A', 'A');
    if (u >= 'K' && u <= 'T')
        return std::pair<int, char>(u - 'K', 'B');
    return std::nullopt;
}

// Right-half glyphs are 'a' to 'j' for 0 to 9; the right half has no number set to check.
std::optional<int> rightDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'j')
        return u - 'a';
    return std::nullopt;
}

// The symbol value a Code 128 glyph draws, or -1.
int valueOf(QChar c) {
    // Code units 32 to 126 draw values 0 to 94, and 200 to 211 draw 95 to 106, so 204 gives 99
    // (kCodeC) and 210 gives 105 (kStartC).
    const char16_t u = c.unicode();
    if (u >= 32 && u <= 126)
        return u - 32;
    if (u >= 200 && u <= 211)
        return u - 105;
    return -1;
}

constexpr int kCodeC = 99, kCodeB = 100, kFnc1 = 102, kStartB = 104, kStartC = 105, kStop = 106;

} // namespace

int gs1CheckDigit(const QString& digits) {
    int sum = 0;
    // Weight 3 from the rightmost digit, alternating with 1.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].unicode() - '0';
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    // The outer modulo turns a sum that is already a multiple of 10 into 0 rather than 10; for
    // "12", 2·3 + 1 = 7 gives 3.
    return (10 - sum % 10) % 10;
}

std::optional<QString> readEan13(const QString& g) {
    // Fifteen glyphs: the leading digit, six left glyphs, the centre guard '*' at 7, six right
    // glyphs and the end '+' at 14.
    if (g.size() != 15 || g[7] != QLatin1Char('*') || g[14] != QLatin1Char('+'))
        return std::nullopt;
    if (g[0] < QLatin1Char('0') || g[0] > QLatin1Char('9'))
        return std::nullopt;
    // The range check above keeps lead between 0 and 9, so it always indexes kLeftSets.
    const int lead = g[0].unicode() - '0';
    QString digits(g[0]);
    for (int i = 0; i < 6; ++i) {
        const auto d = leftDigit(g[1 + i]);
        // Each left glyph's set must follow the leading digit's pattern; lead 1 asks "AABABB", so
        // a set-A glyph in third place fails.
        if (!d || d->second != kLeftSets[lead][i])
            return std::nullopt;
        digits += QChar('0' + d->first);
    }
    for (int i = 0; i < 6; ++i) {
        const auto d = rightDigit(g[8 + i]);
        if (!d)
            return std::nullopt;
        digits += QChar('0' + *d);
    }
    return digits;
}

std::optional<QString> readEan8(const QString& g) {
    // Eleven glyphs: ':' to start, four left glyphs, '*' at 5, four right glyphs and '+' at 10.
    if (g.size() != 11 || g[0] != QLatin1Char(':') || g[5] != QLatin1Char('*') ||
        g[10] != QLatin1Char('+'))
        return std::nullopt;
    QString digits;
    for (int i = 0; i < 4; ++i) {
        const auto d = leftDigit(g[1 + i]);
        // EAN-8 has no leading digit, so all four left glyphs must be in set A.
        if (!d || d->second != 'A')
            return std::nullopt;
        digits += QChar('0' + d->first);
    }
    for (int i = 0; i < 4; ++i) {
        const auto d = rightDigit(g[6 + i]);
        if (!d)
            return std::nullopt;
        digits += QChar('0' + *d);
    }
    return digits;
}

std::optional<QString> readCode128(const QString& g, bool ean128) {
    // A start, a check and a stop are the least a symbol can have; with exactly three glyphs there
    // is no data.
    if (g.size() < 3)
        return std::nullopt;
    std::vector<int> values;
    for (QChar c : g) {
        const int v = valueOf(c);
        if (v < 0)
            return std::nullopt;
        values.push_back(v);
    }
    const int start = values.front();
    if ((start != kStartB && start != kStartC) || values.back() != kStop)
        return std::nullopt;
    // The check symbol is second to last. It is the start value plus each data value times its
    // position, modulo 103, so start C (105) with one data value 12 needs (105 + 12) % 103 = 14.
    const size_t checkAt = values.size() - 2;
    int check = start;
    for (size_t p = 1; p < checkAt; ++p)
        check = (check + int(p) * values[p]) % 103;
    if (values[checkAt] != check)
        return std::nullopt;

    QString code;
    // The start picks the first set; kCodeB and kCodeC switch sets for the rest of the symbol.
    bool setC = start == kStartC;
    for (size_t p = 1; p < checkAt; ++p) {
        const int v = values[p];
        // With ean128 the first data symbol must be FNC1, and it adds nothing to the code.
        if (p == 1 && ean128) {
            if (v != kFnc1)
                return std::nullopt;
            continue;
        }
        if (v == kFnc1) {
            if (!ean128)
                return std::nullopt;
            code += QChar(207);
        } else if (setC) {
            // In set C each value below 100 is two digits, so 5 becomes "05"; values 100 and above
            // other than kCodeB are refused.
            if (v == kCodeB)
                setC = false;
            else if (v < 100)
                code += QString::number(v).rightJustified(2, QLatin1Char('0'));
            else
                return std::nullopt;
        } else {
            // In set B, values below 95 are the characters 32 to 126 and 98 becomes character 203;
            // any other value but kCodeC is refused.
            if (v == kCodeC)
                setC = true;
            else if (v < 95)
                code += QChar(v + 32);
            else if (v == 98)
                code += QChar(203); // passed through unchanged
            else
                return std::nullopt;
        }
    }
    return code;
}

} // namespace fuzzing
