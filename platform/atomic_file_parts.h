#pragma once
// What the atomic writers of every system share: their messages.

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFileDevice>

namespace platform::atomic_detail {

inline QString tr(const char* text) {
    return QCoreApplication::translate("AtomicFile", text);
}

inline FileWriteResult failure(const QString& text, QFileDevice::FileError error) {
    return {false, text, static_cast<int>(error)};
}

} // namespace platform::atomic_detail
