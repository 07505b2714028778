// Labels on real label stock: every preset and a few products printed to PDF by
// quillmark-cli, the page rasterised and each label's ink found on the product's label;
// the fit rule for symbols too wide for their label; the stock commands.

#include "support/cli_fixture.h"
#include "support/cups_pdf.h"
#include "support/page_ink.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <functional>

namespace {

using testing_support::StockProduct;
using testing_support::stockProductOf;

using testing_support::CliOutcome;

using testing_support::kPxPerMm;

// The ink of a page inside `mm` (grown by 0.3 mm, as a label's edge may hold a hair of
// anti-aliasing), in millimetres; empty when there is none.
QRectF inkIn(const QImage& page, const QRectF& mm) {
    return testing_support::inkBounds(
        page,
        QRect(QPoint(int((mm.left() - 0.3) * kPxPerMm), int((mm.top() - 0.3) * kPxPerMm)),
              QPoint(int((mm.right() + 0.3) * kPxPerMm), int((mm.bottom() + 0.3) * kPxPerMm))));
}

// Dark pixels of a page outside every label.
int inkOutside(const QImage& page, const StockProduct& p) {
    QImage rest = page.copy();
    for (int i = 0; i < p.columns * p.rows; ++i) {
        const QRectF l = p.label(i);
        for (int y = std::max(0, int((l.top() - 0.3) * kPxPerMm));
             y < std::min(rest.height(), int((l.bottom() + 0.3) * kPxPerMm) + 1); ++y) {
            uchar* row = rest.scanLine(y);
            for (int x = std::max(0, int((l.left() - 0.3) * kPxPerMm));
                 x < std::min(rest.width(), int((l.right() + 0.3) * kPxPerMm) + 1); ++x)
                row[x] = 255;
        }
    }
    int dark = 0;
    for (int y = 0; y < rest.height(); ++y) {
        const uchar* row = rest.constScanLine(y);
        for (int x = 0; x < rest.width(); ++x)
            dark += row[x] < 128;
    }
    return dark;
}

class CliStock : public testing_support::CliTest {
protected:
    // Prints, rasterises the first page and checks every label of the product: its ink
    // inside the label, centred on it within 0.5 mm, and decoding to `expected`.
    void expectLabelsOnStock(const QStringList& printArgs, const StockProduct& p,
                             const std::string& expected, const std::string& what) {
        expectLabelsOnStock(
            printArgs, p, [&](int) { return expected; }, what);
    }
    // The same for labels that each show their own code: `expected(i)` for label i.
    void expectLabelsOnStock(const QStringList& printArgs, const StockProduct& p,
                             const std::function<std::string(int)>& expected,
                             const std::string& what) {
        const QString pdf = home.filePath("sheet.pdf");
        QFile::remove(pdf);
        const CliOutcome o = run(QStringList{"print"} + printArgs + QStringList{"--pdf", pdf});
        ASSERT_EQ(o.exitCode, 0) << what << ": " << o.err.toStdString();
        expectPageOnStock(pdf, p, expected, what);
    }

    // Checks the first page of `pdf` against every label of the product.
    void expectPageOnStock(const QString& pdf, const StockProduct& p,
                           const std::function<std::string(int)>& expected,
                           const std::string& what) {
        const auto pages =
            testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
        ASSERT_EQ(pages.size(), 1u) << what;
        const QImage& page = pages.front();
        EXPECT_NEAR(page.width() / kPxPerMm, p.paperW, 0.5) << what;
        EXPECT_NEAR(page.height() / kPxPerMm, p.paperH, 0.5) << what;
        for (int i = 0; i < p.columns * p.rows; ++i) {
            const QRectF label = p.label(i);
            const QRectF ink = inkIn(page, label);
            ASSERT_FALSE(ink.isEmpty()) << what << " label " << i << " is empty";
            EXPECT_TRUE(label.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink))
                << what << " label " << i << " ink leaves the label";
            const QPointF off = ink.center() - label.center();
            EXPECT_LE(std::hypot(off.x(), off.y()), 0.5)
                << what << " label " << i << " off centre by " << off.x() << ", " << off.y();
            // The first and last label of a sheet scan (the others are the same drawing).
            if (i == 0 || i == p.columns * p.rows - 1) {
                const QRect crop(int(label.left() * kPxPerMm), int(label.top() * kPxPerMm),
                                 int(label.width() * kPxPerMm), int(label.height() * kPxPerMm));
                const auto d = testing_support::decode(page.copy(crop));
                EXPECT_TRUE(d.ok && d.text == expected(i))
                    << what << " label " << i << " reads " << d.text;
            }
        }
        EXPECT_EQ(inkOutside(page, p), 0) << what << ": ink outside every label";
    }
};

} // namespace

