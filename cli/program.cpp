#include "cli/program.h"

#include <QCoreApplication>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace cli {

namespace {

// Standard error carries the commands' own one-line reasons only: Qt's notices about the
// session (runtime folders, missing services) are dropped; its errors still come through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void prepareProcess() {
#ifdef __GLIBC__
    // A run of pages allocates and frees the same large buffers page after page. With the
    // allocator's defaults each goes back to the system when freed and returns as fresh
    // pages, and those page faults cost more than drawing the labels (9,999 labels: 22,000
    // faults, more than half of the run's time). Kept, they cost half a megabyte of peak.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    qInstallMessageHandler(quietMessages);
}

int runInApplication(QCoreApplication& app, const Dispatch& dispatch) {
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int rc = dispatch(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return rc;
}

int runCoreProgram(int argc, char* argv[], const Dispatch& dispatch) {
    prepareProcess();
    // No event loop runs here: Qt's own dispatcher starts faster than GLib's main context.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    return runInApplication(app, dispatch);
}

} // namespace cli
