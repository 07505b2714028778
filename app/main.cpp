// Quillmark: barcode labels.

#include "app/main_window.h"
#include "app/open_files.h"
#include "app/startup.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/instance_channel.h"
#include "platform/shell.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

// `quillmark [FILE...]`: the arguments are files to open. A copy already running on the
// same settings takes them, and this one ends.
int main(int argc, char* argv[]) {
    // --help and --version answer before any window system is asked for, so they work
    // without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const QString information = open_files::informationAsked(arguments);
        !information.isEmpty()) {
        std::fputs(information.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    const QStringList files =
        open_files::filesFromArguments(app.arguments().mid(1), QDir::currentPath());
    SettingsStore store;
    platform::InstanceChannel channel(platform::instanceSocketPath(store.location()));
    if (channel.handOverOrListen(files))
        return 0;

    const QString appFolder = platform::applicationFolder();
    startup::prepareApplication(appFolder);
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    Form1 window(store, dialogs, shell, appFolder);
    QObject::connect(&channel, &platform::InstanceChannel::filesReceived, &window,
                     &Form1::openFiles);
    window.show();
    QTimer::singleShot(0, &window, [&window, files] { window.openFiles(files); });
    return app.exec();
}
