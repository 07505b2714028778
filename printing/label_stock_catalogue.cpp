// Reading label stock: our catalogue file (JSON), the gLabels template files (XML), and
// the catalogue the program offers, made of both.

#include "printing/label_stock.h"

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

// Our catalogue lists a few hundred products: a file of megabytes is not one.
constexpr qint64 kCatalogueFileLimit = 4 * 1024 * 1024;
// Template files nest four elements deep and hold a few hundred templates.
constexpr int kMaxXmlDepth = 16;
constexpr int kMaxTemplates = 10000;

// ---- Our catalogue file ----------------------------------------------------------------

struct NumberField {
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
    if (error.isEmpty() && o.contains(QLatin1String("roll"))) {
        const QJsonValue roll = o.value(QLatin1String("roll"));
        if (!roll.isBool())
            wrongType("roll", "true or false");
        else
            s.roll = roll.toBool();
    }
    if (error.isEmpty())
        error = stockProblem(s);
    return s;
}

// "product 3 (avery-l7160)": how an error names the product it is about.
QString productName(int index, const QJsonObject& o) {
    const QString id = o.value(QLatin1String("id")).toString();
    if (id.isEmpty())
        return QStringLiteral("product %1").arg(index + 1);
    return QStringLiteral("product %1 (%2)").arg(index + 1).arg(id);
}

