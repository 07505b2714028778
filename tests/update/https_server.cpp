/*
 * Provides the HTTPS side of the update tests. TestPki runs the openssl command line once per
 * process in a temporary directory, making two authorities, one key and three server certificates
 * signed with it. HttpsServer runs a QSslServer inside a Worker moved to its own thread. The test
 * thread reaches the routes and the request log only through the worker's mutex. Each request line
 * is parsed for its path and answered from the routes, with the body sent whole or in timed
 * pieces. stop runs on the worker thread while the caller waits.
 */
#include "https_server.h"

#include <QFile>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace update_test {

namespace {

// Runs openssl in `dir`; the error output when it fails.
QString openssl(const QString& dir, const QStringList& args) {
    // Returns an empty string on success. A missing openssl, a run over 30 s, a crash or a nonzero
    // exit all return the arguments and the error output.
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(args.join(' '), p.readAllStandardError());
    return {};
}

// Takes the first certificate in the PEM file. A missing or unparsable file gives a null
// certificate, which the constructor checks.
QSslCertificate certificate(const QString& path) {
    const QList<QSslCertificate> list = QSslCertificate::fromPath(path, QSsl::Pem);
    return list.isEmpty() ? QSslCertificate() : list.first();
}

} // namespace

// A function-local static, built on the first call and kept, with its temporary directory, until
// the program exits.
const TestPki& TestPki::get() {
    static const TestPki pki;
    return pki;
}

TestPki::TestPki() {
    const QString d = m_dir.path();
    // An open failure is ignored here and shows up later as an openssl error about the missing
    // file.
    const auto write = [&](const char* name, const char* text) {
        QFile f(d + '/' + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    };
    write("server.ext", "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                        "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    write("other.ext", "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                       "subjectAltName=DNS:other.invalid\n");
    // Makes a new P-256 key each time. -nodes leaves it unencrypted, so QSslKey reads it without a
    // passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const auto authority = [&](const QString& name, const QString& cn) {
        return openssl(d, QStringList{"req", "-x509"} + ec +
                              QStringList{"-keyout", name + ".key", "-out", name + ".pem", "-days",
                                          "2", "-subj", "/CN=" + cn, "-addext",
                                          "basicConstraints=critical,CA:TRUE", "-addext",
                                          "keyUsage=critical,keyCertSign,cRLSign"});
    };
    // Every issued certificate signs the same server.csr, so all three share server.key. That is
    // why TestPki holds a single key and any of the three works with it in HttpsServer.
    const auto issue = [&](const QString& ca, const QString& ext, const QString& out) {
        return openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", ca + ".pem", "-CAkey",
                           ca + ".key", "-CAcreateserial", "-days", "2", "-extfile", ext, "-out",
                           out});
    };
    // A braced list evaluates its elements left to right, so both authorities and the CSR exist
    // before any issue step. Every step still runs after a failure.
    for (const QString& step :
         {authority("ca", "Quillmark test CA"), authority("rogue", "Quillmark rogue CA"),
          openssl(d, QStringList{"req"} + ec +
                         QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                                     "/CN=localhost"}),
          issue("ca", "server.ext", "good.pem"), issue("rogue", "server.ext", "untrusted.pem"),
          issue("ca", "other.ext", "wrongname.pem")}) {
        // Only the first failure is kept, since later steps usually fail because of it.
        if (!step.isEmpty() && error.isEmpty())
            error = step;
    }
    caPath = d + "/ca.pem";
    QFile keyFile(d + "/server.key");
    if (keyFile.open(QIODevice::ReadOnly))
        key = QSslKey(&keyFile, QSsl::Ec);
    good = certificate(d + "/good.pem");
    untrusted = certificate(d + "/untrusted.pem");
    wrongName = certificate(d + "/wrongname.pem");
    // Set only if openssl reported nothing, so an openssl message takes precedence over this
    // generic one.
    if (error.isEmpty() && (key.isNull() || good.isNull() || untrusted.isNull()))
        error = QStringLiteral("the test certificates cannot be read");
}

// Lives on the server's thread.
class HttpsServer::Worker : public QObject {
public:
    // The mutex guards routes and requests, which the test thread changes or reads through serve,
    // remove and requests while this thread answers.
    QSslServer server;
    mutable QMutex mutex;
    QHash<QString, Route> routes;
    QStringList requests;

