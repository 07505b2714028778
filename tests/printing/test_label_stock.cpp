/*
 * Tests the label stock model, the JSON catalogue of products, the gLabels template reader, and
 * the catalogue that joins them and answers searches. Small helpers build fixtures: shippedStock
 * reads the catalogue from the source tree, a4Sheet gives a printable 3 x 7 A4 sheet that the
 * problem and round-trip tests alter, and productJson gives a product object as text that the
 * refusal tests edit by plain substring replacement. sameProduct matches products across
 * catalogues by maker key and any shared code, and the installed-data tests use it to pair ours
 * with gLabels' own. Tests on the installed gLabels data skip when its folder is absent, and one
 * catalogue test sets and then clears an environment variable, so the order of its steps matters.
 */
#include "printing/label_stock.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace printing;

// Texts in failure messages as text.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The source-folder macro is pasted onto the literal at compile time, so the tests always read the
// catalogue file kept beside the code rather than any copy elsewhere.
const QString kShippedCatalogue =
    QStringLiteral(QUILLMARK_SOURCE_DIR "/resources/label_stock.json");
// The default template folder; the installed-data tests read it directly, and
// glabelsTemplateFolder is expected to return it once the override variable is cleared.
const QString kGlabelsFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

// A file that cannot be opened comes back as an empty array rather than an error here, so a
// missing file reaches the readers as empty input and fails through their own checks.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test records
// the failure but carries on. Truncate makes a rewrite replace the old contents instead of
// overwriting their start.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// EXPECT rather than ASSERT because gtest's ASSERT needs a void function; on a read error the test
// is marked failed and whatever products were read are still returned.
std::vector<LabelStock> shippedStock() {
    const StockReadResult r = readStockCatalogue(readAll(kShippedCatalogue));
    EXPECT_EQ(r.error, QString());
    return r.stock;
}

// Returns a pointer into the caller's vector, valid only while that vector lives unchanged; the id
// comparison is exact and case-sensitive, the first match wins, and nullptr means no product has
// that id.
const LabelStock* byId(const std::vector<LabelStock>& stock, const QString& id) {
    for (const LabelStock& s : stock) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

// Keeps the search order, so the comparisons with QStringList in the search test check which
// products are found and also their order.
QStringList ids(const std::vector<const LabelStock*>& found) {
    QStringList out;
    for (const LabelStock* s : found)
        out.append(s->id);
    return out;
}

// A sheet whose labels sit centred on A4: 7.21 + 2 x 66.04 + 63.5 = 202.79, leaving 7.21 mm on the
// right, and 15.15 + 7 x 38.1 = 281.85, leaving 15.15 mm below. The problem rows push one value
// past these edges, e.g. leftMm 15 ends the row at 210.58 mm and 8 rows end at 319.95 mm, both off
// the paper.
LabelStock a4Sheet() {
    LabelStock s;
    s.id = QStringLiteral("test");
    s.paper = QStringLiteral("A4");
    s.paperWidthMm = kA4WidthMm;
    s.paperHeightMm = kA4HeightMm;
    s.labelWidthMm = 63.5;
    s.labelHeightMm = 38.1;
    s.columns = 3;
    s.rows = 7;
    s.leftMm = 7.21;
    s.topMm = 15.15;
    s.hPitchMm = 66.04;
    s.vPitchMm = 38.1;
    return s;
}

// The extra text is pasted just before the closing brace, so it must begin with a comma. The
// refusal tests edit this text by exact substring, e.g. "\"rows\": 8,", so changing its spacing
// would make a replace match nothing and the row would test the unedited product. Its numbers fit
// A4 exactly: 3 x 70 = 210 wide and 0.5 + 8 x 37 = 296.5 of 297 high, so topMm 2 reaches 298 and
// leaves the paper.
QByteArray productJson(const char* id, const char* extra = "") {
    return QByteArray(R"({"id": ")") + id +
           R"(", "maker": "Acme", "codes": ["A1"], "description": "",
        "paper": "A4", "paperWidthMm": 210, "paperHeightMm": 297, "labelWidthMm": 70,
        "labelHeightMm": 37, "cornerRadiusMm": 0, "columns": 3, "rows": 8, "leftMm": 0,
        "topMm": 0.5, "hPitchMm": 70, "vPitchMm": 37)" +
           extra + "}";
}

// The maker as both catalogues name it: Avery's German products say Zweckform.
QString makerKey(const QString& maker) {
    // Lower-cases the name and folds any name containing "zweckform" onto "avery", so "Avery
    // Zweckform" and "Avery" give the same key while "Herma" stays "herma".
    const QString m = maker.toLower();
    return m.contains(QLatin1String("zweckform")) ? QStringLiteral("avery") : m;
}

