#include "symbology/symbology.h"

#include "symbology/encoders.h"

namespace symbology {

namespace {

// The shipped font files, under the application folder.
constexpr const char* kEanFontFile = "Fonts/EAN13.ttf";
constexpr const char* kCode128FontFile = "Fonts/CODE128-MOD.ttf";

// clang-format off
const std::array<Descriptor, 4> kRows = {{
    {Symbology::Ean8, "1", "EAN8", "EAN 8", "ean8", "EAN 8", "(7+1 digits)", "7 digit code",
     kEanFontFamily, kEanFontFile, 7, 7, false, 100, 4, EAN8, CleDeControleEAN8, 0.264, 0},
    {Symbology::Ean13, "2", "EAN13", "EAN 13", "ean13", "EAN 13", "(12+1 digits)", "12 digit code",
     kEanFontFamily, kEanFontFile, 12, 12, false, 70, 2, EAN13, CleDeControleEAN13, 0.264, 0},
    {Symbology::Ean128, "3", "EAN128", "EAN 128", "ean128", "EAN 128", "", "Code from 2 to 48 digits",
     kCode128FontFamily, kCode128FontFile, 0, 48, true, 0, 0, EAN128, nullptr, 0.25, 10},
    {Symbology::Code128, "4", "CODE128", "CODE 128", "code128", "CODE 128", "", "Code from 2 to 48 digits",
     kCode128FontFamily, kCode128FontFile, 0, 48, true, 0, 0, Code128, nullptr, 0.25, 10},
}};
// clang-format on

template <typename Key>
std::optional<Symbology> find(QStringView text, Key key,
                              Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    for (const Descriptor& d : kRows) {
        if (text.compare(QLatin1String(d.*key), cs) == 0)
            return d.symbology;
    }
    return std::nullopt;
}

} // namespace

const std::array<Descriptor, 4>& all() {
    return kRows;
}

const Descriptor& describe(Symbology s) {
    for (const Descriptor& d : kRows) {
        if (d.symbology == s)
            return d;
    }
    return kRows[1];
}

QString encode(Symbology s, QStringView code) {
    return describe(s).encoder(code);
}

QString checkDigit(Symbology s, QStringView code) {
    const Descriptor& d = describe(s);
    return d.checkDigit ? d.checkDigit(code) : QString();
}

QString fontFamily(Symbology s) {
    return QString::fromLatin1(describe(s).fontFamily);
}

QString fontFile(Symbology s) {
    return QString::fromLatin1(describe(s).fontFile);
}

QString fontFileOfFamily(QStringView family) {
    for (const Descriptor& d : kRows) {
        if (family.compare(QLatin1String(d.fontFamily), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(d.fontFile);
    }
    return {};
}

QStringList fontFiles() {
    QStringList files;
    for (const Descriptor& d : kRows) {
        const QString file = QString::fromLatin1(d.fontFile);
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

bool hasCaption(Symbology s) {
    return describe(s).caption;
}

std::optional<Symbology> fromStoreDigit(QStringView digit) {
    return find(digit, &Descriptor::storeDigit);
}

std::optional<Symbology> fromDocumentTag(QStringView tag) {
    return find(tag, &Descriptor::documentTag);
}

std::optional<Symbology> fromSheetTag(QStringView tag) {
    return find(tag, &Descriptor::sheetTag);
}

std::optional<Symbology> fromName(QStringView name) {
    return find(name, &Descriptor::cliName, Qt::CaseInsensitive);
}

QString storeDigit(Symbology s) {
    return QString::fromLatin1(describe(s).storeDigit);
}

QString documentTag(Symbology s) {
    return QString::fromLatin1(describe(s).documentTag);
}

QString sheetTag(Symbology s) {
    return QString::fromLatin1(describe(s).sheetTag);
}

} // namespace symbology
