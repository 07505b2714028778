#pragma once
// The keys of the commands both the main window and the data sheet window have, so that
// the same key does the same thing in either.

#include <QKeySequence>
#include <QList>

namespace platform {

inline const QList<QKeySequence> kOpenKeys = {QKeySequence(Qt::CTRL | Qt::Key_O)};
// "Save as" is the only save there is: Ctrl+S does it too.
inline const QList<QKeySequence> kSaveAsKeys = {QKeySequence(Qt::CTRL | Qt::Key_S),
                                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
inline const QList<QKeySequence> kPrintKeys = {QKeySequence(Qt::CTRL | Qt::Key_P)};
inline const QList<QKeySequence> kPrintPreviewKeys = {
    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)};
inline const QList<QKeySequence> kHelpKeys = {QKeySequence(Qt::Key_F1)};

} // namespace platform
