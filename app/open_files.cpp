#include "app/open_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace open_files {

Kind kindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("cba"))
        return Kind::Document;
    if (suffix == QLatin1String("tab"))
        return Kind::DataSheet;
    if (suffix == QLatin1String("sav"))
        return Kind::SettingsBackup;
    return Kind::Unknown;
}

QStringList filesFromArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList files;
    const QDir folder(workingFolder);
    for (const QString& argument : arguments) {
        if (!argument.isEmpty())
            files.append(QDir::cleanPath(folder.absoluteFilePath(argument)));
    }
    return files;
}

QString unreadableReason(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir())
        return QStringLiteral("The file %1 could not be opened: it is a folder").arg(shown);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file %1 could not be opened: %2").arg(shown, file.errorString());
    return {};
}

QString unknownKindMessage(const QString& path) {
    return QStringLiteral("Quillmark cannot open %1: it opens barcode documents (.cba), data "
                          "sheets (.tab) and settings backups (.sav).")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace open_files
