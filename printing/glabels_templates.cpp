// Reading the gLabels template files (XML): the label sheets of the glabels-data package,
// read with the care every outside file gets.

#include "printing/label_stock.h"
#include "printing/stock_keys.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace printing {

namespace {

using stock_keys::makerCodeKey;

// Template files nest four elements deep and hold a few hundred templates.
constexpr int kMaxXmlDepth = 16;
// Counted as each <Template> opens at depth 2. Reading stops with an error once the count goes
// past this.
constexpr int kMaxTemplates = 10000;

// ---- gLabels templates -----------------------------------------------------------------

// A length as gLabels writes it: a number and a unit (points when none), in mm.
std::optional<double> glabelsLength(QStringView text) {
    // Accepts an optional sign, digits with an optional fraction or a fraction with a leading dot,
    // an optional exponent, and an optional unit, with whitespace around them. Anything else is
    // refused. The pattern is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(pt|mm|cm|in|pc)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = m.captured(1).toDouble(&ok);
    // A number too large for a double is refused along with text that does not convert.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const QStringView unit = m.capturedView(2);
    // With no unit the value is in points. For example, "72" gives 25.4 mm, and so does "6pc".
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
    // Lower-cased, with every character outside a–z and 0–9 turned into a hyphen. Parts that
    // differ only in case or punctuation therefore share an id, and the reader keeps only the
    // first template with a given id.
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
    // The counts let stockFromTemplate refuse templates with several labels, non-rectangular
    // labels or several layouts.
    int rectangles = 0;
    int otherShapes = 0;
    int layouts = 0; // of the rectangle
};

// The stock a template describes, or nothing when it is not one we print on.
std::optional<LabelStock> stockFromTemplate(const TemplateElement& t) {
    // Only a template with exactly one rectangular label, no other shapes and exactly one layout
    // yields stock.
    if (t.rectangles != 1 || t.otherShapes != 0 || t.layouts != 1)
        return std::nullopt;
    // A missing attribute gives the fallback; a NaN fallback marks the attribute as required, so
    // its absence clears ok. A value that does not parse also clears ok and yields 0. ok is only
    // ever cleared, so one failure rejects the whole template.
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
    // A missing or non-integer count fails toInt's conversion and clears ok.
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
    // The part becomes the stock's first code. Alias parts are appended to codes after reading.
    s.id = glabelsId(s.maker, part);
    s.codes = QStringList{part};
    // _description is used first; the plain description is the fallback.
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
    // Names match without regard to case. Named papers keep their gLabels name; the others become
    // "custom" but keep their exact size.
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
        // A roll template may omit its page size and gets 0; any other unknown size must give both
        // width and height.
        s.paperWidthMm =
            length(t.attributes, QLatin1String("width"), rollTemplate ? 0 : kRequired, ok);
        s.paperHeightMm =
            length(t.attributes, QLatin1String("height"), rollTemplate ? 0 : kRequired, ok);
        if (!ok)
            return std::nullopt;
    }

    // A label alone on a page of its size is fed from a roll (Dymo, Brother printers).
    constexpr double kSameMm = 0.05;
    // True when one label stands at the page's origin and matches the page's size to within 0.05
    // mm.
    const bool fillsPage = s.columns == 1 && s.rows == 1 && std::abs(s.leftMm) < kSameMm &&
                           std::abs(s.topMm) < kSameMm &&
                           std::abs(s.paperWidthMm - s.labelWidthMm) < kSameMm &&
                           std::abs(s.paperHeightMm - s.labelHeightMm) < kSameMm;
    // Only unknown page sizes become rolls by filling the page, so a named paper holding one
    // full-page label stays a sheet. A roll template with more than one label is refused.
    if (rollTemplate || (!known && fillsPage)) {
        if (s.columns != 1 || s.rows != 1)
            return std::nullopt;
        s.paper = QStringLiteral("roll");
        s.roll = true;
        // On a roll, the page and the pitch take the label's size and the offsets become 0,
        // whatever the template said.
        s.paperWidthMm = s.hPitchMm = s.labelWidthMm;
        s.paperHeightMm = s.vPitchMm = s.labelHeightMm;
        s.leftMm = s.topMm = 0;
    }
    // Anything stockProblem objects to drops the template without an error.
    if (!stockProblem(s).isEmpty())
        return std::nullopt;
    return s;
}

} // namespace

