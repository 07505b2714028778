// The main window's side of the update check and the about window, over a loopback HTTPS
// server.

#include "app/main_window_fixture.h"
#include "https_server.h"

#include "platform/product.h"
#include "update/network.h"
#include "update/ui/about_box.h"
#include "update/ui/click_label.h"
#include "update/update_site.h"

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>

using update_test::HttpsServer;
using update_test::TestPki;

namespace {

// Processes events in slices of at most 20 ms until the condition holds or the deadline passes. It
// checks once more at the end, so a condition met right at the deadline still counts.
bool waitUntil(const std::function<bool()>& done, int ms = 15000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class MainWindowUpdateTest : public MainWindowTest {
protected:
    // Points the update address and CA at a fresh server before the test starts the window, so the
    // check goes only to this loopback server and trusts its authority.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(TestPki::get().error, QString());
        server = std::make_unique<HttpsServer>();
        settings::write(*store, settings::entries::kUpdateUrl, server->address());
        settings::write(*store, settings::entries::kUpdateCa, TestPki::get().caPath);
    }
    // The window asks the system whether a network is available, as the program does.
    static bool noNetwork() { return !update::systemNetworkAvailable(); }
    // Whatever body is published here is the version the window compares with its own; the About
    // test shows the running version is 1.10.
    void publish(const QByteArray& version) {
        server->serve(QString::fromLatin1(update::kVersionPath), version);
    }

    std::unique_ptr<HttpsServer> server;
};

} // namespace

TEST_F(MainWindowUpdateTest, StartUpShowsTheLinkOnlyForANewerVersion) {
    if (noNetwork())
        GTEST_SKIP() << "the system reports no network connection";
    publish("1.10");
    Form1& same = start();
    // One request per start. The link must stay hidden because 1.10 is not newer.
    ASSERT_TRUE(waitUntil([&] { return server->requests().size() == 1; }));
    QTest::qWait(500); // the reply lands after the server has logged the request
    EXPECT_FALSE(same.ToolStripNewVersionDispo->isVisible());

    publish("1.11");
    // restart checks again, now against 1.11, and the request count rises to 2.
    Form1& older = restart();
    ASSERT_TRUE(waitUntil([&] { return older.ToolStripNewVersionDispo->isVisible(); }));
    EXPECT_EQ(older.ToolStripNewVersionDispo->text(), "new version available");
    EXPECT_EQ(older.ToolStripNewVersionDispo->toolTip(), "Télécharger la dernière version");
    EXPECT_EQ(server->requests().size(), 2);
}

TEST_F(MainWindowUpdateTest, ClickingTheLinkAsksThenOpensTheUpdateWindow) {
    if (noNetwork())
        GTEST_SKIP() << "the system reports no network connection";
    publish("1.11");
    Form1& w = start();
    ASSERT_TRUE(waitUntil([&] { return w.ToolStripNewVersionDispo->isVisible(); }));

    // Declining the question shows only it and opens no update window.
    dialogs.answers = {false};
    QTest::mouseClick(w.ToolStripNewVersionDispo, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Download the latest version");

    QString opened;
    dialogs.answers = {true};
    // The next dialog opened is handed to this callback, which notes its title and rejects it.
    dialogs.dialogs.push_back([&](QDialog& d) {
        opened = d.windowTitle();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w.ToolStripNewVersionDispo, Qt::LeftButton);
    EXPECT_EQ(opened, "Download latest version");

    // The server gone since start: the click does nothing, and the link stays.
    dialogs.shown.clear();
    server->stop();
    QTest::mouseClick(w.ToolStripNewVersionDispo, Qt::LeftButton);
    // With the server stopped, the click asks nothing.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(w.ToolStripNewVersionDispo->isVisible());
}

TEST_F(MainWindowUpdateTest, AboutShowsTheVersionAndItsLinksGoThroughTheShell) {
    Form1& w = start();
    QString version;
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& about = dynamic_cast<update::AboutBox&>(d);
        version = about.LabelVersion->text();
        EXPECT_EQ(about.parentWidget(), &w);
        // The site label and the logo both open the web page, and the mail label opens a mailto
        // carrying the version, in that order.
        QTest::mouseClick(about.LinkLabelSite, Qt::LeftButton);
        QTest::mouseClick(about.PictureLogo, Qt::LeftButton);
        QTest::mouseClick(about.LinkLabelMail, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(w.AboutToolStripMenuItem->isEnabled());
    w.AboutToolStripMenuItem->trigger();
    EXPECT_EQ(version, "V 1.10");
    EXPECT_EQ(shell.opened,
              QStringList({product::kWebPage, product::kWebPage,
                           QString("mailto:") + product::kSupportMail +
                               "?Subject=Quillmark&Body=1.10  (please do not remove)"}));
}

TEST_F(MainWindowUpdateTest, EndingForAnUpdateClosesAsTheUserWould) {
    Form1& w = start();
    w.CheckBox1->setChecked(true);
    w.TxtTitre->setText("Kept");
    // The title must reach the ini file just as on an ordinary close, and the window must end up
    // hidden.
    w.endForInstaller();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(settings::read(SettingsStore(iniPath()), settings::entries::kTitle), "Kept");
}
