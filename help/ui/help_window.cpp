/*
 * Builds the help window around a Qt Help engine. workingCollection first copies the installed
 * collection into a writable folder, the engine reads that copy, and HelpBrowser shows its pages
 * or falls back to a generated "Page not found" page. HelpWindow puts the engine's contents, index
 * and search widgets in tabs beside the browser. Those widgets, showTopic and the Contents action
 * all end in showUrl, which sets the browser's source. Each change of source selects its page in
 * the contents tree, and so does the moment the contents model is built, since a page may be shown
 * before the tree exists.
 */
#include "help/ui/help_window.h"

#include "help/ui/help.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

namespace help {

namespace {

// The page shown for an address the guide does not hold (a missing guide, a missing page).
QString notFoundPage(const QUrl& url) {
    // A guide address shows as its topic path and any other address is shown whole; either is
    // escaped, as it goes into HTML.
    QString topic = topicOf(url);
    if (topic.isEmpty())
        topic = url.toString();
    return QStringLiteral(
               "<html><head><title>Page not found</title></head><body>"
               "<h1>Page not found</h1>"
               "<p>The help page <b>%1</b> could not be found.</p>"
               "<p>The user guide is the file %2 (with QuillmarkHelp.qch beside it) in "
               "Quillmark's application folder. If it is missing, installing Quillmark again "
               "puts it back.</p></body></html>")
        .arg(topic.toHtmlEscaped(), QString::fromLatin1(kCollectionFile));
}

// Copies `from` to `to` unless `to` already has its size and time; the copy is written
// beside `to` and renamed over it, so that another running copy of the program never
// reads half a file. True when `to` is now a copy of `from`; `refreshed` is set when it
// was written.
bool copyWhenChanged(const QString& from, const QString& to, bool& refreshed) {
    const QFileInfo source(from);
    const QFileInfo target(to);
    // Equal size and modification time count as "unchanged"; the contents are not compared.
    if (target.exists() && target.size() == source.size() &&
        target.lastModified() == source.lastModified())
        return true;
    // A name of this process's own, as two copies of the program may refresh at once.
    const QString part =
        to + QStringLiteral(".part") + QString::number(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite, so a part left over under the same process id would make
    // every copy fail.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QFile copy(part);
    if (copy.open(QIODevice::ReadWrite)) {
        // The copy takes the source's time so that the next call finds size and time equal and
        // skips it; if setting the time fails, the next call simply copies again.
        copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        copy.close();
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target, which QFile::rename does not, so the
    // old copy is swapped out in one step.
    std::filesystem::rename(QFile::encodeName(part).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    // refreshed is only ever set, never cleared, so one flag gathers the results of both calls in
    // workingCollection.
    refreshed = true;
    return true;
}

} // namespace

QString workingCollection(const QString& installed, const QString& workFolder) {
    const QFileInfo info(installed);
    // For "QuillmarkHelp.qhc" the base is "QuillmarkHelp", so the compressed file looked for is
    // "QuillmarkHelp.qch" and the index folder is "<work>/.QuillmarkHelp".
    const QString base = info.completeBaseName();
    const QString copy = workFolder + QLatin1Char('/') + info.fileName();
    const QString compressed = base + QStringLiteral(".qch");
    // The search index of the copy, which the search engine keeps beside it.
    const QString index = workFolder + QStringLiteral("/.") + base;
    // The stale search index goes with the old copies, so nothing from an earlier guide remains.
    if (!info.exists()) {
        QFile::remove(copy);
        QFile::remove(workFolder + QLatin1Char('/') + compressed);
        QDir(index).removeRecursively();
        return copy;
    }
    // Without a work folder that can be created, the engine reads the installed file directly.
    if (!QDir().mkpath(workFolder))
        return installed;
    bool refreshed = false;
    const QString installedCompressed = info.absolutePath() + QLatin1Char('/') + compressed;
    // The collection is copied first. The .qch is copied only when it sits beside the installed
    // collection, and a failure of either copy falls back to the installed collection.
    if (!copyWhenChanged(installed, copy, refreshed) ||
        (QFile::exists(installedCompressed) &&
         !copyWhenChanged(installedCompressed, workFolder + QLatin1Char('/') + compressed,
                          refreshed)))
        return installed;
    if (refreshed)
        QDir(index).removeRecursively(); // indexed again from the new pages
    return copy;
}

HelpBrowser::HelpBrowser(QHelpEngine& engine, QWidget* parent)
    : QTextBrowser(parent), m_engine(engine) {
    setObjectName(QStringLiteral("Browser"));
    // Links are followed here: pages of the guide in this window, anything else (a web
    // address) in the user's browser.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Links are relative to the page shown, so a link "FAQ.htm" on html/Contents.htm resolves
        // to html/FAQ.htm under the same guide address.
        const QUrl url = source().resolved(link);
        if (url.scheme() == QLatin1String("qthelp"))
            setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // Relative resources asked for while this page loads are resolved in loadResource against this
    // URL rather than against the page being left.
    m_loading = source().resolved(name);
    QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? m_loading.resolved(name) : name;
    if (url.scheme() == QLatin1String("qthelp")) {
        // An empty answer from the engine counts as missing, so an empty page also gets the
        // not-found page.
        const QByteArray data = m_engine.fileData(url);
        if (!data.isEmpty())
            return data;
    }
    // Only HTML gets the replacement page; a missing image or style sheet loads as nothing.
    if (type == QTextDocument::HtmlResource)
        return notFoundPage(url);
    return QVariant();
}

HelpWindow::HelpWindow(QWidget* owner, const QString& collection, const QString& workFolder)
    : QMainWindow(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillmark Help"));
    resize(920, 680);

    // workingCollection runs before the engine opens the file, so a refreshed copy and a cleared
    // index are in place first.
    m_engine = new QHelpEngine(workingCollection(collection, workFolder), this);
    // The collection is never written: a missing one stays missing.
    m_engine->setReadOnly(true);
    // setupData reads the collection now; the contents, index and search widgets below all come
    // from this engine.
    m_engine->setupData();

    Browser = new HelpBrowser(*m_engine, this);
    // The pages' style sheet, which the browser does not fetch from their <link>.
    Browser->document()->setDefaultStyleSheet(
        QString::fromUtf8(m_engine->fileData(topicUrl(QStringLiteral("html/style.css")))));

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Back and Forward start disabled and then follow the browser's history through
    // backwardAvailable and forwardAvailable.
    Back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    Back->setShortcut(QKeySequence::Back);
    Back->setEnabled(false);
    Forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    Forward->setShortcut(QKeySequence::Forward);
    Forward->setEnabled(false);
    Home =
        bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"));
    connect(Back, &QAction::triggered, Browser, &QTextBrowser::backward);
    connect(Forward, &QAction::triggered, Browser, &QTextBrowser::forward);
    connect(Home, &QAction::triggered, this, [this] { showTopic(QString()); });
    connect(Browser, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));

    QHelpContentWidget* contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("Contents"));
    Tabs->addTab(contents, QStringLiteral("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showUrl);
    // The contents tree may be filled only after a page is already shown; the shown page is
    // selected once the tree exists.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] { markInContents(Browser->source()); });

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    IndexFilter = new QLineEdit(indexPage);
    IndexFilter->setObjectName(QStringLiteral("IndexFilter"));
    IndexFilter->setPlaceholderText(QStringLiteral("Look for a word"));
    IndexFilter->setClearButtonEnabled(true);
    QHelpIndexWidget* index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("Index"));
    indexLayout->addWidget(IndexFilter);
    indexLayout->addWidget(index);
    Tabs->addTab(indexPage, QStringLiteral("Index"));
    // Typing narrows the index as the text changes, and Return opens the current entry.
    connect(IndexFilter, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(IndexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document) { showUrl(document.url); });
    // A keyword with several documents gives a list; the first is shown and an empty list is
    // ignored.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents) {
                if (!documents.isEmpty())
                    showUrl(documents.front().url);
            });

