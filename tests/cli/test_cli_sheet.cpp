// quillmark-cli series and sheet: data sheet files made and read by the real program.

#include "support/full_disk.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using testing_support::runCli;

namespace {

const QString kCli = QStringLiteral(QUILLMARK_CLI);

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A series written by one command and read back by the other, as JSON lines.
TEST(CliSheet, SeriesThenSheet) {
    QTemporaryDir dir;
    const QString tab = dir.filePath("series.tab");
    const auto made = runCli(kCli, {"series", "--type", "CODE 128", "--from", "0098", "--to", "102",
                                    "--prefix", "AB", "--copies", "2", "-o", tab});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, "5 row(s)\n");
    EXPECT_EQ(fileBytes(tab).count("\r\n"), 9 * 6);

    const auto read = runCli(kCli, {"sheet", tab});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QList<QByteArray> lines = read.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], R"({"Type":"CODE 128","Code":"AB0098","Titre":"","Commentaire":"",)"
                        R"("Nombre":"2"})");
    EXPECT_EQ(lines[4], R"({"Type":"CODE 128","Code":"AB0102","Titre":"","Commentaire":"",)"
                        R"("Nombre":"2"})");
}

TEST(CliSheet, Refusals) {
    QTemporaryDir dir;
    const QString tab = dir.filePath("s.tab");
    struct Case {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"series", "--type", "EAN 13", "--from", "9", "--to", "3", "-o", tab},
         "series: Value 'To' must be greater than value 'From'\n"},
        {{"series", "--type", "EAN 13", "--from", "3", "-o", tab}, "series: No data to save\n"},
        {{"series", "--type", "EAN-13", "--to", "3", "-o", tab},
         "series: --type must be one of \"EAN 8\", \"EAN 13\", \"EAN 128\", \"CODE 128\", "
         "\"QR CODE\", \"DATAMATRIX\", \"GS1 DATAMATRIX\", \"GS1 DIGITAL LINK\", or ean8, ean13, "
         "ean128, code128, qr, datamatrix, gs1datamatrix or digitallink\n"},
        {{"series", "--type", "EAN 8", "--from", "1a", "--to", "3", "-o", tab},
         "series: --from takes at most 9 digits\n"},
        {{"series", "--type", "EAN 8", "--to", "1234567890", "-o", tab},
         "series: --to takes at most 9 digits\n"},
        {{"series", "--type", "EAN 8", "--to", "3", "--copies", "0", "-o", tab},
         "series: --copies must be a number from 1 to 9999\n"},
        {{"series", "--type", "EAN 8", "--to", "3", "--prefix", QString(21, 'x'), "-o", tab},
         "series: --prefix takes at most 20 characters\n"},
        {{"series", "--type", "EAN 8", "--to", "3"},
         "series: give the data sheet file to write with -o\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = runCli(kCli, c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, QString::fromUtf8(c.reason));
        EXPECT_FALSE(QFile::exists(tab));
    }
}

// The window's messages for files it would not read whole, and null for cells without a
// value in a short last record.
TEST(CliSheet, ReadsAsTheWindowOpens) {
    QTemporaryDir dir;
    const QString shortFile = dir.filePath("short.tab");
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("code\ntype\nTitre\nCommentaire\nNombre\n\n\n\n\n590\"12\\3\nEAN 13\n");
    f.close();
    const auto r = runCli(kCli, {"sheet", shortFile});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray(R"({"Type":"EAN 13","Code":"590\"12\\3","Titre":null,)"
                                R"("Commentaire":null,"Nombre":null})"
                                "\n"));

    const QString bad = dir.filePath("bad.tab");
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("Kind\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\nEAN 13\r\n");
    b.close();
    const auto refused = runCli(kCli, {"sheet", bad});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "sheet: Column named Kind cannot be found.\n");
    const auto missing = runCli(kCli, {"sheet", dir.filePath("none.tab")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("sheet: The file ")) << missing.err.toStdString();
}

