// The data sheet window's two imports driven as a user drives them: a click on the import
// button, a scripted file chooser, the messages read back; the rows, the row counter and
// the remembered folder checked after. A hung office is cancelled from the progress window.

#include "app/main_window_fixture.h"

#include "datasheet/sheet_file.h"
#include "datasheet/ui/tableau.h"
#include "settings/store_entries.h"

#include "office_files.h"
#include "rows.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <csignal>

using datasheet::Row;
using datasheet::import::Route;
using namespace testing_rows;
namespace messages = datasheet::import::messages;

namespace {

// Built at compile time from QUILLMARK_SOURCE_DIR. open() gives it to each window's
// officeOptions.script, so the office route runs the script from the source tree.
const QString kScript = QStringLiteral(QUILLMARK_SOURCE_DIR "/datasheet/import/import_calc.py");

} // namespace

// Builds its own Tableau rather than using the main window's FrmTableau. Each test therefore
// starts from the two kBefore rows and can check that a refused import left them untouched.
class TableauImportTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The workbooks are written afresh for every test: products.xlsx has all five headers and
        // two rows whose types are written as "EAN13" and "code128"; nocode.xlsx has no Code
        // header. An ASSERT here stops the test before any window exists.
        ASSERT_TRUE(testing_support::writeXlsx(
            dir.filePath("products.xlsx"), {{"Type", "Code", "Titre", "Commentaire", "Nombre"},
                                            {"EAN13", "4006381333931", "Jam", "Strawberry", "3"},
                                            {"code128", "ABC-123", "Shelf", "", "1"}}));
        ASSERT_TRUE(testing_support::writeXlsx(dir.filePath("nocode.xlsx"),
                                               {{"Type", "Title"}, {"EAN13", "x"}}));
        // Plain comma-separated text saved under an .xlsx name, so the Excel route has a file it
        // must refuse with kExcelInvalidFile.
        QFile text(dir.filePath("text.xlsx"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Type,Code\n");
    }

    // The data sheet window over a started main window, holding two rows of its own.
    Tableau& open() {
        Form1& main = start();
        // The fixture's store and scripted dialogs are passed in, so every chooser, question and
        // message goes through `dialogs` instead of a real window.
        sheetWindow = std::make_unique<Tableau>(main, *store, dialogs, &main);
        sheetWindow->officeOptions.script = kScript;
        // The rows go in before the window is shown, so the counter already reflects them when a
        // test reads counterBefore.
        sheetWindow->sheet().replaceRows(kBefore);
        sheetWindow->showSheet();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheetWindow.get()));
        return *sheetWindow;
    }

    // Picks `file` in the chooser that the button opens.
    void import(QPushButton* button, const QString& file) {
        // The chooser takes the queued names in order; an empty QString plays a cancelled chooser.
        dialogs.files.push_back(file);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<Row> rows() const { return sheetWindow->sheet().rows(); }
    QString counter() const { return sheetWindow->LabelNbLignes->text(); }

    // The window is parented to main yet owned here. Resetting it first removes it from main's
    // children, so main's teardown does not delete it a second time.
    void TearDown() override {
        sheetWindow.reset();
        MainWindowTest::TearDown();
    }

    const std::vector<Row> kBefore = {R("EAN 8", "1234567"), R("EAN 13", "590123412345")};
    std::unique_ptr<Tableau> sheetWindow;
};

TEST_F(TableauImportTest, ExcelImportReplacesTheRows) {
    Tableau& t = open();
    import(t.Button_Import_Excel, dir.filePath("products.xlsx"));

    EXPECT_EQ(rows(), (std::vector<Row>{R("EAN 13", "4006381333931", "Jam", "Strawberry", "3"),
                                        R("CODE 128", "ABC-123", "Shelf", "", "1")}));
    EXPECT_EQ(counter(), "2 row(s)");
    // Exactly two dialogs: the file chooser, then the count message; nothing else is shown on a
    // successful import.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const auto& chooser = dialogs.shown[0];
    EXPECT_EQ(chooser.kind, "open");
    EXPECT_EQ(chooser.text, "Import a series of barcodes from an Excel file");
    // Nothing stored yet: workbooks are looked for where data sheet files are.
    EXPECT_EQ(chooser.folder, settings::defaultText(settings::entries::kSheetFolder));
    EXPECT_TRUE(chooser.filter.startsWith("Excel (*.XLS *.XLSX"));
    const auto& count = dialogs.shown[1];
    EXPECT_EQ(count.kind, "message");
    EXPECT_EQ(count.title, "Quillmark");
    EXPECT_EQ(count.text, " 2 rows successfully imported");
    EXPECT_EQ(count.icon, platform::MessageIcon::Information);
    // The folder stored is the folder of the chosen file, not the file itself.
    EXPECT_EQ(settings::read(*store, settings::entries::kImportFolder), dir.path());

    // The next import starts in the folder of the last one, whichever route it takes.
    import(t.Button_ImportOpen_Office, QString());
    EXPECT_EQ(dialogs.shown.back().text, "Import a series of barcodes from an Open-Office file");
    EXPECT_EQ(dialogs.shown.back().folder, dir.path());
}

