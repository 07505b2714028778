// Reading label stock: our catalogue file (JSON), and the catalogue the program offers,
// made of it and the gLabels template files (glabels_templates.cpp).

#include "printing/label_stock.h"
#include "printing/stock_keys.h"

#include "platform/app_folder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace printing {

namespace {

using stock_keys::makerCodeKey;

// Our catalogue lists a few hundred products: a file of megabytes is not one.
constexpr qint64 kCatalogueFileLimit = 4 * 1024 * 1024;

// ---- Our catalogue file ----------------------------------------------------------------

struct NumberField {
    // A JSON key and the LabelStock member it fills. The two tables below drive both
    // productFromObject and stockJson, so reading and writing handle the same fields in the same
    // order.
    const char* name;
    double LabelStock::*field;
};

constexpr NumberField kLengths[] = {
    {"paperWidthMm", &LabelStock::paperWidthMm},     {"paperHeightMm", &LabelStock::paperHeightMm},
    {"labelWidthMm", &LabelStock::labelWidthMm},     {"labelHeightMm", &LabelStock::labelHeightMm},
    {"cornerRadiusMm", &LabelStock::cornerRadiusMm},
};
constexpr NumberField kPlacement[] = {
    {"leftMm", &LabelStock::leftMm},
    {"topMm", &LabelStock::topMm},
    {"hPitchMm", &LabelStock::hPitchMm},
    {"vPitchMm", &LabelStock::vPitchMm},
};

// A product of the catalogue file; "" in `error` when it is whole, else what is wrong.
LabelStock productFromObject(const QJsonObject& o, QString& error) {
    // Each helper below does nothing once `error` is set. The first problem found is the one
    // reported, and later fields stay at their defaults; the stock is returned either way, and
    // only `error` tells whether it is usable.
    LabelStock s;
    const auto missing = [&](const char* key) {
        error = QStringLiteral("the field \"%1\" is missing").arg(QLatin1String(key));
    };
    const auto wrongType = [&](const char* key, const char* type) {
        error = QStringLiteral("the field \"%1\" is not %2")
                    .arg(QLatin1String(key), QLatin1String(type));
    };
    const auto text = [&](const char* key, QString& out) {
        if (!error.isEmpty())
            return;
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent key is reported as missing; a key that is present with the wrong type, null
        // included, is reported as the wrong type.
        if (v.isUndefined())
            return missing(key);
        if (!v.isString())
            return wrongType(key, "a text");
        out = v.toString();
    };
    const auto number = [&](const char* key, double& out) {
        if (!error.isEmpty())
            return;
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return missing(key);
        if (!v.isDouble())
            return wrongType(key, "a number");
        out = v.toDouble();
    };
    const auto whole = [&](const char* key, int& out) {
        double d = 0;
        number(key, d);
        if (!error.isEmpty())
            return;
        // Fractions and anything beyond a million are refused before the cast, so static_cast<int>
        // cannot overflow: 3 gives 3, while 3.5 and 1e9 are refused as not whole.
        if (d != std::floor(d) || std::abs(d) > 1e6)
            return wrongType(key, "a whole number");
        out = static_cast<int>(d);
    };

    text("id", s.id);
    if (error.isEmpty() && s.id.trimmed().isEmpty())
        error = QStringLiteral("the id is empty");
    text("maker", s.maker);
    if (error.isEmpty()) {
        const QJsonValue codes = o.value(QLatin1String("codes"));
        if (codes.isUndefined()) {
            missing("codes");
        } else if (!codes.isArray()) {
            wrongType("codes", "a list of texts");
        } else {
            // The first entry that is not text stops the loop. The codes before it stay in
            // s.codes, but the error makes the product unusable.
            for (const QJsonValue& c : codes.toArray()) {
                if (!c.isString()) {
                    wrongType("codes", "a list of texts");
                    break;
                }
                s.codes.append(c.toString());
            }
        }
    }
    text("description", s.description);
    text("paper", s.paper);
    for (const NumberField& f : kLengths)
        number(f.name, s.*f.field);
    whole("columns", s.columns);
    whole("rows", s.rows);
    for (const NumberField& f : kPlacement)
        number(f.name, s.*f.field);
    // roll is the one optional field: when absent it keeps the default false, and when present it
    // must be a boolean.
    if (error.isEmpty() && o.contains(QLatin1String("roll"))) {
        const QJsonValue roll = o.value(QLatin1String("roll"));
        if (!roll.isBool())
            wrongType("roll", "true or false");
        else
            s.roll = roll.toBool();
    }
    // Geometry is checked only once every field was read well, so stockProblem never sees
    // half-filled values.
    if (error.isEmpty())
        error = stockProblem(s);
    return s;
}

// "product 3 (avery-l7160)": how an error names the product it is about.
QString productName(int index, const QJsonObject& o) {
    // toString() gives "" for a missing or non-text id, so such a product is named by its 1-based
    // position alone, "product 3".
    const QString id = o.value(QLatin1String("id")).toString();
    if (id.isEmpty())
        return QStringLiteral("product %1").arg(index + 1);
    return QStringLiteral("product %1 (%2)").arg(index + 1).arg(id);
}

QString jsonString(const QString& s) {
    // Serialises a one-element array compactly and strips the surrounding brackets, which leaves
    // the string quoted and escaped as JSON requires.
    QByteArray quoted = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

// The shortest text that reads back as the same number: 66.04, not 66.040000000000006.
QString jsonNumber(double v) {
    // JSON has no NaN or infinity. Writing null makes such a value fail as "not a number" when it
    // is read back.
    if (!std::isfinite(v))
        return QStringLiteral("null");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// ---- Search ----------------------------------------------------------------------------

// A size typed in a search: "70x37", "63.5x38.1mm", "4x6in".
struct SizeWord {
    double a = 0;
    double b = 0;
    bool inches = false;
    bool millimetres = false;
};

std::optional<SizeWord> sizeWord(const QString& word) {
    // Two numbers, each with an optional decimal part written with a dot or a comma, joined by x,
    // × or * and followed by an optional unit. The whole word must match, so "a4" or "70x" give
    // none.
    static const QRegularExpression re(
        QStringLiteral("^(\\d+(?:[.,]\\d+)?)[x×*](\\d+(?:[.,]\\d+)?)(mm|in|\"|inch|inches)?$"));
    const QRegularExpressionMatch m = re.match(word);
    if (!m.hasMatch())
        return std::nullopt;
    SizeWord w;
    w.a = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    w.b = m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const QString unit = m.captured(3);
    w.millimetres = unit == QLatin1String("mm");
    w.inches = !unit.isEmpty() && !w.millimetres;
    return w;
}

bool sizeMatches(const LabelStock& s, const SizeWord& w) {
    constexpr double kToleranceMm = 0.5;
    // Inches are turned into millimetres first: "4x6in" is 101.6 by 152.4 mm, matched within 0.5
    // mm against the label's width and height.
    const double scale = w.inches ? 25.4 : 1.0;
    const double a = w.a * scale;
    const double b = w.b * scale;
    const auto near = [](double x, double y) { return std::abs(x - y) <= kToleranceMm; };
    // Either way round: a roll's labels are listed as they are fed, across or along.
    if ((near(s.labelWidthMm, a) && near(s.labelHeightMm, b)) ||
        (near(s.labelWidthMm, b) && near(s.labelHeightMm, a)))
        return true;
    // "3x7": columns by rows, when the numbers are small and whole and have no unit.
    constexpr double kLargestGrid = 30;
    // Tried only after the size failed. "3x7" finds sheets of 3 columns and 7 rows, never a roll.
    // "70x37" is too large to be a grid, and "3x7mm" has a unit, so neither is tried as one.
    if (!w.inches && !w.millimetres && w.a == std::floor(w.a) && w.b == std::floor(w.b) &&
        w.a <= kLargestGrid && w.b <= kLargestGrid)
        return !s.roll && s.columns == int(w.a) && s.rows == int(w.b);
    return false;
}

// Whether `word` starts one of the words of `field`: "herma" is in "Herma", not in "Thermal".
bool startsAWord(const QString& field, const QString& word) {
    // Visits every case-insensitive occurrence, not just the first, so a later one at a word start
    // still counts. "herma" in "Thermal" sits after "T", so it fails.
    for (qsizetype at = field.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = field.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !field.at(at - 1).isLetterOrNumber())
            return true;
    }
    return false;
}

bool wordMatches(const LabelStock& s, const QString& word) {
    // The tests run in order: word starts in the text fields, then substrings of the codes, the
    // keyword roll, a size, and a single length. The first test that applies decides, so a
    // size-shaped word that fails as a size is never tried as a length.
    if (startsAWord(s.maker, word) || startsAWord(s.id, word) || startsAWord(s.description, word) ||
        startsAWord(s.paper, word))
        return true;
    // Anywhere in a code: "7160" finds the sheet of L7160.
    for (const QString& code : s.codes) {
        if (code.contains(word, Qt::CaseInsensitive))
            return true;
    }
    if (word.compare(QLatin1String("roll"), Qt::CaseInsensitive) == 0)
        return s.roll;
    if (const std::optional<SizeWord> size = sizeWord(word.toLower()))
        return sizeMatches(s, *size);
    // One length: the label's width or height, "62" for the rolls 62 mm wide.
    static const QRegularExpression lengthWord(
        QStringLiteral("^(\\d+(?:[.,]\\d+)?)(mm|in|\"|inch|inches)?$"));
    // A bare number or mm means millimetres, and any other unit means inches: "2.5in" is 63.5 mm.
    const QRegularExpressionMatch m = lengthWord.match(word.toLower());
    if (m.hasMatch()) {
        const double mm =
            m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() *
            (m.captured(2).isEmpty() || m.captured(2) == QLatin1String("mm") ? 1.0 : 25.4);
        constexpr double kToleranceMm = 0.5;
        return std::abs(s.labelWidthMm - mm) <= kToleranceMm ||
               std::abs(s.labelHeightMm - mm) <= kToleranceMm;
    }
    return false;
}

} // namespace

StockReadResult readStockCatalogue(const QByteArray& json) {
    StockReadResult result;
    if (json.size() > kCatalogueFileLimit) {
        result.error = QStringLiteral("the catalogue is larger than %1 MB")
                           .arg(kCatalogueFileLimit / (1024 * 1024));
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("the catalogue is not JSON: %1 at byte %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    if (!doc.isArray()) {
        result.error = QStringLiteral("the catalogue is not a list of products");
        return result;
    }
    // A wrong product is left out and named; the others are still offered.
    QHash<QString, int> ids;
    const QJsonArray products = doc.array();
    // Every product is tried, and the good ones are kept in order. result.error keeps only the
    // first problem, prefixed with the product's name, so a non-empty error does not mean an empty
    // list.
    for (int i = 0; i < products.size(); ++i) {
        QString error;
        if (!products.at(i).isObject()) {
            error = QStringLiteral("product %1: not an object").arg(i + 1);
        } else {
            const QJsonObject o = products.at(i).toObject();
            LabelStock s = productFromObject(o, error);
            // ids maps each accepted id to its array index. If products 2 and 5 share an id,
            // product 5 is refused as "the id is also product 2's" and product 2 stays.
            if (error.isEmpty() && ids.contains(s.id))
                error = QStringLiteral("the id is also product %1's").arg(ids.value(s.id) + 1);
            if (!error.isEmpty()) {
                error = productName(i, o) + QStringLiteral(": ") + error;
            } else {
                ids.insert(s.id, i);
                result.stock.push_back(std::move(s));
            }
        }
        if (!error.isEmpty() && result.error.isEmpty())
            result.error = error;
    }
    return result;
}

// Built as text rather than through QJsonObject, which would sort the keys. The keys come out in
// reading order with four-space indents, and stockFromJson reads the result back.
QByteArray stockJson(const LabelStock& s) {
    QStringList codes;
    for (const QString& c : s.codes)
        codes.append(jsonString(c));
    QStringList lines;
    const auto add = [&](const char* key, const QString& value) {
        lines.append(QStringLiteral("    \"%1\": %2").arg(QLatin1String(key), value));
    };
    add("id", jsonString(s.id));
    add("maker", jsonString(s.maker));
    add("codes", QLatin1Char('[') + codes.join(QStringLiteral(", ")) + QLatin1Char(']'));
    add("description", jsonString(s.description));
    add("paper", jsonString(s.paper));
    for (const NumberField& f : kLengths)
        add(f.name, jsonNumber(s.*f.field));
    add("columns", QString::number(s.columns));
    add("rows", QString::number(s.rows));
    for (const NumberField& f : kPlacement)
        add(f.name, jsonNumber(s.*f.field));
    add("roll", s.roll ? QStringLiteral("true") : QStringLiteral("false"));
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n"))
        .toUtf8();
}

// Runs the same size and parse checks as for a catalogue, but the document must be one object.
// `error` may be null, and it is cleared on success.
std::optional<LabelStock> stockFromJson(const QByteArray& json, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<LabelStock> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (json.size() > kCatalogueFileLimit)
        return fail(QStringLiteral("the product is larger than %1 MB")
                        .arg(kCatalogueFileLimit / (1024 * 1024)));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: %1 at byte %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!doc.isObject())
        return fail(QStringLiteral("not a product (a JSON object)"));
    QString why;
    LabelStock s = productFromObject(doc.object(), why);
    if (!why.isEmpty())
        return fail(why);
    if (error)
        error->clear();
    return s;
}

const StockCatalogue& StockCatalogue::installed() {
    // A function-local static: it is loaded on the first call only, with thread-safe
    // initialisation, and kept for the program's life, so later changes to the files are not seen.
    static const StockCatalogue catalogue =
        load(platform::appFile(QStringLiteral("label_stock.json")), glabelsTemplateFolder());
    return catalogue;
}

StockCatalogue StockCatalogue::load(const QString& catalogueFile, const QString& glabelsFolder) {
    // Reads at most limit + 1 bytes, so an oversized file fails the reader's size check without
    // being read whole. An unreadable file is skipped silently.
    const auto readFile = [](const QString& path, qint64 limit, QByteArray& out) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        out = f.read(limit + 1);
        return true;
    };

