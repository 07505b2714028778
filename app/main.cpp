// Quillmark: barcode labels.

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "settings/settings_store.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv); // arguments are ignored: the program has no options
    const QString appFolder = platform::applicationFolder();
    startup::prepareApplication(appFolder);
    SettingsStore store;
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    Form1 window(store, dialogs, shell, appFolder);
    window.show();
    return app.exec();
}
