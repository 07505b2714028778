/*
 * Builds the update's HTTPS requests and runs each one as a Fetch. On every readyRead, take()
 * pulls bytes off the reply, counts them against m_maxBytes, and keeps them in m_data or writes
 * them to the sink. Every failure goes through fail(), which keeps the first reason and aborts the
 * reply. The reply's finished then reaches done(), the one place a FetchResult is built, guarded
 * by m_finished.
 */
#include "update/network.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace update {

namespace {

// What the reply may hold before it is taken.
constexpr qint64 kReadBufferBytes = 256 * 1024;

} // namespace

bool systemNetworkAvailable() {
    // A backend is loaded only once. When none can be loaded, instance() stays null and the
    // function answers true, as it also does for an unknown reachability.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QNetworkRequest siteRequest(const Site& site, const QUrl& url) {
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!site.extraRoots.isEmpty()) {
        // Setting roots by hand stops the system's from loading on demand, so they are
        // named here too: extra roots are added, never put in their place.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + site.extraRoots);
    }
    request.setSslConfiguration(tls);
    // NoLessSafeRedirectPolicy refuses a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Every reply is read whole, byte for byte: no cache, no compression.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // With identity encoding, the bytes counted against the size limit are the bytes the server
    // sends.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

Fetch::Fetch(QNetworkAccessManager& manager, const Site& site, const QUrl& url, qint64 maxBytes,
             int timeLimitMs, int stallLimitMs, QObject* parent)
    : QObject(parent), m_maxBytes(maxBytes) {
    QNetworkRequest request = siteRequest(site, url);
    if (stallLimitMs > 0)
        request.setTransferTimeout(stallLimitMs);
    m_reply = manager.get(request);
    m_reply->setParent(this);
    // What has not been taken yet stays small: the rest waits on the network.
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is checked too, so a server that announces an oversized body is refused before the
        // body arrives; an unknown total (-1) passes.
        if (received > m_maxBytes || total > m_maxBytes) {
            fail(QStringLiteral("The reply is larger than expected"));
            return;
        }
        emit progress(received, total);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply || m_finished)
            return;
        if (const QString error = take(); !error.isEmpty())
            fail(error);
    });
    connect(m_reply, &QNetworkReply::finished, this, &Fetch::done);
    if (timeLimitMs > 0) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this,
                [this] { fail(QStringLiteral("The server did not answer in time")); });
        timer->start(timeLimitMs);
    }
}

QString Fetch::take() {
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    // Counted before storing, so an oversized chunk is refused without being kept or written.
    if (m_received > m_maxBytes)
        return QStringLiteral("The reply is larger than expected");
    if (!m_sink)
        m_data += bytes;
    else if (!bytes.isEmpty() && m_sink->write(bytes) != bytes.size())
        return m_sink->errorString();
    return {};
}

void Fetch::setMinimumRate(qint64 bytesPerSecond, int graceMs) {
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* timer = new QTimer(this);
    // The clock lives on the heap for the timer's lambda and is freed when the timer, a child of
    // the Fetch, is destroyed.
    connect(timer, &QTimer::destroyed, [clock] { delete clock; });
    connect(timer, &QTimer::timeout, this, [this, clock, bytesPerSecond, graceMs] {
        const qint64 elapsed = clock->elapsed();
        // The average is compared without division: after 80 s at 8192 bytes a second, the
        // transfer needs at least 655360 bytes.
        if (elapsed >= graceMs && m_received * 1000 < bytesPerSecond * elapsed)
            fail(QStringLiteral("The server sends too slowly (less than %1 bytes a second)")
                     .arg(bytesPerSecond));
    });
    // The check runs every quarter of the grace period, clamped to 10 to 1000 ms; a 60000 ms grace
    // gives 1000 ms.
    timer->start(std::max(10, std::min(1000, graceMs / 4)));
}

Fetch::~Fetch() {
    if (m_reply) {
        // Disconnected first so that the abort's signals no longer reach this object, which
        // therefore emits no finished.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

// Stops the transfer; the reply's end reports `error`.
void Fetch::fail(const QString& error) {
    if (m_finished || !m_reply)
        return;
    if (m_error.isEmpty())
        m_error = error;
    m_reply->abort(); // emits finished, which lands in done()
}

void Fetch::done() {
    if (m_finished || !m_reply)
        return;
    m_finished = true;
    FetchResult result;
    // A reason given to fail() wins over the reply's own error, which after an abort only reports
    // cancellation; otherwise, the bytes left since the last readyRead are taken now.
    if (m_error.isEmpty() && m_reply->error() != QNetworkReply::NoError)
        m_error = m_reply->errorString();
    if (m_error.isEmpty())
        m_error = take();
    result.ok = m_error.isEmpty();
    result.error = m_error;
    if (result.ok)
        result.data = std::move(m_data);
    m_data.clear();
    // deleteLater, because this runs inside the reply's finished signal.
    m_reply->deleteLater();
    emit finished(result);
}

} // namespace update
