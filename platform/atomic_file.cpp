#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <set>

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

} // namespace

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

// Writes into the save file whole or not at all. A file may accept part of one write and
// report no error (Qt's file engine stops at the first failing system write inside one
// call and keeps quiet when some bytes went through), so the rest is offered again, which
// gives the system's reason; what was asked and what was accepted are counted either way.
class AtomicFile::Device : public QIODevice {
public:
    explicit Device(QSaveFile& file) : m_file(file) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    // True when some byte asked for did not reach the file.
    bool cutShort() const { return m_accepted != m_asked; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        // After a failure the file has a gap; nothing more goes in.
        const bool failedBefore = cutShort();
        m_asked += len;
        if (failedBefore)
            return -1;
        qint64 done = 0;
        while (done < len) {
            const qint64 n = m_file.write(data + done, len - done);
            if (n <= 0)
                break;
            done += n;
        }
        m_accepted += done;
        if (done < len) {
            setErrorString(m_file.errorString());
            return -1;
        }
        return len;
    }

private:
    QSaveFile& m_file;
    qint64 m_asked = 0;
    qint64 m_accepted = 0;
};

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
    m_device = std::make_unique<Device>(*m_file);
    return {};
}

QIODevice& AtomicFile::device() {
    return *m_device;
}

FileWriteResult AtomicFile::commit() {
    if (!m_file)
        return failure(tr("Could not write %1.").arg(m_path), QFileDevice::WriteError);
    // A write that failed has been remembered by the save file, one cut short by the
    // device; committing after either would replace the target with a short file.
    if (m_file->error() != QFileDevice::NoError || m_device->cutShort()) {
        const FileWriteResult failed = failureOf(*m_file, m_path);
        cancel();
        return failed;
    }
    m_device.reset();
    if (!m_file->commit()) {
        const FileWriteResult failed = failureOf(*m_file, m_path);
        m_file.reset();
        return failed;
    }
    m_file.reset();
    return {};
}

void AtomicFile::cancel() {
    m_device.reset();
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
    // The device takes every byte or remembers why not.
    file.device().write(bytes);
    return file.commit();
}

AtomicBatch::AtomicBatch(int group) : m_group(std::max(1, group)) {}

AtomicBatch::~AtomicBatch() {
#ifdef Q_OS_UNIX
    for (const Pending& p : m_pending)
        ::unlink(p.temporary.constData());
#endif
}

#ifdef Q_OS_UNIX

namespace {

// The system's description of `error` for writing `path`.
FileWriteResult systemFailure(int error, QFileDevice::FileError kind) {
    return failure(qt_error_string(error), kind);
}

// The folder of `path` (encoded), "." when it has none.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

FileWriteResult AtomicBatch::add(const QString& path, const QByteArray& bytes) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat entry {};
    const bool exists = ::lstat(encoded.constData(), &entry) == 0;
    if (exists && S_ISLNK(entry.st_mode)) {
        // Written through the link, as a single file is.
        if (FileWriteResult committed = commit(); !committed)
            return committed;
        FileWriteResult written = writeFileAtomically(path, bytes);
        m_committed += written.ok ? 1 : 0;
        return written;
    }
    const QByteArray target =
        encoded.startsWith('/') ? encoded : QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const qsizetype slash = target.lastIndexOf('/');
    // A new name beside the target: hidden, this process's, never one that exists.
    static const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray stem = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + pid + '.';
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = stem + QByteArray::number(++m_names);
        // New files get what the user's file creation mask leaves of read and write for all.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        commit();
        return systemFailure(error, QFileDevice::OpenError);
    }
    // An existing file keeps its permissions.
    if (exists)
        ::fchmod(fd, entry.st_mode & 07777);
    int error = 0;
    for (qsizetype written = 0; written < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
#ifndef Q_OS_LINUX
    // Without a flush of the whole file system, each file is flushed on its own.
    if (!error && ::fsync(fd) != 0)
        error = errno;
#endif
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        commit();
        return systemFailure(error, QFileDevice::WriteError);
    }
    m_pending.push_back({temporary, target});
    if (int(m_pending.size()) >= m_group)
        return commit();
    return {};
}

FileWriteResult AtomicBatch::commit() {
    if (m_pending.empty())
        return {};
    std::vector<Pending> pending;
    pending.swap(m_pending);
    // One flush of each file system for the whole group, before any target is replaced.
    std::set<QByteArray> folders;
    for (const Pending& p : pending)
        folders.insert(folderOf(p.target));
    FileWriteResult result;
#ifdef Q_OS_LINUX
    for (const QByteArray& folder : folders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) {
            if (result.ok)
                result = systemFailure(errno, QFileDevice::WriteError);
        }
        if (fd >= 0)
            ::close(fd);
    }
#endif
    for (const Pending& p : pending) {
        if (result.ok && ::rename(p.temporary.constData(), p.target.constData()) != 0)
            result = systemFailure(errno, QFileDevice::RenameError);
        else if (result.ok)
            ++m_committed;
        if (!result.ok)
            ::unlink(p.temporary.constData());
    }
    // The new names themselves reach the disk.
    for (const QByteArray& folder : folders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return result;
}

#else

FileWriteResult AtomicBatch::add(const QString& path, const QByteArray& bytes) {
    FileWriteResult written = writeFileAtomically(path, bytes);
    m_committed += written.ok ? 1 : 0;
    return written;
}

FileWriteResult AtomicBatch::commit() {
    return {};
}

#endif

} // namespace platform