// The progress window is gone before any message shows: left alive, it showed itself over
// a message read for a few seconds, and stayed until cancelled.
TEST_F(TableauImportTest, TheProgressWindowEndsWithTheImport) {
    Tableau& t = open();
    int progressWindows = 0;
    // The hook runs while each message is up, so any progress window still alive at that moment is
    // counted.
    dialogs.whileMessageShows = [&] {
        progressWindows += int(t.findChildren<QProgressDialog*>().size());
    };
    import(t.Button_Import_Excel, dir.filePath("products.xlsx"));
    import(t.Button_Import_Excel, dir.filePath("text.xlsx"));
    EXPECT_EQ(dialogs.messages(),
              (QStringList{" 2 rows successfully imported", messages::kExcelInvalidFile}));
    EXPECT_EQ(progressWindows, 0);
    EXPECT_TRUE(t.findChildren<QProgressDialog*>().isEmpty());
}

TEST_F(TableauImportTest, RefusedOrCancelledImportsLeaveTheSheet) {
    Tableau& t = open();
    const QString counterBefore = counter();

    import(t.Button_Import_Excel, QString()); // the chooser is cancelled
    // A cancelled chooser stores no folder at all; the key stays absent rather than being set to
    // an empty value.
    EXPECT_FALSE(store->contains(settings::entries::kImportFolder.key));
    EXPECT_EQ(dialogs.messages(), QStringList());

    import(t.Button_Import_Excel, dir.filePath("text.xlsx"));
    EXPECT_EQ(dialogs.messages(), QStringList{messages::kExcelInvalidFile});

    // A program path that does not exist makes the office route fail with kCalcMissing before the
    // sheet is touched.
    t.officeOptions.program = dir.filePath("no-office/soffice");
    import(t.Button_ImportOpen_Office, dir.filePath("products.xlsx"));
    EXPECT_EQ(dialogs.messages().last(), messages::kCalcMissing);
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::Information);

    EXPECT_EQ(rows(), kBefore);
    EXPECT_EQ(counter(), counterBefore);
}

TEST_F(TableauImportTest, WithoutCodeHeaderTheSheetIsEmptied) {
    Tableau& t = open();
    import(t.Button_Import_Excel, dir.filePath("nocode.xlsx"));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(counter(), "0 row(s)");
    // Both messages show, in this order: the missing columns first, then a count of zero.
    EXPECT_EQ(dialogs.messages(),
              (QStringList{messages::kMissingColumns, " 0 rows successfully imported"}));
}

// A hung office: the progress window shows under the wait cursor, and its Cancel button
// ends the import, and the office, with the sheet as it was.
TEST_F(TableauImportTest, CancelInTheProgressWindow) {
    Tableau& t = open();
    const QString office = dir.filePath("soffice");
    {
        QFile script(office);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // `exec` replaces the shell with sleep in the same process, so the pid written is the pid
        // of the hung "office". It hangs for 300 seconds, so only Cancel can end the import in
        // time.
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 300\n")
                         .arg(dir.filePath("office.pid"))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    t.officeOptions.program = office;

    bool waitCursor = false;
    bool cancelled = false;
    QTimer user;
    // Plays the user: every 50 ms it waits until the progress window is visible and the pid file
    // exists (the fake office has started), then clicks Cancel once. `cancelled` keeps later ticks
    // from clicking again.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = t.findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
        if (cancelled || !progress || !progress->isVisible() ||
            !QFile::exists(dir.filePath("office.pid")))
            return;
        // The cursor is read at the moment of the click, while the import is still waiting on the
        // office.
        waitCursor = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        auto* cancel = progress->findChild<QPushButton*>();
        // Inside the lambda an ASSERT only returns from the lambda; the later
        // EXPECT_TRUE(cancelled) then reports the failure.
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = true;
    });
    user.start(50);
    import(t.Button_ImportOpen_Office, dir.filePath("products.xlsx"));
    // The timer can only have fired if the import ran the event loop while it waited.
    user.stop();

    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(waitCursor);
    // After the cancel, the wait cursor pushed for the import must have been popped again.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(rows(), kBefore);
    EXPECT_EQ(dialogs.messages(), QStringList());
    QFile pidFile(dir.filePath("office.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
    // Signal 0 sends nothing and only checks that the process exists; ESRCH means it is gone, so
    // Cancel ended the office as well.
    EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH);
}

