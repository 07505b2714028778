#include "platform/app_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString applicationFolder() {
    if (!QCoreApplication::instance())
        return applicationFolderFor(QCoreApplication::applicationDirPath());
    // The program's folder does not move while it runs; asked for each image of a batch.
    static const QString folder = applicationFolderFor(QCoreApplication::applicationDirPath());
    return folder;
}

QString applicationFolderFor(const QString& exeDir) {
    if (QDir(exeDir).exists(QStringLiteral("Fonts")))
        return exeDir;
    const QString installed =
        QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(QUILLMARK_DATADIR_FROM_BIN));
    if (QDir(installed).exists(QStringLiteral("Fonts")))
        return installed;
    return exeDir;
}

QString appFile(const QString& relative) {
    return applicationFolder() + QLatin1Char('/') + relative;
}

} // namespace platform
