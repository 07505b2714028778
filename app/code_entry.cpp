#include "app/code_entry.h"

#include "symbology/cp1252.h"

#include <algorithm>

namespace code_entry {

bool keyAccepted(Symbology s, QChar c) {
    if (c.unicode() < 32)
        return true; // backspace and the clipboard shortcuts
    const int code = symbology::cp1252Code(c.unicode());
    if (code < 0)
        return false;
    if (isEan(s))
        return code >= '0' && code <= '9';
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
    return !printable || length - selected + typed.size() <= maxLength;
}

QString pastedText(const QString& clipboard, qsizetype length, qsizetype selected, int maxLength) {
    qsizetype end = 0;
    while (end < clipboard.size() && clipboard[end] != u'\r' && clipboard[end] != u'\n')
        ++end;
    const qsizetype room = std::max<qsizetype>(maxLength - (length - selected), 0);
    return clipboard.left(std::min(end, room));
}

QString code128Digits(const QString& code) {
    return QLatin1Char('(') + QString::number(code.trimmed().size()) + QLatin1String(" digits)");
}

QString randomCode(Symbology s, std::mt19937& rng) {
    int count = symbology::describe(s).typedLength;
    if (count == 0)
        count = std::uniform_int_distribution<int>(2, 39)(rng);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QString code;
    code.reserve(count);
    for (int i = 0; i < count; ++i)
        code.append(QChar(u'0' + static_cast<int>(10 * unit(rng)) % 10));
    return code;
}

} // namespace code_entry