// Every sheet preset prints on its product: the named columns and rows, every label's
// content on its label, centred, whole and scanning, EAN-13 and Code 128 alike.
TEST_F(CliStock, PresetsLandOnTheirProducts) {
    const struct {
        const char* preset;
        const char* product;
        int columns, rows;
    } rows[] = {
        {"2x6", "zweckform-4781", 2, 6},       {"2x7", "avery-l7163", 2, 7},
        {"3x7", "avery-l7160", 3, 7},          {"3x8", "zweckform-3474", 3, 8},
        {"3x9", "herma-4098", 3, 9},           {"4x9", "rayfilm-0234", 4, 9},
        {"5x13", "avery-l7651", 5, 13},        {"3x4", "generic-a5-3x4", 3, 4},
        {"5x10", "onlinelabels-ol975", 5, 10}, {"3x10", "avery-5160", 3, 10},
        {"4x8", "onlinelabels-ol1905", 4, 8},  {"2x5", "avery-5163", 2, 5},
    };
    for (const auto& r : rows) {
        const StockProduct p = product(QString::fromLatin1(r.product));
        EXPECT_EQ(p.columns, r.columns) << r.preset;
        EXPECT_EQ(p.rows, r.rows) << r.preset;
        const QString count = QString::number(r.columns * r.rows);
        expectLabelsOnStock({"--preset", r.preset, "--type", "ean13", "--title", "Apples",
                             "--comment", "1 kg", "--count", count, "590123412345"},
                            p, "5901234123457", std::string(r.preset) + " EAN-13");
        expectLabelsOnStock(
            {"--preset", r.preset, "--type", "code128", "--count", count, "QM-00042"}, p,
            "QM-00042", std::string(r.preset) + " Code 128");
    }
}

