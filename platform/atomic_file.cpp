#include "platform/atomic_file.h"

#include <QIODevice>

#include <algorithm>

namespace platform {

FileWriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    if (FileWriteResult opened = file.open(); !opened)
        return opened;
    // The device takes every byte or remembers why not.
    file.device().write(bytes);
    return file.commit();
}

AtomicBatch::AtomicBatch(int group) : m_group(std::max(1, group)) {}

} // namespace platform
