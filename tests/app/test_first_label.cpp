// The main window's First label box: a sheet partly used prints from the label typed, the
// preview showing the labels before it empty; the choice is kept for the same stock.

#include "main_window_fixture.h"

#include "printing/label_stock.h"
#include "settings/presets.h"
#include "support/processes.h"

#include <QAction>
#include <QPrinter>
#include <QSpinBox>

namespace {

constexpr int kDpi = 254; // 10 pixels a millimetre

// Whether a page has dark pixels inside `mm`.
bool inked(const QImage& page, const QRectF& mm) {
    const QRect px(int(mm.left() * 10), int(mm.top() * 10), int(mm.width() * 10),
                   int(mm.height() * 10));
    for (int y = std::max(0, px.top()); y <= std::min(page.height() - 1, px.bottom()); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = std::max(0, px.left()); x <= std::min(page.width() - 1, px.right()); ++x)
            if (row[x] < 128)
                return true;
    }
    return false;
}

class FirstLabelTest : public MainWindowTest {
protected:
    // Puts `id` on and keeps it, as the settings dialog's stock chooser and OK do.
    void useStock(Form1& w, const char* id) {
        const printing::LabelStock* stock =
            printing::StockCatalogue::installed().find(QString::fromLatin1(id));
        ASSERT_NE(stock, nullptr) << id;
        settings::applyStock(w, *stock, stock->id);
        for (auto field :
             {&settings::SettingsRecord::HAUTEUR_PAGE, &settings::SettingsRecord::LARGEUR_PAGE})
            settings::saveField(*store, w, field);
        settings::write(*store, settings::entries::kStock, w.PLANCHE);
        w.settingsApplied();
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
        const QString pdf = dir.filePath(QStringLiteral("first.pdf"));
        QFile::remove(pdf);
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(pdf);
        target.setPageSize(QPageSize(QPageSize::A4));
        target.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        dialogs.previewTarget = &target;
        w.ToolStripPreview->trigger();
        dialogs.previewTarget = nullptr;
        return pdf;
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
    const auto pages = testing_support::pdfPageImages(pdf, dir.path(), kDpi, 1, 2);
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