    std::vector<LabelStock> all;
    QByteArray bytes;
    if (readFile(catalogueFile, kCatalogueFileLimit, bytes)) {
        StockReadResult ours = readStockCatalogue(bytes);
        if (!ours.error.isEmpty())
            qWarning().noquote() << catalogueFile << ":" << ours.error;
        all = std::move(ours.stock);
    }

    // Our products' ids, and the makerCodeKey of each maker and code, decide which template
    // products are left out below.
    QSet<QString> ids;
    QSet<QString> ourCodes;
    for (const LabelStock& s : all) {
        ids.insert(s.id);
        for (const QString& code : s.codes)
            ourCodes.insert(makerCodeKey(s.maker, code));
    }
    // An empty folder argument means the installed data's folder. If that is empty too, or
    // missing, the catalogue holds only our products.
    const QString folder = glabelsFolder.isEmpty() ? glabelsTemplateFolder() : glabelsFolder;
    const QDir dir(folder);
    if (!folder.isEmpty() && dir.exists()) {
        // Files are sorted by name, and ids grows with each template product accepted. When
        // template files share an id, the earlier file's product is the one kept.
        const QStringList files = dir.entryList({QStringLiteral("*-templates.xml")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : files) {
            if (!readFile(dir.filePath(name), kTemplateFileLimit, bytes))
                continue;
            StockReadResult theirs = readGlabelsTemplates(bytes);
            // A template file with any error contributes nothing, unlike our catalogue, where good
            // products survive a bad one.
            if (!theirs.error.isEmpty()) {
                qWarning().noquote() << dir.filePath(name) << ":" << theirs.error;
                continue;
            }
            for (LabelStock& s : theirs.stock) {
                const bool ours =
                    std::any_of(s.codes.cbegin(), s.codes.cend(), [&](const QString& code) {
                        return ourCodes.contains(makerCodeKey(s.maker, code));
                    });
                if (ours || ids.contains(s.id))
                    continue;
                ids.insert(s.id);
                all.push_back(std::move(s));
            }
        }
    }
    return StockCatalogue(std::move(all));
}

// A linear search that returns the first match. The pointer refers into m_stock and stays valid as
// long as this catalogue does.
const LabelStock* StockCatalogue::find(const QString& id) const {
    for (const LabelStock& s : m_stock) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

std::vector<const LabelStock*> StockCatalogue::search(const QString& text) const {
    // "70 x 37" and "4 x 6 in" are one word each.
    static const QRegularExpression spacedBy(QStringLiteral("(\\d)\\s*([x×*])\\s*(?=\\d)"));
    // Joins a number to its unit, so "6 in" becomes "6in". It runs after spacedBy, so "4 x 6 in"
    // ends up as one word.
    static const QRegularExpression spacedUnit(QStringLiteral("(\\d)\\s+(mm|in|inch|inches)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString joined = text.toLower();
    joined.replace(spacedBy, QStringLiteral("\\1\\2"));
    joined.replace(spacedUnit, QStringLiteral("\\1\\2"));
    const QStringList words = joined.split(space, Qt::SkipEmptyParts);

    std::vector<const LabelStock*> found;
    // Every word must match the same product. With no words, as for "" or spaces only, all_of is
    // true and every product is found, in catalogue order.
    for (const LabelStock& s : m_stock) {
        const bool all = std::all_of(words.cbegin(), words.cend(),
                                     [&](const QString& w) { return wordMatches(s, w); });
        if (all)
            found.push_back(&s);
    }
    return found;
}

} // namespace printing
