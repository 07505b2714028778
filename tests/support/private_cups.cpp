/*
 * Runs a private cupsd out of a temporary folder: the constructor writes its two configuration
 * files, starts it in the foreground and waits for its socket, recording any failure in m_error.
 * Command-line tools started by run() and the IPP query in jobs() reach it through that socket,
 * and useInThisProcess() points this process's libcups there too. The destructor stops the
 * scheduler before the folder holding the spool, logs and configuration is removed.
 */
#include "support/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>

namespace testing_support {

namespace {

// Searched only when PATH does not find a program, for tools kept in administrator folders.
const QStringList kAdminFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};

QString program(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, kAdminFolders) : found;
}

bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

PrivateCups::PrivateCups() {
    // Each failure returns early with m_error set; the destructor copes, as it skips a scheduler
    // that is not running.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString cupsd = program(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd is not installed");
        return;
    }
    const QDir dir(m_dir.path());
    for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log", "home/.cups"})
        dir.mkpath(QLatin1String(sub));
    const QByteArray root = dir.filePath(QStringLiteral("root")).toUtf8();
    // Anyone on this machine may use it: the socket is the only way in.
    const QByteArray conf = "Listen " + socket().toUtf8() +
                            "\n"
                            "LogLevel warn\n"
                            "WebInterface No\n"
                            "Browsing No\n"
                            "DefaultAuthType None\n"
                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                            "</Policy>\n";
    const QByteArray files =
        "ServerRoot " + root + "\nRequestRoot " + dir.filePath("spool").toUtf8() + "\nCacheDir " +
        dir.filePath("cache").toUtf8() + "\nStateDir " + dir.filePath("state").toUtf8() +
        "\nTempDir " + dir.filePath("tmp").toUtf8() + "\nAccessLog " +
        dir.filePath("log/access_log").toUtf8() + "\nErrorLog " +
        dir.filePath("log/error_log").toUtf8() + "\nPageLog " +
        dir.filePath("log/page_log").toUtf8() + "\nFileDevice Yes\n";
    if (!writeText(root + "/cupsd.conf", conf) || !writeText(root + "/cups-files.conf", files)) {
        m_error = QStringLiteral("the scheduler's configuration cannot be written");
        return;
    }
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground as m_cupsd's own child, so terminate() reaches it.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                          QString::fromUtf8(root + "/cupsd.conf"), QStringLiteral("-s"),
                          QString::fromUtf8(root + "/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
        return;
    }
    // A started process is not yet listening, so this polls every 50 ms until the socket file
    // appears, failing after 20 s or once cupsd has exited.
    for (QDeadlineTimer deadline(20000); !QFileInfo::exists(socket());) {
        if (deadline.hasExpired() || m_cupsd.state() != QProcess::Running) {
            m_error = QStringLiteral("cupsd does not listen on its socket (see %1)")
                          .arg(dir.filePath(QStringLiteral("log/error_log")));
            return;
        }
        QThread::msleep(50);
    }
}

// Terminates cupsd, and kills it only if it has not ended within 10 s.
PrivateCups::~PrivateCups() {
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QString PrivateCups::socket() const {
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

// LPDEST and PRINTER would override the lpoptions default, so they are removed.
void PrivateCups::useInThisProcess() {
    qputenv("CUPS_SERVER", socket().toUtf8());
    qputenv("CUPS_SERVERROOT", m_dir.filePath(QStringLiteral("root")).toUtf8());
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    cupsSetServer(nullptr); // read again from the environment
}

// CUPS_SERVER is set in the child's environment only, so tools reach the scheduler whether or not
// useInThisProcess ran.
bool PrivateCups::run(const QString& name, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(name), arguments);
    // A timeout, crash or nonzero exit fails; if removeQueue("Q") fails, m_error holds "lpadmin -x
    // Q: " followed by the tool's merged output.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error =
            QStringLiteral("%1 %2: %3")
                .arg(name, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// cupsaccept runs only if lpadmin succeeded, and m_error names whichever step failed.
bool PrivateCups::addQueue(const QString& name, const QString& ppd) {
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-v"),
                QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd}) &&
           run(QStringLiteral("cupsaccept"), {name});
}

bool PrivateCups::removeQueue(const QString& name) {
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

// Writes the lpoptions file directly, with no tool involved; an empty name deletes it.
void PrivateCups::setUserDefault(const QString& name) {
    const QString path = m_dir.filePath(QStringLiteral("home/.cups/lpoptions"));
    if (name.isEmpty())
        QFile::remove(path);
    else
        writeText(path, "Default " + name.toUtf8() + "\n");
}

// Asks over the socket for jobs in any state; a failed connection gives an empty list.
std::vector<PrivateCups::Job> PrivateCups::jobs(const QString& queue) const {
    std::vector<Job> found;
    http_t* http = httpConnect2(QFile::encodeName(socket()).constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
    if (!http)
        return found;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    ipp_t* response = cupsDoRequest(http, request, "/");
    // Attributes arrive group by group. Leaving a job group closes the job being built, which is
    // kept only if it had a job-id, so operation attributes never make a job.
    Job job;
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
         a = ippNextAttribute(response)) {
        if (ippGetGroupTag(a) != IPP_TAG_JOB) {
            if (job.id)
                found.push_back(std::move(job));
            job = {};
            continue;
        }
        if (!ippGetName(a))
            continue;
        // Text longer than the buffer is cut to fit.
        char text[2048];
        ippAttributeString(a, text, sizeof text);
        const QString name = QString::fromUtf8(ippGetName(a));
        job.attributes.insert(name, QString::fromUtf8(text));
        if (name == QLatin1String("job-id"))
            job.id = ippGetInteger(a, 0);
    }
    // The last job has no later group to close it.
    if (job.id)
        found.push_back(std::move(job));
    ippDelete(response);
    httpClose(http);
    // Job ids grow with each submission, so sorting by id gives oldest first.
    std::sort(found.begin(), found.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return found;
}

QString PrivateCups::cupsPdfPpd() {
    return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
}

// Empty when the cups-pdf description cannot be read or the copy cannot be written.
QString PrivateCups::qualityPpd() {
    const QString path = m_dir.filePath(QStringLiteral("quality.ppd"));
    QFile in(cupsPdfPpd());
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray ppd = in.readAll();
    // The new nickname tells the copy apart from the original; the appended block adds a PickOne
    // cupsPrintQuality option defaulting to Normal.
    ppd.replace("*NickName: \"", "*NickName: \"With print qualities, ");
    ppd += "*OpenUI *cupsPrintQuality/Print Quality: PickOne\n"
           "*OrderDependency: 10 AnySetup *cupsPrintQuality\n"
           "*DefaultcupsPrintQuality: Normal\n"
           "*cupsPrintQuality Draft/Draft: \"\"\n"
           "*cupsPrintQuality Normal/Normal: \"\"\n"
           "*cupsPrintQuality High/High: \"\"\n"
           "*CloseUI: *cupsPrintQuality\n";
    return writeText(path, ppd) ? path : QString();
}

} // namespace testing_support
