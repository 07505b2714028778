// quillmark-cli's argument reading, run whole: any arguments give status 0, or status 1
// with one line of reason on standard error, and never a crash. Files the commands write
// land in a scratch folder; no printer is reachable, and commands that leave the process
// (the update check's network, an office suite) are not run.

#include "cli/commands.h"
#include "cli/image_command.h"
#include "platform/fonts.h"
#include "symbology/symbology.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir* scratch = nullptr;
QString startFolder;

void require(bool condition) {
    if (!condition)
        std::abort();
}

// Runs that only print more labels or larger images take seconds each and read their
// arguments no differently: numbers above 50 are left out.
bool heavy(const QStringList& args) {
    for (const QString& arg : args) {
        bool ok = false;
        const int n = arg.section(QLatin1Char('='), -1).toInt(&ok);
        if (ok && n > 50)
            return true;
    }
    return false;
}

// Commands that reach the network or start an office suite.
bool leavesTheProcess(const QStringList& args) {
    if (args.first() == QLatin1String("update"))
        return true;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--via")) || arg.startsWith(QLatin1String("-via")))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QTemporaryDir dir;
    scratch = &dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath(QStringLiteral("no-cups"))));
    // Never destroyed: the process ends with libFuzzer's exit, after static destructors.
    static auto* app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    platform::registerBarcodeFonts(symbology::fontFiles());
    startFolder = QDir::currentPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Arguments are separated by NUL bytes, as the system hands them over.
    const QStringList args =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split(QChar(0));
    if (args.size() > 24 || heavy(args) || leavesTheProcess(args))
        return 0;
    // Paths stay inside the scratch folder.
    for (const QString& arg : args) {
        if (arg.contains(QLatin1Char('/')))
            return 0;
    }
    QString out;
    QString err;
    int status = 0;
    {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Relative paths land in the scratch folder; libFuzzer's own stay where they were.
        QDir::setCurrent(scratch->path());
        status = cli::run(args, outStream, errStream);
        QDir::setCurrent(startFolder);
    }
    require(status == 0 || status == 1);
    if (status == 1 && !args.isEmpty()) {
        require(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1);
        require(out.isEmpty());
    }

    static int runs = 0;
    if (++runs % 256 == 0) {
        QDir folder(scratch->path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
    return 0;
}