// Two products match when their maker keys agree and any code of one appears in the other ignoring
// case, e.g. "l7160" matches "L7160"; a product without codes never matches anything.
bool sameProduct(const LabelStock& a, const LabelStock& b) {
    if (makerKey(a.maker) != makerKey(b.maker))
        return false;
    for (const QString& code : a.codes) {
        if (b.codes.contains(code, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// ---- The stock model --------------------------------------------------------------------

TEST(LabelStockModel, PaperSizesAreExact) {
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so the Letter sizes must equal the
    // inch products 215.9 and 279.4 mm to full double precision.
    EXPECT_DOUBLE_EQ(kLetterWidthMm, 8.5 * 25.4);
    EXPECT_DOUBLE_EQ(kLetterHeightMm, 11 * 25.4);
    EXPECT_EQ(kA4WidthMm, 210);
    EXPECT_EQ(kA4HeightMm, 297);
    EXPECT_EQ(kA5WidthMm, 148);
    EXPECT_EQ(kA5HeightMm, 210);
}

// The expected last label is the first moved by (columns - 1) horizontal pitches and (rows - 1)
// vertical pitches: for the 3 x 7 sheet that is 2 x 66.04 and 6 x 38.1, for the A5 sheet 2 x 70 =
// 140 and 3 x 37 = 111.
TEST(LabelStockModel, FirstAndLastLabelOfPresets) {
    const std::vector<LabelStock> stock = shippedStock();
    const struct {
        const char* id;
        QRectF first;
        QRectF last;
    } rows[] = {
        {"avery-l7160",
         {7.21, 15.15, 63.5, 38.1},
         {7.21 + 2 * 66.04, 15.15 + 6 * 38.1, 63.5, 38.1}},
        {"avery-5160",
         {4.7625, 12.7, 66.675, 25.4},
         {4.7625 + 2 * 69.85, 12.7 + 9 * 25.4, 66.675, 25.4}},
        {"zweckform-4781", {8, 21.15, 97, 42.3}, {105, 21.15 + 5 * 42.3, 97, 42.3}},
        {"generic-a5-3x4", {0, 0, 70, 37}, {140, 111, 70, 37}},
        {"avery-l7651", {4.75, 10.7, 38.1, 21.2}, {4.75 + 4 * 40.64, 10.7 + 12 * 21.2, 38.1, 21.2}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const LabelStock* s = byId(stock, QString::fromLatin1(r.id));
        ASSERT_NE(s, nullptr);
        const QRectF first = s->labelRectMm(0);
        // labelsPerSheet() - 1 is the index of the bottom right label, the one furthest from the
        // first on both axes.
        const QRectF last = s->labelRectMm(s->labelsPerSheet() - 1);
        // A tolerance of 1e-9 mm means any rounding of the positions or sizes would fail, not only
        // a wrong pitch.
        for (auto [got, want] : {std::pair{first, r.first}, std::pair{last, r.last}}) {
            EXPECT_NEAR(got.x(), want.x(), 1e-9);
            EXPECT_NEAR(got.y(), want.y(), 1e-9);
            EXPECT_NEAR(got.width(), want.width(), 1e-9);
            EXPECT_NEAR(got.height(), want.height(), 1e-9);
        }
    }
}

TEST(LabelStockModel, Roll) {
    // A roll is one label on a page of its own size, so its only label sits at the origin and
    // fills the 62 x 29 mm page.
    const LabelStock roll = rollStock(62, 29);
    EXPECT_TRUE(roll.roll);
    EXPECT_EQ(roll.labelsPerSheet(), 1);
    EXPECT_EQ(roll.labelRectMm(0), QRectF(0, 0, 62, 29));
    EXPECT_EQ(stockProblem(roll), QString());
    EXPECT_EQ(roll.summary(), QStringLiteral("62 x 29 mm, roll"));
    // Being 62 mm wide and 29 mm high, this roll is expected to report itself as landscape.
    EXPECT_TRUE(roll.landscape());
}

// Each row starts from a fresh printable sheet, changes one thing through a capture-less lambda
// turned into a plain function pointer, and checks that stockProblem's text contains the given
// part.
TEST(LabelStockModel, Problems) {
    const struct {
        const char* what;
        void (*change)(LabelStock&);
        const char* problem; // part of the text, "" when printable
    } rows[] = {
        {"Avery L7160", [](LabelStock&) {}, ""},
        {"pitch rounded by the maker", [](LabelStock& s) { s.leftMm = 7.25; }, ""},
        {"no columns", [](LabelStock& s) { s.columns = 0; }, "no labels"},
        {"too many rows",
         [](LabelStock& s) {
             // The pitch and height shrink to 1 mm so that only the count can fail: 15.15 + 201 x
             // 1 = 216.15 mm still fits on the 297 mm page.
             s.rows = 201;
             s.vPitchMm = 1;
             s.labelHeightMm = 1;
         },
         "too many"},
        {"label of no size", [](LabelStock& s) { s.labelWidthMm = 0.5; }, "smaller than 1 mm"},
        {"no paper", [](LabelStock& s) { s.paperHeightMm = 0; }, "paper size"},
        {"paper of 3 m", [](LabelStock& s) { s.paperHeightMm = 3000; }, "paper size"},
        {"not a number", [](LabelStock& s) { s.topMm = std::nan(""); }, "not a number"},
        {"infinite", [](LabelStock& s) { s.hPitchMm = INFINITY; }, "not a number"},
        {"row overlaps", [](LabelStock& s) { s.hPitchMm = 60; }, "labels of a row overlap"},
        {"column overlaps", [](LabelStock& s) { s.vPitchMm = 38; }, "labels of a column overlap"},
        {"off the right edge", [](LabelStock& s) { s.leftMm = 15; }, "do not lie on the paper"},
        {"off the bottom", [](LabelStock& s) { s.rows = 8; }, "do not lie on the paper"},
        {"left of the paper", [](LabelStock& s) { s.leftMm = -1; }, "do not lie on the paper"},
        {"corner radius too big", [](LabelStock& s) { s.cornerRadiusMm = 20; }, "corner radius"},
        {"negative corner radius", [](LabelStock& s) { s.cornerRadiusMm = -1; }, "corner radius"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        LabelStock s = a4Sheet();
        r.change(s);
        const QString problem = stockProblem(s);
        // An empty expected text means the changed sheet must still print: moving leftMm to 7.25
        // keeps the row ending at 202.83 mm, inside the paper.
        if (*r.problem == 0)
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QLatin1String(r.problem))) << problem.toStdString();
    }
}

// ---- The catalogue file -----------------------------------------------------------------

TEST(LabelStockFile, RoundTrip) {
    // The odd product carries a quote, a backslash, a non-ASCII letter, a newline code and values
    // without short decimals, such as 200 / 3 and 0.1 + 0.2, which is 0.30000000000000004 in
    // doubles. EXPECT_EQ on the whole product then demands every double and text come back
    // exactly, so the writer must emit enough digits and escape each character.
    LabelStock odd = a4Sheet();
    odd.id = QStringLiteral("odd \"one\"");
    odd.maker = QStringLiteral("Zweckform\\Ä");
    odd.codes = {QStringLiteral("L7160"), QStringLiteral("J8160"), QStringLiteral("\n")};
    odd.description = QStringLiteral("thirds: ½");
    // The row still fits: 0.3 + 2 x 66.667 + 63.667 comes to about 197 mm of the 210 mm paper, so
    // stockProblem passes before the round trip is tried.
    odd.labelWidthMm = 200.0 / 3.0 - 3;
    odd.hPitchMm = 200.0 / 3.0;
    odd.leftMm = 0.1 + 0.2;
    odd.cornerRadiusMm = 1e-7;
    // A roll stripped of its codes checks that an empty list survives the trip instead of coming
    // back missing or refused.
    LabelStock noCodes = rollStock(101.6, 152.4);
    noCodes.codes.clear();
    const std::vector<LabelStock> rows = {a4Sheet(), odd, noCodes};
    for (const LabelStock& s : rows) {
        SCOPED_TRACE(s.id.toStdString());
        ASSERT_EQ(stockProblem(s), QString());
        const QByteArray json = stockJson(s);
        QString error;
        const std::optional<LabelStock> back = stockFromJson(json, &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(*back, s);
        EXPECT_EQ(error, QString());
    }
    // Without an error pointer stockFromJson returns only the optional, compared here with each
    // shipped product after writing it out.
    for (const LabelStock& s : shippedStock())
        EXPECT_EQ(stockFromJson(stockJson(s)), s) << s.id.toStdString();

    // The keys in the catalogue's order, one a line.
    const QByteArray json = stockJson(a4Sheet());
    // Each key must appear, on its own line after a newline and four spaces, no earlier than the
    // one before it; a key that is absent gives -1 from indexOf, which is below every bound and
    // fails.
    qsizetype at = 0;
    for (const char* key : {"id", "maker", "codes", "description", "paper", "paperWidthMm",
                            "paperHeightMm", "labelWidthMm", "labelHeightMm", "cornerRadiusMm",
                            "columns", "rows", "leftMm", "topMm", "hPitchMm", "vPitchMm", "roll"}) {
        const qsizetype found = json.indexOf(QByteArray("\n    \"") + key + "\": ");
        EXPECT_GT(found, at - 1) << key;
        at = found;
    }
    // 66.04 must be written in its shortest form followed by a comma, so exact round-tripping must
    // not come from printing long digit strings.
    EXPECT_TRUE(json.contains("\"hPitchMm\": 66.04,")) << json.toStdString();
}

// The kept counts show that a bad product is dropped while the others still read, as in the
// duplicate row keeping products 1 and 2, whereas broken JSON or a top level that is not a list
// keeps nothing. Products are numbered from 1, and the id follows in parentheses once it is known.
TEST(LabelStockFile, ProductsRefused) {
    const struct {
        const char* what;
        QByteArray json;
        const char* error;
        size_t kept; // products still read
    } rows[] = {
        {"not JSON", "[{\"id\": ", "not JSON", 0},
        {"not a list", productJson("a"), "not a list of products", 0},
        {"not an object", "[" + productJson("a") + ", 3]", "product 2: not an object", 1},
        {"missing field", "[" + productJson("a").replace("\"rows\": 8,", "") + "]",
         "product 1 (a): the field \"rows\" is missing", 0},
        {"missing id", "[" + productJson("a").replace("\"id\": \"a\",", "") + "]",
         "product 1: the field \"id\" is missing", 0},
        {"empty id", "[" + productJson("") + "]", "the id is empty", 0},
        {"number as text",
         "[" + productJson("a").replace("\"columns\": 3", "\"columns\": \"3\"") + "]",
         "product 1 (a): the field \"columns\" is not a number", 0},
        {"fractional rows", "[" + productJson("a").replace("\"rows\": 8", "\"rows\": 7.5") + "]",
         "the field \"rows\" is not a whole number", 0},
        {"codes as text", "[" + productJson("a").replace("[\"A1\"]", "\"A1\"") + "]",
         "the field \"codes\" is not a list of texts", 0},
        {"a code as number", "[" + productJson("a").replace("[\"A1\"]", "[\"A1\", 2]") + "]",
         "the field \"codes\" is not a list of texts", 0},
        {"roll as text", "[" + productJson("a", ", \"roll\": \"yes\"") + "]",
         "the field \"roll\" is not true or false", 0},
        {"duplicate id",
         "[" + productJson("a") + ", " + productJson("b") + ", " + productJson("a") + "]",
         "product 3 (a): the id is also product 1's", 2},
        {"overlapping labels",
         "[" + productJson("a").replace("\"hPitchMm\": 70", "\"hPitchMm\": 69") + "]",
         "product 1 (a): the labels of a row overlap", 0},
        {"off the paper",
         "[" + productJson("b") + ", " +
             productJson("a").replace("\"topMm\": 0.5", "\"topMm\": 2") + "]",
         "product 2 (a): the labels do not lie on the paper", 1},
        {"too big", "[" + QByteArray(5 * 1024 * 1024, ' ') + "]", "larger than", 0},
    };
    // The expected error is only a part of the message, so the full text may carry more around it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const StockReadResult result = readStockCatalogue(r.json);
        EXPECT_TRUE(result.error.contains(QLatin1String(r.error))) << result.error.toStdString();
        EXPECT_EQ(result.stock.size(), r.kept);
    }

    // stockFromJson reads a single object: a list is refused with this exact text, and the
    // per-product checks report without the "product N" prefix.
    QString error;
    EXPECT_FALSE(stockFromJson("[" + productJson("a") + "]", &error));
    EXPECT_EQ(error, QStringLiteral("not a product (a JSON object)"));
    EXPECT_FALSE(
        stockFromJson(productJson("a").replace("\"hPitchMm\": 70", "\"hPitchMm\": 69"), &error));
    EXPECT_EQ(error, QStringLiteral("the labels of a row overlap"));
}

// ---- The catalogue we ship --------------------------------------------------------------

TEST(LabelStockShipped, PresetProducts) {
    // Each preset is compared whole with EXPECT_EQ, so a changed or extra field fails; only the
    // description is taken from the product read, and it is checked separately for one product
    // below. The roll flag is left at its default, so all these presets must be sheets.
    const std::vector<LabelStock> stock = shippedStock();
    const struct {
        const char* id;
        const char* maker;
        QStringList codes;
        const char* paper;
        double paperW, paperH, w, h, r;
        int columns, rows;
        double left, top, hPitch, vPitch;
    } rows[] = {
        {"zweckform-4781",
         "Avery Zweckform",
         {"4781"},
         "A4",
         210,
         297,
         97,
         42.3,
         0,
         2,
         6,
         8,
         21.15,
         97,
         42.3},
        {"avery-l7163",
         "Avery",
         {"L7163", "J8163"},
         "A4",
         210,
         297,
         99.1,
         38.1,
         1.5,
         2,
         7,
         4.65,
         15.15,
         101.6,
         38.1},
        {"avery-l7160",
         "Avery",
         {"L7160", "J8160"},
         "A4",
         210,
         297,
         63.5,
         38.1,
         1.5,
         3,
         7,
         7.21,
         15.15,
         66.04,
         38.1},
        {"zweckform-3474",
         "Avery Zweckform",
         {"3474"},
         "A4",
         210,
         297,
         70,
         37,
         0,
         3,
         8,
         0,
         0.5,
         70,
         37},
        {"herma-4098",
         "Herma",
         {"4098"},
         "A4",
         210,
         297,
         63.5,
         29.6,
         0,
         3,
         9,
         7.25,
         15.3,
         66,
         29.6},
        {"rayfilm-0234",
         "Rayfilm",
         {"R0234", "0234"},
         "A4",
         210,
         297,
         48.5,
         31.2,
         0,
         4,
         9,
         8,
         8.1,
         48.5,
         31.2},
        {"avery-l7651",
         "Avery",
         {"L7651", "J8651"},
         "A4",
         210,
         297,
         38.1,
         21.2,
         1.5,
         5,
         13,
         4.75,
         10.7,
         40.64,
         21.2},
        {"generic-a5-3x4", "Generic", {"A5 3x4"}, "A5", 210, 148, 70, 37, 0, 3, 4, 0, 0, 70, 37},
        {"onlinelabels-ol975",
         "Online Labels",
         {"OL975"},
         "US-Letter",
         215.9,
         279.4,
         38.1,
         25.4,
         0,
         5,
         10,
         12.7,
         12.7,
         38.1,
         25.4},
        {"avery-5160",
         "Avery",
         {"5160", "5260", "8160"},
         "US-Letter",
         215.9,
         279.4,
         66.675,
         25.4,
         1.59,
         3,
         10,
         4.7625,
         12.7,
         69.85,
         25.4},
        {"onlinelabels-ol1905",
         "Online Labels",
         {"OL1905"},
         "US-Letter",
         215.9,
         279.4,
         44.45,
         31.75,
         3.17,
         4,
         8,
         11.9,
         12.7,
         49.2,
         31.75},
        {"avery-5163",
         "Avery",
         {"5163", "8163"},
         "US-Letter",
         215.9,
         279.4,
         101.6,
         50.8,
         3.17,
         2,
         5,
         4.1275,
         12.7,
         106.3625,
         50.8},
    };
    // On failure the product's JSON is printed, which shows every field at once instead of one
    // mismatch.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const LabelStock* s = byId(stock, QString::fromLatin1(r.id));
        ASSERT_NE(s, nullptr);
        LabelStock want;
        want.id = QString::fromLatin1(r.id);
        want.maker = QString::fromLatin1(r.maker);
        want.codes = r.codes;
        want.description = s->description;
        want.paper = QString::fromLatin1(r.paper);
        want.paperWidthMm = r.paperW;
        want.paperHeightMm = r.paperH;
        want.labelWidthMm = r.w;
        want.labelHeightMm = r.h;
        want.cornerRadiusMm = r.r;
        want.columns = r.columns;
        want.rows = r.rows;
        want.leftMm = r.left;
        want.topMm = r.top;
        want.hPitchMm = r.hPitch;
        want.vPitchMm = r.vPitch;
        EXPECT_EQ(*s, want) << stockJson(*s).toStdString();
    }
    // The A5 preset's paper is 210 wide and 148 high, which is the A5 page turned on its side,
    // matching this description.
    EXPECT_EQ(byId(stock, QStringLiteral("generic-a5-3x4"))->description,
              QStringLiteral("70 x 37 mm labels on an A5 sheet laid landscape"));
}

// Every shipped product must be printable, have a unique id, name a maker, list a code and carry a
// description; there must be at least 40 products and at least 12 of them rolls.
TEST(LabelStockShipped, EveryProductIsWhole) {
    const std::vector<LabelStock> stock = shippedStock();
    EXPECT_GE(stock.size(), 40u);
    QSet<QString> seen;
    int rolls = 0;
    for (const LabelStock& s : stock) {
        SCOPED_TRACE(s.id.toStdString());
        EXPECT_EQ(stockProblem(s), QString());
        EXPECT_FALSE(seen.contains(s.id));
        seen.insert(s.id);
        EXPECT_FALSE(s.maker.isEmpty());
        EXPECT_FALSE(s.codes.isEmpty());
        EXPECT_FALSE(s.description.isEmpty());
        // A roll's one label must fill the paper, so the centring check below has nothing to
        // measure and is skipped.
        if (s.roll) {
            ++rolls;
            EXPECT_EQ(s.paper, QStringLiteral("roll"));
            EXPECT_EQ(s.labelsPerSheet(), 1);
            EXPECT_EQ(s.labelRectMm(0), QRectF(0, 0, s.paperWidthMm, s.paperHeightMm));
            continue;
        }
        // Named papers must carry exactly the sizes of the constants, while any other paper name
        // is not checked here.
        if (s.paper == QLatin1String("A4")) {
            EXPECT_TRUE(s.paperWidthMm == kA4WidthMm && s.paperHeightMm == kA4HeightMm);
        } else if (s.paper == QLatin1String("US-Letter")) {
            EXPECT_TRUE(s.paperWidthMm == kLetterWidthMm && s.paperHeightMm == kLetterHeightMm);
        }
        // The makers centre their labels on the sheet: margins that differ are a typo.
        const QRectF last = s.labelRectMm(s.labelsPerSheet() - 1);
        // The left margin must equal the space right of the last label within 1 mm: for the L7160
        // sheet 210 - 202.79 = 7.21, the same as leftMm.
        EXPECT_NEAR(s.leftMm, s.paperWidthMm - last.right(), 1.0);
        EXPECT_NEAR(s.topMm, s.paperHeightMm - last.bottom(), 1.0);
    }
    EXPECT_GE(rolls, 12);
}

// ---- gLabels templates ------------------------------------------------------------------

namespace {

// A sample template file covering each case the reader must handle. A-101 and A-102 chain back to
// A-100 and become its extra codes, while brand Other's X, also pointing at A-100, is not added,
// nor is R-1, which points at a round label. The sizes mix mm, in, pt, pc, cm and a bare number,
// which the expected values read as points: height 72 becomes 25.4 mm. The last five templates are
// round, have two layouts, leave the paper, use an unknown unit or name an unknown paper, and none
// of them is read.
const QByteArray kTemplates = R"(<?xml version="1.0"?>
<Glabels-templates>
  <!-- a sheet in millimetres -->
  <Template brand="Acme" part="A-100" size="A4" _description="Address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="1.5mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="1mm"/>
      <Layout nx="3" ny="7" x0="7.21mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="A-102" equiv="A-101"/>
  <Template brand="Acme" part="A-101" equiv="A-100"/>
  <Template brand="Acme" part="R-1" equiv="Round 1"/>
  <Template brand="Other" part="X" equiv="A-100"/>
  <!-- inches, points and picas -->
  <Template brand="Acme" part="B 200" size="US-Letter" description="Inch labels">
    <Label-rectangle id="0" width="2.625in" height="72" round="9pt">
      <Layout nx="3" ny="10" x0="1.125pc" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <!-- a label alone on a page of its size: a roll -->
  <Template brand="Acme" part="C1" size="Other" width="144pt" height="2.54cm">
    <Label-rectangle id="0" width="144pt" height="1in">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="C2" size="roll" width="50mm">
    <Label-rectangle id="0" width="50mm" height="30mm" round="2mm">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="50mm" dy="30mm"/>
    </Label-rectangle>
  </Template>
  <!-- a paper of gLabels' own list that a stock gives by size -->
  <Template brand="Acme" part="D1" size="us-legal">
    <Label-rectangle id="0" width="4in" height="4in">
      <Layout nx="2" ny="3" x0="0.25in" y0="0.5in" dx="4in" dy="4.5in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Round 1" size="A4">
    <Label-round id="0" radius="20mm"><Layout nx="4" ny="6" x0="5mm" y0="5mm" dx="50mm" dy="48mm"/></Label-round>
  </Template>
  <Template brand="Acme" part="Two layouts" size="A4">
    <Label-rectangle id="0" width="50mm" height="20mm">
      <Layout nx="1" ny="2" x0="0" y0="0" dx="50mm" dy="20mm"/>
      <Layout nx="1" ny="2" x0="100mm" y0="0" dx="50mm" dy="20mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Off the paper" size="A4">
    <Label-rectangle id="0" width="80mm" height="20mm">
      <Layout nx="3" ny="2" x0="0" y0="0" dx="80mm" dy="20mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="No unit known" size="A4">
    <Label-rectangle id="0" width="80furlong" height="20mm">
      <Layout nx="1" ny="2" x0="0" y0="0" dx="80mm" dy="20mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Paper unknown" size="Napkin">
    <Label-rectangle id="0" width="80mm" height="20mm">
      <Layout nx="1" ny="2" x0="0" y0="0" dx="80mm" dy="20mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

} // namespace

// Ids are "glabels-", brand and part in lower case with spaces turned into hyphens, e.g. "B 200"
// becomes glabels-acme-b-200, while the codes keep the part as written. Only five of the sample's
// templates are read and the error stays empty, so the skipped templates are dropped without
// complaint.
TEST(GlabelsTemplates, ReadsRectangularSheetsAndRolls) {
    const StockReadResult r = readGlabelsTemplates(kTemplates);
    ASSERT_EQ(r.error, QString());
    QStringList read;
    for (const LabelStock& s : r.stock)
        read.append(s.id);
    EXPECT_EQ(read, QStringList({"glabels-acme-a-100", "glabels-acme-b-200", "glabels-acme-c1",
                                 "glabels-acme-c2", "glabels-acme-d1"}));
    ASSERT_EQ(r.stock.size(), 5u);

    LabelStock a = a4Sheet();
    a.id = QStringLiteral("glabels-acme-a-100");
    a.maker = QStringLiteral("Acme");
    a.codes = QStringList{"A-100", "A-101", "A-102"};
    a.description = QStringLiteral("Address labels");
    a.cornerRadiusMm = 1.5;
    EXPECT_EQ(r.stock[0], a);

    const LabelStock& b = r.stock[1];
    EXPECT_EQ(b.codes, QStringList{"B 200"});
    EXPECT_EQ(b.description, QStringLiteral("Inch labels"));
    EXPECT_EQ(b.paper, QStringLiteral("US-Letter"));
    EXPECT_EQ(b.paperWidthMm, kLetterWidthMm);
    EXPECT_EQ(b.paperHeightMm, kLetterHeightMm);
    EXPECT_DOUBLE_EQ(b.labelWidthMm, 66.675);
    EXPECT_DOUBLE_EQ(b.labelHeightMm, 25.4);
    // Nine points are 9 x 25.4 / 72 mm, and x0 = 1.125 pc is 13.5 pt, i.e. the 4.7625 mm checked
    // next.
    EXPECT_DOUBLE_EQ(b.cornerRadiusMm, 9 * 25.4 / 72);
    EXPECT_DOUBLE_EQ(b.leftMm, 4.7625);
    EXPECT_DOUBLE_EQ(b.topMm, 12.7);
    EXPECT_DOUBLE_EQ(b.hPitchMm, 69.85);
    EXPECT_EQ(b.columns, 3);
    EXPECT_EQ(b.rows, 10);
    EXPECT_FALSE(b.roll);

    // C1 gives no roll size but holds one label on a page of exactly its size, 144 pt by 1 in,
    // i.e. 50.8 x 25.4 mm, so it is expected to read as a roll.
    LabelStock c1 = rollStock(50.8, 25.4);
    c1.id = QStringLiteral("glabels-acme-c1");
    c1.maker = QStringLiteral("Acme");
    c1.codes = QStringList{"C1"};
    c1.description.clear();
    LabelStock got = r.stock[2];
    // Converting 144 pt and 2.54 cm leaves tiny floating-point residues, so these sizes are
    // rounded to 1e-9 mm before the exact comparison.
    for (double* v : {&got.labelWidthMm, &got.labelHeightMm, &got.paperWidthMm, &got.paperHeightMm,
                      &got.hPitchMm, &got.vPitchMm})
        *v = std::round(*v * 1e9) / 1e9;
    EXPECT_EQ(got, c1);

    const LabelStock& c2 = r.stock[3];
    EXPECT_TRUE(c2.roll);
    EXPECT_EQ(c2.paper, QStringLiteral("roll"));
    EXPECT_EQ(QSizeF(c2.paperWidthMm, c2.paperHeightMm), QSizeF(50, 30));
    EXPECT_EQ(c2.cornerRadiusMm, 2);

    // A paper size from gLabels' own list, given by name, becomes a custom paper with its size in
    // millimetres, 215.9 x 355.6.
    const LabelStock& d1 = r.stock[4];
    EXPECT_EQ(d1.paper, QStringLiteral("custom"));
    EXPECT_EQ(QSizeF(d1.paperWidthMm, d1.paperHeightMm), QSizeF(215.9, 355.6));
    EXPECT_EQ(d1.labelsPerSheet(), 6);
}

// Each file here must be refused whole: unlike the JSON catalogue, where good products survive,
// any refusal leaves no stock at all. The built inputs nest 100 elements deep, hold 10001
// templates since the loop includes 10000, and pad a valid file with a comment of
// kTemplateFileLimit spaces.
TEST(GlabelsTemplates, HostileFilesRefused) {
    QByteArray deep = "<Glabels-templates>";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    QByteArray many = "<Glabels-templates>";
    for (int i = 0; i <= 10000; ++i)
        many += "<Template brand=\"a\" part=\"" + QByteArray::number(i) + "\" equiv=\"0\"/>";
    many += "</Glabels-templates>";
    QByteArray big = kTemplates;
    big.insert(big.indexOf("<Glabels-templates>"),
               "<!--" + QByteArray(kTemplateFileLimit, ' ') + "-->");

    const struct {
        const char* what;
        QByteArray xml;
        const char* error;
    } rows[] = {
        {"entity expansion", R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<Glabels-templates><Template brand="&lol2;" part="1"/></Glabels-templates>)",
         "line 2: document type declarations are not accepted"},
        {"outside document type",
         R"(<!DOCTYPE Glabels-templates SYSTEM "file:///etc/passwd"><Glabels-templates/>)",
         "document type declarations are not accepted"},
        {"undeclared entity",
         "<Glabels-templates>\n<Template brand=\"&ext;\" part=\"1\"/></Glabels-templates>",
         "line 2"},
        {"malformed",
         "<?xml version=\"1.0\"?>\n<Glabels-templates>\n  <Template brand=\"a\" "
         "part=\"1\">\n</Glabels-templates>",
         "line 4"},
        {"cut short", kTemplates.left(kTemplates.size() / 2), "line "},
        {"not a template file", "<html><body/></html>", "not a gLabels template file"},
        {"nested too deep", deep, "nested more than"},
        {"too many templates", many, "more than 10000 templates"},
        {"too big", big, "larger than 4 MB"},
        {"empty", "", "line 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const StockReadResult result = readGlabelsTemplates(r.xml);
        EXPECT_TRUE(result.error.contains(QLatin1String(r.error))) << result.error.toStdString();
        EXPECT_TRUE(result.stock.empty());
    }
    // The comment markers add 4 + 3 = 7 bytes, so the padded file is exactly 7 bytes more than the
    // limit plus the sample.
    EXPECT_EQ(big.size(), kTemplateFileLimit + kTemplates.size() + 7);
}

// ---- The catalogue offered and its search ------------------------------------------------

TEST(StockCatalogue, OursFirstThenTheTemplatesOursDoNotList) {
    // The folder holds b-templates.xml, with products that duplicate ours by maker key and code
    // plus a new Z9, c-templates.xml, with Z9 again and a new Z10, a broken a-templates.xml and a
    // paper-sizes.xml holding the sample templates. Only Z9 and Z10 are expected after our own
    // products, so the duplicates, the second Z9, the broken file and the products of
    // paper-sizes.xml are all left out.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/b-templates.xml"), R"(<Glabels-templates>
  <Template brand="Avery" part="7160" size="A4" _description="L7160 under another name">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm">
      <Layout nx="3" ny="7" x0="7.21mm" y0="15.15mm" dx="66.04mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="l7160" equiv="7160"/>
  <Template brand="Zweckform" part="3474" size="A4">
    <Label-rectangle id="0" width="70mm" height="37mm">
      <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Z9" size="A4" _description="Zebra 9">
    <Label-rectangle id="0" width="70mm" height="37mm">
      <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>)");
    // The same product twice, a broken file, and a file that is no template file.
    writeFile(folder + QStringLiteral("/c-templates.xml"), R"(<Glabels-templates>
  <Template brand="Acme" part="Z9" size="A4">
    <Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="Z10" size="A5">
    <Label-rectangle id="0" width="10mm" height="10mm"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle>
  </Template>
</Glabels-templates>)");
    writeFile(folder + QStringLiteral("/a-templates.xml"), "<Glabels-templates><Template");
    writeFile(folder + QStringLiteral("/paper-sizes.xml"), kTemplates);

    const std::vector<LabelStock> ours = shippedStock();
    const StockCatalogue catalogue = StockCatalogue::load(kShippedCatalogue, folder);
    // All our products come first in their file's order, then the templates' new products, so the
    // loop can compare index for index.
    ASSERT_EQ(catalogue.all().size(), ours.size() + 2);
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(catalogue.all()[i], ours[i]);
    EXPECT_EQ(catalogue.all()[ours.size()].id, QStringLiteral("glabels-acme-z9"));
    // The description "Zebra 9" shows that Z9 is taken from b-templates.xml, not from the later
    // file's copy, which has none.
    EXPECT_EQ(catalogue.all()[ours.size()].description, QStringLiteral("Zebra 9"));
    EXPECT_EQ(catalogue.all()[ours.size() + 1].id, QStringLiteral("glabels-acme-z10"));

    ASSERT_NE(catalogue.find(QStringLiteral("avery-l7160")), nullptr);
    EXPECT_EQ(catalogue.find(QStringLiteral("avery-l7160"))->codes.front(),
              QStringLiteral("L7160"));
    // find matches the id exactly, so a different capital letter finds nothing.
    EXPECT_EQ(catalogue.find(QStringLiteral("Avery-L7160")), nullptr);

    // Where the installed data is found; the folder given wins.
    qputenv("QUILLMARK_GLABELS_TEMPLATES", folder.toLocal8Bit());
    // The environment variable overrides the default folder, and load given an empty folder then
    // reads its templates, as the next line shows.
    EXPECT_EQ(glabelsTemplateFolder(), folder);
    EXPECT_EQ(StockCatalogue::load(kShippedCatalogue, QString()).all().size(), ours.size() + 2);
    // Cleared before going on, so the next expectation and all later tests see the default folder
    // again.
    qunsetenv("QUILLMARK_GLABELS_TEMPLATES");
    EXPECT_EQ(glabelsTemplateFolder(), kGlabelsFolder);
    // A missing template folder leaves only our products, and with the catalogue file missing too
    // the result is empty rather than an error.
    EXPECT_EQ(
        StockCatalogue::load(kShippedCatalogue, dir.filePath(QStringLiteral("none"))).all().size(),
        ours.size());
    EXPECT_TRUE(StockCatalogue::load(dir.filePath(QStringLiteral("none.json")),
                                     dir.filePath(QStringLiteral("none")))
                    .all()
                    .empty());
}

TEST(StockCatalogue, Search) {
    const StockCatalogue catalogue(shippedStock());
    // Results keep the catalogue's order and come back as ids, so each expected list fixes the
    // order as well as the members.
    const auto found = [&](const char* text) {
        return ids(catalogue.search(QString::fromUtf8(text)));
    };

    EXPECT_EQ(found("avery l7160"), QStringList{"avery-l7160"});
    EXPECT_EQ(found("AVERY J8160"), QStringList{"avery-l7160"});
    EXPECT_EQ(found("zweckform 3474"), QStringList{"zweckform-3474"});
    // Words are found where a word of the text starts: not in "Thermal".
    EXPECT_EQ(found("herma"), QStringList({"herma-4098", "herma-4464"}));
    // A hyphen splits words differently, so "on-line" starts no word of the Online Labels
    // products.
    EXPECT_EQ(found("on-line lab"), QStringList());
    EXPECT_EQ(found("online lab"), QStringList({"onlinelabels-ol975", "onlinelabels-ol1905"}));
    EXPECT_EQ(found("us-letter 4x8"), QStringList({"onlinelabels-ol1905", "avery-6570"}));
    EXPECT_EQ(found("70x37"), QStringList({"zweckform-3474", "generic-a5-3x4", "herma-4464"}));
    EXPECT_EQ(found("70 x 37"), found("70x37"));
    EXPECT_EQ(found("70 X 37 mm a5"), QStringList{"generic-a5-3x4"});
    // A comma is read as a decimal point, so 63,5 x 38,1 means the 63.5 x 38.1 mm L7160 labels.
    EXPECT_EQ(found("63,5x38,1"), QStringList{"avery-l7160"});
    // Inch sizes convert before matching: 1.5 x 1 in is 38.1 x 25.4 mm, the OL975 label.
    EXPECT_EQ(found("1.5x1in"), QStringList{"onlinelabels-ol975"});
    EXPECT_EQ(found("4 x 6 in"), QStringList{"generic-roll-4x6in"});
    EXPECT_EQ(found("36x89"), QStringList{"dymo-99012"});
    EXPECT_EQ(found("a4 3x7"), QStringList({"avery-l7160", "zweckform-3652"}));
    EXPECT_EQ(found("3x10"), QStringList({"avery-5160"}));
    EXPECT_EQ(found("62x29 roll"), QStringList{"brother-dk-11209"});
    EXPECT_EQ(found("roll 62"), QStringList({"brother-dk-11209", "brother-dk-11202"}));
    EXPECT_EQ(found("herma 29.6mm"), QStringList{"herma-4098"});
    EXPECT_EQ(found("4in 6in"), QStringList{"generic-roll-4x6in"});
    EXPECT_TRUE(found("no such label").isEmpty());
    // An empty or blank query returns every product, the same count as all().
    EXPECT_EQ(catalogue.search(QString()).size(), catalogue.all().size());
    EXPECT_EQ(catalogue.search(QStringLiteral("  ")).size(), catalogue.all().size());

    // The word "roll" must return only rolls, at least the 12 shipped ones, and "3x7" only sheets
    // of three columns and seven rows.
    const std::vector<const LabelStock*> rolls = catalogue.search(QStringLiteral("roll"));
    EXPECT_GE(rolls.size(), 12u);
    for (const LabelStock* s : rolls)
        EXPECT_TRUE(s->roll) << s->id.toStdString();
    for (const LabelStock* s : catalogue.search(QStringLiteral("3x7")))
        EXPECT_TRUE(s->columns == 3 && s->rows == 7) << s->id.toStdString();
}

// ---- The installed gLabels data ----------------------------------------------------------

namespace {

// Reads every "*-templates.xml" file in the folder in name order and joins their products; each
// file must read without error.
std::vector<LabelStock> installedTemplates() {
    std::vector<LabelStock> all;
    const QDir dir(kGlabelsFolder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name)) {
        const StockReadResult r = readGlabelsTemplates(readAll(dir.filePath(name)));
        EXPECT_EQ(r.error, QString()) << name.toStdString();
        all.insert(all.end(), r.stock.begin(), r.stock.end());
    }
    return all;
}

} // namespace

// Needs the gLabels data; without it the test is skipped rather than failed.
TEST(GlabelsInstalled, TemplatesRead) {
    if (!QDir(kGlabelsFolder).exists())
        GTEST_SKIP() << "glabels-data is not installed";
    const std::vector<LabelStock> all = installedTemplates();
    // More than 500 products are expected, and each must pass the same printability checks as
    // ours.
    EXPECT_GT(all.size(), 500u);
    for (const LabelStock& s : all)
        EXPECT_EQ(stockProblem(s), QString()) << s.id.toStdString();

    const LabelStock* avery5160 = byId(all, QStringLiteral("glabels-avery-5160"));
    ASSERT_NE(avery5160, nullptr);
    EXPECT_EQ(avery5160->maker, QStringLiteral("Avery"));
    EXPECT_TRUE(avery5160->codes.contains(QStringLiteral("8160")));
    EXPECT_EQ(avery5160->paper, QStringLiteral("US-Letter"));
    EXPECT_EQ(avery5160->columns, 3);
    EXPECT_EQ(avery5160->rows, 10);
    EXPECT_NEAR(avery5160->labelWidthMm, 66.675, 1e-3);
    EXPECT_NEAR(avery5160->labelHeightMm, 25.4, 1e-3);
    EXPECT_NEAR(avery5160->topMm, 12.7, 1e-3);
    EXPECT_NEAR(avery5160->vPitchMm, 25.4, 1e-3);

    const LabelStock* dymo = byId(all, QStringLiteral("glabels-dymo-99012"));
    ASSERT_NE(dymo, nullptr);
    EXPECT_TRUE(dymo->roll);

    // Ours list every product the templates share with them: none is offered twice.
    const StockCatalogue catalogue = StockCatalogue::load(kShippedCatalogue, kGlabelsFolder);
    const std::vector<LabelStock> ours = shippedStock();
    // Our products fill the first ours.size() places of all(), so only the entries after them come
    // from the templates, and none may be the same product as one of ours.
    for (size_t i = ours.size(); i < catalogue.all().size(); ++i) {
        for (const LabelStock& s : ours)
            EXPECT_FALSE(sameProduct(catalogue.all()[i], s)) << s.id.toStdString();
    }
}

// Pairs each of our products with every matching template product and checks that they agree; at
// least 25 pairs must be found so that the comparison is not empty.
TEST(GlabelsInstalled, OurProductsWhereTheTemplatesHaveThem) {
    if (!QDir(kGlabelsFolder).exists())
        GTEST_SKIP() << "glabels-data is not installed";
    const std::vector<LabelStock> theirs = installedTemplates();
    // The makers publish these sheets centred on the paper, as ours are; the templates
    // place them off centre.
    const QSet<QString> known = {
        QStringLiteral("avery-l7163"), // 1.3 mm to the left: margins 3.35 and 4.54 mm
        QStringLiteral("herma-4098"),  // pitch 66.5 mm for 66: margins 7.8 and 5.7 mm
    };
    int compared = 0;
    for (const LabelStock& s : shippedStock()) {
        for (const LabelStock& t : theirs) {
            if (!sameProduct(s, t))
                continue;
            SCOPED_TRACE((s.id + QStringLiteral(" / ") + t.id).toStdString());
            ++compared;
            EXPECT_EQ(s.roll, t.roll);
            // Rolls compare their shorter and longer sides only, so a label given as 62 x 29
            // matches one given as 29 x 62.
            if (s.roll) {
                // Roll templates stand their labels as the printer feeds them.
                EXPECT_NEAR(std::min(s.labelWidthMm, s.labelHeightMm),
                            std::min(t.labelWidthMm, t.labelHeightMm), 1.0);
                EXPECT_NEAR(std::max(s.labelWidthMm, s.labelHeightMm),
                            std::max(t.labelWidthMm, t.labelHeightMm), 1.0);
                continue;
            }
            EXPECT_EQ(s.paper, t.paper);
            // ASSERT stops this pair before the loop below indexes labels that the other product
            // may not have.
            ASSERT_EQ(s.columns, t.columns);
            ASSERT_EQ(s.rows, t.rows);
            EXPECT_NEAR(s.labelWidthMm, t.labelWidthMm, 1.0);
            EXPECT_NEAR(s.labelHeightMm, t.labelHeightMm, 1.0);
            // The listed products are still checked for paper, grid and label size, but not for
            // label positions.
            if (known.contains(s.id))
                continue;
            // Labels are compared by index, so both products must number their labels the same
            // way; each centre may lie at most 1 mm from the other's.
            for (int i = 0; i < s.labelsPerSheet(); ++i) {
                const QPointF d = s.labelRectMm(i).center() - t.labelRectMm(i).center();
                EXPECT_LE(std::hypot(d.x(), d.y()), 1.0) << "label " << i;
            }
        }
    }
    EXPECT_GE(compared, 25);
}
