// quillmark-cli import, run as a separate process: the data sheet file it writes holds the
// rows the window's import gives for the same workbook, by both routes.

#include "office_files.h"

#include "datasheet/import/spreadsheet_import.h"
#include "datasheet/sheet_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unistd.h>

using namespace datasheet::import;

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs quillmark-cli with a settings folder of the test's own; `path` replaces PATH.
Outcome runCli(const QStringList& args, const QString& configHome,
               const QString& path = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (!path.isNull())
        env.insert(QStringLiteral("PATH"), path);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLMARK_CLI), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the data sheet would save after importing `workbook` by `route`.
QByteArray sheetAfterImport(const QString& workbook, Route route) {
    const ImportResult result = importWorkbook(workbook, route);
    return datasheet::sheetFileBytes(
        std::vector<datasheet::Row>(result.rows.cbegin(), result.rows.cend()));
}

class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::writeXlsx(
            m_dir.filePath("products.xlsx"), {{"Type", "Code", "Titre", "Commentaire", "Nombre"},
                                              {"EAN13", "4006381333931", "Jam", "Strawberry", "3"},
                                              {"code128", "ABC-123", "Shelf", "", "1"}}));
        ASSERT_TRUE(testing_support::writeXlsx(m_dir.filePath("nocode.xlsx"),
                                               {{"Type", "Title"}, {"EAN13", "x"}}));
        QFile text(m_dir.filePath("text.xlsx"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Type,Code\n");
    }

    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    Outcome cli(const QStringList& args, const QString& path = QString()) const {
        return runCli(args, m_dir.path(), path);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ImportCommand, WritesTheRowsTheWindowImports) {
    const Outcome o = cli({"import", file("products.xlsx"), "-o", file("products.tab")});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, " 2 rows successfully imported\n");
    EXPECT_EQ(o.err, "");
    const QByteArray written = contents(file("products.tab"));
    EXPECT_EQ(written, sheetAfterImport(file("products.xlsx"), Route::Excel));
    EXPECT_TRUE(written.contains("\r\nEAN 13\r\n4006381333931\r\nJam\r\nStrawberry\r\n3\r\n"));
}

TEST_F(ImportCommand, RefusalsAndWrongArguments) {
    const struct {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"import", file("text.xlsx"), "-o", file("out.tab")},
         1,
         "import: Invalid file format (XLS excel file required) or Excel incorrectly "
         "installed (missing module)\n"},
        {{"import", file("products.xlsx")},
         1,
         "import: give the data sheet file to write with -o\n"},
        {{"import", "-o", file("out.tab")},
         1,
         "import: give one workbook (XLSX, XLS or ODS) or CSV or TSV file\n"},
        {{"import", file("products.xlsx"), "-o", file("out.tab"), "--via", "excel"},
         1,
         "import: --via takes libreoffice\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = cli(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.err, QLatin1String(c.err));
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(QFile::exists(file("out.tab")));
    }

    // Without LibreOffice the Calc route says where to get it, and writes nothing.
    QTemporaryDir emptyPath;
    const Outcome o =
        cli({"import", file("products.xlsx"), "-o", file("out.tab"), "--via", "libreoffice"},
            emptyPath.path());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "import: This function requires OpenOffice Calc: You can install it for "
                     "free from https://www.libreoffice.org\n");
    EXPECT_FALSE(QFile::exists(file("out.tab")));
}

TEST_F(ImportCommand, WithoutCodeHeaderAnEmptySheetIsWritten) {
    const Outcome o = cli({"import", file("nocode.xlsx"), "-o", file("empty.tab")});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, " 0 rows successfully imported\n");
    EXPECT_TRUE(o.err.startsWith("The array does not contain any columns. -The arraw must"));
    EXPECT_EQ(contents(file("empty.tab")), datasheet::sheetFileBytes({}));
}

// The Calc route gives the same file; the office it started leaves nothing behind: no
// temporary folder (the TMPDIR of the command stays empty) and no pipe in /tmp.
TEST_F(ImportCommand, ThroughLibreOffice) {
    if (testing_support::officeProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir temporary;
    QTemporaryDir runtime;
    ASSERT_TRUE(temporary.isValid() && runtime.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
    env.insert(QStringLiteral("TMPDIR"), temporary.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLMARK_CLI),
            {"import", file("products.xlsx"), "-o", file("calc.tab"), "--via", "libreoffice"});
    const qint64 pid = p.processId();
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), " 2 rows successfully imported\n");
    // Plain numbers and texts display as they read, so both routes give the same file.
    EXPECT_EQ(contents(file("calc.tab")), sheetAfterImport(file("products.xlsx"), Route::Excel));

    EXPECT_EQ(QDir(temporary.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "");
    const QString pipes =
        QStringLiteral("OSL_PIPE_%1_quillmark-import-%2-*").arg(::geteuid()).arg(pid);
    EXPECT_EQ(
        QDir(QStringLiteral("/tmp")).entryList({pipes}, QDir::System | QDir::AllEntries).size(), 0);
}

namespace {

// An ODS whose header row is followed by `rows` copies of one data row, as one repeated
// row element (a few hundred bytes for a million rows).
QByteArray repeatedRowsOds(int rows) {
    const auto cell = [](const char* text) {
        return QByteArray("<table:table-cell office:value-type=\"string\"><text:p>") + text +
               "</text:p></table:table-cell>";
    };
    return "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
           "<office:spreadsheet><table:table><table:table-row>" +
           cell("Type") + cell("Code") + "</table:table-row><table:table-row " +
           "table:number-rows-repeated=\"" + QByteArray::number(rows) + "\">" + cell("EAN13") +
           cell("590123412345") +
           "</table:table-row></table:table></office:spreadsheet></office:body>"
           "</office:document-content>";
}

} // namespace

// A worksheet of more rows than a data sheet takes gives its first million rows and says
// so; the file written is one the data sheet opens. A worksheet of exactly that many rows
// is imported whole without a word.
TEST_F(ImportCommand, StopsAtTheRowsADataSheetTakes) {
    const QString full = file("full.ods");
    ASSERT_TRUE(testing_support::writeZip(
        full, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
               {"content.xml", repeatedRowsOds(1048575)}}));
    const Outcome o = cli({"import", full, "-o", file("full.tab")});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, " 1000000 rows successfully imported\n");
    EXPECT_EQ(o.err, messages::rowLimit() + "\n");
    const datasheet::SheetReadResult read = datasheet::readSheetFile(file("full.tab"));
    EXPECT_EQ(read.failure, datasheet::SheetReadFailure::None) << read.message.toStdString();
    EXPECT_EQ(read.rows.size(), 1000000u);

    const QString exact = file("exact.ods");
    ASSERT_TRUE(testing_support::writeZip(
        exact, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", repeatedRowsOds(1000000)}}));
    const ImportResult result = importWorkbook(exact, Route::Excel);
    EXPECT_FALSE(result.cutShort);
    EXPECT_EQ(result.rows.size(), 1000000);
    EXPECT_EQ(result.messagesToShow(), QStringList{messages::count(1000000)});
}