// A product of the catalogue by --stock, and a custom sheet from a file.
TEST_F(CliStock, StockByIdAndByFile) {
    const StockProduct a = product("avery-l7160");
    expectLabelsOnStock({"--stock", "avery-l7160", "--type", "ean8", "--count", "21", "9638507"}, a,
                        "96385074", "--stock");

    const CliOutcome shown = run({"stock", "show", "avery-5163"});
    ASSERT_EQ(shown.exitCode, 0);
    QJsonObject o = QJsonDocument::fromJson(shown.out).object();
    o["id"] = "my-sheet";
    o["rows"] = 3; // the top three rows of a US Letter sheet of 4 x 2 in labels
    const QString file = home.filePath("sheet.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(o).toJson());
    f.close();
    expectLabelsOnStock({"--stock-file", file, "--type", "code128", "--count", "6", "BOX 17"},
                        stockProductOf(o), "BOX 17", "--stock-file");

    // A roll: each label a page of its own, the content centred on it.
    expectLabelsOnStock({"--preset", "ROU", "--roll", "5x2.5", "--count", "2", "--type", "ean8",
                         "--title", "Jam", "9638507"},
                        StockProduct{50, 25, 50, 25, 1, 1, 0, 0, 50, 25}, "96385074", "roll");
}

// A data sheet prints on stock as the single sheet does: every row's label on a label.
TEST_F(CliStock, DataSheetOnStock) {
    const QString tab = home.filePath("bins.tab");
    ASSERT_EQ(run({"series", "--type", "CODE 128", "--from", "01", "--to", "24", "--prefix", "BIN-",
                   "-o", tab})
                  .exitCode,
              0);
    expectLabelsOnStock(
        {"--sheet", tab, "--stock", "zweckform-3474"}, product("zweckform-3474"),
        [](int i) {
            return QStringLiteral("BIN-%1").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString();
        },
        "data sheet");
}

// A printer that cannot print near the paper's edges puts the labels where a PDF file does:
// its unprintable left and top margins are taken back out of every position.
TEST_F(CliStock, PrinterMarginsAreTakenBackOut) {
    const QString queue = qEnvironmentVariable("QUILLMARK_CUPS_MARGINS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_MARGINS_QUEUE is not set (test.sh starts CUPS and sets it)";
    choosePrinter(queue);
    const CliOutcome layout =
        run({"layout", "--stock", "avery-l7160", "--type", "ean13", "590123412345"});
    ASSERT_EQ(layout.exitCode, 0) << layout.err.toStdString();
    const QJsonObject g = QJsonDocument::fromJson(layout.out).object();
    EXPECT_NEAR(g["hard_left_margin"].toDouble(), 25, 0.5); // the queue's quarter inch
    EXPECT_NEAR(g["hard_top_margin"].toDouble(), 50, 0.5);  // and half inch
    EXPECT_NEAR(g["labels_mm"].toArray()[0].toArray()[0].toDouble(), 7.21, 0.01);

    const QString title = QStringLiteral("MARGINS%1").arg(QCoreApplication::applicationPid());
    const CliOutcome o = run({"print", "--stock", "avery-l7160", "--type", "ean13", "--count", "21",
                              "--title", title, "--printer", queue, "590123412345"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // cups-pdf names the file after the job, which is named after the code.
    const QString pdf = testing_support::waitForCupsPdf(queue, "*590123412345*.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing";
    expectPageOnStock(
        pdf, product("avery-l7160"), [](int) { return std::string("5901234123457"); },
        "through a printer with margins");
    QFile::remove(pdf);
}

// A symbol too wide for its label is drawn smaller and still scans; one that would need
// modules below the smallest is refused with its room, and no file is written.
TEST_F(CliStock, WideSymbolsShrinkOrAreRefused) {
    // 26 characters of Code 128 on the 97 mm labels of 2 x 6, whose large barcode size
    // would make the symbol 124 mm wide.
    const QString code = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    expectLabelsOnStock({"--preset", "2x6", "--type", "code128", "--count", "12", code},
                        product("zweckform-4781"), code.toStdString(), "long Code 128");
    // The guard bars of an EAN-13 on the 44.45 mm labels of 4 x 8 (a 56 mm symbol at its
    // chosen size).
    expectLabelsOnStock({"--preset", "4x8", "--type", "ean13", "--count", "32", "890123412345"},
                        product("onlinelabels-ol1905"), "8901234123454", "EAN-13 on 4x8");

    const QString pdf = home.filePath("refused.pdf");
    const CliOutcome o =
        run({"print", "--preset", "5x13", "--type", "code128", "--pdf", pdf, QString(40, 'x')});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("does not fit its label")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QString(40, 'x'))) << o.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// The layout lists the product's labels, and a US Letter sheet is exactly 612 x 792 points.
TEST_F(CliStock, LayoutAndPaper) {
    const CliOutcome o =
        run({"layout", "--pdf", "--preset", "3x10", "--type", "ean13", "590123412345"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QJsonObject g = QJsonDocument::fromJson(o.out).object();
    EXPECT_EQ(g["stock"].toString(), "avery-5160");
    EXPECT_EQ(g["columns"].toInt(), 3);
    EXPECT_EQ(g["rows"].toInt(), 10);
    const QJsonArray labels = g["labels_mm"].toArray();
    ASSERT_EQ(labels.size(), 30);
    const QJsonArray last = labels.last().toArray();
    EXPECT_NEAR(last[0].toDouble(), 4.7625 + 2 * 69.85, 0.01);
    EXPECT_NEAR(last[1].toDouble(), 12.7 + 9 * 25.4, 0.01);
    EXPECT_NEAR(last[2].toDouble(), 66.675, 0.01);

    const QString pdf = home.filePath("letter.pdf");
    ASSERT_EQ(run({"print", "--preset", "3x10", "--type", "ean13", "--pdf", pdf, "590123412345"})
                  .exitCode,
              0);
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("612 x 792 pts"));
}

// stock list finds products by maker and code, size and layout; stock show refuses an
// unknown ID.
TEST_F(CliStock, ListAndShow) {
    const struct {
        const char* search;
        const char* id;
    } rows[] = {{"avery l7160", "avery-l7160"},
                {"70x37", "zweckform-3474"},
                {"a4 3x7", "avery-l7160"},
                {"4x2in", "avery-5163"}};
    for (const auto& r : rows) {
        const CliOutcome o = run({"stock", "list", "--search", r.search});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QByteArray(r.id) + '\t')) << r.search;
    }
    const CliOutcome all = run({"stock", "list"});
    EXPECT_GE(all.out.count('\n'), 30);
    const CliOutcome unknown = run({"stock", "show", "no-such-sheet"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.startsWith("stock: unknown label stock"));
}

// A label stock of the settings that can no longer be had is refused by every command that
// lays labels out, with the windows' message, and nothing is written: a product no longer
// in the catalogue, and a product of the gLabels templates once glabels-data is removed.
// A stock given on the command line is printed on.
TEST_F(CliStock, StockOfTheSettingsThatCannotBeHadIsRefused) {
    const QString tab = home.filePath("bins.tab");
    ASSERT_EQ(run({"series", "--type", "CODE 128", "--from", "1", "--to", "3", "-o", tab}).exitCode,
              0);
    const QString pdf = home.filePath("out.pdf");
    const QStringList commands[] = {
        {"print", "--type", "ean8", "--pdf", pdf, "9638507"},
        {"print", "--sheet", tab, "--pdf", pdf},
        {"layout", "--type", "ean8", "9638507"},
        {"layout", "--sheet", tab},
        {"calibrate", "--pdf", pdf},
    };
    QTemporaryDir glabels; // installed, without that product
    ASSERT_TRUE(glabels.isValid());
    const QString remedy = " Choose another stock on the Label Sheets tab of the settings.";
    const struct {
        const char* stored;
        QString glabelsFolder;
        QString message;
    } rows[] = {
        {"no-such-product-123", glabels.path(),
         "The label stock \"no-such-product-123\" chosen in the settings is not in the "
         "catalogue." +
             remedy},
        {"glabels-avery-7164", home.filePath("no-glabels"),
         "The label stock \"glabels-avery-7164\" chosen in the settings cannot be found: "
         "glabels-data is not installed." +
             remedy},
    };
    for (const auto& r : rows) {
        writeSettings(QByteArray("STK=") + r.stored + "\n");
        qputenv("QUILLMARK_GLABELS_TEMPLATES", r.glabelsFolder.toLocal8Bit());
        for (const QStringList& args : commands) {
            SCOPED_TRACE(r.stored + (" " + args.join(' ')).toStdString());
            const CliOutcome o = run(args);
            EXPECT_EQ(o.exitCode, 1);
            EXPECT_EQ(o.err, args.front() + ": " + r.message + "\n");
            EXPECT_TRUE(o.out.isEmpty());
            EXPECT_FALSE(QFile::exists(pdf));
        }
        const CliOutcome chosen =
            run({"print", "--stock", "avery-l7160", "--type", "ean8", "--pdf", pdf, "9638507"});
        EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        QFile::remove(pdf);
    }
    qunsetenv("QUILLMARK_GLABELS_TEMPLATES");
}
