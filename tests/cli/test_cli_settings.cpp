// quillmark-cli settings and the --preset option of print and layout, against a settings
// file of the test's own: backup files exported and imported, refused files changing
// nothing, and printed A4 presets read back label by label.

#include "support/full_disk.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using testing_support::CliOutcome;

class CliSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    CliOutcome run(const QStringList& args) {
        return testing_support::runCli(QStringLiteral(QUILLMARK_CLI), args, home.path());
    }
    QString conf() const { return home.filePath("gxname.conf"); }
    void writeSettings(const QByteArray& nor) {
        QFile f(conf());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[nor]\n" + nor);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // "settings show" as a map.
    QMap<QString, QString> shown() {
        const CliOutcome o = run({"settings", "show"});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        QMap<QString, QString> entries;
        for (const QString& line : QString::fromUtf8(o.out).split('\n', Qt::SkipEmptyParts))
            entries.insert(line.section('=', 0, 0), line.section('=', 1));
        return entries;
    }
    QJsonObject layout(const QStringList& extra) {
        const CliOutcome o = run(QStringList{"layout", "--pdf", "--type", "ean13"} + extra +
                                 QStringList{"590123412345"});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return QJsonDocument::fromJson(o.out).object();
    }

    QTemporaryDir home;
};

} // namespace

