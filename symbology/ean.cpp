#include "symbology/encoders.h"

namespace symbology {

namespace {

// Number sets of the six digits d2..d7 of an EAN-13, chosen by the leading digit d1
// (ISO/IEC 15420, number set combination table). Bit k set means digit d(2+k) uses
// number set B; d2 is always in set A.
constexpr unsigned char kLeadingDigitSets[10] = {
    0b000000, // 0: A A A A A A
    0b110100, // 1: A A B A B B
    0b101100, // 2: A A B B A B
    0b011100, // 3: A A B B B A
    0b110010, // 4: A B A A B B
    0b100110, // 5: A B B A A B
    0b001110, // 6: A B B B A A
    0b101010, // 7: A B A B A B
    0b011010, // 8: A B A B B A
    0b010110, // 9: A B B A B A
};

constexpr char16_t kSetA = u'A'; // 'A' + digit
constexpr char16_t kSetB = u'K'; // 'K' + digit
constexpr char16_t kSetC = u'a'; // 'a' + digit
constexpr char16_t kCentre = u'*';
constexpr char16_t kEnd = u'+';
constexpr char16_t kEan8Start = u':';

// Reads `len` ASCII digits into `d`; false if the length differs or a character is not
// a digit. Nothing is trimmed.
bool readDigits(QStringView code, int len, int* d) {
    if (code.size() != len)
        return false;
    for (int i = 0; i < len; ++i) {
        const char16_t c = code[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        d[i] = c - u'0';
    }
    return true;
}

// GS1 modulo 10: positions of the same parity as the last one weigh 3, the others 1.
int checkDigit(const int* d, int len) {
    int total = 0;
    for (int i = 0; i < len; ++i)
        total += ((len - 1 - i) % 2 == 0) ? 3 * d[i] : d[i];
    return (10 - total % 10) % 10;
}

QString checkDigitText(QStringView code, int len) {
    int d[12];
    if (!readDigits(code, len, d))
        return {};
    return QString(QChar(u'0' + checkDigit(d, len)));
}

} // namespace

QString CleDeControleEAN13(QStringView code) {
    return checkDigitText(code, 12);
}

QString CleDeControleEAN8(QStringView code) {
    return checkDigitText(code, 7);
}

QString EAN13(QStringView code) {
    int d[13];
    if (!readDigits(code, 12, d))
        return {};
    d[12] = checkDigit(d, 12);

    QString out(15, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    p[0] = u'0' + d[0];
    const unsigned sets = kLeadingDigitSets[d[0]];
    for (int k = 0; k < 6; ++k)
        p[1 + k] = ((sets >> k) & 1 ? kSetB : kSetA) + d[1 + k];
    p[7] = kCentre;
    for (int k = 0; k < 6; ++k)
        p[8 + k] = kSetC + d[7 + k];
    p[14] = kEnd;
    return out;
}

QString EAN8(QStringView code) {
    int d[8];
    if (!readDigits(code, 7, d))
        return {};
    d[7] = checkDigit(d, 7);

    QString out(11, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    p[0] = kEan8Start;
    for (int k = 0; k < 4; ++k)
        p[1 + k] = kSetA + d[k];
    p[5] = kCentre;
    for (int k = 0; k < 4; ++k)
        p[6 + k] = kSetC + d[4 + k];
    p[10] = kEnd;
    return out;
}

} // namespace symbology
