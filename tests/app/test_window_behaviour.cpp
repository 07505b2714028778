// How the windows behave under the keyboard and the mouse: the commands' keys, the copied
// barcode as a picture, windows that keep their size and place, and the help window brought
// back from the task bar.

#include "main_window_fixture.h"

#include "datasheet/ui/tableau.h"
#include "help/ui/help_window.h"
#include "printing/ui/barcode_view.h"
#include "settings/ui/reglages.h"
#include "symbology/encoders.h"
#include "symbology/render.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

class WindowBehaviour : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    }
    // Presses `keys` in the active window, as the keyboard does.
    static void press(QWidget* window, const QKeySequence& keys) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keySequence(target, keys);
    }
    // What was shown last: a message's text, a chooser's caption, or "preview".
    QString lastShown() const {
        if (dialogs.shown.empty())
            return QString();
        const auto& s = dialogs.shown.back();
        return s.kind == QLatin1String("preview") ? s.kind : s.text;
    }
};

// The keys of Open, Save as, Print, Print Preview and Help, in the main window (shown in
// its menus) and in the data sheet window, each doing what its command does.
TEST_F(WindowBehaviour, CommandKeys) {
    Form1& w = start();
    w.EditDataSheetToolStripMenuItem->trigger();
    Tableau& t = *w.FrmTableau;
    const struct {
        bool sheet; // the data sheet window, else the main window
        QKeySequence keys;
        const char* shown; // what the command shows; "help" for the help window
    } rows[] = {
        /* 0 */ {false, QKeySequence("Ctrl+O"), "Open ......"},
        /* 1 */ {false, QKeySequence("Ctrl+S"), "Save as ......"},
        /* 2 */ {false, QKeySequence("Ctrl+Shift+S"), "Save as ......"},
        /* 3 */ {false, QKeySequence("Ctrl+P"), "No barcode to print"},
        /* 4 */ {false, QKeySequence("Ctrl+Shift+P"), "No barcode to print"},
        /* 5 */ {false, QKeySequence("F1"), "help"},
        /* 6 */ {true, QKeySequence("Ctrl+O"), "Open data sheet"},
        /* 7 */ {true, QKeySequence("Ctrl+S"), "No data to save"},
        /* 8 */ {true, QKeySequence("Ctrl+Shift+S"), "No data to save"},
        /* 9 */ {true, QKeySequence("Ctrl+P"), "No data to print"},
        /* 10 */ {true, QKeySequence("Ctrl+Shift+P"), "No data to print"},
        /* 11 */ {true, QKeySequence("F1"), "help"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(i);
        dialogs.shown.clear();
        for (help::HelpWindow* h : w.findChildren<help::HelpWindow*>())
            delete h;
        QWidget* window = r.sheet ? static_cast<QWidget*>(&t) : &w;
        press(window, r.keys);
        if (QLatin1String(r.shown) == QLatin1String("help")) {
            help::HelpWindow* h = help::HelpWindow::of(&w);
            ASSERT_NE(h, nullptr);
            EXPECT_TRUE(h->isVisible());
            EXPECT_EQ(h->currentTopic(), r.sheet ? "html/Tableaux.htm" : "html/Contents.htm");
        } else {
            EXPECT_EQ(lastShown(), QLatin1String(r.shown));
        }
    }
    // The menus show the keys beside their entries.
    const struct {
        QAction* action;
        const char* keys;
    } menus[] = {
        {w.OpenToolStripMenuItem, "Ctrl+O"},     {w.SaveAsToolStripMenuItem, "Ctrl+S"},
        {w.PrintToolStripMenuItem, "Ctrl+P"},    {w.PrintPreviewToolStripMenuItem, "Ctrl+Shift+P"},
        {w.HelpContentsToolStripMenuItem, "F1"},
    };
    for (const auto& m : menus) {
        EXPECT_EQ(m.action->shortcut().toString(), QLatin1String(m.keys));
        EXPECT_TRUE(m.action->associatedObjects().size() > 0);
    }
}

// Copy barcode puts the barcode on the clipboard as a picture too: at the screen's
// resolution, and as a 300 dpi PNG; both scan. The text stays, and no selection is left on
// the barcode.
TEST_F(WindowBehaviour, CopiedBarcodeIsAPictureThatScans) {
    const struct {
        symbology::Symbology symbology;
        const char* typed;
        const char* scanned;
    } rows[] = {
        {symbology::Symbology::Ean13, "590123412345", "5901234123457"},
        {symbology::Symbology::Ean8, "9638507", "96385074"},
        {symbology::Symbology::Code128, "QM-2024/07 lot 5", "QM-2024/07 lot 5"},
    };
    Form1& w = start();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        w.selectSymbology(r.symbology);
        w.Combo_Code->setFocus();
        type(QString::fromLatin1(r.typed));
        w.pressValidate();
        ASSERT_TRUE(w.barcodeShown());
        w.CopyBarcode_Click();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->text(), w.barcodeText());

        const QImage screenImage = qvariant_cast<QImage>(mime->imageData());
        ASSERT_FALSE(screenImage.isNull());
        EXPECT_EQ(screenImage.dotsPerMeterX(), 3780); // 96 dpi
        const auto onScreen = testing_support::decode(screenImage);
        EXPECT_TRUE(onScreen.ok);
        EXPECT_EQ(onScreen.text, r.scanned);

        QImage png;
        ASSERT_TRUE(png.loadFromData(mime->data("image/png"), "PNG"));
        EXPECT_EQ(png.dotsPerMeterX(), 11811); // 300 dpi
        EXPECT_GT(png.width(), screenImage.width() * 3);
        const auto printed = testing_support::decode(png);
        EXPECT_TRUE(printed.ok);
        EXPECT_EQ(printed.text, r.scanned);

        EXPECT_FALSE(w.RichTextBox1->textCursor().hasSelection());
    }
}

