// The main window's First label box: a sheet partly used prints from the label typed, the
// preview showing the labels before it empty; the choice is kept for the same stock.

#include "main_window_fixture.h"

#include "printing/label_stock.h"
#include "printing/ui/first_label_map.h"
#include "support/page_ink.h"
#include "support/pdf_preview.h"
#include "support/processes.h"
#include "support/stock_choice.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using testing_support::inked;

class FirstLabelTest : public MainWindowTest {
protected:
    // Puts `id` on and keeps it, as the settings dialog's stock chooser and OK do.
    void useStock(Form1& w, const char* id) {
        ASSERT_TRUE(testing_support::useStock(w, *store, id)) << id;
    }

    // Types `text` over the First label box's value.
    void typeFirstLabel(Form1& w, const QString& text) {
        w.ListPremiereEtiquette->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.ListPremiereEtiquette);
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    // Runs the toolbar's preview into a PDF file; its path.
    QString preview(Form1& w) {
        return testing_support::previewIntoPdf(dialogs, dir.filePath(QStringLiteral("first.pdf")),
                                               [&] { w.ToolStripPreview->trigger(); });
    }
};

} // namespace

// A first label typed and not yet committed is the one the preview starts at: the labels
// before it are empty, the rest of the page full, the run carried on the next page.
TEST_F(FirstLabelTest, PreviewStartsAtTheLabelTyped) {
    Form1& w = start();
    type("590123412345");
    useStock(w, "avery-l7160");
    EXPECT_EQ(w.ListPremiereEtiquette->value(), 1);
    w.NBCODE_BARRES = 21;
    typeFirstLabel(w, "8");
    const QString pdf = preview(w);
    ASSERT_EQ(testing_support::pdfPages(pdf), 2);
    const auto pages =
        testing_support::pdfPageImages(pdf, dir.path(), testing_support::kPageDpi, 1, 2);
    ASSERT_EQ(pages.size(), 2u);
    const printing::LabelStock& stock = *printing::StockCatalogue::installed().find("avery-l7160");
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(inked(pages[0], stock.labelRectMm(i)), i >= 7) << "page 1 label " << i + 1;
        EXPECT_EQ(inked(pages[1], stock.labelRectMm(i)), i < 7) << "page 2 label " << i + 1;
    }
    EXPECT_EQ(settings::read(*store, settings::entries::kFirstLabel), "8 avery-l7160");
}

// The choice comes back for the same stock, in a new session too; another stock starts at
// 1 until a label is chosen for it.
TEST_F(FirstLabelTest, KeptForTheSameStock) {
    Form1& w = start();
    useStock(w, "avery-l7160");
    typeFirstLabel(w, "12");
    key(Qt::Key_Tab);
    Form1& again = restart();
    EXPECT_EQ(again.ListPremiereEtiquette->value(), 12);
    useStock(again, "avery-5160");
    EXPECT_EQ(again.ListPremiereEtiquette->value(), 1);
    useStock(again, "avery-l7160");
    EXPECT_EQ(again.ListPremiereEtiquette->value(), 12);
}

// A first label beyond the labels of a page is refused with the command line's message,
// and nothing is previewed.
TEST_F(FirstLabelTest, BeyondAPageIsRefused) {
    Form1& w = start();
    type("590123412345");
    useStock(w, "avery-l7160");
    typeFirstLabel(w, "22");
    const QString pdf = preview(w);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"The first label must be from 1 to 21: a page holds 21 labels."});
    EXPECT_FALSE(QFile::exists(pdf));
}

// The map of the sheet, as a user plays it: a click on a label makes it the first free one,
// the arrow keys move it by a label and by a row, Return keeps it (for the same stock, as a
// typed one is); Escape changes nothing.
TEST_F(FirstLabelTest, ChosenOnTheSheetMap) {
    Form1& w = start();
    type("590123412345");
    useStock(w, "avery-l7160");
    const auto onMap = [&](const std::function<void(printing_ui::FirstLabelDialog&)>& user) {
        dialogs.dialogs.push_back([user](QDialog& d) {
            auto& map = dynamic_cast<printing_ui::FirstLabelDialog&>(d);
            d.show();
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            user(map);
            return d.result();
        });
        QTest::mouseClick(w.ButtonCartePlanche, Qt::LeftButton);
    };
    onMap([](printing_ui::FirstLabelDialog& map) {
        EXPECT_EQ(map.CartePlanche->labelCount(), 21);
        EXPECT_EQ(QApplication::focusWidget(), map.CartePlanche);
        QTest::mouseClick(map.CartePlanche, Qt::LeftButton, {},
                          map.CartePlanche->labelRect(4).center().toPoint());
        EXPECT_EQ(map.first(), 5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(map.first(), 9);
        EXPECT_EQ(map.LabelPremiere->text(), "Printing starts at label 9 of 21.");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(w.ListPremiereEtiquette->value(), 9);
    EXPECT_EQ(settings::read(*store, settings::entries::kFirstLabel), "9 avery-l7160");
    onMap([](printing_ui::FirstLabelDialog& map) {
        EXPECT_EQ(map.first(), 9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(w.ListPremiereEtiquette->value(), 9);
}
