#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("AtomicFile", text);
}

FileWriteResult failure(const QString& text, QFileDevice::FileError error) {
    return {false, text, static_cast<int>(error)};
}

// The file's own description of its failure, or a plain one when it has none.
FileWriteResult failureOf(const QSaveFile& file, const QString& path) {
    QString text = file.errorString();
    QFileDevice::FileError error = file.error();
    if (error == QFileDevice::NoError) {
        error = QFileDevice::WriteError;
        text.clear();
    }
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        text = tr("Could not write %1.").arg(path);
    return failure(text, error);
}

// Walks the chain of links that `path` starts, refusing one that the kernel would not let
// us follow in a shared folder, and one that never ends.
FileWriteResult checkLinks(const QString& path) {
#ifdef Q_OS_UNIX
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return {};
        struct stat link {};
        struct stat folder {};
        const QByteArray linkPath = QFile::encodeName(current);
        const QByteArray folderPath = QFile::encodeName(info.absolutePath());
        if (::lstat(linkPath.constData(), &link) == 0 &&
            ::stat(folderPath.constData(), &folder) == 0) {
            const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
            if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
                return failure(tr("%1 is a link owned by another user in a shared folder; it "
                                  "was not followed.")
                                   .arg(path),
                               QFileDevice::PermissionsError);
        }
        QString target = info.symLinkTarget();
        if (target.isEmpty())
            return {};
        current = QFileInfo(target).absoluteFilePath();
    }
    return failure(tr("%1 is a link that never reaches a file.").arg(path), QFileDevice::OpenError);
#else
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile() {
    cancel();
}

FileWriteResult AtomicFile::open() {
    if (const FileWriteResult links = checkLinks(m_path); !links)
        return links;
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const FileWriteResult failed = failureOf(*m_file, m_path);
        m_file.reset();
        return failed;
    }
    return {};
}

QIODevice& AtomicFile::device() {
    return *m_file;
}

FileWriteResult AtomicFile::commit() {
    if (!m_file)
        return failure(tr("Could not write %1.").arg(m_path), QFileDevice::WriteError);
    // A write that failed has been remembered by the save file; committing after it
    // would replace the target with a short file.
    if (m_file->error() != QFileDevice::NoError) {
        const FileWriteResult failed = failureOf(*m_file, m_path);
        cancel();
        return failed;
    }
    if (!m_file->commit()) {
        const FileWriteResult failed = failureOf(*m_file, m_path);
        m_file.reset();
        return failed;
    }
    m_file.reset();
    return {};
}

void AtomicFile::cancel() {
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file->commit(); // only removes the temporary file after cancelWriting()
    m_file.reset();
}

FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    if (FileWriteResult opened = file.open(); !opened)
        return opened;
    QIODevice& out = file.device();
    for (qint64 written = 0; written < bytes.size();) {
        // A short write (disk full, size limit) is followed by one that fails with the
        // reason.
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    return file.commit();
}

} // namespace platform
