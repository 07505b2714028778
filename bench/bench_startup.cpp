// Start-up time of the main window: from process start to the window first shown, the
// median of several runs. Run it on a display (under Xvfb: xvfb-run -a bench/bench_startup).
//
//   bench_startup [runs]              measure (default 10 runs)
//   bench_startup --screenshot FILE   save a picture of the main window showing an EAN-13
//
// Each run starts this program again as a child that does what the program's main does
// (settings store, fonts, Form1, show) and prints one line once the window is exposed.
// The children keep their settings and data folders in a temporary folder.

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs the main window until it is exposed, then reports and quits.
int child(int argc, char* argv[], const QString& screenshot) {
    QApplication app(argc, argv);
    startup::prepareApplication(platform::applicationFolder());
    SettingsStore store(qEnvironmentVariable("QUILLMARK_BENCH_INI"));
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    Form1 window(store, dialogs, shell, platform::applicationFolder());
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll.stop();
        if (screenshot.isEmpty()) {
            std::printf("shown\n");
            std::fflush(stdout);
            QApplication::quit();
            return;
        }
        window.Combo_Code->setEditText(QStringLiteral("200123456789"));
        window.TxtTitre->setText(QStringLiteral("Strawberry jam"));
        window.TxtCommentaire->setText(QStringLiteral("Best before end 12/2027"));
        QTimer::singleShot(300, [&] {
            window.grab().save(screenshot);
            QApplication::quit();
        });
    });
    poll.start(1);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString());
    if (argc > 2 && QByteArray(argv[1]) == "--screenshot") {
        QTemporaryDir dir;
        qputenv("QUILLMARK_BENCH_INI", dir.filePath("gxname.conf").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMARK_BENCH_INI"), dir.filePath("gxname.conf"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath("data"));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child")});
        if (!process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "run %d: the window did not show (%s)\n", i + 1,
                         process.readAllStandardError().constData());
            return 1;
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
        process.waitForFinished(30000);
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median =
        runs % 2 ? sorted[runs / 2] : (sorted[runs / 2 - 1] + sorted[runs / 2]) / 2;
    std::printf("main window shown after (ms):");
    for (double m : ms)
        std::printf(" %.0f", m);
    std::printf("\nmedian of %d runs: %.0f ms (first run includes the sample-folder copy)\n", runs,
                median);
    return 0;
}