// print --sheet prints the rows as the data sheet window does: every row's copies, one
// after the other; layout --sheet gives the grid they are printed on.
TEST(CliSheet, PrintAndLayoutASheet) {
    QTemporaryDir dir;
    const QString sample = QStringLiteral(QUILLMARK_SOURCE_DIR "/resources/DataSheet/Sample.tab");
    const QString pdf = dir.filePath("sheet.pdf");
    const auto printed = runCli(kCli, {"print", "--sheet", sample, "--pdf", pdf}, dir.path());
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // 12 + 12 + 4 + 2 + 6 labels at 14 a page (Code 128 rows keep a caption line).
    EXPECT_EQ(testing_support::pdfPages(pdf), 3);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished(30000);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(words.count("Strawberry jam"), 12);
    EXPECT_EQ(words.count("Batch LOT2024A"), 6);

    const auto sheetGrid = runCli(kCli, {"layout", "--sheet", sample, "--pdf"}, dir.path());
    ASSERT_EQ(sheetGrid.exitCode, 0) << sheetGrid.err.toStdString();
    EXPECT_TRUE(sheetGrid.out.contains("\"labels_per_page\":14")) << sheetGrid.out.constData();
    const auto oneCode =
        runCli(kCli, {"layout", "--type", "ean13", "--pdf", "200123456789"}, dir.path());
    EXPECT_TRUE(oneCode.out.contains("\"labels_per_page\":16")) << oneCode.out.constData();
}

// A sheet of EAN rows keeps a caption line in its cells only while the main window's stored
// symbology ("TYC") is EAN-128 or Code 128, as the window's print does; a Code 128 row keeps
// it whatever the main window shows.
TEST(CliSheet, MainWindowSymbologyDecidesTheCaptionLine) {
    QTemporaryDir home;
    const QString ean = home.filePath("ean.tab");
    const QString mixed = home.filePath("mixed.tab");
    QFile e(ean);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.write("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n"
            "EAN 13\r\n590123412345\r\n\r\n\r\n3\r\n\r\n\r\n\r\n\r\n");
    e.close();
    QFile m(mixed);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n"
            "EAN 13\r\n590123412345\r\n\r\n\r\n3\r\n\r\n\r\n\r\n\r\n"
            "CODE 128\r\nAB12\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\n");
    m.close();
    auto vStep = [&](const QString& tab, const QByteArray& tyc) {
        QFile conf(home.filePath("gxname.conf"));
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[nor]\nTYC=" + tyc + "\n");
        conf.close();
        const auto o = runCli(kCli, {"layout", "--sheet", tab, "--pdf"}, home.path());
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return QJsonDocument::fromJson(o.out).object().value("v_step").toDouble();
    };
    const double plain = vStep(ean, "2");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(vStep(ean, "1"), plain);
    EXPECT_GT(vStep(ean, "4"), plain);
    EXPECT_EQ(vStep(ean, "3"), vStep(ean, "4"));
    EXPECT_EQ(vStep(mixed, "2"), vStep(ean, "4"));
}

TEST(CliSheet, PrintRefusals) {
    QTemporaryDir dir;
    const QString header = dir.filePath("header.tab");
    QFile f(header);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n");
    f.close();
    const QString pdf = dir.filePath("out.pdf");
    struct Case {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"print", "--sheet", header, "--pdf", pdf}, "print: No data to print\n"},
        {{"layout", "--sheet", header}, "layout: No data to print\n"},
        {{"print", "--sheet", header}, "print: give either --pdf FILE or --printer NAME\n"},
        {{"print", "--sheet", header, "--pdf", pdf, "--type", "ean13"},
         "print: --sheet prints the rows of a data sheet file: give no code, --type, --title or "
         "--comment\n"},
        {{"print", "--sheet", header, "--pdf", pdf, "--count", "3"},
         "print: --count goes with --preset ROU\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = runCli(kCli, c.args, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, QString::fromUtf8(c.reason));
        EXPECT_FALSE(QFile::exists(pdf));
    }
    const auto missing = runCli(kCli, {"print", "--sheet", dir.filePath("none.tab"), "--pdf", pdf});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("print: The file ")) << missing.err.toStdString();

    // A row whose barcode is wider than the page: named, and nothing is written.
    const QString wide = dir.filePath("wide.tab");
    QFile w(wide);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n"
            "EAN 13\r\n590123412345\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\nCODE 128\r\n" +
            QByteArray(100, 'a') + "\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\n");
    w.close();
    const auto tooWide = runCli(kCli, {"print", "--sheet", wide, "--pdf", pdf}, dir.path());
    EXPECT_EQ(tooWide.exitCode, 1);
    EXPECT_TRUE(tooWide.err.startsWith("print: Row 2 (" + QString(100, 'a') + "): "))
        << tooWide.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Every command that writes a data sheet, a sheet's PDF or a settings backup, run again over