QString jsonString(const QString& s) {
    QByteArray quoted = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

// The shortest text that reads back as the same number: 66.04, not 66.040000000000006.
QString jsonNumber(double v) {
    if (!std::isfinite(v))
        return QStringLiteral("null");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// ---- gLabels templates -----------------------------------------------------------------

// A length as gLabels writes it: a number and a unit (points when none), in mm.
std::optional<double> glabelsLength(QStringView text) {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(pt|mm|cm|in|pc)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QStringView unit = m.capturedView(2);
    double mmPerUnit = 25.4 / 72.0;
    if (unit == QLatin1String("mm"))
        mmPerUnit = 1;
    else if (unit == QLatin1String("cm"))
        mmPerUnit = 10;
    else if (unit == QLatin1String("in"))
        mmPerUnit = 25.4;
    else if (unit == QLatin1String("pc"))
        mmPerUnit = 25.4 / 6.0;
    return value * mmPerUnit;
}

struct PaperSize {
    const char* name;
    double widthMm;
    double heightMm;
    bool named; // a paper of LabelStock::paper; the others are "custom"
};

// The gLabels paper names the templates use, at their exact sizes.
constexpr PaperSize kPapers[] = {
    {"A3", 297, 420, false},
    {"A4", kA4WidthMm, kA4HeightMm, true},
    {"A5", kA5WidthMm, kA5HeightMm, true},
    {"A6", 105, 148, false},
    {"B5", 176, 250, false},
    {"SRA3", 320, 450, false},
    {"US-Letter", kLetterWidthMm, kLetterHeightMm, true},
    {"US-Legal", 215.9, 355.6, false},
    {"US-Executive", 184.15, 266.7, false},
};

// "glabels-avery-l7160"
QString glabelsId(const QString& brand, const QString& part) {
    QString id = QStringLiteral("glabels-") + brand + QLatin1Char('-') + part;
    id = id.toLower();
    for (QChar& c : id) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            c = u'-';
    }
    return id;
}

// The attributes of one <Template> and of its label and layout, as read.
struct TemplateElement {
    QXmlStreamAttributes attributes;
    QXmlStreamAttributes rectangle;
    QXmlStreamAttributes layout;
    int rectangles = 0;
    int otherShapes = 0;
    int layouts = 0; // of the rectangle
};

// The stock a template describes, or nothing when it is not one we print on.
std::optional<LabelStock> stockFromTemplate(const TemplateElement& t) {
    if (t.rectangles != 1 || t.otherShapes != 0 || t.layouts != 1)
        return std::nullopt;
    const auto length = [](const QXmlStreamAttributes& a, QLatin1String name, double fallback,
                           bool& ok) -> double {
        if (!a.hasAttribute(name)) {
            if (std::isnan(fallback))
                ok = false;
            return fallback;
        }
        const std::optional<double> mm = glabelsLength(a.value(name));
        if (!mm)
            ok = false;
        return mm.value_or(0);
    };
    const auto count = [](const QXmlStreamAttributes& a, QLatin1String name, bool& ok) {
        bool converted = false;
        const int n = a.value(name).toInt(&converted);
        ok = ok && converted;
        return n;
    };
    constexpr double kRequired = std::numeric_limits<double>::quiet_NaN();

    LabelStock s;
    s.maker = t.attributes.value(QLatin1String("brand")).toString().trimmed();
    const QString part = t.attributes.value(QLatin1String("part")).toString().trimmed();
    if (s.maker.isEmpty() || part.isEmpty())
        return std::nullopt;
    s.id = glabelsId(s.maker, part);
    s.codes = QStringList{part};
    s.description = t.attributes.value(QLatin1String("_description")).toString();
    if (s.description.isEmpty())
        s.description = t.attributes.value(QLatin1String("description")).toString();

    bool ok = true;
    s.labelWidthMm = length(t.rectangle, QLatin1String("width"), kRequired, ok);
    s.labelHeightMm = length(t.rectangle, QLatin1String("height"), kRequired, ok);
    s.cornerRadiusMm = length(t.rectangle, QLatin1String("round"), 0, ok);
    s.columns = count(t.layout, QLatin1String("nx"), ok);
    s.rows = count(t.layout, QLatin1String("ny"), ok);
    s.leftMm = length(t.layout, QLatin1String("x0"), 0, ok);
    s.topMm = length(t.layout, QLatin1String("y0"), 0, ok);
    s.hPitchMm = length(t.layout, QLatin1String("dx"), 0, ok);
    s.vPitchMm = length(t.layout, QLatin1String("dy"), 0, ok);
    if (!ok)
        return std::nullopt;
    // A single column or row has no pitch of its own: templates write 0 for it.
    if (s.columns == 1 && s.hPitchMm < s.labelWidthMm)
        s.hPitchMm = s.labelWidthMm;
    if (s.rows == 1 && s.vPitchMm < s.labelHeightMm)
        s.vPitchMm = s.labelHeightMm;

    const QString size = t.attributes.value(QLatin1String("size")).toString();
    const bool rollTemplate = size.compare(QLatin1String("roll"), Qt::CaseInsensitive) == 0;
    bool known = false;
    for (const PaperSize& p : kPapers) {
        if (size.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            s.paper = p.named ? QString::fromLatin1(p.name) : QStringLiteral("custom");
            s.paperWidthMm = p.widthMm;
            s.paperHeightMm = p.heightMm;
            known = true;
        }
    }
    if (!known) {
        // "Other", "roll" and names we do not know: the template gives the size.
        s.paper = QStringLiteral("custom");
        s.paperWidthMm =
            length(t.attributes, QLatin1String("width"), rollTemplate ? 0 : kRequired, ok);
        s.paperHeightMm =
            length(t.attributes, QLatin1String("height"), rollTemplate ? 0 : kRequired, ok);
        if (!ok)
            return std::nullopt;
    }

    // A label alone on a page of its size is fed from a roll (Dymo, Brother printers).
    constexpr double kSameMm = 0.05;
    const bool fillsPage = s.columns == 1 && s.rows == 1 && std::abs(s.leftMm) < kSameMm &&
                           std::abs(s.topMm) < kSameMm &&
                           std::abs(s.paperWidthMm - s.labelWidthMm) < kSameMm &&
                           std::abs(s.paperHeightMm - s.labelHeightMm) < kSameMm;
    if (rollTemplate || (!known && fillsPage)) {
        if (s.columns != 1 || s.rows != 1)
            return std::nullopt;
        s.paper = QStringLiteral("roll");
        s.roll = true;
        s.paperWidthMm = s.hPitchMm = s.labelWidthMm;
        s.paperHeightMm = s.vPitchMm = s.labelHeightMm;
        s.leftMm = s.topMm = 0;
    }
    if (!stockProblem(s).isEmpty())
        return std::nullopt;
    return s;
}

// The maker as the catalogues compare it: Avery sells in Germany as Avery Zweckform.
QString makerKey(const QString& maker) {
    const QString m = maker.trimmed().toLower();
    if (m == QLatin1String("avery zweckform") || m == QLatin1String("zweckform"))
        return QStringLiteral("avery");
    return m;
}

QString makerCodeKey(const QString& maker, const QString& code) {
    return makerKey(maker) + QLatin1Char('\n') + code.trimmed().toLower();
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
    if (!w.inches && !w.millimetres && w.a == std::floor(w.a) && w.b == std::floor(w.b) &&
        w.a <= kLargestGrid && w.b <= kLargestGrid)
        return !s.roll && s.columns == int(w.a) && s.rows == int(w.b);
    return false;
}

// Whether `word` starts one of the words of `field`: "herma" is in "Herma", not in "Thermal".
bool startsAWord(const QString& field, const QString& word) {
    for (qsizetype at = field.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = field.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !field.at(at - 1).isLetterOrNumber())
            return true;
    }
    return false;
}

