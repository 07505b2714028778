/*
 * Mounts a small tmpfs on a temporary folder so tests can run saves against a disk that is full or
 * read-only. The constructor sets m_mounted or records a reason to skip; fill and makeReadOnly
 * need the mount, and the destructor detaches it. unchanged compares the folder's contents with
 * the files put there plus the filler.
 */
#include "support/full_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {

const char* const kFiller = "filler";

} // namespace

FullDisk::FullDisk(qint64 bytes) {
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder for the small disk");
        return;
    }
    // The tmpfs size caps everything written, filler included; mode 0755 sets the permissions of
    // the mounted folder.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_skipReason = QStringLiteral("cannot mount a small tmpfs to fill (%1); the full-disk "
                                      "checks need the right to mount, as root has in CI")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool FullDisk::put(const QString& name, const QByteArray& bytes) {
    QFile f(filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    // Each name is recorded once, however often it is rewritten.
    if (!m_files.contains(name))
        m_files << name;
    return true;
}

bool FullDisk::fill(qint64 leave) {
    if (!m_mounted)
        return false;
    const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    // Big blocks first, then single bytes, until not even one byte fits.
    static const char zeros[4096] = {};
    bool full = false;
    // Block sizes halve from 4096 down to 1 and each size is written until ENOSPC, so after the
    // 1-byte pass no byte is free; any other error ends that size without marking the disk full.
    for (size_t block = sizeof zeros; block > 0 && !full; block /= 2) {
        while (true) {
            const ssize_t n = ::write(fd, zeros, block);
            if (n < 0) {
                if (errno != ENOSPC)
                    break;
                if (block == 1)
                    full = true;
                break;
            }
        }
    }
    if (full && leave > 0) {
        struct stat filler {};
        // Gives back `leave` bytes by cutting the filler; a filler shorter than `leave` makes fill
        // return false. For example, with leave 4096 the filler ends 4096 bytes shorter than when
        // the disk was full.
        full = ::fstat(fd, &filler) == 0 && filler.st_size >= leave &&
               ::ftruncate(fd, filler.st_size - leave) == 0;
    }
    ::close(fd);
    return full;
}

void FullDisk::drain() {
    // Frees the filler's space; the files put there stay.
    QFile::remove(filePath(kFiller));
}

bool FullDisk::makeReadOnly() {
    return m_mounted && ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

std::string FullDisk::unchanged(const QString& name, const QByteArray& bytes) const {
    QFile f(filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 is gone").arg(name).toStdString();
    const QByteArray now = f.readAll();
    if (now != bytes)
        return QStringLiteral("%1 holds %2 bytes that differ from the %3 it held")
            .arg(name)
            .arg(now.size())
            .arg(bytes.size())
            .toStdString();
    // The expected names are the files put there, the filler while it exists, and `name` itself,
    // sorted like the result of filesIn, so any extra file, such as a leftover temporary one,
    // makes the lists differ.
    QStringList expected = m_files;
    if (QFile::exists(filePath(kFiller)))
        expected << QString::fromLatin1(kFiller);
    if (!expected.contains(name))
        expected << name;
    expected.sort();
    const QStringList found = filesIn(path());
    if (found != expected)
        return QStringLiteral("the disk holds %1")
            .arg(found.join(QLatin1String(", ")))
            .toStdString();
    return {};
}

QStringList filesIn(const QString& path) {
    QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace testing_support
