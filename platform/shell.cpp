/*
 * DesktopShell opens addresses and files through the desktop. Each method tries QDesktopServices
 * first where it applies, then falls back to programs found on the PATH through startWith, which
 * starts them detached with the address as their only argument. startInstaller starts the file
 * itself on Windows and hands it to xdg-open elsewhere.
 */
#include "platform/shell.h"

#include "platform/show_in_folder.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

bool startWith(const QString& program, const QUrl& url) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    // The fully encoded form keeps spaces and reserved characters escaped. The result is false
    // when the program is not found or could not be started.
    return QProcess::startDetached(path, {url.toString(QUrl::FullyEncoded)});
}

} // namespace

bool DesktopShell::openWebPage(const QUrl& url) {
    if (QDesktopServices::openUrl(url))
        return true;
    if (startWith(QStringLiteral("xdg-open"), url))
        return true;
    for (const char* browser : {"sensible-browser", "x-www-browser", "firefox", "chromium"}) {
        if (startWith(QString::fromLatin1(browser), url))
            return true;
    }
    return false;
}

bool DesktopShell::openMail(const QUrl& url) {
    return QDesktopServices::openUrl(url) || startWith(QStringLiteral("xdg-open"), url);
}

void DesktopShell::showInFolder(const QString& filePath) {
    platform::showInFolder(filePath);
}

bool DesktopShell::startInstaller(const QString& filePath) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(filePath, {});
#else
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !xdgOpen.isEmpty() && QProcess::startDetached(xdgOpen, {filePath});
#endif
}

} // namespace platform
