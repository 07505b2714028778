// Atomic files on Unix: a temporary file beside the target (an unnamed one where the
// system offers it), written straight to the system and renamed over the target.

#include "platform/atomic_file.h"
#include "platform/atomic_file_parts.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

namespace platform {

using atomic_detail::failure;
using atomic_detail::tr;

namespace {

// The system's description of `error`.
FileWriteResult systemFailure(int error, QFileDevice::FileError kind) {
    return failure(qt_error_string(error), kind);
}

// A file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Where a file is written: a folder held open, and a name in it that is no link.
struct Target {
    Fd folder;
    QByteArray name;
    bool exists = false;
    mode_t mode = 0;
};

// Opens a folder to work in; one that may be searched but not read is opened for that only.
Fd openFolder(const QByteArray& path) {
    Fd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() && errno == EACCES)
        folder = Fd(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder;
}

// Follows the chain of links that `path` starts one folder at a time: each folder is
// opened once and the name in it is looked at without following it, so the name decided
// on is the name written, whatever appears there meanwhile (the write replaces a name and
// never goes through one). A link that another user owns in a shared sticky folder (such
// as /tmp) is refused, as the kernel refuses to follow it, and so is a chain that never
// ends.
FileWriteResult resolve(const QString& path, Target& out) {
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < 40; ++depth) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folderPath = slash == 0 ? QByteArray("/") : current.left(slash);
        const QByteArray name = current.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == "..")
            return systemFailure(EISDIR, QFileDevice::OpenError);
        Fd folder = openFolder(folderPath);
        if (!folder.valid())
            return systemFailure(errno, QFileDevice::OpenError);
        struct stat entry {};
        if (::fstatat(folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return systemFailure(errno, QFileDevice::OpenError);
            out = {std::move(folder), name, false, 0};
            return {};
        }
        if (!S_ISLNK(entry.st_mode)) {
            if (S_ISDIR(entry.st_mode))
                return systemFailure(EISDIR, QFileDevice::OpenError);
            out = {std::move(folder), name, true, entry.st_mode};
            return {};
        }
        struct stat shared {};
        if (::fstat(folder.get(), &shared) == 0 && (shared.st_mode & S_ISVTX) &&
            (shared.st_mode & S_IWOTH) && entry.st_uid != ::geteuid() &&
            entry.st_uid != shared.st_uid)
            return failure(tr("%1 is a link owned by another user in a shared folder; it "
                              "was not followed.")
                               .arg(path),
                           QFileDevice::PermissionsError);
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n =
            ::readlinkat(folder.get(), name.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return systemFailure(errno, QFileDevice::OpenError);
        target.truncate(n);
        current = target.startsWith('/') ? target : folderPath + '/' + target;
    }
    return failure(tr("%1 is a link that never reaches a file.").arg(path), QFileDevice::OpenError);
}

// What marks the name of a temporary file: ".NAME~quillmark.PID.N".
constexpr char kTemporaryMark[] = "~quillmark.";

// A hidden name beside `name`, this process's, a new one each time.
QByteArray temporaryName(const QByteArray& name) {
    static std::atomic<quint64> names{0};
    static const QByteArray pid = QByteArray::number(qint64(::getpid()));
    return '.' + name + kTemporaryMark + pid + '.' + QByteArray::number(++names);
}

// The process that named a temporary file, or 0 when `name` is no such name.
qint64 temporaryOwner(const QByteArray& name) {
    const qsizetype mark = name.lastIndexOf(kTemporaryMark);
    if (!name.startsWith('.') || mark < 2)
        return 0;
    const QList<QByteArray> numbers =
        name.mid(mark + qsizetype(sizeof kTemporaryMark) - 1).split('.');
    bool pid = false;
    bool count = false;
    const qint64 owner = numbers.value(0).toLongLong(&pid);
    numbers.value(1).toULongLong(&count);
    return numbers.size() == 2 && pid && count && owner > 0 ? owner : 0;
}

// Removes from `folder` the temporary files that writers of this program left when they
// were killed before they could (a batch of images ended with kill -9): only regular files
// of this user, named as above by a process that no longer runs.
void removeStaleTemporaries(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const qint64 owner = temporaryOwner(name);
        // A process still running (or one of another user's) keeps its files.
        if (owner == 0 || owner == ::getpid() || ::kill(pid_t(owner), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(fd, name.constData(), 0);
    }
    ::closedir(dir);
}

} // namespace

// The temporary file and what went into it. Bytes are written straight to the system, so
// a write that fails or is cut short (a disk that fills in the middle of one call) is seen
// at once; what was asked and what was accepted are counted, and after a failure nothing
// more goes in.
class AtomicFile::Device : public QIODevice {
public:
    Target target;
    Fd file;
    QByteArray temporary; // the file's name beside the target; "" while it has none
    int error = 0;        // errno of the first failure

