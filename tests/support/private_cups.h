#pragma once
// A CUPS scheduler of the test's own: its configuration, spool and socket in a temporary
// folder, so that a test decides which queues exist and which one is the default, whatever
// the machine has. Its queues accept jobs but never print them (they are stopped), so every
// job stays in the spool with the attributes it was sent with, to be read back.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace testing_support {

class PrivateCups {
public:
    // Starts the scheduler. error() says why when it does not run.
    PrivateCups();
    // Ends the scheduler.
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    QString error() const { return m_error; }
    // The socket the scheduler listens on.
    QString socket() const;

    // Points this process's CUPS clients (Qt's printer support, libcups) at the scheduler:
    // CUPS_SERVER, CUPS_SERVERROOT and HOME (for ~/.cups/lpoptions) are set and LPDEST and
    // PRINTER removed. Call before anything in the process has asked CUPS.
    void useInThisProcess();

    // Adds a stopped queue `name` accepting jobs, with the driver description `ppd`.
    bool addQueue(const QString& name, const QString& ppd);
    bool removeQueue(const QString& name);
    // Makes `name` the user's default printer (through ~/.cups/lpoptions); "" for none.
    void setUserDefault(const QString& name);

    // A job in the spool: its id and attributes, each as its text (ippAttributeString).
    struct Job {
        int id = 0;
        QMap<QString, QString> attributes;
    };
    // Every job of `queue`, oldest first.
    std::vector<Job> jobs(const QString& queue) const;

    // The cups-pdf driver description, and a copy of it that also offers the print
    // qualities draft, normal and high (written into the scheduler's folder).
    static QString cupsPdfPpd();
    QString qualityPpd();

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
};

} // namespace testing_support
