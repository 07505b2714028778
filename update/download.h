#pragma once
// The update download: the release file of this platform and its signature, fetched from
// the site without blocking. The release is held in memory until its signature verifies
// under the site's public key, and only then saved into the folder; a download that fails
// leaves the folder as it was.

#include "update/network.h"
#include "update/update_site.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

namespace update {

// A release larger than this is refused (it is held in memory until it has been checked).
inline constexpr qint64 kMaxPackageBytes = qint64(512) * 1024 * 1024;
// A download that moves no byte for this long gives up.
inline constexpr int kDownloadStallMs = 60000;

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
    QNetworkAccessManager m_manager;
    int m_percent = -1;
    bool m_started = false;
};

} // namespace update
