/*
 * Runs one update download in two stages on its own QNetworkAccessManager: start() fetches the
 * signature, then fetchPackage() streams the release into a hidden temporary file, maps that file
 * to check the signature, and only then writes the bytes atomically to targetPath(). Every
 * outcome, including an unusable site, goes through end(), which emits finished once.
 */
#include "update/download.h"

#include "platform/atomic_file.h"
#include "update/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

namespace update {

QString downloadFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
           QStringLiteral("/Quillmark update");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/quillmark/update");
#endif
}

bool ensureDownloadFolder(const QString& folder) {
    // mkpath also succeeds when the folder already exists, so the owner-only permissions are
    // applied in both cases; the result of setPermissions does not change the return value.
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

Download::Download(const Site& site, const QString& folder, QObject* parent)
    : QObject(parent), m_site(site), m_folder(folder) {}

// The transfer goes before the manager that runs it.
Download::~Download() {
    // QObject children are deleted by the base destructor, which runs after the member m_manager
    // is gone; deleting the fetches here lets each abort its reply while the manager still exists.
    qDeleteAll(findChildren<Fetch*>(Qt::FindDirectChildrenOnly));
}

QString Download::targetPath() const {
    return m_folder + QLatin1Char('/') + packageName();
}

void Download::start() {
    if (m_started)
        return;
    m_started = true;
    if (!m_site.usable()) {
        const QString problem = m_site.problem;
        // Queued so that finished arrives after start() returns, as the header promises, even on
        // this early failure; the reason is copied into the lambda.
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                end({false, {}, problem});
            },
            Qt::QueuedConnection);
        return;
    }
    // The signature first: without one the release is not worth fetching.
    auto* fetch =
        new Fetch(m_manager, m_site, m_site.signatureUrl(), 1024, 0, m_limits.stallMs, this);
    connect(fetch, &Fetch::finished, this, [this, fetch](const FetchResult& r) {
        fetch->deleteLater();
        if (!r.ok)
            end({false, {}, QStringLiteral("No signature: %1").arg(r.error)});
        else if (r.data.size() != kSignatureBytes)
            end({false, {}, QStringLiteral("The signature file is not a signature")});
        else
            fetchPackage(r.data);
    });
}

void Download::fetchPackage(const QByteArray& signature) {
    // A folder made for this download goes again when it fails.
    m_madeFolder = !QFileInfo::exists(m_folder);
    // The flag is taken before mkpath, so end() removes only a folder this download created, never
    // one that was already there.
    if (!QDir().mkpath(m_folder)) {
        end({false, {}, QStringLiteral("Cannot create the folder %1").arg(m_folder)});
        return;
    }
    // Hidden, and removed with this object whatever happens.
    m_received = std::make_unique<QTemporaryFile>(m_folder + QStringLiteral("/.download-XXXXXX"));
    if (!m_received->open()) {
        end({false, {}, m_received->errorString()});
        return;
    }
    auto* fetch = new Fetch(m_manager, m_site, m_site.packageUrl(), m_limits.maxPackageBytes, 0,
                            m_limits.stallMs, this);
    fetch->streamInto(m_received.get());
    fetch->setMinimumRate(m_limits.minBytesPerSecond, m_limits.rateGraceMs);
    connect(fetch, &Fetch::progress, this, [this](qint64 received, qint64 total) {
        if (total <= 0)
            return;
        // For example, 3 MB of 12 MB gives 25; a value is emitted only when it changes, so each
        // percent comes at most once.
        const int percent = int(received * 100 / total);
        if (percent != m_percent) {
            m_percent = percent;
            emit progress(percent);
        }
    });
    connect(fetch, &Fetch::finished, this, [this, fetch, signature](const FetchResult& r) {
        fetch->deleteLater();
        if (!r.ok) {
            end({false, {}, r.error});
            return;
        }
        QTemporaryFile* received = m_received.get();
        if (!received->flush()) {
            end({false, {}, received->errorString()});
            return;
        }
        // Checked where it lies: the pages are read from the file, not copied into memory.
        const qint64 size = received->size();
        uchar* mapped = size > 0 ? received->map(0, size) : nullptr;
        if (size > 0 && !mapped) {
            end({false, {}, received->errorString()});
            return;
        }
        // fromRawData does not copy, so data is valid only while the mapping lives, which is until
        // end() resets m_received; every use below comes before that.
        const QByteArray data =
            QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
        if (!signatureValid(data, signature, m_site.publicKey)) {
            end({false, {}, QStringLiteral("The signature does not match the file")});
            return;
        }
        const platform::FileWriteResult written = platform::writeFileAtomically(targetPath(), data);
        if (!written) {
            end({false, {}, written.errorText});
            return;
        }
        if (m_percent != 100) {
            m_percent = 100;
            emit progress(100);
        }
        end({true, targetPath(), {}});
    });
}

// Nothing is written before the signature has been checked, so a failed download leaves
// the folder as it was; only the file a successful download names is ever started.
void Download::end(const DownloadResult& result) {
    // Resetting closes and deletes the temporary file and its mapping first, so that a folder this
    // download made is empty when rmdir runs, because rmdir removes only empty folders.
    m_received.reset();
    if (!result.ok && m_madeFolder)
        QDir().rmdir(m_folder);
    emit finished(result);
}

} // namespace update