    bool isSequential() const override { return false; }
    qint64 size() const override {
        struct stat st {};
        return ::fstat(file.get(), &st) == 0 ? st.st_size : 0;
    }
    bool seek(qint64 pos) override {
        if (!QIODevice::seek(pos))
            return false;
        if (::lseek(file.get(), pos, SEEK_SET) < 0) {
            error = error ? error : errno;
            return false;
        }
        return true;
    }
    // True when some byte asked for did not reach the file.
    bool cutShort() const { return error != 0 || m_accepted != m_asked; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        const bool failedBefore = cutShort();
        m_asked += len;
        if (failedBefore)
            return -1;
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(file.get(), data + done, size_t(len - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                error = n < 0 ? errno : EIO;
                break;
            }
        }
        m_accepted += done;
        if (done < len) {
            setErrorString(qt_error_string(error));
            return -1;
        }
        return len;
    }

private:
    qint64 m_asked = 0;
    qint64 m_accepted = 0;
};

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile() {
    cancel();
}

FileWriteResult AtomicFile::open() {
    cancel();
    auto d = std::make_unique<Device>();
    if (FileWriteResult resolved = resolve(m_path, d->target); !resolved)
        return resolved;
    const int folder = d->target.folder.get();
    // A file the user may not write is not replaced behind their back.
    if (d->target.exists && ::faccessat(folder, d->target.name.constData(), W_OK, AT_EACCESS) != 0)
        return systemFailure(errno, QFileDevice::OpenError);
    // Without a name where the file system allows it: nothing is seen, and nothing is
    // left behind, until the file is complete. New files get what the user's file
    // creation mask leaves of read and write for all.
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return systemFailure(errno, QFileDevice::OpenError);
#endif
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        d->temporary = temporaryName(d->target.name);
        fd = ::openat(folder, d->temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        d->temporary.clear();
        return systemFailure(error, QFileDevice::OpenError);
    }
    d->file = Fd(fd);
    // An existing file keeps its permissions.
    if (d->target.exists)
        ::fchmod(fd, d->target.mode & 07777);
    d->QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_device = std::move(d);
    return {};
}

QIODevice& AtomicFile::device() {
    return *m_device;
}

FileWriteResult AtomicFile::commit() {
    if (!m_device)
        return failure(tr("Could not write %1.").arg(m_path), QFileDevice::WriteError);
    Device& d = *m_device;
    const int folder = d.target.folder.get();
    const auto failed = [&](int error, QFileDevice::FileError kind) {
        cancel();
        return error ? systemFailure(error, kind)
                     : failure(tr("Could not write %1.").arg(m_path), kind);
    };
    // Committing after a failed or short write would put a short file in place of a good one.
    if (d.cutShort())
        return failed(d.error, QFileDevice::WriteError);
    if (::fsync(d.file.get()) != 0)
        return failed(errno, QFileDevice::WriteError);
    // A file made without a name gets one beside the target (through /proc, or by its
    // descriptor where the process may do that).
    for (int attempt = 0; d.temporary.isEmpty() && attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(d.target.name);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(d.file.get());
        int linked =
            ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(d.file.get(), "", folder, name.constData(), AT_EMPTY_PATH);
#endif
        if (linked == 0)
            d.temporary = name;
        else if (errno != EEXIST)
            return failed(errno, QFileDevice::WriteError);
    }
    if (d.temporary.isEmpty())
        return failed(EEXIST, QFileDevice::WriteError);
    // Replaces whatever has the name now, a link included, without going through it.
    if (::renameat(folder, d.temporary.constData(), folder, d.target.name.constData()) != 0)
        return failed(errno, QFileDevice::RenameError);
    d.temporary.clear();
    // The new name itself reaches the disk.
    ::fsync(folder);
    m_device.reset();
    return {};
}

void AtomicFile::cancel() {
    if (!m_device)
        return;
    if (!m_device->temporary.isEmpty())
        ::unlinkat(m_device->target.folder.get(), m_device->temporary.constData(), 0);
    m_device.reset();
}

AtomicBatch::~AtomicBatch() {
    for (const Pending& p : m_pending)
        ::unlink(p.temporary.constData());
}

namespace {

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
    // What an earlier batch killed on its way left in this folder goes first.
    const QByteArray folder = folderOf(target);
    if (std::find(m_swept.begin(), m_swept.end(), folder) == m_swept.end()) {
        removeStaleTemporaries(folder);
        m_swept.push_back(folder);
    }
    // A new name beside the target: hidden, this process's, never one that exists.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target.left(slash + 1) + temporaryName(target.mid(slash + 1));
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

} // namespace platform

#endif
