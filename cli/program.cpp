#include "cli/program.h"

#include "platform/fonts.h"

#include <QGuiApplication>

#include <cstdio>

namespace cli {

namespace {

// Standard error carries the commands' own one-line reasons only: Qt's notices about the
// session (runtime folders, missing services) are dropped; its errors still come through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int runProgram(int argc, char* argv[], Dispatch dispatch) {
    qInstallMessageHandler(quietMessages);
    // No windows: drawing and measuring happen off screen whatever the session offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillmark"));
    platform::registerBarcodeFonts();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int rc = dispatch(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return rc;
}

} // namespace cli
