// The Calc route: a private, headless LibreOffice started for one workbook, asked for its
// cells' displayed texts by our script, and always ended afterwards.

#include "datasheet/import/workbook.h"

#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace datasheet::import {

namespace {

// Exit codes of the script.
constexpr int kScriptNoOffice = 3;
constexpr int kScriptInvalid = 4;
// How often the caller's progress callback is asked while the office works.
constexpr int kTickMs = 100;
// How long an office that was asked to quit gets before it is killed.
constexpr int kQuitGraceMs = 5000;

QString findProgram(const QString& program) {
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

#ifdef Q_OS_LINUX
// "ID ID 1": an id that stays itself in a user namespace.
QByteArray mapOfOwnId(unsigned id) {
    const QByteArray n = QByteArray::number(id);
    return n + ' ' + n + " 1";
}

// Writes `size` bytes of `text` to the file at `path`, with nothing but the calls a child
// may make between fork and exec (no allocation).
bool writeAll(const char* path, const char* text, size_t size) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text, size) == ssize_t(size);
    ::close(fd);
    return written;
}

// Run in the office's process before it starts: a network of its own, with nothing in it
// but a loopback that is down, so that no address a document names can be reached (the
// office fetches a linked picture whatever its settings say). Without the right to do so
// (root has it), a user namespace gives it, the user staying who they are inside it; where
// the system allows neither, the office runs as it would.
void leaveTheNetwork(const QByteArray& uidMap, const QByteArray& gidMap) {
    if (::unshare(CLONE_NEWNET) == 0)
        return;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return;
    writeAll("/proc/self/setgroups", "deny", 4);
    writeAll("/proc/self/uid_map", uidMap.constData(), size_t(uidMap.size()));
    writeAll("/proc/self/gid_map", gidMap.constData(), size_t(gidMap.size()));
}
#endif

// The office runs in a process group of its own, so that it can be ended together with the
// processes its launcher starts.
class Office {
public:
    ~Office() { end(false); }

    bool start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
#if defined(Q_OS_LINUX)
        const QByteArray uidMap = mapOfOwnId(::getuid());
        const QByteArray gidMap = mapOfOwnId(::getgid());
        m_process.setChildProcessModifier([uidMap, gidMap] {
            ::setsid();
            leaveTheNetwork(uidMap, gidMap);
        });
#elif defined(Q_OS_UNIX)
        m_process.setChildProcessModifier([] { ::setsid(); });
#endif
        m_process.start();
        return m_process.waitForStarted();
    }

    // Terminates the whole group and waits for it; kills it when it lingers. An office that
    // was asked to quit gets the time to do so, and to remove its pipes as it goes.
    void end(bool askedToQuit) {
        if (askedToQuit)
            m_process.waitForFinished(kQuitGraceMs);
        if (m_process.state() == QProcess::NotRunning)
            return;
#ifdef Q_OS_UNIX
        const pid_t group = static_cast<pid_t>(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(kQuitGraceMs))
            ::kill(-group, SIGKILL);
        m_process.waitForFinished(kQuitGraceMs);
        // The launcher may be gone while the office it started lingers on in the group.
        ::kill(-group, SIGKILL);
#else
        m_process.terminate();
        if (!m_process.waitForFinished(kQuitGraceMs))
            m_process.kill();
        m_process.waitForFinished(kQuitGraceMs);
#endif
    }

    QProcess& process() {
        return m_process;
    }

private:
    QProcess m_process;
};

// The office's settings for reading a workbook that may be hostile, written into the new
// profile before the office starts: it fetches nothing a document names (linked pictures
// and other linked content, external references, which would reach any address the file
// chooses), recalculates nothing on load (so a WEBSERVICE formula keeps its stored result),
// and runs no macro but from trusted places (the document's own never run: the script
// loads with macros off).
const char kOfficeSettings[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>1</value></prop></item>
</oor:items>
)";