// its good file on a full disk, and on one with a few kB left where the file is larger
// (the PDF is written as it is drawn): it fails with the system's reason, and the old file
// stays.
TEST(CliSheet, FullDiskKeepsTheOldFile) {
    const QString samples = QFileInfo(kCli).dir().filePath("DataSheet/");
    struct Case {
        const char* file;
        QStringList first;  // makes the good file
        QStringList second; // would write it again, with other contents
        bool large;         // the second file takes more than a few kB
    } cases[] = {
        {"s.tab",
         {"series", "--type", "EAN 13", "--from", "1", "--to", "3", "-o"},
         {"series", "--type", "EAN 13", "--from", "1", "--to", "900", "-o"},
         true},
        {"s.pdf",
         {"print", "--sheet", samples + "Sample.tab", "--pdf"},
         {"print", "--sheet", samples + "Warehouse.tab", "--pdf"},
         true},
        {"s.sav", {"settings", "export"}, {"settings", "export"}, false},
    };
    for (const qint64 leave : {0, 4096})
        for (const Case& c : cases) {
            if (leave > 0 && !c.large)
                continue;
            SCOPED_TRACE(std::string(c.file) + ", bytes left: " + std::to_string(leave));
            testing_support::FullDisk disk;
            if (!disk.isMounted())
                GTEST_SKIP() << disk.skipReason().toStdString();
            QTemporaryDir config;
            const QString path = disk.filePath(c.file);
            const auto made = runCli(kCli, QStringList(c.first) << path, config.path());
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
            const QByteArray old = fileBytes(path);
            ASSERT_FALSE(old.isEmpty());
            ASSERT_TRUE(disk.fill(leave));

            const auto again = runCli(kCli, QStringList(c.second) << path, config.path());
            EXPECT_EQ(again.exitCode, 1);
            EXPECT_TRUE(again.err.contains("No space left on device")) << again.err.toStdString();
            EXPECT_EQ(again.err.count('\n'), 1) << again.err.toStdString();
            EXPECT_EQ(disk.unchanged(c.file, old), "");
        }
}

namespace {

// A data sheet file of rows {type, code, Nombre}, without titles or comments.
QByteArray sheetBytes(const std::vector<std::array<QByteArray, 3>>& rows) {
    QByteArray bytes = "Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n";
    for (const auto& [type, code, count] : rows)
        bytes += type + "\r\n" + code + "\r\n\r\n\r\n" + count + "\r\n\r\n\r\n\r\n\r\n";
    return bytes;
}

} // namespace

// The limits of print --sheet, checked before anything is drawn: at most 9999 labels a
// row, ten million a run, and no code longer than any barcode the page could hold. A row
// of 9999 labels prints.
TEST(CliSheet, PrintLimits) {
    QTemporaryDir dir;
    std::vector<std::array<QByteArray, 3>> run;
    for (int i = 0; i < 1001; ++i)
        run.push_back({"CODE 128", "QM-" + QByteArray::number(i), "9999"});
    const QByteArray longCode(1000000, 'a');
    const struct {
        const char* name;
        QByteArray sheet;
        const char* err; // "" when it prints
    } cases[] = {
        {"most", sheetBytes({{"EAN 13", "590123412345", "1"}, {"CODE 128", "QM-1", "9999"}}), ""},
        {"row", sheetBytes({{"EAN 13", "590123412345", "1"}, {"CODE 128", "QM-1", "10000"}}),
         "print: Row 2 (QM-1): a row prints at most 9999 labels, not 10000.\n"},
        {"days", sheetBytes({{"CODE 128", "QM-1", "2000000000"}}),
         "print: Row 1 (QM-1): a row prints at most 9999 labels, not 2000000000.\n"},
        {"run", sheetBytes(run),
         "print: The sheet asks for 10008999 labels: one print run takes at most 10000000.\n"},
        {"code", sheetBytes({{"EAN 13", "590123412345", "1"}, {"CODE 128", longCode, "1"}}),
         "print: Row 2 (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...): a code of 1000000 "
         "characters makes a barcode wider than the "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tab = dir.filePath(QLatin1String(c.name) + ".tab");
        const QString pdf = dir.filePath(QLatin1String(c.name) + ".pdf");
        QFile f(tab);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.sheet);
        f.close();
        const auto r = runCli(kCli, {"print", "--sheet", tab, "--pdf", pdf}, dir.path());
        if (*c.err == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(QFile::exists(pdf));
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}
