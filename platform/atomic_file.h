#pragma once
// The one way the program writes a file. Bytes go to a temporary file beside the target,
// unbuffered, so every failed write (a full disk, a size limit) is seen when it happens;
// the target is replaced only once every byte has been written, and a failure leaves an
// existing file exactly as it was. Failures carry the system's own description.
//
// The writer counts what it was asked to write against what the file accepted: a write
// cut short (a disk that fills in the middle of one call) fails the commit even where the
// file itself reports no error, so no caller can put a short file in place of a good one.
//
// A target that is a link is written through, as a user expects, except where that would
// let another user redirect the write: a link owned by someone else in a shared sticky
// folder (such as /tmp) is refused, as the kernel refuses to follow it, and so is a link
// that leads back to itself. The decision holds: the target's folder is opened once, the
// name in it looked at without following it, and the file is created, written and renamed
// relative to that folder (without a name until it is complete, where the file system
// allows), so a link planted at the name afterwards is replaced, never written through.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace platform {

struct FileWriteResult {
    bool ok = true;
    QString errorText;   // the system's description of the failure
    int errorNumber = 0; // QFileDevice::FileError of the failure, 0 when ok
    explicit operator bool() const { return ok; }
};

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    // Discards what was written unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Opens the temporary file.
    FileWriteResult open();
    // Where to write once open() succeeded; a write that fails or is cut short is
    // remembered and reported by commit().
    QIODevice& device();
    // Replaces the target with what was written, unless any write failed.
    FileWriteResult commit();
    // Drops what was written; the target stays as it was.
    void cancel();

private:
    class Device; // the temporary file, and what was asked and accepted
    QString m_path;
    std::unique_ptr<Device> m_device;
};

// Writes `bytes` to `path` through an AtomicFile.
FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// Many files written at once, each as AtomicFile writes one, but with one flush to the disk
// for a group of files instead of one per file: each file is written complete beside its
// target, and the targets are replaced only after the disk holds every file of the group.
// The hidden files that a batch killed on its way left in a folder (those of this user, of
// a process that no longer runs) are removed when a later batch writes there.
// A file that fails leaves its target as it was; the files before it are kept.
class AtomicBatch {
public:
    // At most `group` files wait for the disk (a batch of a thousand images is flushed
    // once).
    explicit AtomicBatch(int group = 1024);
    // Drops the files not yet committed; their targets stay as they were.
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Writes `bytes` for `path`; the files waiting are committed when the group is full.
    // On failure, the files written before are committed and the result says why this one
    // failed (or why a commit did).
    FileWriteResult add(const QString& path, const QByteArray& bytes);
    // Replaces the targets of every file waiting.
    FileWriteResult commit();
    // Files whose targets have been replaced so far.
    int committed() const { return m_committed; }

private:
    struct Pending {
        QByteArray temporary;
        QByteArray target;
    };
    int m_group;
    int m_committed = 0;
    std::vector<QByteArray> m_swept; // folders cleared of what killed batches left
    std::vector<Pending> m_pending;
};

} // namespace platform
