// Every help command and help button of the program opens the help window on its page,
// owned by the window it was asked from, and returns at once.

#include "app/main_window_fixture.h"

#include "datasheet/ui/generer_serie.h"
#include "datasheet/ui/tableau.h"
#include "help/ui/help_window.h"
#include "printing/ui/exporter_image.h"
#include "settings/ui/reglages.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class HelpCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    }

    // The page the help window of `owner` shows, "" when it has none.
    static QString shownBy(QWidget* owner) {
        help::HelpWindow* w = help::HelpWindow::of(owner);
        if (!w)
            return QString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->Browser->toPlainText().startsWith("Page not found"));
        return w->currentTopic();
    }

    // Plays a dialog as the program shows it: modal over the application, so that the
    // help asked from it is owned by it.
    template <class Dialog> void playModal(std::function<void(Dialog&)> user) {
        dialogs.dialogs.push_back([user](QDialog& d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            EXPECT_EQ(QApplication::activeModalWidget(), &d);
            user(static_cast<Dialog&>(d));
            d.hide();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(HelpCommandsTest, TheMainWindowsHelpCommands) {
    Form1& w = start();
    const struct {
        QAction* command;
        const char* topic;
    } commands[] = {
        {w.HelpContentsToolStripMenuItem, "html/Contents.htm"},
        {w.FAQToolStripMenuItem, "html/FAQ.htm"},
        {w.ToolStripHelp, "html/PriseEnMainRapide.htm"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.topic);
        ASSERT_TRUE(c.command->isEnabled());
        c.command->trigger();
        EXPECT_EQ(shownBy(&w), c.topic);
    }
    EXPECT_EQ(w.findChildren<help::HelpWindow*>().size(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpCommandsTest, TheImageExportDialogsHelpButton) {
    Form1& w = start();
    type(QStringLiteral("200123456789"));
    QString topic;
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& dialog = static_cast<Exporter_Image&>(d);
        EXPECT_TRUE(dialog.ButtonAide->isEnabled());
        dialog.ButtonAide->click();
        topic = shownBy(&dialog);
        return int(QDialog::Rejected);
    });
    w.CreateImageToolStripMenuItem->trigger();
    EXPECT_EQ(topic, "html/CreerImage.htm");
    EXPECT_TRUE(dialogs.dialogs.empty());
}

// The dialog's help button opens the page of the tab shown; the Label Sheets tab's own
// Help button opens that tab's page.
TEST_F(HelpCommandsTest, TheSettingsDialogsHelpButtons) {
    Form1& w = start();
    QStringList topics;
    playModal<Reglages>([&](Reglages& r) {
        for (int tab = 0; tab < 3; ++tab) {
            r.TabControl1->setCurrentIndex(tab);
            r.ButtonAide->click();
            topics << shownBy(&r);
        }
        r.TabControl1->setCurrentIndex(0);
        r.ButtonAidePlanches->click();
        topics << shownBy(&r);
    });
    w.SettingToolStripMenuItem->trigger();
    EXPECT_EQ(topics, QStringList({"html/OptionsRéglages.htm", "html/OptionsImpression.htm",
                                   "html/OptionsPlanches.htm", "html/OptionsPlanches.htm"}));
    // Nothing of it went to the main window.
    EXPECT_EQ(help::HelpWindow::of(&w), nullptr);
}

// The data sheet is not modal: its help belongs to the main window. The series generator
// is modal over it and owns its own.
TEST_F(HelpCommandsTest, TheDataSheetAndSeriesGeneratorHelpButtons) {
    Form1& w = start();
    w.EditDataSheetToolStripMenuItem->trigger();
    Tableau& sheet = *w.FrmTableau;
    ASSERT_TRUE(sheet.isVisible());
    ASSERT_TRUE(sheet.Aide->isEnabled());
    sheet.Aide->trigger();
    EXPECT_EQ(shownBy(&w), "html/Tableaux.htm");

    QString topic;
    playModal<GenererSerie>([&](GenererSerie& g) {
        g.ButtonAide->click();
        topic = shownBy(&g);
    });
    sheet.ButtonGenerer->click();
    EXPECT_EQ(topic, "html/GenererCodes.htm");
}

} // namespace
