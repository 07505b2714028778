/*
 * Keyboard and paste rules for the code field, status texts and random codes. keyAccepted judges
 * one character by its Windows-1252 code. typingAccepted applies it to a key's whole text and adds
 * the length limit. pastedText only keeps the first line and cuts it to the room left.
 */
#include "app/code_entry.h"

#include "symbology/cp1252.h"

#include <algorithm>

namespace code_entry {

bool keyAccepted(Symbology s, QChar c) {
    // Control characters pass before any symbology test, so editing keys work in every field.
    if (c.unicode() < 32)
        return true; // backspace and the clipboard shortcuts
    if (symbology::isMatrix(s))
        return true;
    const int code = symbology::cp1252Code(c.unicode());
    if (code < 0)
        return false;
    if (isEan(s))
        return code >= '0' && code <= '9';
    // The Code 128 family takes printable ASCII and code 203; only EAN-128 also takes code 207.
    if ((code >= 32 && code <= 126) || code == 203)
        return true;
    return s == Symbology::Ean128 && code == 207;
}

bool typingAccepted(Symbology s, const QString& typed, qsizetype length, qsizetype selected,
                    int maxLength) {
    bool printable = false;
    for (QChar c : typed) {
        if (!keyAccepted(s, c))
            return false;
        printable = printable || c.unicode() >= 32;
    }
    // Text made only of control characters is never refused for length. Otherwise the length after
    // replacing the selection counts: 12 characters with 2 selected and 1 typed gives 11.
    return !printable || length - selected + typed.size() <= maxLength;
}

QString pastedText(const QString& clipboard, qsizetype length, qsizetype selected, int maxLength) {
    qsizetype end = 0;
    while (end < clipboard.size() && clipboard[end] != u'\r' && clipboard[end] != u'\n')
        ++end;
    // Room is clamped at 0 when the field already holds more than maxLength: 15 characters, none
    // selected, limit 13 gives 0 rather than -2.
    const qsizetype room = std::max<qsizetype>(maxLength - (length - selected), 0);
    // The smaller of the first line and the room wins: "123\n456" with room 2 gives "12".
    return clipboard.left(std::min(end, room));
}

int shortestCode(Symbology s) {
    return symbology::isMatrix(s) ? 1 : 2;
}

QString matrixStatus(const symbology::ModuleMatrix& m, const QString& text) {
    return QStringLiteral("(%1 x %2 modules, %3 characters)")
        .arg(m.rows)
        .arg(m.columns)
        .arg(text.size());
}

QString code128Digits(const QString& code) {
    return QLatin1Char('(') + QString::number(code.trimmed().size()) + QLatin1String(" digits)");
}

QString randomCode(Symbology s, std::mt19937& rng) {
    const bool gtin = symbology::takesGs1(s);
    // GS1 symbologies draw 13 digits and the check digit makes 14. A length of 0 in the table
    // means no fixed length, so one is drawn.
    int count = gtin ? 13 : symbology::describe(s).typedLength;
    if (count == 0)
        count = std::uniform_int_distribution<int>(2, 39)(rng);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QString code;
    code.reserve(count);
    for (int i = 0; i < count; ++i)
        code.append(QChar(u'0' + static_cast<int>(10 * unit(rng)) % 10));
    if (!gtin)
        return code;
    // The GTIN's check digit: weights 3 and 1 from the right.
    int sum = 0;
    // Weights run 3, 1, 3, ... from the rightmost digit. A sum of 47 gives the check digit (10 -
    // 7) % 10 = 3, and a sum of 50 gives 0.
    for (int i = 0; i < count; ++i)
        sum += (code[count - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    // EAN-128 takes it as the program always has, with the AI's digits first.
    return (s == Symbology::Ean128 ? QStringLiteral("01") : QStringLiteral("(01)")) + code +
           QChar(u'0' + (10 - sum % 10) % 10);
}

} // namespace code_entry