// On any failure the result carries only the error; the stock read so far is not returned.
StockReadResult readGlabelsTemplates(const QByteArray& xml) {
    StockReadResult result;
    // The size is checked before any parsing.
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
    // templateDepth and rectangleDepth are nonzero only while those elements are open, so Label-*
    // and Layout elements count only as direct children of them.
    int templateDepth = 0; // of the open <Template>, 0 when none is
    int rectangleDepth = 0;
    TemplateElement current;
    const auto fail = [&](const QString& why) {
        result.error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(why);
        return result;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Document type declarations and entity references are refused outright, so no entity is
        // ever expanded.
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("document type declarations are not accepted"));
        if (token == QXmlStreamReader::EntityReference)
            return fail(QStringLiteral("entity references are not accepted"));
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth > kMaxXmlDepth)
                return fail(QStringLiteral("elements nested more than %1 deep").arg(kMaxXmlDepth));
            const QStringView name = reader.name();
            // The root element must be Glabels-templates.
            if (depth == 1) {
                if (name != QLatin1String("Glabels-templates"))
                    return fail(QStringLiteral("not a gLabels template file"));
            } else if (depth == 2 && name == QLatin1String("Template")) {
                if (++templates > kMaxTemplates)
                    return fail(QStringLiteral("more than %1 templates").arg(kMaxTemplates));
                templateDepth = depth;
                // A fresh element for each template, so counts and attributes do not carry over
                // from the one before.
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
            // An end tag at the rectangle's depth closes the rectangle; at the template's depth it
            // finishes the template.
            if (depth == rectangleDepth)
                rectangleDepth = 0;
            if (depth == templateDepth) {
                templateDepth = 0;
                const QXmlStreamAttributes& a = current.attributes;
                // A template with an equiv attribute becomes an alias, whatever else it contains,
                // and is resolved after reading.
                if (a.hasAttribute(QLatin1String("equiv"))) {
                    aliases.push_back({a.value(QLatin1String("brand")).toString().trimmed(),
                                       a.value(QLatin1String("part")).toString().trimmed(),
                                       a.value(QLatin1String("equiv")).toString().trimmed()});
                } else if (std::optional<LabelStock> s = stockFromTemplate(current)) {
                    // The first template with a given id wins; later ones with the same id are
                    // skipped.
                    if (!ids.contains(s->id)) {
                        ids.insert(s->id);
                        stock.push_back(std::move(*s));
                    }
                }
            }
            // depth drops only after the checks above, so during them it still equals the closing
            // element's depth.
            --depth;
        }
    }
    // Malformed XML ends reading with the reader's own message and its line.
    if (reader.hasError())
        return fail(reader.errorString());

    // An alias names another part of its brand, which may itself be an alias: a few passes.
    QHash<QString, std::size_t> byCode;
    // Stock is indexed by maker and first code, which is the template's own part.
    for (std::size_t i = 0; i < stock.size(); ++i)
        byCode.insert(makerCodeKey(stock[i].maker, stock[i].codes.front()), i);
    // Passes repeat while any alias resolves. For example, if C (equiv B) comes before B (equiv
    // A), the first pass skips C and resolves B, and the second pass resolves C. Aliases still
    // unresolved when a pass adds nothing are dropped.
    for (bool added = true; added && !aliases.empty();) {
        added = false;
        for (auto it = aliases.begin(); it != aliases.end();) {
            const auto found = byCode.constFind(makerCodeKey(it->brand, it->equiv));
            if (found == byCode.constEnd() || it->part.isEmpty()) {
                ++it;
                continue;
            }
            // A copy: inserting may grow the table, which would free the value `found` reads.
            const std::size_t index = *found;
            LabelStock& s = stock[index];
            // A part already listed, ignoring case, is not added twice.
            if (!s.codes.contains(it->part, Qt::CaseInsensitive))
                s.codes.append(it->part);
            // Registering the alias's own part lets later aliases name it as their equiv.
            byCode.insert(makerCodeKey(it->brand, it->part), index);
            it = aliases.erase(it);
            added = true;
        }
    }
    result.stock = std::move(stock);
    return result;
}

QString glabelsTemplateFolder() {
    // Tests point it at a folder of their own.
    if (qEnvironmentVariableIsSet("QUILLMARK_GLABELS_TEMPLATES"))
        return qEnvironmentVariable("QUILLMARK_GLABELS_TEMPLATES");
    // Used when the environment variable is not set.
    return QStringLiteral("/usr/share/libglabels-3.0/templates");
}

} // namespace printing
