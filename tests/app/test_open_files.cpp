// Files given to the program: each kind opens in its window as its Open command would,
// bad files give that command's message, and a later start hands its files to the copy
// already running.

#include "main_window_fixture.h"

#include "app/open_files.h"
#include "datasheet/ui/tableau.h"
#include "platform/instance_channel.h"
#include "settings/ui/reglages.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A settings backup as the dialog writes it, with 37 labels to print on line 24.
QByteArray backupFile(const char* header = "quillmark") {
    const char* lines[] = {header,  "2",    "False", "False", "2",         "False",     "100",
                           "100",   "True", "21",    "29.7",  "-16777216", "-16777216", "-16777216",
                           "50",    "13",   "32",    "0",     "0",         "arial",     "11",
                           "arial", "11",   "37",    "",      "",          "False",     "new"};
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

const QByteArray kSheet = "Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n"
                          "EAN 8\r\n1234567\r\nPears\r\n\r\n4\r\n\r\n\r\n\r\n\r\n";

class OpenFilesTest : public MainWindowTest {
protected:
    // The settings dialog, when it shows, records the labels to print it shows and is
    // closed by its Close button.
    void scriptSettingsDialog() {
        dialogs.dialogs.push_back([this](QDialog& d) {
            auto& r = static_cast<Reglages&>(d);
            shownCount = r.ListNbCodeBarres->value();
            r.ButtonFermer->click();
            return d.result();
        });
    }
    int shownCount = -1;
};

} // namespace

TEST_F(OpenFilesTest, EachKindOpensInItsWindowAsItsOpenCommandWould) {
    Form1& w = start();
    const QString document = writeFile("JAM.CBA", "EAN13|123456789012|Jam|Best before\r\n");
    const QString sheet = writeFile("pears.tab", kSheet);
    const QString backup = writeFile("desk.sav", backupFile());
    scriptSettingsDialog();

    w.openFiles({document, sheet, backup});

    EXPECT_TRUE(w.RadioButtonEAN13->isChecked());
    EXPECT_EQ(code(), "123456789012");
    EXPECT_EQ(w.TxtTitre->text(), "Jam");
    EXPECT_TRUE(w.barcodeShown());
    EXPECT_EQ(w.ToolStripStatusLabel1->text(), "JAM.CBA");
    EXPECT_EQ(store->get("CHEX"), dir.path());

    EXPECT_TRUE(w.FrmTableau->isVisible());
    ASSERT_EQ(w.FrmTableau->sheet().rowCount(), 1);
    EXPECT_EQ(w.FrmTableau->sheet().cell(0, datasheet::Column::Code), QString("1234567"));
    EXPECT_EQ(store->get("CHTB"), dir.path());

    // The backup was restored into the dialog before it showed, and applied when it closed.
    EXPECT_EQ(shownCount, 37);
    EXPECT_EQ(w.NBCODE_BARRES, 37);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

TEST_F(OpenFilesTest, BadFilesGiveTheirOpenCommandsMessages) {
    Form1& w = start();
    const QString folder = dir.filePath("folder.cba");
    QDir().mkpath(folder);
    const struct {
        QString path;
        QString message; // the start of the one message shown
    } cases[] = {
        {writeFile("lower.cba", "ean13|123456789012|a|b\r\n"), "incorrect file"},
        {writeFile("colour.tab", "Colour\r\nCode\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nred\r\n"),
         "Column named Colour cannot be found."},
        {writeFile("upper.sav", backupFile("QUILLMARK")),
         "Unable to open file, file format is incorrect"},
        {dir.filePath("missing.tab"), "The file " +
                                          QDir::toNativeSeparators(dir.filePath("missing.tab")) +
                                          " could not be opened: "},
        {folder, "The file " + QDir::toNativeSeparators(folder) + " could not be opened: "},
        {writeFile("notes.txt", "hello"), "Quillmark cannot open "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs.shown.clear();
        w.openFiles({c.path});
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
        EXPECT_TRUE(dialogs.messages().front().startsWith(c.message))
            << dialogs.messages().front().toStdString();
    }
    // The refused backup left the settings as they were.
    EXPECT_EQ(w.NBCODE_BARRES, 12);
    EXPECT_EQ(w.FrmTableau->sheet().rowCount(), 1); // the row read before the unknown column
}

TEST_F(OpenFilesTest, FilesWaitUntilAnOpenModalWindowHasClosed) {
    Form1& w = start();
    QDialog modal(&w);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    w.openFiles({writeFile("a.cba", "EAN8|1234567|A|\r\n")});
    QTest::qWait(600);
    EXPECT_FALSE(w.RadioButtonEAN8->isChecked());

    modal.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.RadioButtonEAN8->isChecked(); }, 3000));
    EXPECT_EQ(code(), "1234567");
}

namespace {

// Two real starts of the program on settings, data and runtime folders of the test's own.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "data", "run"})
            QDir().mkpath(dir.filePath(sub));
        QFile::setPermissions(dir.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // No update check leaves the machine.
        QFile conf(settingsFile());
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[nor]\nUPDATE_URL=\n");
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    }
    QString settingsFile() const { return dir.filePath("config/gxname.conf"); }
    QString socketPath() {
        qputenv("XDG_RUNTIME_DIR", dir.filePath("run").toUtf8());
        return platform::instanceSocketPath(settingsFile());
    }
    QString settingsText() const {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void startProgram(QProcess& p, const QString& workingFolder, const QStringList& args) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workingFolder);
        p.start(QStringLiteral(QUILLMARK_GUI), args);
        ASSERT_TRUE(p.waitForStarted());
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess first;
};

} // namespace

TEST_F(HandOverTest, ASecondStartHandsItsFilesToTheRunningCopy) {
    QFile doc(dir.filePath("jam.cba"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("EAN13|123456789012|Jam|\r\n");
    doc.close();
    QDir().mkpath(dir.filePath("sheets"));
    QFile sheet(dir.filePath("sheets/pears.tab"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(kSheet);
    sheet.close();

    // The first start opens its own file and listens.
    startProgram(first, dir.path(), {"jam.cba"});
    const QString socket = socketPath();
    ASSERT_FALSE(socket.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 20000))
        << "the first start does not listen";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return settingsText().contains("CHEX=" + dir.path() + "\n"); }, 20000))
        << settingsText().toStdString();

    // A relative name is the second start's own, taken in its working folder: the running
    // copy gets it whole.
    QProcess second;
    startProgram(second, dir.filePath("sheets"), {"pears.tab"});
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start opened a window of its own";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The running copy opened it, remembering its folder as the data sheet's Open does.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return settingsText().contains("CHTB=" + dir.filePath("sheets") + "\n"); }, 20000))
        << settingsText().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST(InstanceChannelTest, OneCopyListensPerSettingsEvenOverALeftSocket) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    const QString path = platform::instanceSocketPath(dir.filePath("a/gxname.conf"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(dir.path()));
    EXPECT_NE(path, platform::instanceSocketPath(dir.filePath("b/gxname.conf")));

    // A file left by a copy that ended without cleaning up does not stop the next one.
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    platform::InstanceChannel running(path);
    EXPECT_FALSE(running.handOverOrListen({}));
    EXPECT_TRUE(running.listening());

    // A start without files beside it runs on its own and leaves the socket to the first.
    platform::InstanceChannel plain(path);
    EXPECT_FALSE(plain.handOverOrListen({}));
    EXPECT_FALSE(plain.listening());
    EXPECT_TRUE(running.listening());
}
