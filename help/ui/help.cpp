#include "help/ui/help.h"

#include "help/ui/help_window.h"

#include <QStandardPaths>
#include <QWidget>

namespace help {

QUrl topicUrl(const QString& topic) {
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(QString::fromLatin1(kNamespace));
    // A topic may name a place in its page: "html/FAQ.htm#scan".
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? topic : topic.left(hash);
    url.setPath(QLatin1Char('/') + QLatin1String(kVirtualFolder) + QLatin1Char('/') +
                (page.isEmpty() ? QString::fromLatin1(kContentsTopic) : page));
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1));
    return url;
}

QString topicOf(const QUrl& url) {
    const QString prefix = QLatin1Char('/') + QLatin1String(kVirtualFolder) + QLatin1Char('/');
    if (url.scheme() != QLatin1String("qthelp") || url.host() != QLatin1String(kNamespace) ||
        !url.path().startsWith(prefix))
        return QString();
    return url.path().mid(prefix.size());
}

void showHelp(QWidget* owner, const QString& topic, const QString& appFolder) {
    HelpWindow* window = HelpWindow::of(owner);
    if (!window) {
        // Each user's copy of the guide and its search index live in the user's cache.
        const QString work =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/quillmark/help");
        window = new HelpWindow(
            owner, appFolder + QLatin1Char('/') + QLatin1String(kCollectionFile), work);
    }
    window->showTopic(topic);
    // A help window left minimised comes back, or the command would seem to do nothing.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace help
