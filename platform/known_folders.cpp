/*
 * Resolves the user's standard folders through QStandardPaths and copies a folder tree into a
 * place that does not exist yet.
 */
#include "platform/known_folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString localAppDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString userDataFolder() {
    return localAppDataFolder() + QStringLiteral("/Quillmark");
}

QString picturesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool copyFolderIfMissing(const QString& source, const QString& target) {
    const QDir from(source);
    // Any existing target, file or folder, stops the copy, so a call made on every start copies
    // only the first time.
    if (QFileInfo::exists(target) || !from.exists())
        return false;
    if (!QDir().mkpath(target))
        return false;
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Each entry keeps its path relative to `source`: source/a/b.txt becomes target/a/b.txt.
        // The result stays true even when a single file fails to copy.
        const QString dest = target + QLatin1Char('/') + from.relativeFilePath(info.filePath());
        if (info.isDir())
            QDir().mkpath(dest);
        else
            QFile::copy(info.filePath(), dest);
    }
    return true;
}

} // namespace platform
