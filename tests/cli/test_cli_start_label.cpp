// Printing on a sheet partly used: quillmark-cli print --start N leaves the first N-1
// labels of the first page empty, fills the later pages, and refuses an N beyond a page;
// --outlines draws every label's outline to check a layout on plain paper. Pages are
// rasterised and each label's ink looked for on the product's label.

#include "support/cli_fixture.h"
#include "support/page_ink.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>

#include <functional>

namespace {

using testing_support::StockProduct;
using testing_support::stockProductOf;

using testing_support::CliOutcome;

using testing_support::inked;
using testing_support::kPxPerMm;

// Whether the left and right edges of `mm` are drawn along the middle of the label.
bool outlined(const QImage& page, const QRectF& mm) {
    const double y = mm.top() + mm.height() * 0.3, h = mm.height() * 0.4;
    return inked(page, QRectF(mm.left() - 0.3, y, 0.6, h)) &&
           inked(page, QRectF(mm.right() - 0.3, y, 0.6, h));
}

class CliStartLabel : public testing_support::CliTest {
protected:
    // Prints with `args`, then checks every page: position i of page p holds a label
    // exactly when `filled(p, i)` says so.
    void expectPages(const QStringList& args, const StockProduct& p, int pages,
                     const std::function<bool(int, int)>& filled, const std::string& what) {
        const QString pdf = home.filePath("start.pdf");
        QFile::remove(pdf);
        const CliOutcome o = run(QStringList{"print"} + args + QStringList{"--pdf", pdf});
        ASSERT_EQ(o.exitCode, 0) << what << ": " << o.err.toStdString();
        ASSERT_EQ(testing_support::pdfPages(pdf), pages) << what;
        images =
            testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, pages);
        ASSERT_EQ(int(images.size()), pages) << what;
        for (int page = 0; page < pages; ++page)
            for (int i = 0; i < p.perPage(); ++i)
                EXPECT_EQ(inked(images[size_t(page)], p.label(i)), filled(page, i))
                    << what << ": page " << page + 1 << " label " << i + 1;
    }

    // The code label i of page `page` of the last print scans as.
    std::string codeAt(const StockProduct& p, int page, int i) {
        const QRectF l = p.label(i);
        const QRect crop(int(l.left() * kPxPerMm), int(l.top() * kPxPerMm),
                         int(l.width() * kPxPerMm), int(l.height() * kPxPerMm));
        const auto d = testing_support::decode(images[size_t(page)].copy(crop));
        return d.ok ? d.text : std::string("(unreadable)");
    }

    std::vector<QImage> images;
};

} // namespace

// The first page holds the labels from N on, the positions before N stay empty, and the
// pages after it are full; the page count follows. Over sheets of several shapes, with
// runs long enough for the repeated full pages a PDF file shares.
TEST_F(CliStartLabel, FirstPageStartsAtLabelN) {
    const struct {
        const char* stock;
        int start, count, pages;
    } rows[] = {
        {"avery-l7160", 5, 30, 2},    // 3 x 7: 17 on page 1, 13 on page 2
        {"avery-l7160", 21, 43, 3},   // the last label of page 1, then two full pages
        {"avery-l7160", 8, 70, 4},    // 14 + 21 + 21 + 14: full pages shared in the file
        {"avery-5160", 4, 10, 1},     // 3 x 10 US Letter: fits on the first page
        {"zweckform-4781", 2, 12, 2}, // 2 x 6: 11 then 1
    };
    for (const auto& r : rows) {
        const StockProduct p = product(QString::fromLatin1(r.stock));
        const int skipped = r.start - 1;
        const std::string what = std::string(r.stock) + " from " + std::to_string(r.start);
        expectPages(
            {"--stock", r.stock, "--start", QString::number(r.start), "--count",
             QString::number(r.count), "--type", "ean13", "590123412345"},
            p, r.pages,
            [&](int page, int i) {
                const int n = page * p.perPage() + i - skipped; // label of the run
                return (page > 0 || i >= skipped) && n < r.count;
            },
            what);
        EXPECT_EQ(codeAt(p, 0, skipped), "5901234123457") << what;
    }
}

// A data sheet's rows fill the first page from label N, and the copies of a row that do
// not fit it carry over to the next page.
TEST_F(CliStartLabel, DataSheetCopiesCarryOver) {
    const QString tab = home.filePath("bins.tab");
    ASSERT_EQ(run({"series", "--type", "CODE 128", "--from", "1", "--to", "5", "--prefix", "BIN-",
                   "--copies", "5", "-o", tab})
                  .exitCode,
              0);
    const StockProduct p = product("avery-l7160");
    // 25 labels from label 10: positions 10 to 21 take rows 1, 2 and two copies of row 3;
    // page 2 the last three copies of row 3, then rows 4 and 5.
    expectPages(
        {"--sheet", tab, "--stock", "avery-l7160", "--start", "10"}, p, 2,
        [](int page, int i) { return page == 0 ? i >= 9 : i < 13; }, "data sheet");
    const struct {
        int page, label;
        const char* code;
    } expected[] = {{0, 9, "BIN-1"},  {0, 13, "BIN-1"}, {0, 14, "BIN-2"},
                    {0, 19, "BIN-3"}, {0, 20, "BIN-3"}, {1, 0, "BIN-3"},
                    {1, 2, "BIN-3"},  {1, 3, "BIN-4"},  {1, 12, "BIN-5"}};
    for (const auto& e : expected)
        EXPECT_EQ(codeAt(p, e.page, e.label), e.code)
            << "page " << e.page + 1 << " label " << e.label + 1;
}