// QR Code, Data Matrix and the GS1 matrices from the keyboard: the type buttons are reached by
// the arrow keys, the entry field takes any text, Return shows the symbol and the status bar
// names it, GS1 data shows its caption, and Copy barcode puts pictures on the clipboard that
// scan. Refused GS1 data is said, AI and fault, and nothing is shown.
TEST_F(WindowBehaviour, MatrixCodesFromTheKeyboard) {
    Form1& w = start();
    QTest::mouseClick(w.RadioButtonQrCode, Qt::LeftButton);
    ASSERT_TRUE(w.RadioButtonQrCode->isChecked());
    w.RadioButtonQrCode->setFocus();
    key(Qt::Key_Down);
    EXPECT_TRUE(w.RadioButtonDataMatrix->isChecked());
    key(Qt::Key_Down);
    EXPECT_TRUE(w.RadioButtonGs1DataMatrix->isChecked());
    key(Qt::Key_Down);
    EXPECT_TRUE(w.RadioButtonGs1DigitalLink->isChecked());

    const struct {
        QRadioButton* button;
        QString typed;
        const char* status;
        std::string scanned;
        const char* caption;
    } rows[] = {
        {w.RadioButtonQrCode, QStringLiteral("https://example.com/shelf/A3?lot=7 – Köln"),
         "QR Code", "https://example.com/shelf/A3?lot=7 – Köln", ""},
        {w.RadioButtonDataMatrix, QStringLiteral("Box 12 | Regal 7"), "Data Matrix",
         "Box 12 | Regal 7", ""},
        {w.RadioButtonGs1DataMatrix, QStringLiteral("(01)09501101530003(17)251231"),
         "GS1 DataMatrix", "010950110153000317251231", "(01) 09501101530003 (17) 251231"},
        {w.RadioButtonGs1DigitalLink, QStringLiteral("(01)09501101530003(17)251231"),
         "GS1 Digital Link", "https://id.gs1.org/01/09501101530003?17=251231", "09501101530003"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        QTest::mouseClick(r.button, Qt::LeftButton);
        ASSERT_TRUE(w.Combo_Code->hasFocus()) << "the entry field takes the keys";
        type(r.typed);
        key(Qt::Key_Return);
        ASSERT_TRUE(w.barcodeShown());
        EXPECT_EQ(w.ToolStripTypeCode->text(), QString::fromLatin1(r.status));
        EXPECT_TRUE(w.ToolStripStatusDigits->text().endsWith(
            QStringLiteral(" modules, %1 characters)").arg(r.typed.size())));
        EXPECT_EQ(w.TextBox_CodeDessous->isVisible(), *r.caption != 0);
        if (*r.caption)
            EXPECT_EQ(w.TextBox_CodeDessous->text(), QString::fromUtf8(r.caption));
        w.CopyBarcode_Click();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->text(), r.typed);
        const auto onScreen = testing_support::decodeAny(qvariant_cast<QImage>(mime->imageData()));
        EXPECT_TRUE(onScreen.ok);
        EXPECT_EQ(onScreen.text, r.scanned);
        QImage png;
        ASSERT_TRUE(png.loadFromData(mime->data("image/png"), "PNG"));
        const auto printed = testing_support::decodeAny(png);
        EXPECT_TRUE(printed.ok);
        EXPECT_EQ(printed.text, r.scanned);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
    }

    // The Digital Link shown is made again for the domain the settings apply.
    type(QStringLiteral("(01)09501101530003"));
    key(Qt::Key_Return);
    settings::write(*store, settings::entries::kLinkDomain, QStringLiteral("https://example.com"));
    w.settingsApplied();
    w.CopyBarcode_Click();
    EXPECT_EQ(testing_support::decodeAny(
                  qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()))
                  .text,
              "https://example.com/01/09501101530003");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);

    // A wrong check digit: the AI and the fault, and no barcode left to print.
    type(QStringLiteral("(01)09501101530004"));
    key(Qt::Key_Return);
    EXPECT_FALSE(w.barcodeShown());
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().back(), "(01): the check digit should be 3, not 4");
}

