#include "platform/instance_channel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// A request is the files' paths in UTF-8, separated by NUL characters (which no path holds),
// after their length as 4 bytes, most significant first. The running copy answers one byte
// once it has taken them.
constexpr qsizetype kLengthBytes = 4;
constexpr quint32 kMaxRequestBytes = 1 << 20;
constexpr char kTaken = 'k';

// Longest socket path the system takes (sockaddr_un holds 108 bytes with the final NUL).
constexpr qsizetype kMaxSocketPath = 107;

// The other end of `socket` runs as this user. Elsewhere than Linux the socket's folder,
// which only the user may enter, is the guard.
bool peerIsThisUser(const QLocalSocket& socket) {
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
#else
    (void)socket;
    return true;
#endif
}

} // namespace

QString instanceSocketPath(const QString& settingsFile) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // Qt makes and checks this folder; a folder that others could enter is never used.
    const QFileInfo folder(runtime);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    if (!folder.isDir() || (folder.permissions() & others))
        return {};
#ifdef Q_OS_UNIX
    if (folder.ownerId() != geteuid())
        return {};
#endif
    const QByteArray settings = QFileInfo(settingsFile).absoluteFilePath().toUtf8();
    const QString name =
        QStringLiteral("quillmark-%1.socket")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex().left(16)));
    const QString path = QDir(runtime).filePath(name);
    return path.toUtf8().size() <= kMaxSocketPath ? path : QString();
}

InstanceChannel::InstanceChannel(const QString& socketPath, QObject* parent)
    : QObject(parent), m_path(socketPath) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listening() const {
    return m_server && m_server->isListening();
}

bool InstanceChannel::handOverOrListen(const QStringList& files) {
    if (m_path.isEmpty())
        return false;
    // Two copies started together must not both take the socket: whoever holds the lock
    // decides, the other then finds it listening.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs))
        return false;
    QLocalSocket probe;
    probe.connectToServer(m_path);
    const bool running = probe.waitForConnected(timeoutMs) && peerIsThisUser(probe);
    probe.abort();
    if (!running) {
        listen();
        return false;
    }
    lock.unlock();
    return !files.isEmpty() && handOver(files);
}

bool InstanceChannel::handOver(const QStringList& files) {
    const QByteArray payload = files.join(QChar(0)).toUtf8();
    if (quint32(payload.size()) > kMaxRequestBytes)
        return false;
    QByteArray request(kLengthBytes, '\0');
    qToBigEndian(quint32(payload.size()), request.data());
    request += payload;

    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(deadline.remainingTime()) || !peerIsThisUser(socket))
        return false;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(deadline.remainingTime()))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(deadline.remainingTime()))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

bool InstanceChannel::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // No copy answered: a socket file left by one that ended without cleaning up goes.
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void InstanceChannel::read(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kLengthBytes)
        return;
    const QByteArray head = socket->peek(kLengthBytes);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kLengthBytes + qsizetype(length))
        return;
    socket->skip(kLengthBytes);
    const QString text = QString::fromUtf8(socket->read(length));
    QStringList files = text.split(QChar(0), Qt::SkipEmptyParts);
    socket->disconnect(this);
    socket->putChar(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    // Opening may show modal windows: it runs once this handler has returned.
    QMetaObject::invokeMethod(
        this, [this, files = std::move(files)] { emit filesReceived(files); },
        Qt::QueuedConnection);
}

} // namespace platform
