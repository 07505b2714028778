// The main window's settings commands: each opens the one settings dialog on its tab, a
// closed dialog's settings reach the window, and "Preview" leaves the window as it was.

#include "main_window_fixture.h"

#include "settings/ui/reglages.h"
#include "support/pdf_preview.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <QTabBar>
#include <QToolBar>

namespace {

void click(QWidget* w) {
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

} // namespace

TEST_F(MainWindowTest, SettingsCommandsOpenTheOneDialogOnTheirTab) {
    Form1& w = start();
    std::vector<int> tabs;
    std::vector<QDialog*> seen;
    const auto closeAtOnce = [&](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        tabs.push_back(r.TabControl1->currentIndex());
        seen.push_back(&d);
        d.show();
        click(r.ButtonFermer);
        return d.result();
    };
    for (int i = 0; i < 5; ++i)
        dialogs.dialogs.push_back(closeAtOnce);
    w.SettingToolStripMenuItem->trigger();
    w.PrintingToolStripMenuItem->trigger();
    w.LabelSheetsToolStripMenuItem->trigger();
    click(w.Button3);
    click(w.ToolStrip1->widgetForAction(w.ToolStripButton6));
    EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 0, 1}));
    ASSERT_EQ(seen.size(), 5u);
    for (QDialog* d : seen)
        EXPECT_EQ(d, seen.front()); // created once and kept
    EXPECT_EQ(seen.front()->windowTitle(), QStringLiteral("Options/Settings"));
}

// What the dialog applies reaches the window: the label count and the barcode colour.
TEST_F(MainWindowTest, ClosedSettingsReachTheWindow) {
    Form1& w = start();
    dialogs.colours = {QColor(Qt::blue)};
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        d.show();
        // Offscreen, a window owned by the main window is not made active by showing it.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        click(r.ListNbCodeBarres);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("48"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTabBar* bar = r.TabControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Reglages::TabPrinting).center());
        click(r.PictureBoxCouleurCodeBarre);
        click(r.ButtonFermer);
        return d.result();
    });
    w.SettingToolStripMenuItem->trigger();
    EXPECT_EQ(w.NBCODE_BARRES, 48);
    EXPECT_EQ(w.ListNbCodeBarres->value(), 48);
    EXPECT_EQ(w.COULEUR_CODE_BARRE, QStringLiteral("-16776961"));
    EXPECT_EQ(w.TextBox_CodeDessous->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(store->get(QStringLiteral("NBCB")), QStringLiteral("48"));
}

// "Preview" with no barcode shown and the lines at their placeholders: a random code is
// previewed, and afterwards the window shows no barcode and its placeholders again.
TEST_F(MainWindowTest, SettingsPreviewLeavesTheWindowAsItWas) {
    Form1& w = start();
    ASSERT_FALSE(w.barcodeShown());
    ASSERT_EQ(w.TxtTitre->text(), Form1::titlePlaceholder());
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        d.show();
        click(r.ButtonApercu);
        click(r.ButtonFermer);
        return d.result();
    });
    const QString pdf = testing_support::previewIntoPdf(
        dialogs, dir.filePath("preview.pdf"), [&] { w.SettingToolStripMenuItem->trigger(); });

    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto& s) { return s.kind == "preview"; }),
              1);
    testing_support::ensureBarcodeFonts();
    const auto pages = testing_support::pdfPageImages(pdf, dir.path(), 200, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages.front();
    EXPECT_TRUE(testing_support::decode(page.copy(0, 0, page.width() / 2, page.height() / 8)).ok);

    EXPECT_FALSE(w.barcodeShown());
    EXPECT_TRUE(w.code().isEmpty());
    EXPECT_EQ(w.TxtTitre->text(), Form1::titlePlaceholder());
    EXPECT_EQ(w.TxtCommentaire->text(), Form1::commentPlaceholder());
}
