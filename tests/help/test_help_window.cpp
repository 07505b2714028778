// The user guide as built into the application folder, read through the help window.

#include "help/ui/help.h"
#include "help/ui/help_window.h"
#include "support/offscreen_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <queue>

namespace {

const QString kAppFolder = QStringLiteral(QUILLMARK_APP_DIR);

QString installedCollection() {
    return kAppFolder + QLatin1Char('/') + QLatin1String(help::kCollectionFile);
}

class HelpWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::ensureWidgetApplication("test_help_window"); }

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        // showHelp keeps the user's copy of the guide in the cache folder.
        qputenv("XDG_CACHE_HOME", work.filePath("cache").toUtf8());
    }

    // A help window over the built guide, its copy in the test's folder.
    std::unique_ptr<help::HelpWindow> open(const QString& collection = installedCollection()) {
        return std::make_unique<help::HelpWindow>(nullptr, collection, work.filePath("help"));
    }

    QTemporaryDir work;
};

// The page's text as the window shows it.
QString shownText(help::HelpWindow& w) {
    return w.Browser->toPlainText();
}

TEST_F(HelpWindowTest, EveryTopicTheProgramAsksForIsAPageOfTheGuide) {
    const struct {
        const char* topic;
        const char* heading; // the page's first heading
    } topics[] = {
        {"", "Quillmark Help"},
        {"html/PriseEnMainRapide.htm", "Quick start"},
        {"html/FAQ.htm", "Frequently asked questions"},
        {"html/CreerImage.htm", "Creating a barcode image"},
        {"html/OptionsRéglages.htm", "Settings: the Settings tab"},
        {"html/OptionsImpression.htm", "Settings: the Printing tab"},
        {"html/OptionsPlanches.htm", "Settings: label sheets"},
        {"html/Tableaux.htm", "Data sheets"},
        {"html/GenererCodes.htm", "Code series generator"},
    };
    auto w = open();
    for (const auto& t : topics) {
        const QString topic = QString::fromUtf8(t.topic);
        SCOPED_TRACE(t.topic);
        EXPECT_FALSE(w->engine().fileData(help::topicUrl(topic)).isEmpty());
        w->showTopic(topic);
        EXPECT_EQ(w->currentTopic(),
                  topic.isEmpty() ? QString::fromLatin1(help::kContentsTopic) : topic);
        EXPECT_TRUE(shownText(*w).startsWith(QString::fromUtf8(t.heading)))
            << shownText(*w).left(80).toStdString();
        EXPECT_FALSE(shownText(*w).startsWith("Page not found"));
    }
}

