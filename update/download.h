#pragma once
// The update download: the release file of this platform and its signature, fetched from
// the site without blocking. The release is streamed into a hidden temporary file of the
// folder (never held whole in memory), and saved under its own name only once its
// signature verifies under the site's public key; a download that fails leaves the folder
// as it was.

#include "update/network.h"
#include "update/update_site.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace update {

// A release larger than this is refused.
inline constexpr qint64 kMaxPackageBytes = qint64(512) * 1024 * 1024;
// A download that moves no byte for this long gives up.
inline constexpr int kDownloadStallMs = 60000;
// After its first minute, a download slower on average than 8 kB a second (a line of 64
// kbit/s) gives up: the time allowed grows with what arrives, and a server that trickles
// cannot hold the program forever.
inline constexpr qint64 kDownloadMinBytesPerSecond = 8 * 1024;
inline constexpr int kDownloadRateGraceMs = 60000;

struct DownloadLimits {
    qint64 maxPackageBytes = kMaxPackageBytes;
    int stallMs = kDownloadStallMs;
    qint64 minBytesPerSecond = kDownloadMinBytesPerSecond;
    int rateGraceMs = kDownloadRateGraceMs;
};

// The folder downloads are saved in: a folder of the user's own for disposable files
// ("Quillmark update" in the temporary-files folder on Windows, ~/.cache/quillmark/update
// on Linux, where the temporary-files folder is shared by every user).
QString downloadFolder();

// Creates `folder` when it does not exist, readable by its owner only. False when it
// cannot be created.
bool ensureDownloadFolder(const QString& folder);

struct DownloadResult {
    bool ok = false;
    QString path;  // the verified file, when ok
    QString error; // why not, when not ok
};

class Download : public QObject {
    Q_OBJECT
public:
    // Saves into `folder` (created when missing) under the release's own name, replacing
    // an earlier download.
    Download(const Site& site, const QString& folder, QObject* parent = nullptr);
    // Stops a transfer still running; nothing is saved and `finished` does not come.
    ~Download() override;

    // Other limits than the program's (before start()).
    void setLimits(const DownloadLimits& limits) { m_limits = limits; }
    // Starts the transfer; progress() and finished() follow, never before this returns.
    void start();
    // The file the download is saved as.
    QString targetPath() const;

signals:
    // Percent of the release file received, 0 to 100, each value once.
    void progress(int percent);
    void finished(const update::DownloadResult& result);

private:
    void fetchPackage(const QByteArray& signature);
    void end(const DownloadResult& result);

    Site m_site;
    QString m_folder;
    DownloadLimits m_limits;
    std::unique_ptr<QTemporaryFile> m_received; // the release as it arrives
    bool m_madeFolder = false;
    QNetworkAccessManager m_manager;
    int m_percent = -1;
    bool m_started = false;
};

} // namespace update
