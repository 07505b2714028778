#include "platform/show_in_folder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

// A file manager started on demand by the bus may take a moment; past this the folder is
// opened instead.
constexpr int kFileManagerTimeoutMs = 10000;

void openFolder(const QUrl& folder) {
    QDesktopServices::openUrl(folder);
}

} // namespace

void showInFolder(const QString& filePath) {
    showInFolder(filePath, QDBusConnection::sessionBus());
}

void showInFolder(const QString& filePath, const QDBusConnection& bus) {
    const QFileInfo file(filePath);
    const QUrl folder = QUrl::fromLocalFile(file.absolutePath());
    // The answer arrives through the event loop, so without an application there is no
    // one to hear it.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString(); // no start-up notification id
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs), app);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, app,
                     [folder](QDBusPendingCallWatcher* w) {
                         if (w->isError())
                             openFolder(folder);
                         w->deleteLater();
                     });
}

} // namespace platform