bool writeOfficeSettings(const QString& profile) {
    if (!QDir().mkpath(profile + QStringLiteral("/user")))
        return false;
    QFile file(profile + QStringLiteral("/user/registrymodifications.xcu"));
    const QByteArray bytes(kOfficeSettings);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

SheetRead outcome(SheetRead::Status status) {
    SheetRead read;
    read.status = status;
    return read;
}

// The Python that can load the office's bridge: the one LibreOffice bundles beside its
// program (its own builds), else the system's, which distributions build the bridge for
// (a Python earlier on PATH, from a version manager say, may lack it).
QString findPython(const QString& office) {
    const QString bundled =
        QFileInfo(QFileInfo(office).canonicalFilePath()).absolutePath() + QStringLiteral("/python");
    for (const QString& candidate : {bundled, QStringLiteral("/usr/bin/python3")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Variables of Python version managers and virtual environments, by their names' start.
constexpr const char* kForeignPythonVariables[] = {
    "PYTHON", "PYENV", "VIRTUAL_ENV",        "CONDA", "_CONDA", "MAMBA", "PIPENV", "POETRY",
    "ASDF",   "MISE",  "__PYVENV_LAUNCHER__"};

// The system's own search path for programs ("/bin:/usr/bin").
QString systemPath() {
#ifdef Q_OS_UNIX
    char path[512];
    const size_t size = ::confstr(_CS_PATH, path, sizeof path);
    if (size > 0 && size <= sizeof path)
        return QString::fromLocal8Bit(path);
#endif
    return QStringLiteral("/usr/bin:/bin");
}

} // namespace

QProcessEnvironment officeEnvironment(const QProcessEnvironment& user) {
    // The office's Python finds its standard library from the first "python3" on PATH: one
    // of a version manager (pyenv, a virtual environment, conda) of the same version would
    // have it load that library, built for another Python, and its bridge fail to start.
    QProcessEnvironment environment = user;
    for (const QString& name : user.keys()) {
        for (const char* start : kForeignPythonVariables)
            if (name.startsWith(QLatin1String(start)))
                environment.remove(name);
    }
    environment.insert(QStringLiteral("PATH"), systemPath());
    return environment;
}

SheetRead readThroughOffice(const QString& path, const OfficeOptions& options) {
    Q_ASSERT(QCoreApplication::instance());
    const QString office = findProgram(options.program);
    const QString python = office.isEmpty() ? QString() : findPython(office);
    const QString script =
        options.script.isEmpty() ? platform::appFile(QLatin1String(kOfficeScript)) : options.script;
    if (office.isEmpty())
        return outcome(SheetRead::Status::OfficeMissing);
    if (python.isEmpty() || !QFileInfo::exists(script))
        return outcome(SheetRead::Status::OfficeBridgeFailed);

    // A profile of its own keeps this office apart from one the user may have open (which
    // would otherwise take the request over) and from the user's settings; a temporary
    // folder of its own takes what the office and the script put there, and goes with it.
    QTemporaryDir profile;
    QTemporaryDir temporary;
    if (!profile.isValid() || !temporary.isValid() || !writeOfficeSettings(profile.path()))
        return outcome(SheetRead::Status::Unreadable);
    QProcessEnvironment environment = officeEnvironment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    const QString pipe = QStringLiteral("quillmark-import-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

    Office soffice;
    if (!soffice.start(
            office,
            {QStringLiteral("--headless"), QStringLiteral("--invisible"),
             QStringLiteral("--nologo"), QStringLiteral("--norestore"),
             QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
             QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(profile.path()).toString(),
             QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)},
            environment))
        return outcome(SheetRead::Status::OfficeBridgeFailed);

    QProcess reader;
    reader.setProgram(python);
    reader.setProcessEnvironment(environment);
    // The workbook path is one argument of its own: no shell ever sees it.
    reader.setArguments({script, pipe, profile.path(), QFileInfo(path).absoluteFilePath()});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());

    SheetRead read;
    read.status = SheetRead::Status::Ok;
    int row = 0;
    bool badOutput = false;
    QByteArray pending;
    QElapsedTimer silence;
    silence.start();

    QEventLoop loop;
    const auto takeLines = [&] {
        pending += reader.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray text = pending.left(end);
            pending.remove(0, end + 1);
            if (text == ".") // the office is still at work
                continue;
            const QJsonDocument line = QJsonDocument::fromJson(text);
            if (!line.isArray()) {
                badOutput = true;
                continue;
            }
            const QJsonArray cells = line.array();
            for (int c = 0; c < cells.size(); ++c)
                read.table.set(row, c, cells[c].toString());
            ++row;
        }
    };
    QObject::connect(&reader, &QProcess::readyReadStandardOutput, &loop, [&] {
        silence.restart();
        takeLines();
    });
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    // An office that goes away while the script still waits for it cannot read anything.
    QObject::connect(&soffice.process(), &QProcess::finished, &loop, [&] {
        if (reader.state() != QProcess::NotRunning) {
            read.status = SheetRead::Status::Unreadable;
            loop.quit();
        }
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (options.keepGoing && !options.keepGoing(qMax(0, row - 1))) {
            read.status = SheetRead::Status::Cancelled;
            loop.quit();
        } else if (silence.elapsed() > options.silenceLimitMs) {
            read.status = SheetRead::Status::OfficeTimedOut;
            loop.quit();
        }
    });
    tick.start(kTickMs);

    reader.start();
    if (reader.waitForStarted())
        loop.exec();
    else
        read.status = SheetRead::Status::OfficeBridgeFailed;
    tick.stop();

    // Whatever happened, neither the script nor the office outlives the import.
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished(kQuitGraceMs);
    } else if (read.status == SheetRead::Status::Ok) {
        takeLines();
        if (reader.exitStatus() != QProcess::NormalExit)
            read.status = SheetRead::Status::Unreadable;
        else if (reader.exitCode() == kScriptNoOffice)
            read.status = SheetRead::Status::OfficeBridgeFailed;
        else if (reader.exitCode() == kScriptInvalid || reader.exitCode() != 0 || badOutput)
            read.status = SheetRead::Status::Unreadable;
    }
    // A script that ended by itself asked the office to quit.
    soffice.end(reader.exitStatus() == QProcess::NormalExit &&
                (reader.exitCode() == 0 || reader.exitCode() == kScriptInvalid));
    if (read.status != SheetRead::Status::Ok)
        read.table = CellTable();
    return read;
}

} // namespace datasheet::import
