/*
 * Fetches the version file and compares its version with the running one. VersionRequest runs one
 * fetch asynchronously and emits finished once, readVersion blocks on it in a local event loop,
 * and BackgroundCheck wraps a request with the longer limit and deletes itself. An unusable site
 * or an absent network ends the check without any network call.
 */
#include "update/version_check.h"

#include "update/version_number.h"

#include <QEventLoop>
#include <QMetaObject>

namespace update {

VersionRequest::VersionRequest(const Site& site, int timeLimitMs, QObject* parent)
    : QObject(parent) {
    if (!site.usable()) {
        const QString problem = site.problem;
        // The signal is queued so the failure arrives after the constructor returns, which gives
        // the caller time to connect to finished.
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                emit finished({false, {}, problem});
            },
            Qt::QueuedConnection);
        return;
    }
    auto* fetch = new Fetch(m_manager, site, site.versionUrl(), kMaxVersionBytes, timeLimitMs,
                            timeLimitMs, this);
    connect(fetch, &Fetch::finished, this, [this, fetch](const FetchResult& r) {
        fetch->deleteLater();
        VersionReply reply;
        reply.ok = r.ok;
        reply.error = r.error;
        if (r.ok)
            reply.text = QString::fromUtf8(r.data);
        emit finished(reply);
    });
}

// The transfer goes before the manager that runs it.
VersionRequest::~VersionRequest() {
    // Members are destroyed before the QObject base deletes its children, so without this the
    // Fetch would outlive m_manager.
    qDeleteAll(findChildren<Fetch*>(Qt::FindDirectChildrenOnly));
}

VersionReply readVersion(const Site& site, int timeLimitMs) {
    VersionReply reply;
    QEventLoop loop;
    VersionRequest request(site, timeLimitMs);
    QObject::connect(&request, &VersionRequest::finished, &loop, [&](const VersionReply& r) {
        reply = r;
        loop.quit();
    });
    // Excluding user input keeps clicks from reentering the windows while waiting; timers and
    // network events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reply;
}

QString LireDerniereVersion(const Site& site) {
    const VersionReply reply = readVersion(site);
    return reply.ok ? reply.text : QString();
}

bool NouvelleVersionDisponible(const Site& site, const NetworkAvailable& networkAvailable,
                               const QString& own) {
    if (!site.usable() || !networkAvailable())
        return false;
    const VersionReply reply = readVersion(site);
    return reply.ok && isNewer(reply.text, own);
}

BackgroundCheck* BackgroundCheck::start(const Site& site, const NetworkAvailable& networkAvailable,
                                        const QString& own, QObject* parent) {
    if (!site.usable() || !networkAvailable())
        return nullptr;
    return new BackgroundCheck(site, own, parent);
}

BackgroundCheck::BackgroundCheck(const Site& site, const QString& own, QObject* parent)
    : QObject(parent) {
    auto* request = new VersionRequest(site, kBackgroundLimitMs, this);
    connect(request, &VersionRequest::finished, this, [this, own](const VersionReply& reply) {
        if (reply.ok && isNewer(reply.text, own))
            emit newerVersionFound();
        emit finished();
        // Because the object deletes itself after emitting, a receiver must not keep the pointer
        // past finished.
        deleteLater();
    });
}

} // namespace update
