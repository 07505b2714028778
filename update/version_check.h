#pragma once
// Is a newer version published? The version file is a few bytes of text ("1.11") at
// kVersionPath on the site; its version is compared with ours as a number.

#include "update/network.h"
#include "update/update_site.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

namespace update {

// The foreground check makes the user wait, so it gives up soon; the one at start runs in
// the background and may take longer.
inline constexpr int kForegroundLimitMs = 5000;
inline constexpr int kBackgroundLimitMs = 20000;
// A version file is a few bytes; anything much longer is not one.
inline constexpr qint64 kMaxVersionBytes = 1024;

struct VersionReply {
    bool ok = false;
    QString text;  // the file's content, as published
    QString error; // why it could not be read
};

// Reads the version file without blocking; `finished` comes once, after the constructor.
class VersionRequest : public QObject {
    Q_OBJECT
public:
    VersionRequest(const Site& site, int timeLimitMs, QObject* parent = nullptr);
    // Stops a request still running; `finished` does not come.
    ~VersionRequest() override;

signals:
    void finished(const update::VersionReply& reply);

private:
    QNetworkAccessManager m_manager;
};

// Reads the version file and waits for it, at most `timeLimitMs`; user input waits
// meanwhile. A site with a problem is not asked.
VersionReply readVersion(const Site& site, int timeLimitMs = kForegroundLimitMs);

// The published version text, or "" on any failure.
QString LireDerniereVersion(const Site& site);

// The check made when the user clicks "new version available": no when no network is
// available or the file cannot be read; yes when its version is greater than `own`.
bool NouvelleVersionDisponible(const Site& site, const NetworkAvailable& networkAvailable,
                               const QString& own);

// The check at start-up. It asks nothing and returns null when the site cannot be used or
// no network is available; otherwise it reads the version file in the background, emits
// newerVersionFound() when that version is greater than `own`, then finished(), and deletes
// itself. Every failure is silent.
class BackgroundCheck : public QObject {
    Q_OBJECT
public:
    static BackgroundCheck* start(const Site& site, const NetworkAvailable& networkAvailable,
                                  const QString& own, QObject* parent);

signals:
    void newerVersionFound();
    void finished();

private:
    BackgroundCheck(const Site& site, const QString& own, QObject* parent);
};

} // namespace update
