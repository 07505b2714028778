#include "printing/stock_choice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace printing;

// Texts in failure messages as text.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A custom sheet as the custom sheet dialog makes it.
LabelStock shelfStrips() {
    LabelStock s;
    s.id = QStringLiteral("custom-shelf-strips");
    s.description = QStringLiteral("Shelf strips");
    s.paper = QStringLiteral("custom");
    s.paperWidthMm = 210;
    s.paperHeightMm = 297;
    s.labelWidthMm = 70;
    s.labelHeightMm = 37.125;
    s.columns = 3;
    s.rows = 8;
    s.hPitchMm = 70;
    s.vPitchMm = 37.125;
    return s;
}

// How the settings file has kept that sheet: its JSON object on one line.
const QString kShelfStripsText = QStringLiteral(
    R"({"codes":[],"columns":3,"cornerRadiusMm":0,"description":"Shelf strips","hPitchMm":70,)"
    R"("id":"custom-shelf-strips","labelHeightMm":37.125,"labelWidthMm":70,"leftMm":0,)"
    R"("maker":"","paper":"custom","paperHeightMm":297,"paperWidthMm":210,"roll":false,)"
    R"("rows":8,"topMm":0,"vPitchMm":37.125})");

const QString kRemedy =
    QStringLiteral(" Choose another stock on the Label Sheets tab of the settings.");

} // namespace

// Every kind is written as the settings file has always kept it and read back the same.
TEST(StockChoice, TextFormOfEveryKind) {
    const struct {
        const char* what;
        StockChoice choice;
        StockChoice::Kind kind;
        QString text;
        QString id;
    } rows[] = {
        {"none", StockChoice(), StockChoice::Kind::None, QString(), QString()},
        {"product", StockChoice::product(QStringLiteral("avery-l7160")), StockChoice::Kind::Product,
         QStringLiteral("avery-l7160"), QStringLiteral("avery-l7160")},
        {"gLabels product", StockChoice::product(QStringLiteral("glabels-avery-7164")),
         StockChoice::Kind::Product, QStringLiteral("glabels-avery-7164"),
         QStringLiteral("glabels-avery-7164")},
        {"roll", StockChoice::roll(), StockChoice::Kind::Roll, QStringLiteral("roll"),
         QStringLiteral("roll")},
        {"custom sheet", StockChoice::custom(shelfStrips()), StockChoice::Kind::Custom,
         kShelfStripsText, QStringLiteral("custom-shelf-strips")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.choice.kind(), r.kind);
        EXPECT_EQ(r.choice.text(), r.text);
        EXPECT_EQ(r.choice.id(), r.id);
        const StockChoice back = StockChoice::fromText(r.text);
        EXPECT_EQ(back, r.choice);
        EXPECT_EQ(back.text(), r.text);
    }
    ASSERT_TRUE(StockChoice::fromText(kShelfStripsText).customSheet());
    EXPECT_EQ(*StockChoice::fromText(kShelfStripsText).customSheet(), shelfStrips());
}

// Custom sheets in the other forms they were kept in read as the same sheet and are written
// on one line; a sheet that no longer reads stays as it was, and says why when printed on.
TEST(StockChoice, OtherCustomSheetTexts) {
    // As `stock show` prints a product, which the command line once kept as it was.
    const StockChoice pretty = StockChoice::fromText(QString::fromUtf8(stockJson(shelfStrips())));
    EXPECT_EQ(pretty, StockChoice::custom(shelfStrips()));
    EXPECT_EQ(pretty.text(), kShelfStripsText);

    for (const char* broken : {"{", "{\"id\":\"half\"}", "{not json at all"}) {
        SCOPED_TRACE(broken);
        const StockChoice c = StockChoice::fromText(QString::fromLatin1(broken));
        EXPECT_EQ(c.kind(), StockChoice::Kind::Custom);
        EXPECT_FALSE(c.customSheet());
        EXPECT_EQ(c.text(), QString::fromLatin1(broken));
        const ResolvedStock r = resolveStock(c, 210, 297, StockCatalogue(), QString());
        EXPECT_FALSE(r.stock);
        EXPECT_TRUE(r.problem().startsWith(
            QStringLiteral("The custom label sheet chosen in the settings cannot be read: ")))
            << r.problem().toStdString();
        EXPECT_TRUE(r.problem().endsWith(kRemedy));
    }
}

// A stock picked in the chooser is kept as the catalogue's product only while it is that
// product unchanged.
TEST(StockChoice, Picked) {
    LabelStock listed = shelfStrips();
    listed.id = QStringLiteral("acme-1");
    const StockCatalogue catalogue({listed});
    EXPECT_EQ(StockChoice::picked(listed, catalogue),
              StockChoice::product(QStringLiteral("acme-1")));
    LabelStock changed = listed;
    changed.rows = 7;
    EXPECT_EQ(StockChoice::picked(changed, catalogue), StockChoice::custom(changed));
    EXPECT_EQ(StockChoice::picked(shelfStrips(), catalogue), StockChoice::custom(shelfStrips()));
}

// Resolving gives the stock printed on, or says which stock cannot be had and why: a product
// is never taken for none.
TEST(StockChoice, Resolve) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString glabels = dir.path();
    const QString noGlabels = dir.filePath(QStringLiteral("not-installed"));
    LabelStock ours = shelfStrips();
    ours.id = QStringLiteral("acme-1");
    const StockCatalogue catalogue({ours});

    const struct {
        const char* what;
        StockChoice choice;
        QString glabelsFolder;
        std::optional<LabelStock> stock;
        QString problem;
    } rows[] = {
        {"none", StockChoice(), noGlabels, std::nullopt, QString()},
        {"roll", StockChoice::roll(), noGlabels, rollStock(100, 50), QString()},
        {"product", StockChoice::product(QStringLiteral("acme-1")), noGlabels, ours, QString()},
        {"custom sheet", StockChoice::custom(shelfStrips()), noGlabels, shelfStrips(), QString()},
        {"product not listed", StockChoice::product(QStringLiteral("avery-l7160")), glabels,
         std::nullopt,
         QStringLiteral("The label stock \"avery-l7160\" chosen in the settings is not in the "
                        "catalogue.") +
             kRemedy},
        {"gLabels data removed", StockChoice::product(QStringLiteral("glabels-avery-7164")),
         noGlabels, std::nullopt,
         QStringLiteral("The label stock \"glabels-avery-7164\" chosen in the settings cannot be "
                        "found: glabels-data is not installed.") +
             kRemedy},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const ResolvedStock got = resolveStock(r.choice, 100, 50, catalogue, r.glabelsFolder);
        EXPECT_EQ(got.stock, r.stock);
        EXPECT_EQ(got.problem(), r.problem);
        EXPECT_EQ(got.ok(), r.problem.isEmpty());
    }
}