// Settings carried to another desk: exported from one settings file, imported into another.
TEST_F(CliSettings, ExportThenImportElsewhere) {
    writeSettings("TCB=3\nNBCB=40\nLIM=1\nNBM=4\nINCH=1\nLPA=850\nHPA=1100\nFONTST=\"11,25\"\n"
                  "FONTT=DejaVu Serif\nCOUT=-65536\nESPV-NEW=96\nDCV=-10\nTYC=3\n");
    const QString sav = home.filePath("desk.sav");
    CliOutcome o = run({"settings", "export", sav});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QByteArray bytes = readFile(sav);
    // Decimals are written in the locale's format; compare them with a point.
    const QList<QByteArray> lines = QByteArray(bytes).replace(',', '.').split('\n');
    ASSERT_EQ(lines.size(), 29); // 28 lines, each ending in CR LF
    EXPECT_EQ(lines[0], "quillmark\r");
    EXPECT_EQ(lines[1], "3\r");
    EXPECT_EQ(lines[9], "8.5\r");
    EXPECT_EQ(lines[10], "11\r");
    EXPECT_EQ(lines[20], "11.25\r");
    EXPECT_EQ(lines[26], "True\r");
    EXPECT_EQ(lines[27], "new\r");
    EXPECT_TRUE(shown().value("CHRE").isEmpty()); // the store is only read

    QFile::remove(conf());
    writeSettings("TYC=1\nTIT=kept\n");
    o = run({"settings", "import", sav});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QMap<QString, QString> after = shown();
    const QMap<QString, QString> expected = {
        {"TCB", "3"},       {"NBCB", "40"},      {"LIM", "1"},
        {"NBM", "4"},       {"INCH", "1"},       {"LPA", "850"},
        {"HPA", "1100"},    {"FONTST", "11.25"}, {"FONTT", "DejaVu Serif"},
        {"COUT", "-65536"}, {"ESPV-NEW", "96"},  {"DCV", "-10"},
        {"TYC", "1"},       {"TIT", "kept"},     {"ORI", "1"},
        {"ESPC", "0"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();

    // Exported again: the same file.
    const QString again = home.filePath("again.sav");
    ASSERT_EQ(run({"settings", "export", again}).exitCode, 0);
    EXPECT_EQ(readFile(again), bytes);
}

// Wrong arguments and files are refused with one line; a refused import changes nothing in
// the store, not even start-up's migration of the earlier row spacing.
TEST_F(CliSettings, Refusals) {
    writeSettings("TCB=3\nESPV=25\n");
    const QByteArray before = readFile(conf());
    QFile bad(home.filePath("bad.sav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Quillmark\r\n2\r\n");
    bad.close();
    const QStringList rows[] = {
        {"settings", "import", bad.fileName()},
        {"settings", "import", home.filePath("missing.sav")},
        {"settings", "import"},
        {"settings", "export", home.filePath("no/such/folder/a.sav")},
        {"settings", "frobnicate"},
        {"settings"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "9x9", "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--roll", "5x2", "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "3x7", "--roll", "5x2", "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "3x7", "--count", "5", "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "ROU", "--roll", "5", "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "ROU", "--roll", "0.2x3",
         "590123412345"},
        {"layout", "--pdf", "--type", "ean13", "--preset", "ROU", "--count", "0", "590123412345"},
    };
    for (const QStringList& args : rows) {
        const CliOutcome o = run(args);
        EXPECT_EQ(o.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
        if (args.size() > 1 && args[1] == "import")
            EXPECT_EQ(readFile(conf()), before) << args.join(' ').toStdString();
    }
}

// --preset lays out as the preset would, without writing the store.
TEST_F(CliSettings, PresetLayouts) {
    writeSettings("TCB=4\nLIM=1\nNBM=1\n");
    const QByteArray before = readFile(conf());
    const struct {
        QStringList args;
        int columns, rows, widthMm, heightMm;
    } rows[] = {
        {{}, 1, 0, 210, 297},
        {{"--preset", "3x7"}, 3, 7, 210, 297},
        {{"--preset", "3x4"}, 3, 4, 210, 148}, // A5 in landscape
        {{"--preset", "2x5"}, 2, 5, 216, 279},
        {{"--preset", "ROU", "--roll", "7.5x3"}, 1, 1, 75, 30},
        {{"--preset", "ROU", "--roll", "5,5X2.5", "--count", "200"}, 1, 1, 55, 25},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const QJsonObject g = layout(r.args);
        EXPECT_EQ(g["columns"].toInt(), r.columns);
        if (r.rows)
            EXPECT_EQ(g["rows"].toInt(), r.rows);
        EXPECT_EQ(g["page_width_mm"].toInt(), r.widthMm);
        EXPECT_EQ(g["page_height_mm"].toInt(), r.heightMm);
    }
    EXPECT_EQ(readFile(conf()), before);
}

// Each A4 preset printed to PDF: every label of the page scans, on its label of the sheet.
TEST_F(CliSettings, PrintedA4PresetsScanLabelByLabel) {
    testing_support::ensureBarcodeFonts();
    constexpr int kDpi = 200;
    const double px = kDpi / 100.0; // pixels per print unit
    for (const char* preset : {"2x6", "2x7", "3x7", "3x8", "3x9", "4x9", "5x13"}) {
        SCOPED_TRACE(preset);
        const QJsonObject g = layout({"--preset", preset});
        const int perPage = g["labels_per_page"].toInt();
        const int columns = g["columns"].toInt();
        ASSERT_GT(perPage, 0);
        const QString pdf = home.filePath(QStringLiteral("%1.pdf").arg(preset));
        const CliOutcome o = run({"print", "--type", "ean13", "--preset", preset, "--count",
                                  QString::number(perPage), "--pdf", pdf, "590123412345"});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        ASSERT_EQ(testing_support::pdfPages(pdf), 1);
        const auto pages = testing_support::pdfPageImages(pdf, home.path(), kDpi, 1, 1);
        ASSERT_EQ(pages.size(), 1u);
        const QImage& page = pages.front();
        const QJsonArray labels = g["labels_mm"].toArray();
        ASSERT_EQ(labels.size(), perPage);
        EXPECT_GE(columns, 2);
        for (int i = 0; i < perPage; ++i) {
            // The label of the sheet, in millimetres from the paper's corner.
            const QJsonArray mm = labels[i].toArray();
            const double pxPerMm = px * 100.0 / 25.4;
            const QRect cell = QRectF(mm[0].toDouble() * pxPerMm, mm[1].toDouble() * pxPerMm,
                                      mm[2].toDouble() * pxPerMm, mm[3].toDouble() * pxPerMm)
                                   .toAlignedRect()
                                   .intersected(page.rect());
            const auto d = testing_support::decode(page.copy(cell));
            EXPECT_TRUE(d.ok && d.text == "5901234123457") << "label " << i;
        }
    }
}

// An import whose settings cannot be stored (a full disk, a read-only folder) fails with
// the system's reason, and the settings file stays as it was.
TEST(CliSettingsStore, ImportThatCannotBeStoredFails) {
    const QString cli = QStringLiteral(QUILLMARK_CLI);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // A backup file of settings unlike those stored.
    QFile conf(other.filePath("gxname.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[nor]\nTCB=3\nNBCB=40\nFONTT=DejaVu Serif\n");
    conf.close();
    const QString sav = other.filePath("desk.sav");
    ASSERT_EQ(testing_support::runCli(cli, {"settings", "export", sav}, other.path()).exitCode, 0);

    const struct {
        const char* name;
        bool readOnly;
        const char* reason;
    } cases[] = {{"full", false, "No space left on device"},
                 {"read-only", true, "Read-only file system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FullDisk disk;
        if (!disk.isMounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        ASSERT_TRUE(disk.put("gxname.conf", "[nor]\nTCB=1\n"));
        ASSERT_TRUE(c.readOnly ? disk.makeReadOnly() : disk.fill());

        const CliOutcome o = testing_support::runCli(cli, {"settings", "import", sav}, disk.path());
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err.toStdString(), QStringLiteral("settings: %1: %2\n")
                                           .arg(disk.filePath("gxname.conf"), c.reason)
                                           .toStdString());
        EXPECT_TRUE(o.out.isEmpty());
        EXPECT_EQ(disk.unchanged("gxname.conf", "[nor]\nTCB=1\n"), "");
    }
}