// EAN 128 takes GS1 data typed with parentheses: the bars are proper GS1-128 (read as "]C1"),
// the line under them shows the AIs in parentheses, and refused data is said.
TEST_F(WindowBehaviour, Gs1_128FromTheKeyboard) {
    Form1& w = start();
    QTest::mouseClick(w.RadioButtonEAN128, Qt::LeftButton);
    ASSERT_TRUE(w.Combo_Code->hasFocus());
    type(QStringLiteral("(01)09501101530003(17)251231(10)AB12"));
    key(Qt::Key_Return);
    ASSERT_TRUE(w.barcodeShown());
    EXPECT_EQ(w.TextBox_CodeDessous->text(), "(01) 09501101530003 (17) 251231 (10) AB12");
    w.CopyBarcode_Click();
    const auto scanned = testing_support::decodeAny(
        qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()));
    EXPECT_EQ(scanned.symbologyIdentifier, "]C1");
    EXPECT_EQ(scanned.text, "01095011015300031725123110AB12");

    const int before = w.Combo_Code->count();
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("0109501101530003") + QChar(207) + QStringLiteral("17250231"));
    key(Qt::Key_Return);
    EXPECT_FALSE(w.barcodeShown());
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().back(),
              "(17): 250231 is not a date (YYMMDD): month 02 has no day 31");
    EXPECT_EQ(w.Combo_Code->count(), before) << "a refused code joins no history";
}

// The settings dialog keeps one size and place whatever its tab and paper format show.
TEST_F(WindowBehaviour, SettingsDialogKeepsItsSizeAndPlace) {
    Form1& w = start();
    QSize size;
    QPoint place;
    int checks = 0;
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& r = static_cast<Reglages&>(d);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        size = d.size();
        place = d.pos();
        EXPECT_EQ(d.minimumSize(), d.maximumSize()); // fixed
        for (int tab : {0, 2, 1, 2}) {
            r.TabControl1->setCurrentIndex(tab);
            for (QRadioButton* format : r.FormatSelectors) {
                format->click();
                QApplication::processEvents();
                EXPECT_EQ(d.size(), size) << "tab " << tab;
                EXPECT_EQ(d.pos(), place) << "tab " << tab;
                // Everything of the tab stays inside the dialog.
                const QRect inside = d.rect();
                for (QWidget* child : r.TabControl1->currentWidget()->findChildren<QWidget*>()) {
                    if (child->isVisible())
                        EXPECT_TRUE(
                            inside.contains(QRect(child->mapTo(&d, QPoint(0, 0)), child->size())))
                            << child->objectName().toStdString();
                }
                ++checks;
            }
        }
        r.ButtonFermer->click();
        return d.result();
    });
    w.PrintingToolStripMenuItem->trigger();
    EXPECT_EQ(checks, 16);
}

// Made as small as it goes, the main window still shows the whole panel right of the
// toolbar, its Print button included.
TEST_F(WindowBehaviour, MainWindowKeepsPrintReachable) {
    Form1& w = start();
    for (const QSize asked : {QSize(300, 200), QSize(650, 800), QSize(1200, 400)}) {
        SCOPED_TRACE(testing::Message() << asked.width() << "x" << asked.height());
        w.resize(asked);
        QApplication::processEvents();
        const QRect print(w.Button4->mapTo(&w, QPoint(0, 0)), w.Button4->size());
        EXPECT_TRUE(w.rect().contains(print));
        const QRect panel(w.GroupBox4->mapTo(&w, QPoint(0, 0)), w.GroupBox4->size());
        EXPECT_GE(panel.left(), w.ToolStrip1->geometry().right());
        EXPECT_LE(print.bottom(), w.statusBar()->geometry().top());
        EXPECT_TRUE(w.Button4->isVisible());
    }
}

// A help command brings a minimised help window back.
TEST_F(WindowBehaviour, HelpCommandsRestoreAMinimisedHelpWindow) {
    Form1& w = start();
    w.FAQToolStripMenuItem->trigger();
    help::HelpWindow* h = help::HelpWindow::of(&w);
    ASSERT_NE(h, nullptr);
    h->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(h->isMinimized());
    w.HelpContentsToolStripMenuItem->trigger();
    EXPECT_FALSE(h->isMinimized());
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->currentTopic(), "html/Contents.htm");
}

// "Incorrect resolution value" waits until the settings dialog shows, so that it is placed
// over it.
TEST_F(WindowBehaviour, IncorrectResolutionIsShownOverTheDialog) {
    store->save(QStringLiteral("QI"), QStringLiteral("-9"));
    Form1& w = start();
    bool shownBeforeDialog = true;
    dialogs.dialogs.push_back([&](QDialog& d) {
        shownBeforeDialog = !dialogs.messages().isEmpty();
        d.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }));
        static_cast<Reglages&>(d).ButtonFermer->click();
        return d.result();
    });
    w.PrintingToolStripMenuItem->trigger();
    EXPECT_FALSE(shownBeforeDialog);
    ASSERT_EQ(dialogs.messages(), QStringList{"Incorrect resolution value"});
    for (const auto& s : dialogs.shown) {
        if (s.kind == QLatin1String("message"))
            EXPECT_TRUE(s.parentVisible);
    }
}

} // namespace
