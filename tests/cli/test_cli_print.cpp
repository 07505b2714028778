// quillmark-cli print and layout against a settings file of the test's own and real PDF
// output.

#include "support/full_disk.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using testing_support::CliOutcome;
using testing_support::pdfPages;

class CliPrint : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Runs the command with its settings in the test's folder.
    CliOutcome run(const QStringList& args) {
        return testing_support::runCli(QStringLiteral(QUILLMARK_CLI), args, home.path());
    }

    void writeSettings(const QByteArray& nor) {
        QFile f(home.filePath("gxname.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[nor]\n" + nor);
    }

    QJsonObject layout(const QStringList& extra) {
        const CliOutcome o = run(QStringList{"layout", "--pdf"} + extra);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return QJsonDocument::fromJson(o.out).object();
    }

    QTemporaryDir home;
};

} // namespace

// The grid follows the user's settings: defaults give the A4 sheet of 16, a stored size
// class and column limit change it.
TEST_F(CliPrint, LayoutFollowsTheUsersSettings) {
    QJsonObject g = layout({"--type", "ean13", "123456789012"});
    EXPECT_EQ(g["columns"].toInt(), 2);
    EXPECT_EQ(g["rows"].toInt(), 8);
    EXPECT_EQ(g["labels_per_page"].toInt(), 16);
    EXPECT_DOUBLE_EQ(g["label_width"].toDouble(), 285);
    EXPECT_NEAR(g["h_gap"].toDouble(), 85.8, 1e-3);
    EXPECT_DOUBLE_EQ(g["origin_y"].toDouble(), 65);
    EXPECT_EQ(g["barcode_pt"].toInt(), 40);
    EXPECT_NEAR(g["line_height"].toDouble(), 60, 1.5);
    EXPECT_EQ(g["page_width_mm"].toInt(), 210);
    EXPECT_EQ(g["page_height_mm"].toInt(), 297);
    EXPECT_DOUBLE_EQ(g["hard_top_margin"].toDouble(), 0);
    for (const char* key : {"h_step", "v_step"})
        EXPECT_TRUE(g.contains(key)) << key;

    writeSettings("TCB=0\nLIM=1\nNBM=3\nORI=0\n");
    g = layout({"--type", "code128", "QUILLMARK-0001-ABCDEF"});
    EXPECT_EQ(g["barcode_pt"].toInt(), 24);
    EXPECT_EQ(g["columns"].toInt(), 3);                            // 4 would fit, the limit says 3
    EXPECT_EQ(g["page_width_mm"].toInt(), 297);                    // landscape
    EXPECT_NEAR(g["label_width"].toDouble(), 370 * 1.1 / 2, 1e-3); // a long code
}

TEST_F(CliPrint, PrintsPdfSheetsThatScan) {
    const QString pdf = home.filePath("sheet.pdf");
    const CliOutcome o = run({"print", "--type", "ean13", "--title", "Apples", "--comment", "1 kg",
                              "--count", "17", "--pdf", pdf, "590123412345"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);

    // A title as long as the main window takes.
    EXPECT_EQ(run({"print", "--type", "ean8", "--title", QString(90, 'A'), "--pdf", pdf, "9638507"})
                  .exitCode,
              0);

    // The stored label count is the default count.
    writeSettings("NBCB=40\n");
    ASSERT_EQ(run({"print", "--type", "ean8", "--pdf", pdf, "9638507"}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 3);

    // The first label of the page scans.
    testing_support::ensureBarcodeFonts();
    const auto pages = testing_support::pdfPageImages(pdf, home.path(), 200, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages.front();
    const auto d = testing_support::decode(page.copy(0, 0, page.width() / 2, page.height() / 8));
    EXPECT_TRUE(d.ok && d.text == "96385074") << d.text;
}

TEST_F(CliPrint, Refusals) {
    const QString pdf = home.filePath("keep.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QStringList rows[] = {
        {"print", "--type", "ean13", "--pdf", pdf, "12345"},
        {"print", "--type", "ean13", "123456789012"},
        {"print", "--type", "ean13", "--pdf", pdf, "--printer", "x", "123456789012"},
        {"print", "--type", "code128", "--printer", "No-Such-Printer", "ABC"},
        {"print", "--type", "code128", "--count", "0", "--pdf", pdf, "ABC"},
        {"print", "--type", "code128", "--count", "10000", "--pdf", pdf, "ABC"},
        {"print", "--type", "code128", "--pdf", home.filePath("no/such/folder.pdf"), "ABC"},
        // Bars that would run off the page, and a code that would take minutes to print.
        {"print", "--type", "code128", "--pdf", pdf, QString(100, 'a')},
        {"print", "--type", "code128", "--count", "9999", "--pdf", pdf, QString(100000, 'a')},
        {"layout", "--type", "ean8", "12"},
        {"layout", "--type", "ean8", "--bogus", "1234567"},
    };
    for (const QStringList& args : rows) {
        const CliOutcome o = run(args);
        EXPECT_EQ(o.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old"); // refused runs never touch the file
}

// A full disk fails the run, and so does one with a few kB left: the PDF that was there
// stays byte for byte, and the reason is the system's.
TEST_F(CliPrint, FullDiskKeepsTheOldPdf) {
    for (const qint64 leave : {0, 4096}) {
        SCOPED_TRACE("bytes left: " + std::to_string(leave));
        testing_support::FullDisk disk;
        if (!disk.isMounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        const QString pdf = disk.filePath("sheet.pdf");
        ASSERT_EQ(run({"print", "--type", "ean13", "--pdf", pdf, "590123412345"}).exitCode, 0);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray old = f.readAll();
        f.close();
        ASSERT_TRUE(disk.fill(leave));

        const CliOutcome o = run({"print", "--type", "code128", "--count", "40", "--title", "Shelf",
                                  "--comment", "Aisle", "--pdf", pdf, "ABC"});
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.startsWith("print: " + pdf + ": ")) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains("No space left on device")) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_EQ(disk.unchanged("sheet.pdf", old), "");
    }
}
