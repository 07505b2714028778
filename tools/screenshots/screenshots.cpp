// quillmark-screenshots: writes the pictures of the windows that the user guide and the
// README show, into the folder named on its command line:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/quillmark-screenshots docs
//
// The windows are drawn on the display the tool starts on, over a settings file, a data
// folder and printers of its own (the same two printers whatever the machine has), with
// the test suite's scripted dialogs answering every modal window.

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/app_folder.h"
#include "platform/printers.h"
#include "printing/ui/first_label_map.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "settings/ui/calibration_dialog.h"
#include "settings/ui/reglages.h"
#include "settings/ui/stock_chooser.h"
#include "support/modal_play.h"
#include "support/scripted_dialogs.h"
#include "support/stock_choice.h"
#include "support/test_link.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using testing_support::ScriptedDialogs;

const platform::Printers kPrinters{{QStringLiteral("Office"), QStringLiteral("Label Writer")},
                                   QStringLiteral("Office")};

// Waits until `w` is the active window, as its picture should show it.
void waitActive(QWidget& w) {
    if (!QTest::qWaitForWindowActive(&w))
        std::fprintf(stderr, "quillmark-screenshots: %s did not become the active window\n",
                     w.metaObject()->className());
}

// Saves a picture of `w` as `name` in `folder`; false, with a line on stderr, when it fails.
bool save(QWidget& w, const QString& folder, const char* name) {
    QTest::qWait(200); // the window has painted itself
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (w.grab().save(path))
        return true;
    std::fprintf(stderr, "quillmark-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// Shows the modal window the dialogs adapter is asked for (the active window unless
// `activate` is false: no focus frame then), lets `user` play on it, and gives back its
// result.
void onNextDialog(ScriptedDialogs& dialogs, const std::function<void(QDialog&)>& user,
                  bool activate = true) {
    dialogs.dialogs.push_back([user, activate](QDialog& d) {
        d.show();
        if (activate) {
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            waitActive(d);
        }
        user(d);
        return d.result();
    });
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

// The settings dialog's three tabs, the stock chooser and the printer calibration dialog.
bool settingsPictures(const QString& folder, const QString& iniPath, const QString& appFolder) {
    SettingsStore store(iniPath);
    ScriptedDialogs dialogs;
    testing_support::TestLink link;
    settings::Init_Reglages(link.record, store, kPrinters);
    Reglages dialog(
        link.record, store, dialogs, link, [] { return kPrinters; }, appFolder);
    bool ok = true;
    // Opens the dialog on `tab`, plays `user` on it, and closes it.
    const auto play = [&](int tab, const std::function<void()>& user) {
        onNextDialog(dialogs, [&](QDialog& d) {
            user();
            if (d.isVisible())
                click(dialog.ButtonFermer);
        });
        dialog.open(tab);
    };

    const char* names[] = {"settings-dialog-settings.png", "settings-dialog-printing.png",
                           "settings-dialog-label-sheets.png"};
    for (int tab : {0, 1, 2})
        play(tab, [&] { ok = save(dialog, folder, names[tab]) && ok; });

    play(Reglages::TabLabelSheets, [&] {
        testing_support::whenModalShows<settings_ui::StockChooser>(
            [&](settings_ui::StockChooser& c) {
                QTest::keyClicks(c.TextSearch, QStringLiteral("a4 3x7"));
                ok = save(c, folder, "stock-chooser.png") && ok;
                c.reject();
            });
        click(dialog.ButtonChoisirPlanche);
    });

    settings::write(store, settings::entries::kStock,
                    printing::StockChoice::product(QStringLiteral("avery-l7160")).text());
    play(Reglages::TabPrinting, [&] {
        onNextDialog(
            dialogs,
            [&](QDialog& d) {
                auto& c = dynamic_cast<settings_ui::CalibrationDialog&>(d);
                c.NumericFirstX->setValue(-1.5);
                c.NumericFirstY->setValue(0.5);
                c.NumericLastX->setValue(-1.1);
                c.NumericLastY->setValue(0.9);
                ok = save(c, folder, "calibration-dialog.png") && ok;
                click(c.ButtonCalculate);
                ok = save(c, folder, "calibration-result.png") && ok;
                click(c.ButtonClose);
            },
            false);
        click(dialog.ButtonCalibrer);
    });
    return ok;
}

// The main window with a first label chosen on the map of an A4 sheet of 21 labels, and
// that map.
bool firstLabelPictures(const QString& folder, const QString& iniPath, const QString& appFolder) {
    SettingsStore store(iniPath);
    settings::write(store, settings::entries::kUpdateUrl, QString()); // no update check
    ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    Form1 w(store, dialogs, shell, appFolder);
    w.show();
    w.activateWindow();
    waitActive(w);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("590123412345"));
    if (!testing_support::useStock(w, store, "avery-l7160")) {
        std::fprintf(stderr, "quillmark-screenshots: the stock catalogue has no avery-l7160\n");
        return false;
    }
    bool ok = true;
    onNextDialog(dialogs, [&](QDialog& d) {
        auto& map = dynamic_cast<printing_ui::FirstLabelDialog&>(d);
        QTest::mouseClick(map.CartePlanche, Qt::LeftButton, {},
                          map.CartePlanche->labelRect(4).center().toPoint());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ok = save(map, folder, "first-label-map.png") && ok;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(w.ButtonCartePlanche, Qt::LeftButton);
    ok = save(w, folder, "main-window-first-label.png") && ok;
    w.close();
    return ok;
}

// The main window with GS1 data: an EAN 128 typed with its AIs in parentheses, and a GS1
// Digital Link, each with its caption.
bool gs1Pictures(const QString& folder, const QString& iniPath, const QString& appFolder) {
    SettingsStore store(iniPath);
    settings::write(store, settings::entries::kUpdateUrl, QString()); // no update check
    ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    Form1 w(store, dialogs, shell, appFolder);
    w.show();
    w.activateWindow();
    waitActive(w);
    const struct {
        QRadioButton* button;
        const char* code;
        const char* picture;
    } shots[] = {
        {w.RadioButtonEAN128, "(01)09501101530003(17)251231(10)AB12", "main-window-gs1-128.png"},
        {w.RadioButtonGs1DigitalLink, "(01)09501101530003(17)251231(10)AB12",
         "main-window-gs1-digital-link.png"},
    };
    bool ok = true;
    for (const auto& shot : shots) {
        QTest::mouseClick(shot.button, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(shot.code));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ok = save(w, folder, shot.picture) && ok;
    }
    w.close();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // A data folder, cache and settings file of the tool's own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the pictures of the settings dialog, the stock chooser, the "
                       "calibration dialog, the first label map and the main window (also with "
                       "GS1 data)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("The folder the pictures go into."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString folder = parser.positionalArguments().constFirst();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "quillmark-screenshots: cannot make %s\n", qPrintable(folder));
        return 1;
    }

    QLocale::setDefault(QLocale::c());
    const QString appFolder = platform::applicationFolder();
    const QString iniPath = home.filePath(QStringLiteral("gxname.conf"));
    bool ok = settingsPictures(folder, iniPath, appFolder);
    startup::prepareApplication(appFolder);
    ok = firstLabelPictures(folder, home.filePath(QStringLiteral("main.conf")), appFolder) && ok;
    ok = gs1Pictures(folder, home.filePath(QStringLiteral("gs1.conf")), appFolder) && ok;
    return ok ? 0 : 1;
}
