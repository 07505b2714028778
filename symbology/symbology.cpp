#include "symbology/symbology.h"

#include "symbology/encoders.h"

namespace symbology {

QString encode(Symbology s, QStringView code) {
    switch (s) {
    case Symbology::Ean8:
        return EAN8(code);
    case Symbology::Ean13:
        return EAN13(code);
    case Symbology::Ean128:
        return EAN128(code);
    case Symbology::Code128:
        return Code128(code);
    }
    return {};
}

QString checkDigit(Symbology s, QStringView code) {
    if (s == Symbology::Ean8)
        return CleDeControleEAN8(code);
    if (s == Symbology::Ean13)
        return CleDeControleEAN13(code);
    return {};
}

QString fontFamily(Symbology s) {
    return QString::fromLatin1(hasCaption(s) ? kCode128FontFamily : kEanFontFamily);
}

std::optional<Symbology> fromName(QStringView name) {
    static const struct {
        const char* name;
        Symbology symbology;
    } names[] = {{"ean13", Symbology::Ean13},
                 {"ean8", Symbology::Ean8},
                 {"ean128", Symbology::Ean128},
                 {"code128", Symbology::Code128}};
    for (const auto& n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.symbology;
    }
    return std::nullopt;
}

} // namespace symbology
