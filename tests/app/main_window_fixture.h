#pragma once
// A started main window over a real settings file in a temporary folder, with scripted
// dialogs and a shell that only records. The user's data folder is redirected into the
// temporary folder too.

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "support/offscreen_app.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    // One application for the whole run, prepared as the program prepares its own.
    static void SetUpTestSuite() {
        if (qApp)
            return;
        testing_support::ensureWidgetApplication("test_main_window");
        startup::prepareApplication(QStringLiteral(QUILLMARK_APP_DIR));
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        store = std::make_unique<SettingsStore>(iniPath());
        // No update check reaches out of a test: an empty site is refused, and a test of
        // the check points it at a server of its own.
        settings::write(*store, settings::entries::kUpdateUrl, QString());
    }

    void TearDown() override {
        window.reset();
        store.reset();
    }

    QString iniPath() const { return dir.filePath("gxname.conf"); }

    // Writes `bytes` into the file `name` of the test's folder and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Starts the window as the program does and shows it.
    Form1& start(const QString& appFolder = QStringLiteral(QUILLMARK_APP_DIR)) {
        window = std::make_unique<Form1>(*store, dialogs, shell, appFolder);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Closes the window and starts a new one over the same settings file.
    Form1& restart() {
        window->close();
        window.reset();
        store = std::make_unique<SettingsStore>(iniPath());
        return start();
    }

    // The widget the window system sends keys to.
    static QWidget* focused() {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "no widget has the focus";
        return w;
    }
    // Types text key by key into the widget that has the focus, as the keyboard would (any
    // character, not only ASCII).
    void type(const QString& text) {
        for (QChar c : text) {
            const int k = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focused(), &press);
            QApplication::sendEvent(focused(), &release);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), k, modifiers);
    }
    QString code() const { return window->Combo_Code->currentText(); }
    QStringList listed() const {
        QStringList items;
        for (int i = 0; i < window->Combo_Code->count(); ++i)
            items.append(window->Combo_Code->itemText(i));
        return items;
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    std::unique_ptr<Form1> window;
};
