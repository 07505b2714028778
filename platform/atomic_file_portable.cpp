// Atomic files where the system is not Unix: Qt's save file, whole or not at all.

#include "platform/atomic_file.h"
#include "platform/atomic_file_parts.h"

#include <QSaveFile>

#ifndef Q_OS_UNIX

#include <memory>

namespace platform {

using atomic_detail::failure;
using atomic_detail::tr;

namespace {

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

// Writes into a save file whole or not at all: the rest of a short write is offered again,
// which gives the system's reason, and what was asked and accepted are counted.
class AtomicFile::Device : public QIODevice {
public:
    explicit Device(const QString& path) : file(path) {}
    QSaveFile file;

    bool isSequential() const override { return false; }
    qint64 size() const override { return file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file.seek(pos); }
    bool cutShort() const { return m_accepted != m_asked; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        const bool failedBefore = cutShort();
        m_asked += len;
        if (failedBefore)
            return -1;
        qint64 done = 0;
        while (done < len) {
            const qint64 n = file.write(data + done, len - done);
            if (n <= 0)
                break;
            done += n;
        }
        m_accepted += done;
        if (done < len) {
            setErrorString(file.errorString());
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
    auto d = std::make_unique<Device>(m_path);
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failureOf(d->file, m_path);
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
    QSaveFile& file = m_device->file;
    if (file.error() != QFileDevice::NoError || m_device->cutShort()) {
        const FileWriteResult failed = failureOf(file, m_path);
        cancel();
        return failed;
    }
    const bool committed = file.commit();
    const FileWriteResult result = committed ? FileWriteResult{} : failureOf(file, m_path);
    m_device.reset();
    return result;
}

void AtomicFile::cancel() {
    if (!m_device)
        return;
    m_device->file.cancelWriting();
    m_device->file.commit(); // only removes the temporary file after cancelWriting()
    m_device.reset();
}

AtomicBatch::~AtomicBatch() {}

FileWriteResult AtomicBatch::add(const QString& path, const QByteArray& bytes) {
    FileWriteResult written = writeFileAtomically(path, bytes);
    m_committed += written.ok ? 1 : 0;
    return written;
}

FileWriteResult AtomicBatch::commit() {
    return {};
}

} // namespace platform

#endif