    void connection() {
        // Loops until no connection is pending, since one signal can stand for several accepted
        // sockets.
        while (QSslSocket* socket = static_cast<QSslSocket*>(server.nextPendingConnection())) {
            // Shared by the readyRead calls of one connection. Data accumulates until the blank
            // line that ends the headers arrives; any request body is ignored.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Takes the second word of the request line, so "GET /a HTTP/1.1" answers path
                // "/a". A line with fewer than two words gives an empty path.
                const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                answer(socket, line.size() >= 2 ? QString::fromLatin1(line[1]) : QString());
            });
        }
    }

    void answer(QSslSocket* socket, const QString& path) {
        // The fallback for unknown paths, and routes.value returns it unchanged then.
        Route route{404, "not found"};
        {
            // The lock covers only the log and the lookup. The route is copied out, so the socket
            // is written without holding the lock.
            QMutexLocker lock(&mutex);
            requests.append(path);
            route = routes.value(path, route);
        }
        // Any status but 200 gets the reason " Error", including redirects. Content-Length is
        // always the full body size, even when the body is sent in pieces.
        const QByteArray head =
            "HTTP/1.1 " + QByteArray::number(route.status) +
            (route.status == 200 ? " OK" : " Error") +
            "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
            QByteArray::number(route.body.size()) +
            (route.location.isEmpty() ? QByteArray() : "\r\nLocation: " + route.location) +
            "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        // Pieces are sent only when both the size and the delay are positive; otherwise the whole
        // body goes out and the connection is closed after it.
        if (route.chunkBytes <= 0 || route.chunkDelayMs <= 0) {
            socket->write(route.body);
            socket->disconnectFromHost();
            return;
        }
        // Piece by piece, until the socket goes away.
        QPointer<QSslSocket> guard(socket);
        // The offset is shared across ticks. A 10-byte body in pieces of 4 writes bytes 0–3, then
        // 4–7, then 8–9 (mid clips the end); sent reaches 12 ≥ 10, so the timer stops and the
        // connection closes.
        auto sent = std::make_shared<qsizetype>(0);
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [guard, sent, route, timer] {
            if (!guard)
                return;
            guard->write(route.body.mid(*sent, route.chunkBytes));
            *sent += route.chunkBytes;
            if (*sent >= route.body.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(route.chunkDelayMs);
    }
};

// Listens on the constructing thread before the move, with port 0 so the system picks a free one,
// which is read back into m_port.
HttpsServer::HttpsServer(const QSslCertificate& certificate) {
    const TestPki& pki = TestPki::get();
    m_worker = new Worker;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(pki.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_worker->server.setSslConfiguration(tls);
    // m_worker as the context makes the handler run on the worker's thread once both objects have
    // moved.
    QObject::connect(&m_worker->server, &QTcpServer::pendingConnectionAvailable, m_worker,
                     [w = m_worker] { w->connection(); });
    m_worker->server.listen(QHostAddress::LocalHost, 0);
    m_port = m_worker->server.serverPort();
    // The server is a member without a parent, not a child of the worker, so it must be moved
    // separately.
    m_worker->moveToThread(&m_thread);
    m_worker->server.moveToThread(&m_thread);
    // The worker is deleted once the thread's loop ends.
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

// stop runs first so the sockets are aborted on their own thread, before the loop quits.
HttpsServer::~HttpsServer() {
    stop();
    m_thread.quit();
    m_thread.wait();
}

QString HttpsServer::address() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void HttpsServer::serve(const QString& path, const Route& route) {
    // Locked because the worker thread may be reading routes in answer at the same time.
    QMutexLocker lock(&m_worker->mutex);
    m_worker->routes.insert(path, route);
}

void HttpsServer::remove(const QString& path) {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->routes.remove(path);
}

void HttpsServer::stop() {
    if (!m_thread.isRunning())
        return;
    // BlockingQueuedConnection runs the lambda on the worker thread and waits for it. When stop
    // returns, the port is closed and no connection is left.
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker] {
            w->server.close();
            // Accepted sockets are the server's children, so aborting them also cuts slow
            // piecewise sends in progress.
            for (QObject* child : w->server.children()) {
                if (auto* socket = qobject_cast<QSslSocket*>(child))
                    socket->abort();
            }
        },
        Qt::BlockingQueuedConnection);
}

// Returns a copy taken under the lock, so the caller may keep it while requests keep arriving.
QStringList HttpsServer::requests() const {
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->requests;
}

} // namespace update_test
