// quillmark-cli update: the update check and the verified download of the main window,
// from the command line, with the same site, trust settings and rules.

#include "cli/commands.h"

#include "platform/product.h"
#include "settings/settings_store.h"
#include "update/download.h"
#include "update/version_check.h"
#include "update/version_number.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace cli {

namespace {

// The published text as one printable line: a server's control characters never reach
// the terminal.
QString printable(const QString& text) {
    // Trims first, then replaces each character that is not printable, tabs and inner line breaks
    // included, with '?': "2.1\r\n" becomes "2.1" and "a\tb" becomes "a?b".
    QString line;
    for (const QChar c : text.trimmed())
        line += c.isPrint() ? c : QChar(u'?');
    return line;
}

// Only the printed text is cleaned; isNewer compares the reply exactly as it was received with
// this program's own version string.
int check(const update::Site& site, QTextStream& out, QTextStream& err) {
    if (!update::systemNetworkAvailable())
        return fail(err, "update", QStringLiteral("no network connection is available"));
    const update::VersionReply reply = update::readVersion(site);
    if (!reply.ok)
        return fail(
            err, "update",
            QStringLiteral("cannot read %1: %2").arg(site.versionUrl().toString(), reply.error));
    out << printable(reply.text) << "\n"
        << (update::isNewer(reply.text, QString::fromLatin1(product::kVersion)) ? "newer"
                                                                                : "not newer")
        << "\n";
    return 0;
}

// Download reports its end through the finished signal, so a local event loop runs until that
// signal copies the result and quits the loop. The connection is made before start().
int download(const update::Site& site, const QString& folder, QTextStream& out, QTextStream& err) {
    if (!update::systemNetworkAvailable())
        return fail(err, "update", QStringLiteral("no network connection is available"));
    // The folder is resolved against the current working directory before the download sees it.
    update::Download d(site, QFileInfo(folder).absoluteFilePath());
    update::DownloadResult result;
    QEventLoop loop;
    QObject::connect(&d, &update::Download::finished, &loop, [&](const update::DownloadResult& r) {
        result = r;
        loop.quit();
    });
    d.start();
    loop.exec();
    if (!result.ok)
        return fail(err, "update",
                    QStringLiteral("%1: %2").arg(site.packageUrl().toString(), result.error));
    // The saved file's path is printed with the platform's own separators.
    out << QDir::toNativeSeparators(result.path) << "\n";
    return 0;
}

// Accepts exactly "check", or "download" followed by one folder; anything else is refused before
// the store is read. The site comes from the stored settings and is refused with its own problem
// text when it is not usable.
int update(const QCommandLineParser& args, QTextStream& out, QTextStream& err) {
    const QStringList words = args.positionalArguments();
    const bool isCheck = words == QStringList{QStringLiteral("check")};
    const bool isDownload = words.size() == 2 && words[0] == QLatin1String("download");
    if (!isCheck && !isDownload)
        return fail(err, "update",
                    QStringLiteral("say \"update check\" or \"update download DIR\""));
    SettingsStore store;
    const update::Site site = update::siteFromStore(store);
    if (!site.usable())
        return fail(err, "update", site.problem);
    return isCheck ? check(site, out, err) : download(site, words[1], out, err);
}

} // namespace

Command updateCommand() {
    return {"update",
            {},
            "  update check\n"
            "      Reads the version published on the update site and prints it, then \"newer\"\n"
            "      or \"not newer\" than this program's version.\n"
            "  update download DIR\n"
            "      Downloads this platform's release from the update site into DIR (made when\n"
            "      missing), checks its signature, and prints the file's path. A release whose\n"
            "      signature does not verify is not saved. The release is written to the disk\n"
            "      as it arrives (at most 512 MB); a transfer that stalls for a minute, or that\n"
            "      after its first minute averages less than 8 kB a second, is given up.\n"
            "      The site is the maker's unless the settings name a mirror (UPDATE_URL, an\n"
            "      https: address; UPDATE_KEY, the mirror's public key in base64; UPDATE_CA, a\n"
            "      PEM file of certificate authorities trusted besides the system's).\n",
            update};
}

} // namespace cli