    QHelpSearchEngine* search = m_engine->searchEngine();
    auto* searchPage = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    Tabs->addTab(searchPage, QStringLiteral("Search"));
    // The query widget's search signal carries no query, so the input is read back from the
    // widget.
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            &HelpWindow::showUrl);
    // The index of the words is built in the background the first time, and again when
    // the guide changed.
    search->scheduleIndexDocumentation();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    splitter->setStretchFactor(1, 1);
    // The browser takes any extra width (stretch 1); 260 + 660 matches the window's starting width
    // of 920.
    splitter->setSizes({260, 660});
    setCentralWidget(splitter);

    // Every new source, whether from a link, the history or showUrl, selects its page in the
    // contents again.
    connect(Browser, &QTextBrowser::sourceChanged, this, &HelpWindow::markInContents);
}

HelpWindow* HelpWindow::of(QWidget* owner) {
    // The window is created as a child of its owner, which is how it is found again; only direct
    // children count, so each owner has its own window.
    return owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void HelpWindow::showTopic(const QString& topic) {
    showUrl(topicUrl(topic));
}

QString HelpWindow::currentTopic() const {
    // Empty when the browser shows an address outside the guide.
    return topicOf(Browser->source());
}

void HelpWindow::showUrl(const QUrl& url) {
    // The address is always loaded as HTML, so a missing one gets the not-found page from
    // loadResource.
    Browser->setSource(url, QTextDocument::HtmlResource);
}

// Selects the page shown in the contents, once they are read.
void HelpWindow::markInContents(const QUrl& url) {
    QHelpContentWidget* contents = m_engine->contentWidget();
    // The fragment is dropped, so a place in a page such as html/FAQ.htm#scan selects the entry of
    // html/FAQ.htm.
    const QModelIndex i = contents->indexOf(url.adjusted(QUrl::RemoveFragment));
    // A page that is not in the contents leaves the selection as it was.
    if (i.isValid())
        contents->setCurrentIndex(i);
}

} // namespace help