TEST_F(TableauImportTest, CalcImportThroughLibreOffice) {
    // This test needs a real office install to convert the workbook, so it skips without one.
    if (testing_support::officeProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps.sh installs it)";
    Tableau& t = open();
    import(t.Button_ImportOpen_Office, dir.filePath("products.xlsx"));
    EXPECT_EQ(dialogs.messages(), QStringList{" 2 rows successfully imported"});
    EXPECT_EQ(rows(), (std::vector<Row>{R("EAN 13", "4006381333931", "Jam", "Strawberry", "3"),
                                        R("CODE 128", "ABC-123", "Shelf", "", "1")}));
    EXPECT_EQ(counter(), "2 row(s)");
}

// CSV and TSV files import in the window as in quillmark-cli import: the data sheet file
// the command writes holds exactly the rows the window shows.
TEST_F(TableauImportTest, CsvFilesImportAsOnTheCommandLine) {
    Tableau& t = open();
    // The CSV starts with a byte-order mark, uses semicolons and has quoted fields with doubled
    // quotes and an embedded CRLF. The TSV has its columns in another order, a Copies header that
    // fills the Nombre column, and no comment column, so its comment is nullopt.
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"codes.csv",
         "\xEF\xBB\xBFType;Code;Title;Comment;Quantity\r\n"
         "EAN13;0590123412345;\"Jam; \"\"extra\"\"\";\"two\r\nlines\";3\r\n",
         {R("EAN 13", "0590123412345", "Jam; \"extra\"", "two\r\nlines", "3")}},
        {"codes.tsv",
         "Type\tCode\tCopies\tTitle\ncode128\tA 1\t2\tCaf\xE9\n",
         {R("CODE 128", "A 1", QString::fromUtf8("Caf\xC3\xA9"), std::nullopt, "2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        import(t.Button_Import_Excel, f.fileName());
        EXPECT_EQ(dialogs.messages().last(), " 1 rows successfully imported");
        EXPECT_EQ(rows(), c.rows);

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points XDG_CONFIG_HOME at the test folder, so configuration lookups that follow that
        // convention stay inside it.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        cli.setProcessEnvironment(env);
        const QString tab = f.fileName() + QStringLiteral(".tab");
        cli.start(QStringLiteral(QUILLMARK_CLI), {"import", f.fileName(), "-o", tab});
        // Waits up to 60 seconds; a command that hangs fails here instead of blocking the run.
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        EXPECT_EQ(cli.readAllStandardOutput(), " 1 rows successfully imported\n");
        QFile written(tab);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // A byte-for-byte comparison: the command's file must equal what the window's current rows
        // would serialise to.
        EXPECT_EQ(written.readAll(), datasheet::sheetFileBytes(rows()));
    }
}

// The main window's entries show the data sheet first, then start its import.
TEST_F(TableauImportTest, MainWindowEntriesShowTheSheetAndImport) {
    Form1& main = start();
    // Uses the main window's own sheet, not the fixture's; sheetWindow stays null, so TearDown's
    // reset has nothing to delete.
    Tableau& t = *main.FrmTableau;
    EXPECT_FALSE(t.isVisible());
    dialogs.files.push_back(dir.filePath("products.xlsx"));
    // The toolbar entry shows the hidden sheet and then imports the queued products.xlsx,
    // replacing the sheet with its two rows.
    QTest::mouseClick(main.ToolStrip1->widgetForAction(main.ToolStripExcel), Qt::LeftButton);
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.sheet().size(), 2);
    EXPECT_EQ(dialogs.messages(), QStringList{" 2 rows successfully imported"});

    t.hide();
    // The sheet was hidden first, so this checks that the menu entry shows it again before the
    // chooser opens.
    main.ImportCalcToolStripMenuItem->trigger(); // the chooser is cancelled
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(dialogs.shown.back().text, "Import a series of barcodes from an Open-Office file");
    EXPECT_EQ(t.sheet().size(), 2);
    // Neither a finished import nor a cancelled one leaves any of the four entries disabled.
    for (QAction* a : {main.ImportExcelToolStripMenuItem, main.ImportCalcToolStripMenuItem,
                       main.ToolStripExcel, main.ToolStripCalc})
        EXPECT_TRUE(a->isEnabled());
}
