// The entry field under a real X server with real key presses (xdotool through the XTEST
// extension): the keys reach the window exactly as a keyboard's would. Run by ctest under
// xvfb-run; skipped when xdotool or an X display is missing.

#include "app/main_window.h"
#include "app/startup.h"
#include "settings/settings_store.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Presses keys with xdotool; the window's events are read once it returns.
bool xdotool(const QStringList& args) {
    const int rc = QProcess::execute(QStringLiteral("xdotool"), args);
    QTest::qWait(300);
    return rc == 0;
}

bool typeKeys(const QString& text) {
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool pressKey(const QString& key) {
    return xdotool({QStringLiteral("key"), key});
}

} // namespace

TEST(RealKeys, TheEntryFieldKeepsItsRules) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs xdotool and an X display (run under xvfb-run)";

    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    SettingsStore store(dir.filePath("gxname.conf"));
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    Form1 w(store, dialogs, shell, QStringLiteral(QUILLMARK_APP_DIR));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.Combo_Code);

    // EAN 13: letters and the 13th digit are refused; the twelfth digit makes the barcode.
    ASSERT_TRUE(typeKeys(QStringLiteral("4006a38133393x")));
    EXPECT_EQ(w.Combo_Code->currentText(), "400638133393");
    EXPECT_EQ(w.shownBarcode().glyphs.size(), 15);
    EXPECT_EQ(w.Combo_Code->count(), 1);

    // Code 128: an e acute is refused, Enter makes the barcode.
    w.selectSymbology(symbology::Symbology::Code128);
    ASSERT_TRUE(typeKeys(QString::fromUtf8("Caf\xC3\xA9-1")));
    ASSERT_TRUE(pressKey(QStringLiteral("Return")));
    EXPECT_EQ(w.Combo_Code->currentText(), "Caf-1");
    EXPECT_EQ(w.shownBarcode().typedCode, "Caf-1");

    // Ctrl+V of a two-line clipboard pastes the first line.
    w.DeleteToolStripMenuItem_Click();
    QGuiApplication::clipboard()->setText(QStringLiteral("LOT-42\nsecond line"));
    ASSERT_TRUE(pressKey(QStringLiteral("ctrl+v")));
    EXPECT_EQ(w.Combo_Code->currentText(), "LOT-42");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    startup::prepareApplication(QStringLiteral(QUILLMARK_APP_DIR));
    return RUN_ALL_TESTS();
}