// N beyond the labels of a page is refused, by print, print --sheet and layout alike, and no
// file is written; layout reports the first label it was given.
TEST_F(CliStartLabel, StartBeyondAPageIsRefused) {
    const QString tab = home.filePath("one.tab");
    ASSERT_EQ(run({"series", "--type", "EAN 13", "--from", "1", "--to", "1", "--prefix",
                   "59012341234", "-o", tab})
                  .exitCode,
              0);
    const QString pdf = home.filePath("refused.pdf");
    const QString message = "The first label must be from 1 to 21: a page holds 21 labels.";
    const QStringList ean = {"--type", "ean13", "590123412345"};
    const struct {
        QStringList args;
        const char* command;
        const char* error;
    } rows[] = {
        {QStringList{"print", "--stock", "avery-l7160", "--start", "22", "--pdf", pdf} + ean,
         "print", nullptr},
        {{"print", "--sheet", tab, "--stock", "avery-l7160", "--start", "22", "--pdf", pdf},
         "print",
         nullptr},
        {QStringList{"layout", "--pdf", "--stock", "avery-l7160", "--start", "22"} + ean, "layout",
         nullptr},
        {QStringList{"print", "--preset", "ROU", "--roll", "5x3", "--start", "2", "--pdf", pdf} +
             ean,
         "print", "The first label must be 1: a page holds one label."},
        {QStringList{"print", "--stock", "avery-l7160", "--start", "0", "--pdf", pdf} + ean,
         "print", "--start must be a number from 1 to 9999"},
    };
    for (const auto& r : rows) {
        const CliOutcome o = run(r.args);
        EXPECT_EQ(o.exitCode, 1) << r.args.join(' ').toStdString();
        EXPECT_EQ(o.err.trimmed(),
                  QStringLiteral("%1: %2").arg(r.command, r.error ? r.error : message))
            << r.args.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    const CliOutcome o =
        run(QStringList{"layout", "--pdf", "--stock", "avery-l7160", "--start", "21"} + ean);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(o.out).object()["first_label"].toInt(), 21);
}

// --outlines draws every position's outline, labels printed or not, on stock (the product's
// labels) and on the computed grid (the cells layout lists); without it the empty
// positions stay blank.
TEST_F(CliStartLabel, OutlinesShowEveryLabel) {
    const QString tab = home.filePath("two.tab");
    ASSERT_EQ(run({"series", "--type", "CODE 128", "--from", "1", "--to", "2", "-o", tab}).exitCode,
              0);
    const QStringList ean = {"--type", "ean13", "590123412345"};
    const struct {
        QStringList args; // print's, without --outlines and --pdf
        QStringList layout;
        int printed; // labels printed, from the first position on
    } rows[] = {
        {QStringList{"--stock", "avery-l7160", "--count", "3"} + ean,
         QStringList{"--stock", "avery-l7160"} + ean, 3},
        {QStringList{"--stock", "avery-5160", "--count", "2"} + ean,
         QStringList{"--stock", "avery-5160"} + ean, 2},
        {QStringList{"--count", "3"} + ean, ean, 3},
        {{"--sheet", tab, "--stock", "zweckform-3474"},
         QStringList{"--stock", "zweckform-3474"} + ean,
         2},
    };
    for (const auto& r : rows) {
        const CliOutcome layout = run(QStringList{"layout", "--pdf"} + r.layout);
        ASSERT_EQ(layout.exitCode, 0) << layout.err.toStdString();
        std::vector<QRectF> labels;
        for (const QJsonValue& l : QJsonDocument::fromJson(layout.out)["labels_mm"].toArray()) {
            const QJsonArray a = l.toArray();
            labels.emplace_back(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
        }
        const std::string what = r.args.join(' ').toStdString();
        for (const bool outlines : {true, false}) {
            const QString pdf = home.filePath("outlines.pdf");
            QFile::remove(pdf);
            const CliOutcome o = run(QStringList{"print"} + r.args +
                                     (outlines ? QStringList{"--outlines"} : QStringList{}) +
                                     QStringList{"--pdf", pdf});
            ASSERT_EQ(o.exitCode, 0) << what << ": " << o.err.toStdString();
            const auto pages =
                testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
            ASSERT_EQ(pages.size(), 1u) << what;
            for (size_t i = 0; i < labels.size(); ++i) {
                if (outlines)
                    EXPECT_TRUE(outlined(pages[0], labels[i])) << what << ": label " << i + 1;
                else if (int(i) >= r.printed)
                    EXPECT_FALSE(inked(pages[0], labels[i].adjusted(-0.3, -0.3, 0.3, 0.3)))
                        << what << ": label " << i + 1;
            }
        }
    }
}
