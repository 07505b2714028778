#include "app/code_entry.h"

#include "symbology/cp1252.h"

namespace code_entry {

namespace {

const Setup kEan8{"7 digit code", 7, "EAN 8", "(7+1 digits)", true, false, false};
const Setup kEan13{"12 digit code", 12, "EAN 13", "(12+1 digits)", true, false, false};
const Setup kEan128{"Code from 2 to 48 digits", 48, "EAN 128", "", false, true, true};
const Setup kCode128{"Code from 2 to 48 digits", 48, "CODE 128", "", false, true, true};

struct TagRow {
    const char* tag;
    Symbology symbology;
};
const TagRow kTags[] = {{"EAN8", Symbology::Ean8},
                        {"EAN13", Symbology::Ean13},
                        {"EAN128", Symbology::Ean128},
                        {"CODE128", Symbology::Code128}};

} // namespace

const Setup& setupFor(Symbology s) {
    switch (s) {
    case Symbology::Ean8:
        return kEan8;
    case Symbology::Ean13:
        return kEan13;
    case Symbology::Ean128:
        return kEan128;
    case Symbology::Code128:
        break;
    }
    return kCode128;
}

int eanLength(Symbology s) {
    if (s == Symbology::Ean8)
        return 7;
    if (s == Symbology::Ean13)
        return 12;
    return 0;
}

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

Symbology symbologyFromStoreText(const QString& text) {
    if (text == QLatin1String("1"))
        return Symbology::Ean8;
    if (text == QLatin1String("3"))
        return Symbology::Ean128;
    if (text == QLatin1String("4"))
        return Symbology::Code128;
    return Symbology::Ean13;
}

QString storeText(Symbology s) {
    return QString::number(static_cast<int>(s));
}

std::optional<Symbology> symbologyFromTag(const QString& tag) {
    for (const TagRow& row : kTags) {
        if (tag == QLatin1String(row.tag))
            return row.symbology;
    }
    return std::nullopt;
}

QString documentTag(Symbology s) {
    for (const TagRow& row : kTags) {
        if (row.symbology == s)
            return QString::fromLatin1(row.tag);
    }
    return {};
}

Code128Size code128Size(int glyphCount) {
    if (glyphCount <= 11)
        return {72, 14, 100};
    if (glyphCount <= 14)
        return {60, 13, 80};
    if (glyphCount <= 18)
        return {50, 12, 70};
    if (glyphCount <= 25)
        return {40, 10, 50};
    // 26 to 100, and longer strings from documents or data sheets: the smallest row.
    return {34, 9, 40};
}

int fittedEanSize(int reference, double measuredHeight, int areaHeight) {
    if (!(measuredHeight > 0) || measuredHeight <= areaHeight)
        return reference;
    return static_cast<int>(areaHeight / measuredHeight * reference);
}

int eanReferenceSize(Symbology s) {
    return s == Symbology::Ean8 ? 100 : 70;
}

QString code128Digits(const QString& code) {
    return QLatin1Char('(') + QString::number(code.trimmed().size()) + QLatin1String(" digits)");
}

QString randomCode(Symbology s, std::mt19937& rng) {
    int count = eanLength(s);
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
