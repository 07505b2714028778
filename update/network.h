#pragma once
// The web requests of the update check: the network-availability query, and one GET at a
// time over HTTPS with the site's trust settings, a size limit and time limits.

#include "update/update_site.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

namespace update {

// Whether a network connection is available. Tests hand the checks their own answer.
using NetworkAvailable = std::function<bool()>;

// The system's answer (QNetworkInformation): false only when the system says that there is
// no connection; a system that cannot tell counts as connected.
bool systemNetworkAvailable();

// A GET of `url`: TLS 1.2 or newer, the server's certificate always checked against the
// system's roots plus the site's extra roots, redirects followed only to https: addresses.
QNetworkRequest siteRequest(const Site& site, const QUrl& url);

struct FetchResult {
    bool ok = false;
    QByteArray data;
    QString error; // why it failed, in the network library's words
};

// One GET, started at once on `manager`. `finished` comes exactly once, never before the
// constructor has returned. A reply longer than `maxBytes` fails; so does a transfer that
// takes longer than `timeLimitMs` in all (0: no limit) or stalls for `stallLimitMs`.
class Fetch : public QObject {
    Q_OBJECT
public:
    Fetch(QNetworkAccessManager& manager, const Site& site, const QUrl& url, qint64 maxBytes,
          int timeLimitMs, int stallLimitMs, QObject* parent = nullptr);
    ~Fetch() override;

    // The reply goes into `sink` as it arrives instead of into the result's data (which
    // then stays empty); a write the sink does not take whole fails the transfer with the
    // sink's reason. Set before control returns to the event loop.
    void streamInto(QIODevice* sink) { m_sink = sink; }
    // Once `graceMs` have passed, a transfer whose average since its start is below
    // `bytesPerSecond` fails: a server that trickles (a byte a second, say) cannot hold it
    // forever, and a big release on a slow line still gets the time it needs.
    void setMinimumRate(qint64 bytesPerSecond, int graceMs);

signals:
    void progress(qint64 received, qint64 total);
    void finished(const update::FetchResult& result);

private:
    void fail(const QString& error);
    void done();
    // Takes what the reply holds; why the transfer fails on it, or "".
    QString take();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    QIODevice* m_sink = nullptr;
    qint64 m_received = 0;
    QByteArray m_data;
    QString m_error;
    bool m_finished = false;
};

} // namespace update
