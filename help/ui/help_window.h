#pragma once
// HelpWindow, the user guide's window: the guide's contents, its index and a full-text
// search beside the page, with Back, Forward and Contents. It is a window of its own,
// owned by the window it was opened from (kept above it, closed with it), and never modal.

#include <QMainWindow>
#include <QTextBrowser>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

namespace help {

// Shows the guide's pages; an address that the guide does not hold shows a "Page not
// found" page of its own.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QHelpEngine& engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QHelpEngine& m_engine;
    // The page being loaded: its style sheet is asked for before it becomes the source.
    QUrl m_loading;
};

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // `collection` is the installed collection (it may be missing); the window reads a
    // copy of it in `workFolder`, where the search index is written too, since the
    // application folder is read-only once installed.
    HelpWindow(QWidget* owner, const QString& collection, const QString& workFolder);

    // The help window owned by `owner`, or null.
    static HelpWindow* of(QWidget* owner);

    // Shows `topic` (a topic path of the guide; the contents page when empty).
    void showTopic(const QString& topic);
    // The topic path of the page shown.
    QString currentTopic() const;

    QHelpEngine& engine() { return *m_engine; }

    HelpBrowser* Browser = nullptr;
    QTabWidget* Tabs = nullptr; // Contents, Index, Search
    QLineEdit* IndexFilter = nullptr;
    QAction* Back = nullptr;
    QAction* Forward = nullptr;
    QAction* Home = nullptr; // the contents page

private:
    void showUrl(const QUrl& url);
    void markInContents(const QUrl& url);

    QHelpEngine* m_engine = nullptr;
};

// The collection the window reads: an up-to-date copy of `installed` (and of the
// compressed files it registers beside it) in `workFolder`, or `installed` itself when no
// copy can be made. When `installed` is missing, any old copy is removed and the path of
// the missing copy is returned, so that the guide shows as missing.
QString workingCollection(const QString& installed, const QString& workFolder);

} // namespace help