bool wordMatches(const LabelStock& s, const QString& word) {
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
    for (int i = 0; i < products.size(); ++i) {
        QString error;
        if (!products.at(i).isObject()) {
            error = QStringLiteral("product %1: not an object").arg(i + 1);
        } else {
            const QJsonObject o = products.at(i).toObject();
            LabelStock s = productFromObject(o, error);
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

StockReadResult readGlabelsTemplates(const QByteArray& xml) {
    StockReadResult result;
    if (xml.size() > kTemplateFileLimit) {
        result.error = QStringLiteral("the template file is larger than %1 MB")
                           .arg(kTemplateFileLimit / (1024 * 1024));
        return result;
    }
    struct Alias {
        QString brand;
        QString part;
        QString equiv;
    };
    std::vector<Alias> aliases;
    std::vector<LabelStock> stock;
    QSet<QString> ids;

    QXmlStreamReader reader(xml);
    int depth = 0;
    int templates = 0;
    int templateDepth = 0; // of the open <Template>, 0 when none is
    int rectangleDepth = 0;
    TemplateElement current;
    const auto fail = [&](const QString& why) {
        result.error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(why);
        return result;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("document type declarations are not accepted"));
        if (token == QXmlStreamReader::EntityReference)
            return fail(QStringLiteral("entity references are not accepted"));
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth > kMaxXmlDepth)
                return fail(QStringLiteral("elements nested more than %1 deep").arg(kMaxXmlDepth));
            const QStringView name = reader.name();
            if (depth == 1) {
                if (name != QLatin1String("Glabels-templates"))
                    return fail(QStringLiteral("not a gLabels template file"));
            } else if (depth == 2 && name == QLatin1String("Template")) {
                if (++templates > kMaxTemplates)
                    return fail(QStringLiteral("more than %1 templates").arg(kMaxTemplates));
                templateDepth = depth;
                current = TemplateElement{};
                current.attributes = reader.attributes();
            } else if (templateDepth && depth == templateDepth + 1 &&
                       name.startsWith(QLatin1String("Label-"))) {
                if (name == QLatin1String("Label-rectangle")) {
                    ++current.rectangles;
                    current.rectangle = reader.attributes();
                    rectangleDepth = depth;
                } else {
                    ++current.otherShapes;
                }
            } else if (rectangleDepth && depth == rectangleDepth + 1 &&
                       name == QLatin1String("Layout")) {
                ++current.layouts;
                current.layout = reader.attributes();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == rectangleDepth)
                rectangleDepth = 0;
            if (depth == templateDepth) {
                templateDepth = 0;
                const QXmlStreamAttributes& a = current.attributes;
                if (a.hasAttribute(QLatin1String("equiv"))) {
                    aliases.push_back({a.value(QLatin1String("brand")).toString().trimmed(),
                                       a.value(QLatin1String("part")).toString().trimmed(),
                                       a.value(QLatin1String("equiv")).toString().trimmed()});
                } else if (std::optional<LabelStock> s = stockFromTemplate(current)) {
                    if (!ids.contains(s->id)) {
                        ids.insert(s->id);
                        stock.push_back(std::move(*s));
                    }
                }
            }
            --depth;
        }
    }
    if (reader.hasError())
        return fail(reader.errorString());

    // An alias names another part of its brand, which may itself be an alias: a few passes.
    QHash<QString, std::size_t> byCode;
    for (std::size_t i = 0; i < stock.size(); ++i)
        byCode.insert(makerCodeKey(stock[i].maker, stock[i].codes.front()), i);
    for (bool added = true; added && !aliases.empty();) {
        added = false;
        for (auto it = aliases.begin(); it != aliases.end();) {
            const auto found = byCode.constFind(makerCodeKey(it->brand, it->equiv));
            if (found == byCode.constEnd() || it->part.isEmpty()) {
                ++it;
                continue;
            }
            LabelStock& s = stock[*found];
            if (!s.codes.contains(it->part, Qt::CaseInsensitive))
                s.codes.append(it->part);
            byCode.insert(makerCodeKey(it->brand, it->part), *found);
            it = aliases.erase(it);
            added = true;
        }
    }
    result.stock = std::move(stock);
    return result;
}

