/*
 * Keeps one descriptor row per symbology and answers questions about a symbology from it: its tags
 * and names, fonts, caption, encoder and check digit. Lookups by the enum go through describe;
 * lookups by tag or name go through the find template. Linear codes go to each row's encoder
 * function. Matrix symbols are made by encodeMatrix and kept in a short list shared by encode,
 * refusal and matrixOf, with a mutex guarding the list.
 */
#include "symbology/symbology.h"

#include "symbology/encoders.h"
#include "symbology/gs1.h"

#include <mutex>

namespace symbology {

namespace {

// The shipped font files, under the application folder.
constexpr const char* kEanFontFile = "Fonts/EAN13.ttf";
// Shared by the EAN 128 and CODE 128 rows; fontFiles lists it once.
constexpr const char* kCode128FontFile = "Fonts/CODE128-MOD.ttf";

// encode and matrixOf test a row's matrix flag before they read its matrixSymbology, so this value
// never reaches encodeMatrix.
constexpr auto kLinear = MatrixSymbology::QrCode; // unused by linear rows

// The longest GS1 data typed for an EAN-128: its 48 data characters written with their AIs in
// parentheses and spaced as the printed line.
constexpr int kMaxTypedGs1 = 96;

// EAN bars stand 22.85 mm (EAN-13) and 18.23 mm (EAN-8) at their 0.33 mm nominal module.
// clang-format off
const std::array<Descriptor, kSymbologyCount> kRows = {{
    {Symbology::Ean8, "1", "EAN8", "EAN 8", "ean8", "EAN 8", "(7+1 digits)", "7 digit code",
     kEanFontFamily, kEanFontFile, 7, 7, false, 100, 4, EAN8, CleDeControleEAN8, 0.264, 0,
     false, kLinear, {0.66, 55.24, 0, 0}},
    {Symbology::Ean13, "2", "EAN13", "EAN 13", "ean13", "EAN 13", "(12+1 digits)", "12 digit code",
     kEanFontFamily, kEanFontFile, 12, 12, false, 70, 2, EAN13, CleDeControleEAN13, 0.264, 0,
     false, kLinear, {0.66, 69.24, 0, 0}},
    {Symbology::Ean128, "3", "EAN128", "EAN 128", "ean128", "EAN 128", "",
     "GS1 data: (01)09501101530003(17)251231",
     kCode128FontFamily, kCode128FontFile, 0, kMaxTypedGs1, true, 0, 0, GS1_128, nullptr, 0.25, 0,
     false, kLinear, {1.016, 0, 5.0, 31.75}},
    {Symbology::Code128, "4", "CODE128", "CODE 128", "code128", "CODE 128", "", "Code from 2 to 48 digits",
     kCode128FontFamily, kCode128FontFile, 0, 48, true, 0, 0, Code128, nullptr, 0.25, 0,
     false, kLinear, {1.016, 0, 5.0, 0}},
    {Symbology::QrCode, "5", "QRCODE", "QR CODE", "qr", "QR Code", "", "Any text, up to 1000 characters",
     "", "", 0, kMaxMatrixText, false, 0, 0, nullptr, nullptr, 0.25, 4,
     true, MatrixSymbology::QrCode, {1.5, 0, 0, 0}},
    {Symbology::DataMatrix, "6", "DATAMATRIX", "DATAMATRIX", "datamatrix", "Data Matrix", "",
     "Any text, up to 1000 characters",
     "", "", 0, kMaxMatrixText, false, 0, 0, nullptr, nullptr, 0.25, 1,
     true, MatrixSymbology::DataMatrix, {1.5, 0, 0, 0}},
    {Symbology::Gs1DataMatrix, "7", "GS1DATAMATRIX", "GS1 DATAMATRIX", "gs1datamatrix",
     "GS1 DataMatrix", "", "GS1 data: (01)09501101530003(17)251231",
     "", "", 0, kMaxMatrixText, false, 0, 0, nullptr, nullptr, 0.25, 1,
     true, MatrixSymbology::Gs1DataMatrix, {1.5, 0, 0, 0}},
    {Symbology::Gs1DigitalLink, "8", "GS1DIGITALLINK", "GS1 DIGITAL LINK", "digitallink",
     "GS1 Digital Link", "", "GS1 data: (01)09501101530003(17)251231",
     "", "", 0, kMaxMatrixText, false, 0, 0, nullptr, nullptr, 0.25, 4,
     true, MatrixSymbology::Gs1DigitalLink, {1.5, 0, 0, 0}},
}};
// clang-format on

// The last symbols made, newest first.
struct KeptMatrix {
    // A kept symbol is keyed by the symbology, the code and the options together. The matrix is
    // shared, so a caller can keep using it after it has left the list.
    Symbology symbology;
    QString code;
    MatrixOptions options;
    std::shared_ptr<const ModuleMatrix> matrix;
};
// Making a ninth symbol drops the one made longest ago.
constexpr std::size_t kKeptMatrices = 8;

// Key points to one of Descriptor's string fields, and the first row whose field equals text wins.
// Comparison is case-sensitive unless the caller asks otherwise.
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

const std::array<Descriptor, kSymbologyCount>& all() {
    return kRows;
}

// A value not in the table falls back to the second row, the EAN 13 row.
const Descriptor& describe(Symbology s) {
    for (const Descriptor& d : kRows) {
        if (d.symbology == s)
            return d;
    }
    return kRows[1];
}

// Linear codes go to the row's encoder. A matrix code is tried with default options, so a Digital
// Link is tried under the default domain. The text itself comes back when the symbol can be made,
// and "" when it cannot.
QString encode(Symbology s, QStringView code) {
    const Descriptor& d = describe(s);
    if (!d.matrix)
        return d.encoder(code);
    const QString text = code.toString();
    return matrixOf(s, text)->error.isEmpty() ? text : QString();
}

// The reason comes from the same check that makes the symbol: the matrix's own error for these
// options, or, for EAN 128, the error from gs1::linearData. Any other code is tried with encode.
// When that gives nothing, a row with a typed length gets the exact-digits message; any other row
// gets a Code 128 message chosen by whether the code is empty.
QString refusal(Symbology s, const QString& code, const MatrixOptions& options) {
    if (isMatrix(s))
        return matrixOf(s, code, options)->error;
    if (s == Symbology::Ean128)
        return gs1::linearData(code).error;
    if (!encode(s, code).isEmpty())
        return {};
    const Descriptor& d = describe(s);
    if (d.typedLength > 0)
        return QStringLiteral("%1 needs exactly %2 digits (the check digit is calculated)")
            .arg(QString::fromLatin1(d.statusType))
            .arg(d.typedLength);
    return code.isEmpty() ? QStringLiteral("Code 128 cannot encode an empty code")
                          : QStringLiteral("the code holds a character that Code 128 "
                                           "cannot encode");
}

bool isMatrix(Symbology s) {
    return describe(s).matrix;
}

bool takesGs1(Symbology s) {
    return s == Symbology::Ean128 || s == Symbology::Gs1DataMatrix ||
           s == Symbology::Gs1DigitalLink;
}

// A linear symbology gets a fresh empty matrix, which is null and has no error. A hit is returned
// without moving, so the list keeps the order in which symbols were made, not used. The lock is
// released while encoding, so a slow symbol does not hold up other lookups. Refusals are kept as
// well, in the matrix's error.
std::shared_ptr<const ModuleMatrix> matrixOf(Symbology s, const QString& code,
                                             const MatrixOptions& options) {
    const Descriptor& d = describe(s);
    if (!d.matrix)
        return std::make_shared<const ModuleMatrix>();
    static std::mutex guard;
    static std::vector<KeptMatrix> kept;
    const auto same = [&](const KeptMatrix& k) {
        return k.symbology == s && k.code == code && k.options == options;
    };
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (const KeptMatrix& k : kept) {
            if (same(k))
                return k.matrix;
        }
    }
    auto made =
        std::make_shared<const ModuleMatrix>(encodeMatrix(d.matrixSymbology, code, options));
    const std::lock_guard<std::mutex> lock(guard);
    kept.insert(kept.begin(), KeptMatrix{s, code, options, made});
    if (kept.size() > kKeptMatrices)
        kept.pop_back();
    return made;
}

QString checkDigit(Symbology s, QStringView code) {
    const Descriptor& d = describe(s);
    return d.checkDigit ? d.checkDigit(code) : QString();
}

QString fontFamily(Symbology s) {
    return QString::fromLatin1(describe(s).fontFamily);
}

// Matrix rows have an empty font family, so their layout uses the EAN font's family.
QString layoutFontFamily(Symbology s) {
    return isMatrix(s) ? QString::fromLatin1(kEanFontFamily) : fontFamily(s);
}

QString fontFile(Symbology s) {
    return QString::fromLatin1(describe(s).fontFile);
}

// Rows without a font family are skipped. The match ignores case, and the first row of a family
// gives its file.
QString fontFileOfFamily(QStringView family) {
    for (const Descriptor& d : kRows) {
        if (*d.fontFamily && family.compare(QLatin1String(d.fontFamily), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(d.fontFile);
    }
    return {};
}

// Lists each distinct non-empty file once, in table order: the EAN font, then the Code 128 font.
QStringList fontFiles() {
    QStringList files;
    for (const Descriptor& d : kRows) {
        const QString file = QString::fromLatin1(d.fontFile);
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    return files;
}

bool hasCaption(Symbology s) {
    return describe(s).caption;
}

// Code 128 prints its code as typed. EAN 128 and GS1 DataMatrix print the readable line of the
// parsed elements. The Digital Link prints only its primary key's value, read under the default
// domain; a Digital Link without a key gives "", because keyValue is set only once a key is found.
// Every other symbology gets "".
QString captionOf(Symbology s, const QString& code) {
    switch (s) {
    case Symbology::Code128:
        return code;
    case Symbology::Ean128:
    case Symbology::Gs1DataMatrix: {
        const gs1::Data data = gs1::parse(code);
        return gs1::readableLine(data.elements);
    }
    case Symbology::Gs1DigitalLink: {
        const gs1::Data data = gs1::parse(code);
        return gs1::digitalLink(data.elements, {}).keyValue;
    }
    default:
        return {};
    }
}

// EAN rows are exactly the ones with a typed length, the same test refusal uses for its
// digit-count message.
bool isEan(Symbology s) {
    return describe(s).typedLength > 0;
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

// Names are matched without regard to case, unlike store digits and tags.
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
