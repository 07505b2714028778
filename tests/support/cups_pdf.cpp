/*
 * Finds where a cups-pdf printer queue puts its PDFs and waits for one to appear there.
 * configurationOf asks lpstat for the queue's device and picks the matching cups-pdf configuration
 * file; cupsPdfOutputFolder reads its Out setting and fills in the user's home and name;
 * waitForCupsPdf polls that folder.
 */
#include "support/cups_pdf.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The configuration file of the queue's cups-pdf instance.
QString configurationOf(const QString& queue) {
    QString root = qEnvironmentVariable("CUPS_SERVERROOT");
    if (root.isEmpty())
        root = QStringLiteral("/etc/cups");
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue});
    lpstat.waitForFinished(10000);
    const QString device = QString::fromLocal8Bit(lpstat.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("cups-pdf:/(\\S*)")).match(device);
    // A bare cups-pdf:/ device or no match at all leaves the instance empty, which selects
    // cups-pdf.conf.
    const QString instance = m.hasMatch() ? m.captured(1) : QString();
    return instance.isEmpty() ? root + QStringLiteral("/cups-pdf.conf")
                              : root + QStringLiteral("/cups-pdf-%1.conf").arg(instance);
}

} // namespace

QString cupsPdfOutputFolder(const QString& queue) {
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile conf(configurationOf(queue));
    if (conf.open(QIODevice::ReadOnly)) {
        while (!conf.atEnd()) {
            const QString line = QString::fromLocal8Bit(conf.readLine()).trimmed();
            // The whitespace after "Out" keeps keys that merely begin with it from matching;
            // comment lines never start with it, and the last matching line wins.
            if (line.startsWith(QLatin1String("Out")) && line.size() > 3 && line[3].isSpace())
                out = line.mid(4).trimmed();
        }
    }
    const passwd* account = ::getpwuid(::geteuid());
    if (account) {
        out.replace(QLatin1String("${HOME}"), QFile::decodeName(account->pw_dir));
        out.replace(QLatin1String("${USER}"), QFile::decodeName(account->pw_name));
    }
    return out;
}

QString waitForCupsPdf(const QString& queue, const QString& pattern) {
    const QDir out(cupsPdfOutputFolder(queue));
    // Polls every 200 ms for up to 60 s.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(200)) {
        // QDir::Time lists the newest files first, so the most recent match under two minutes old
        // is the one returned.
        for (const QFileInfo& f : out.entryInfoList({pattern}, QDir::Files, QDir::Time)) {
            if (f.lastModified().secsTo(QDateTime::currentDateTime()) < 120) {
                QThread::msleep(500); // cups-pdf writes the file in one go
                return f.filePath();
            }
        }
    }
    return {};
}

} // namespace testing_support
