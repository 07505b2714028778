#include "update_fixture.h"

#include "platform/product.h"
#include "support/scripted_dialogs.h"
#include "support/test_link.h"
#include "update/ui/about_box.h"
#include "update/ui/click_label.h"
#include "update/ui/mise_a_jour.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace update_test;

namespace {

bool network() {
    return true;
}
bool noNetwork() {
    return false;
}

class UpdateWindowTest : public UpdateTest {
protected:
    QString folder() const { return dir.filePath("cache/quillmark/update"); }
    QString target() const { return folder() + "/" + update::packageName(); }
    QStringList filesLeft() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<update::MiseAjour> open() {
        auto w = std::make_unique<update::MiseAjour>(link, *store, dialogs, shell, folder());
        w->show();
        return w;
    }

    testing_support::TestLink link;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
};

} // namespace

TEST_F(UpdateWindowTest, OpensReadyWithItsFolderMade) {
    ASSERT_FALSE(QDir(folder()).exists());
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Download latest version");
    EXPECT_EQ(w->size(), QSize(387, 132));
    EXPECT_EQ(w->parentWidget(), &link.window);
    EXPECT_TRUE(w->ButtonTelecharger->isEnabled());
    EXPECT_EQ(w->ButtonTelecharger->text(), "Download now");
    EXPECT_EQ(w->ButtonFermer->text(), "Close");
    EXPECT_EQ(w->LabelPourcentage->text(), "0 %");
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_EQ(w->ProgressBar1->maximum(), 100);
    // Made when the window loads, before any download, for its owner alone.
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_EQ(QFile::permissions(folder()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(UpdateWindowTest, AVerifiedDownloadShowsItsProgressThenStartsAndEnds) {
    const QByteArray data = release(150000);
    publishRelease(data, Route{200, {}, 10000, 40});
    auto w = open();
    QStringList shownTexts;
    QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged,
                     [&] { shownTexts.append(w->LabelPourcentage->text()); });
    QTest::mouseClick(w->ButtonTelecharger, Qt::LeftButton);
    EXPECT_FALSE(w->ButtonTelecharger->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return link.endings == 1; }, 30000));
    EXPECT_EQ(shell.installers, QStringList{target()});
    EXPECT_EQ(w->ProgressBar1->value(), 100);
    EXPECT_EQ(w->LabelPourcentage->text(), "100%");
    EXPECT_GE(shownTexts.size(), 3);
    EXPECT_EQ(shownTexts.back(), "100%");
    QFile saved(target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), data);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UpdateWindowTest, AFailedDownloadSaysSoAndMayBeTriedAgain) {
    const QByteArray data = release(40000);
    QByteArray tampered = data;
    tampered[99] = char(tampered[99] ^ 0x10);
    struct Row {
        const char* what;
        std::function<void()> publish;
    };
    const Row rows[] = {
        {"tampered release", [&] { publishRelease(tampered, {}, ReleaseKeys::get().sign(data)); }},
        {"missing signature",
         [&] {
             publishRelease(data);
             server->remove("/" + update::packageName() + ".sig");
         }},
        {"server gone", [&] { server->stop(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dialogs.shown.clear();
        r.publish();
        auto w = open();
        QTest::mouseClick(w->ButtonTelecharger, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.shown[0].title, "Unable to read file");
        EXPECT_EQ(dialogs.shown[0].text, "File missing or altered.\nPlease try again");
        EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Information);
        EXPECT_TRUE(w->ButtonTelecharger->isEnabled());
        EXPECT_TRUE(filesLeft().isEmpty());
        EXPECT_TRUE(shell.installers.isEmpty());
        EXPECT_EQ(link.endings, 0);
    }
}

TEST_F(UpdateWindowTest, AnInstallerThatCannotStartEnablesTheButtonQuietly) {
    publishRelease(release(1000));
    shell.installerStarts = false;
    auto w = open();
    QTest::mouseClick(w->ButtonTelecharger, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w->ButtonTelecharger->isEnabled(); }));
    EXPECT_EQ(shell.installers.size(), 1);
    EXPECT_EQ(link.endings, 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UpdateWindowTest, ClosingTheWindowDoesNotStopTheDownload) {
    publishRelease(release(100000), Route{200, {}, 10000, 50});
    auto w = open();
    QTest::mouseClick(w->ButtonTelecharger, Qt::LeftButton);
    QTest::mouseClick(w->ButtonFermer, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    w.reset(); // the window is gone; the download goes on
    ASSERT_TRUE(waitUntil([&] { return link.endings == 1; }, 30000));
    EXPECT_EQ(shell.installers, QStringList{target()});
}

TEST_F(UpdateWindowTest, ClickOnTheLinkChecksAgainAsksThenOpensTheWindow) {
    publishVersion("1.11");
    // Yes: the window opens over the main window.
    QString opened;
    dialogs.answers = {true};
    dialogs.dialogs.push_back([&](QDialog& d) {
        opened = d.windowTitle();
        EXPECT_EQ(d.parentWidget(), &link.window);
        return int(QDialog::Rejected);
    });
    update::offerNewVersion(link, *store, dialogs, shell, network, "1.10", folder());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_EQ(dialogs.shown[0].title, "Download the latest version");
    EXPECT_EQ(dialogs.shown[0].text,
              "A newer version of the software is available\nDo you want to download it now?");
    EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_FALSE(dialogs.shown[0].yesIsDefault);
    EXPECT_EQ(dialogs.shown[1].kind, "dialog");
    EXPECT_EQ(opened, "Download latest version");

    // No: nothing more.
    dialogs.shown.clear();
    dialogs.answers = {false};
    update::offerNewVersion(link, *store, dialogs, shell, network, "1.10", folder());
    ASSERT_EQ(dialogs.shown.size(), 1u);

    // No newer version, no network, or the server gone since start: the click does nothing.
    dialogs.shown.clear();
    publishVersion("1.10");
    update::offerNewVersion(link, *store, dialogs, shell, network, "1.10", folder());
    const int asked = server->requests().size();
    publishVersion("1.11");
    update::offerNewVersion(link, *store, dialogs, shell, noNetwork, "1.10", folder());
    EXPECT_EQ(server->requests().size(), asked);
    server->stop();
    update::offerNewVersion(link, *store, dialogs, shell, network, "1.10", folder());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UpdateWindowTest, AboutWindowShowsTheVersionAndItsLinksGoThroughTheMainWindow) {
    update::AboutBox about(link, dialogs, QStringLiteral(QUILLMARK_APP_DIR));
    about.show();
    EXPECT_EQ(about.windowTitle(), "About Quillmark...");
    EXPECT_EQ(about.size(), QSize(443, 244));
    EXPECT_EQ(about.LabelVersion->text(), "V 1.10");
    EXPECT_EQ(about.LabelProduit->text(), "Quillmark");
    EXPECT_FALSE(about.PictureLogo->pixmap().isNull());
    EXPECT_FALSE(about.PictureIllustration->pixmap().isNull());
    // The versions of Qt, and Qt's licence with the fonts' one behind "Licences".
    EXPECT_TRUE(about.LabelCredits->text().contains(qVersion()));

    // The logo and the site link open the same page; the mail link writes to support.
    QTest::mouseClick(about.PictureLogo, Qt::LeftButton);
    QTest::mouseClick(about.LinkLabelSite, Qt::LeftButton);
    EXPECT_EQ(link.pagesOpened, QStringList(2, QString::fromLatin1(product::kWebPage)));
    QTest::mouseClick(about.LinkLabelMail, Qt::LeftButton);
    EXPECT_EQ(link.contacts, 1);
    // From the keyboard too: Tab to the mail link, then Enter.
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    for (int i = 0; i < 4 && QApplication::focusWidget() != about.LinkLabelMail; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), about.LinkLabelMail);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(link.contacts, 2);

    QTest::mouseClick(about.LinkLicences, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(qVersion()));
    EXPECT_TRUE(dialogs.shown[0].text.contains("OCR-B fonts by Matthew Skala"));
}