// Walks every page reachable from the contents page: every link to a page or picture of
// the guide resolves, and so does the place in the page that a link names; the contents
// and index entries of the guide's project resolve the same way.
TEST_F(HelpWindowTest, NoLinkOfTheGuideIsBroken) {
    auto w = open();
    QHelpEngine& engine = w->engine();
    const QRegularExpression link(QStringLiteral(R"re((?:href|src|ref)="([^"]*)")re"));
    const QRegularExpression anchor(QStringLiteral(R"re(\b(?:id|name)="([^"]*)")re"));

    auto targetOk = [&](const QUrl& url, QString& why) {
        const QByteArray data = engine.fileData(url.adjusted(QUrl::RemoveFragment));
        if (data.isEmpty()) {
            why = QStringLiteral("missing");
            return false;
        }
        if (url.hasFragment()) {
            QSet<QString> names;
            for (const auto& m : anchor.globalMatch(QString::fromUtf8(data)))
                names.insert(m.captured(1));
            if (!names.contains(url.fragment())) {
                why = QStringLiteral("no place named ") + url.fragment();
                return false;
            }
        }
        return true;
    };

    QSet<QString> seen;
    std::queue<QUrl> pages;
    pages.push(help::topicUrl(QString()));
    seen.insert(help::topicUrl(QString()).toString());
    int links = 0;
    while (!pages.empty()) {
        const QUrl page = pages.front();
        pages.pop();
        const QString html = QString::fromUtf8(engine.fileData(page));
        ASSERT_FALSE(html.isEmpty()) << page.toString().toStdString();
        for (const auto& m : link.globalMatch(html)) {
            const QUrl target = page.resolved(QUrl(m.captured(1)));
            if (target.scheme() != QLatin1String("qthelp"))
                continue; // a web or mail address
            ++links;
            QString why;
            EXPECT_TRUE(targetOk(target, why))
                << page.toString().toStdString() << " -> " << m.captured(1).toStdString() << ": "
                << why.toStdString();
            const QUrl bare = target.adjusted(QUrl::RemoveFragment);
            if (bare.path().endsWith(QLatin1String(".htm")) && !seen.contains(bare.toString())) {
                seen.insert(bare.toString());
                pages.push(bare);
            }
        }
    }
    EXPECT_GT(links, 30);
    // Every topic is reachable from the contents page.
    EXPECT_EQ(seen.size(), 12);

    QFile project(QStringLiteral(QUILLMARK_SOURCE_DIR "/help/quillmark.qhp"));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QRegularExpression ref(QStringLiteral(R"re(\bref="([^"]*)")re"));
    int refs = 0;
    for (const auto& m : ref.globalMatch(QString::fromUtf8(project.readAll()))) {
        ++refs;
        QString why;
        EXPECT_TRUE(targetOk(help::topicUrl(m.captured(1)), why))
            << m.captured(1).toStdString() << ": " << why.toStdString();
    }
    EXPECT_GT(refs, 40);
}

// Back and Forward walk the pages shown; Contents goes to the contents page.
TEST_F(HelpWindowTest, BackForwardAndContents) {
    auto w = open();
    w->show();
    w->showTopic(QStringLiteral("html/FAQ.htm"));
    w->showTopic(QStringLiteral("html/Tableaux.htm"));
    EXPECT_TRUE(w->Back->isEnabled());
    EXPECT_FALSE(w->Forward->isEnabled());
    w->Back->trigger();
    EXPECT_EQ(w->currentTopic(), "html/FAQ.htm");
    EXPECT_TRUE(w->Forward->isEnabled());
    w->Forward->trigger();
    EXPECT_EQ(w->currentTopic(), "html/Tableaux.htm");
    w->Home->trigger();
    EXPECT_EQ(w->currentTopic(), "html/Contents.htm");
}

// The user picks a page in the Contents tab, and a keyword in the Index tab, with the keyboard.
TEST_F(HelpWindowTest, ContentsAndIndexOpenTheirPages) {
    auto w = open();
    QHelpEngine& engine = w->engine();
    QSignalSpy contentsRead(engine.contentModel(), &QHelpContentModel::contentsCreated);
    QSignalSpy indexRead(engine.indexModel(), &QHelpIndexModel::indexCreated);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->showTopic(QString());
    ASSERT_TRUE(contentsRead.count() > 0 || contentsRead.wait(30000));

    QHelpContentWidget* contents = engine.contentWidget();
    const QModelIndex guide = engine.contentModel()->index(0, 0);
    QModelIndex sheets;
    for (int i = 0; i < engine.contentModel()->rowCount(guide); ++i) {
        const QModelIndex child = engine.contentModel()->index(i, 0, guide);
        if (child.data().toString() == "Data sheets")
            sheets = child;
    }
    ASSERT_TRUE(sheets.isValid());
    EXPECT_EQ(engine.contentModel()->rowCount(guide), 11);
    contents->setFocus();
    contents->setCurrentIndex(sheets);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentTopic(), "html/Tableaux.htm");

    ASSERT_TRUE(indexRead.count() > 0 || indexRead.wait(30000));
    w->Tabs->setCurrentIndex(1);
    w->IndexFilter->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("roll of"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentTopic(), "html/OptionsPlanches.htm");
    EXPECT_EQ(w->Browser->source().fragment(), "roll");
}

// Without the guide the window still opens, on its own "page not found" text, and never
// creates a collection where the guide should be.
TEST_F(HelpWindowTest, AMissingGuideShowsPageNotFound) {
    QTemporaryDir empty;
    const QString missing = empty.filePath(QLatin1String(help::kCollectionFile));
    QWidget owner;
    owner.show();
    help::showHelp(&owner, QStringLiteral("html/FAQ.htm"), empty.path());
    help::HelpWindow* w = help::HelpWindow::of(&owner);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentTopic(), "html/FAQ.htm");
    EXPECT_TRUE(shownText(*w).startsWith("Page not found")) << shownText(*w).toStdString();
    EXPECT_TRUE(shownText(*w).contains("html/FAQ.htm"));
    EXPECT_FALSE(QFile::exists(missing));

    // A topic the guide does not hold shows the same text.
    auto built = open();
    built->showTopic(QStringLiteral("html/NoSuchPage.htm"));
    EXPECT_TRUE(shownText(*built).startsWith("Page not found"));
}

// The window belongs to its owner: one per owner, reused, shown without waiting.
TEST_F(HelpWindowTest, ShowHelpOpensOneWindowPerOwnerAndReturnsAtOnce) {
    QWidget owner;
    owner.show();
    help::showHelp(&owner, QStringLiteral("html/FAQ.htm"), kAppFolder);
    help::HelpWindow* w = help::HelpWindow::of(&owner);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->currentTopic(), "html/FAQ.htm");
    help::showHelp(&owner, QString(), kAppFolder);
    EXPECT_EQ(help::HelpWindow::of(&owner), w);
    EXPECT_EQ(w->currentTopic(), "html/Contents.htm");
    EXPECT_EQ(owner.findChildren<help::HelpWindow*>().size(), 1);
    // The user's copy of the guide sits in the cache folder.
    EXPECT_TRUE(QFile::exists(work.filePath("cache/quillmark/help/QuillmarkHelp.qhc")));
    EXPECT_TRUE(QFile::exists(work.filePath("cache/quillmark/help/QuillmarkHelp.qch")));
}

// The user types words into the Search tab and presses Enter; the pages holding them are
// listed.
TEST_F(HelpWindowTest, SearchFindsTheWordsOfAPage) {
    auto w = open();
    QHelpSearchEngine* search = w->engine().searchEngine();
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(indexed.count() > 0 || indexed.wait(60000));

    w->Tabs->setCurrentIndex(2);
    QLineEdit* words = search->queryWidget()->findChild<QLineEdit*>();
    ASSERT_NE(words, nullptr);
    words->setFocus();
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Commentaire"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(searched.count() > 0 || searched.wait(30000));
    ASSERT_GT(search->searchResultCount(), 0);
    QStringList found;
    for (const auto& r : search->searchResults(0, search->searchResultCount()))
        found << help::topicOf(r.url());
    EXPECT_TRUE(found.contains("html/Tableaux.htm")) << found.join(' ').toStdString();
}

// The copy of the guide follows the installed one, and goes when it goes.
TEST_F(HelpWindowTest, TheWorkingCopyFollowsTheInstalledGuide) {
    QTemporaryDir installed;
    const QString qhc = installed.filePath(QLatin1String(help::kCollectionFile));
    ASSERT_TRUE(QFile::copy(installedCollection(), qhc));
    ASSERT_TRUE(
        QFile::copy(kAppFolder + "/QuillmarkHelp.qch", installed.filePath("QuillmarkHelp.qch")));
    const QString folder = work.filePath("copy");
    const QString copy = help::workingCollection(qhc, folder);
    EXPECT_EQ(copy, folder + "/QuillmarkHelp.qhc");
    EXPECT_TRUE(QFile::exists(folder + "/QuillmarkHelp.qch"));
    {
        help::HelpWindow w(nullptr, qhc, folder);
        w.showTopic(QStringLiteral("html/FAQ.htm"));
        EXPECT_FALSE(shownText(w).startsWith("Page not found"));
    }

    ASSERT_TRUE(QFile::remove(qhc));
    EXPECT_EQ(help::workingCollection(qhc, folder), copy);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(folder + "/QuillmarkHelp.qch"));
}

} // namespace