const StockCatalogue& StockCatalogue::installed() {
    static const StockCatalogue catalogue =
        load(platform::appFile(QStringLiteral("label_stock.json")), glabelsTemplateFolder());
    return catalogue;
}

StockCatalogue StockCatalogue::load(const QString& catalogueFile, const QString& glabelsFolder) {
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

    QSet<QString> ids;
    QSet<QString> ourCodes;
    for (const LabelStock& s : all) {
        ids.insert(s.id);
        for (const QString& code : s.codes)
            ourCodes.insert(makerCodeKey(s.maker, code));
    }
    const QString folder = glabelsFolder.isEmpty() ? glabelsTemplateFolder() : glabelsFolder;
    const QDir dir(folder);
    if (!folder.isEmpty() && dir.exists()) {
        const QStringList files = dir.entryList({QStringLiteral("*-templates.xml")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : files) {
            if (!readFile(dir.filePath(name), kTemplateFileLimit, bytes))
                continue;
            StockReadResult theirs = readGlabelsTemplates(bytes);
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
    static const QRegularExpression spacedUnit(QStringLiteral("(\\d)\\s+(mm|in|inch|inches)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString joined = text.toLower();
    joined.replace(spacedBy, QStringLiteral("\\1\\2"));
    joined.replace(spacedUnit, QStringLiteral("\\1\\2"));
    const QStringList words = joined.split(space, Qt::SkipEmptyParts);

    std::vector<const LabelStock*> found;
    for (const LabelStock& s : m_stock) {
        const bool all = std::all_of(words.cbegin(), words.cend(),
                                     [&](const QString& w) { return wordMatches(s, w); });
        if (all)
            found.push_back(&s);
    }
    return found;
}

QString glabelsTemplateFolder() {
    // Tests point it at a folder of their own.
    if (qEnvironmentVariableIsSet("QUILLMARK_GLABELS_TEMPLATES"))
        return qEnvironmentVariable("QUILLMARK_GLABELS_TEMPLATES");
    return QStringLiteral("/usr/share/libglabels-3.0/templates");
}

} // namespace printing
