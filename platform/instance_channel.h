#pragma once
// The channel through which a later start of Quillmark hands the files it was asked to open
// to the copy already running for the same user and settings, so that one window serves
// them. It is a local socket in the user's private runtime folder, named after the
// settings file; each end checks that the other runs as the same user.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The socket for the settings kept in `settingsFile`: in the user's runtime folder, which
// only the user may enter. Empty when the system offers no such folder.
QString instanceSocketPath(const QString& settingsFile);

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // `socketPath` as instanceSocketPath() gives it; an empty one never connects or listens.
    explicit InstanceChannel(const QString& socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Hands `files` to the copy listening on the socket and returns true once that copy has
    // taken them. Otherwise returns false, and this copy listens when no other one does.
    // With no files nothing is handed over: this copy only listens if the socket is free.
    bool handOverOrListen(const QStringList& files);
    bool listening() const;

    // How long a later start waits for the running copy to take its files, in milliseconds.
    int timeoutMs = 10000;

signals:
    // Files handed over by a later start, in its order.
    void filesReceived(const QStringList& files);

private:
    bool handOver(const QStringList& files);
    bool listen();
    void accept();
    void read(QLocalSocket* socket);

    QString m_path;
    QLocalServer* m_server = nullptr;
};

} // namespace platform
