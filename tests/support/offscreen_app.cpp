/*
 * Creates the one QApplication for widget tests on the offscreen platform with a single 1920×1080
 * screen at 96 dpi, unless an application already exists.
 */
#include "support/offscreen_app.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

void ensureWidgetApplication(const char* name) {
    if (qApp)
        return;
    static QTemporaryDir config;
    QFile file(config.filePath("screen.json"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920,
                      "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
    }
    // Static because QApplication keeps argc and argv for its lifetime; the config folder is
    // static too, so the screen file outlives this call.
    static QByteArray program = name;
    static QByteArray platform = "offscreen:configfile=" + file.fileName().toUtf8();
    static char option[] = "-platform";
    static char* argv[] = {program.data(), option, platform.data(), nullptr};
    static int argc = 3;
    new QApplication(argc, argv);
}

} // namespace testing_support
