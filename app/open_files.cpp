/*
 * Turns the program's arguments into work: informationAsked() picks out a lone help or version
 * request, filesFromArguments() makes the rest absolute paths, and each path can then be checked
 * with unreadableReason() and sorted to a window by kindOf(), with unknownKindMessage() for what
 * no window takes.
 */
#include "app/open_files.h"

#include "platform/product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace open_files {

Kind kindOf(const QString& path) {
    // The suffix is what follows the last dot, lowercased: "Stock.CBA" and "old.tar.cba" both give
    // "cba", while a name without a dot gives an empty suffix and so Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("cba"))
        return Kind::Document;
    if (suffix == QLatin1String("tab"))
        return Kind::DataSheet;
    if (suffix == QLatin1String("sav"))
        return Kind::SettingsBackup;
    return Kind::Unknown;
}

QString usage() {
    return QStringLiteral(
        "Usage: quillmark [FILE...]\n"
        "\n"
        "Starts Quillmark, which makes printable barcode labels. Each FILE is opened as the\n"
        "program's Open commands would: a .cba barcode document in the main window, a .tab\n"
        "data sheet in the data sheet window, a .sav settings backup in the settings\n"
        "dialog. When Quillmark is already running for the same user, the files go to it.\n"
        "\n"
        "  --help, -h\n"
        "      Prints this text.\n"
        "  --version, -v\n"
        "      Prints the version.\n"
        "\n"
        "quillmark-cli makes labels without the window (quillmark-cli --help).\n");
}

QString informationAsked(const QStringList& arguments) {
    // Only a lone argument can ask for information; with "--help x.cba" this returns "" and the
    // program starts.
    if (arguments.size() != 1)
        return {};
    const QString& a = arguments.first();
    if (a == QLatin1String("--help") || a == QLatin1String("-h"))
        return usage();
    if (a == QLatin1String("--version") || a == QLatin1String("-v"))
        return QStringLiteral("quillmark %1\n").arg(QLatin1String(product::kVersion));
    return {};
}

QStringList filesFromArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList files;
    const QDir folder(workingFolder);
    for (const QString& argument : arguments) {
        // Empty arguments are dropped; relative ones are resolved in the working folder and
        // cleanPath removes "." and "..", so "../a.tab" given in /home/u/work becomes
        // /home/u/a.tab.
        if (!argument.isEmpty())
            files.append(QDir::cleanPath(folder.absoluteFilePath(argument)));
    }
    return files;
}

QString unreadableReason(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    // A folder gets its own wording; a missing or unreadable file fails the open below and reports
    // Qt's error text.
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
