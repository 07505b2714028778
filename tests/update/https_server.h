#pragma once
// A loopback HTTPS server for the update tests, with its own throw-away certificate
// authority made by openssl when the test starts. It serves files from memory on its own
// thread (so a test may block, or wait for another process, while it answers), can send
// slowly, and records every path it was asked for.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace update_test {

// Test certificates, made once per test program: a trusted authority ("ca.pem") with a
// server certificate for 127.0.0.1 and localhost, a server certificate from another
// authority that nobody trusts, and one from the trusted authority for another name.
class TestPki {
public:
    static const TestPki& get();

    QString caPath; // PEM of the trusted authority, for UPDATE_CA
    QSslKey key;    // the key of every server certificate below
    QSslCertificate good;
    QSslCertificate untrusted;
    QSslCertificate wrongName;
    QString error; // why the certificates could not be made

private:
    TestPki();
    QTemporaryDir m_dir;
};

struct Route {
    int status = 200;
    QByteArray body;
    int chunkBytes = 0;   // send in pieces of this size ...
    int chunkDelayMs = 0; // ... this far apart (0: all at once)
    QByteArray location;  // a Location header, for redirects
};

class HttpsServer {
public:
    // Listens on 127.0.0.1 (any free port) with `certificate`.
    explicit HttpsServer(const QSslCertificate& certificate = TestPki::get().good);
    ~HttpsServer();

    // "https://127.0.0.1:PORT"
    QString address() const;
    quint16 port() const { return m_port; }

    void serve(const QString& path, const Route& route);
    void serve(const QString& path, const QByteArray& body) { serve(path, Route{200, body}); }
    void remove(const QString& path);
    // Stops listening and drops every connection: the server is gone.
    void stop();

    // Paths asked for so far, in order.
    QStringList requests() const;

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
};

} // namespace update_test
