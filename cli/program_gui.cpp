#include "cli/program.h"

#include "platform/fonts.h"
#include "symbology/symbology.h"

#include <QGuiApplication>

namespace cli {

int runProgram(int argc, char* argv[], const Dispatch& dispatch) {
    prepareProcess();
    // No windows: drawing and measuring happen off screen whatever the session offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::registerBarcodeFonts(symbology::fontFiles());
    return runInApplication(app, dispatch);
}

} // namespace cli
