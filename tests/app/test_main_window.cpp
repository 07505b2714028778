/*
 * Drives the main window, Form1, through a fixture: start() and restart() open it over a shared
 * key-value store, type() and key() send keystrokes to the code field, and dialogs and shell
 * record what would have been shown or opened. Each test checks the resulting widgets, the glyph
 * string from the symbology encoders, the history list and what the store holds. Seeding the store
 * before start() is what lets a test control start-up, and restart() reads back what the previous
 * window wrote.
 */
#include "main_window_fixture.h"

#include "platform/product.h"
#include "printing/ui/barcode_view.h"
#include "symbology/encoders.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>

using symbology::Symbology;

namespace {

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// moved past the first glyph to read the barcode's own font rather than the block's.
QFont barcodeFontOf(const Form1& w) {
    QTextCursor c(w.RichTextBox1->document());
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat().font();
}

} // namespace

// Pins window geometry, menu texts, toolbar tooltips and the defaults that an empty store
// produces.
TEST_F(MainWindowTest, LayoutAndStartUpDefaults) {
    Form1& w = start();
    EXPECT_EQ(w.windowTitle(), "QUILLMARK");
    EXPECT_EQ(w.size(), QSize(898, 700));
    // Centred on the 1920 x 1080 screen (the frame's height is only estimated before the
    // first show).
    EXPECT_EQ(w.x(), (1920 - 898) / 2);
    EXPECT_NEAR(w.geometry().center().y(), 540, 20);
    EXPECT_EQ(w.GroupBox4->mapTo(&w, QPoint(0, 0)).x(), 155);
    EXPECT_EQ(w.GroupBox4->size(), QSize(635, 644));
    EXPECT_EQ(w.ToolStrip1->width(), 51);
    EXPECT_EQ(w.statusBar()->height(), 20);
    EXPECT_EQ(w.GroupBox1->title(), "1-Select barcode type");
    EXPECT_EQ(w.GroupBox2->title(), "2-Enter a code");
    EXPECT_EQ(w.GroupBox3->title(), "3-Complete and print");
    EXPECT_EQ(w.RichTextBox1->size(), QSize(420, 130));
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Options", "&Print", "&Multiple barcode", "&Help"}));
    // Every entry has at most one mnemonic, and it marks a letter (a "&" before a space
    // underlines the space).
    for (QAction* menu : w.menuBar()->actions()) {
        for (QAction* a : menu->menu()->actions()) {
            // A doubled "&" is a literal ampersand in Qt action text, so removing the pairs first
            // leaves only mnemonic markers to count.
            const QString text = QString(a->text()).replace("&&", "");
            EXPECT_LE(text.count('&'), 1) << a->text().toStdString();
            const qsizetype at = text.indexOf('&');
            // The check on at + 1 also catches an "&" at the end of the text, which would mark
            // nothing.
            EXPECT_TRUE(at < 0 || (at + 1 < text.size() && text[at + 1].isLetterOrNumber()))
                << a->text().toStdString();
        }
    }
    EXPECT_EQ(w.ImportCalcToolStripMenuItem->text(), "Import from &Open Office");
    QStringList tips;
    for (QAction* a : w.ToolStrip1->actions()) {
        tips << a->toolTip();
        // Each toolbar button keeps its tooltip up for 9000 ms.
        EXPECT_EQ(w.ToolStrip1->widgetForAction(a)->toolTipDuration(), 9000)
            << a->toolTip().toStdString();
    }
    EXPECT_EQ(tips, QStringList({"Settings", "Edit Data Sheet", "Import from Excel",
                                 "Import from Open-Office Calc", "Print Preview", "Print",
                                 "Export to image file", "Help"}));

    // An empty store: EAN 13 set up in full, 12 labels, placeholders in grey.
    EXPECT_TRUE(w.RadioButtonEAN13->isChecked());
    EXPECT_TRUE(w.RadioButtonEAN13->font().bold());
    EXPECT_FALSE(w.RadioButtonEAN8->font().bold());
    EXPECT_FALSE(w.ButtonValider->isVisible());
    // Twelve typed digits plus one computed check digit.
    EXPECT_EQ(w.ToolStripStatusDigits->text(), "(12+1 digits)");
    EXPECT_EQ(w.Label2->text(), "12 digit code");
    EXPECT_EQ(w.ListNbCodeBarres->value(), 12);
    EXPECT_EQ(w.TxtTitre->text(), "Type a title here");
    // The placeholder is real text painted grey, not a Qt placeholder, so text() returns it.
    EXPECT_EQ(w.TxtTitre->palette().color(QPalette::Text), QColor(0xA9, 0xA9, 0xA9));
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_TRUE(w.Combo_Code->hasFocus());
    // The font maintenance buttons exist and stay hidden.
    EXPECT_FALSE(w.ButtonFontPresente->isVisible());
    // The handler still runs when called directly, although its button is hidden; it reports
    // through two message boxes.
    w.ButtonFontPresente_Click();
    EXPECT_EQ(dialogs.messages(), QStringList({"True", "True"}));
}

// The EAN-13 barcode appears only once twelve digits are in, and it survives a later Backspace.
TEST_F(MainWindowTest, Ean13BarcodeAtTheTwelfthDigitAndBackspaceKeepsIt) {
    Form1& w = start();
    type("12345678901");
    EXPECT_TRUE(w.barcodeText().isEmpty());
    EXPECT_TRUE(w.LabelCleControle->text().isEmpty());
    type("2");
    // Check digit of 123456789012: odd positions 1+3+5+7+9+1 = 26, even positions (2+4+6+8+0+2) x
    // 3 = 66, total 92, so 10 - 2 = 8.
    EXPECT_EQ(w.LabelCleControle->text(), "8");
    EXPECT_EQ(w.barcodeText(), symbology::EAN13(u"123456789012"));
    EXPECT_EQ(w.TxtChaine->text(), w.barcodeText());
    EXPECT_EQ(barcodeFontOf(w).family(), "Code EAN13");
    EXPECT_EQ(w.FONTCOURANTE, "Code EAN13");
    EXPECT_EQ(w.barcodeTag(), "123456789012");
    // The new code heads the history list and is saved in store slot "1".
    EXPECT_EQ(listed(), QStringList({"123456789012"}));
    EXPECT_EQ(store->get("1"), "123456789012");
    // The field holds at most twelve digits, so this keystroke is dropped.
    type("3"); // the field is full
    EXPECT_EQ(code(), "123456789012");
    // Shortening the code leaves the barcode and check key of the last full code on screen.
    key(Qt::Key_Backspace);
    EXPECT_EQ(code(), "12345678901");
    EXPECT_EQ(w.LabelCleControle->text(), "8");
    EXPECT_EQ(w.barcodeText(), symbology::EAN13(u"123456789012"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// For EAN only digits get through the key filter, so letters, "-" and space are dropped.
TEST_F(MainWindowTest, KeyboardFilterPerSymbology) {
    Form1& w = start();
    type("12a-b3 ");
    EXPECT_EQ(code(), "123");
    w.selectSymbology(Symbology::Code128);
    type(QString::fromUtf8("Ab 1\xC3\xA9\xC3\x8B\xC3\x8F\xE2\x82\xAC"));
    EXPECT_EQ(code(), QString::fromUtf8("Ab 1\xC3\x8B")); // e acute, I diaeresis, euro refused
    w.selectSymbology(Symbology::Ean128);
    type(QString::fromUtf8("1\xC3\x8F"
                           "2"));
    EXPECT_EQ(code(), QString::fromUtf8("1\xC3\x8F"
                                        "2")); // FNC1 is typed as I diaeresis
}

// Code 128 is not encoded as it is typed; the Validate button or Return builds it.
TEST_F(MainWindowTest, Code128ValidateAndEnter) {
    Form1& w = start();
    w.selectSymbology(Symbology::Code128);
    EXPECT_TRUE(w.ButtonValider->isVisible());
    EXPECT_FALSE(w.ButtonValider->isEnabled());
    EXPECT_FALSE(w.LabelCleControle->isVisible());
    EXPECT_TRUE(w.TextBox_CodeDessous->isVisible());
    type("A");
    EXPECT_FALSE(w.ButtonValider->isEnabled());
    // With one character Validate is disabled and Return builds nothing.
    key(Qt::Key_Return);
    EXPECT_TRUE(w.barcodeText().isEmpty());
    type("BCDE");
    EXPECT_TRUE(w.ButtonValider->isEnabled());
    EXPECT_TRUE(w.barcodeText().isEmpty()); // no barcode before Validate
    key(Qt::Key_Return);
    const QString glyphs = symbology::Code128(u"ABCDE");
    // Five characters give eight glyphs, which selects the 72-point row with a 14-point caption
    // 100 pixels below the barcode's top.
    ASSERT_EQ(glyphs.size(), 8);
    EXPECT_EQ(w.barcodeText(), glyphs);
    EXPECT_EQ(barcodeFontOf(w).family(), "Code 128");
    EXPECT_EQ(barcodeFontOf(w).pointSize(), 72);
    EXPECT_EQ(w.TextBox_CodeDessous->text(), "ABCDE");
    EXPECT_EQ(w.TextBox_CodeDessous->font().pointSize(), 14);
    EXPECT_EQ(w.TextBox_CodeDessous->y() - w.RichTextBox1->y(), 100);
    EXPECT_EQ(w.TextBox_CodeDessous->toolTip(), "5 digits");
    EXPECT_EQ(w.ToolStripTypeCode->text(), "CODE 128");
    EXPECT_EQ(w.ToolStripStatusDigits->text(), "(5 digits)");
    EXPECT_EQ(listed(), QStringList({"ABCDE"}));

    // 48 digits: a glyph string of 27 characters, the smallest row.
    key(Qt::Key_Backspace);
    // Backspace removed only one character, so the field is emptied before the 48 digits are
    // typed.
    w.Combo_Code->setEditText(QString());
    type(QString(48, QLatin1Char('7')));
    w.ButtonValider->click();
    // The longest code shrinks the barcode to 34 points and moves the caption up to 40 pixels
    // below.
    EXPECT_EQ(w.barcodeText().size(), 27);
    EXPECT_EQ(barcodeFontOf(w).pointSize(), 34);
    EXPECT_EQ(w.TextBox_CodeDessous->font().pointSize(), 9);
    EXPECT_EQ(w.TextBox_CodeDessous->y() - w.RichTextBox1->y(), 40);
}

// Text placed directly in the field skips the key filter, so refusal must come from the encoder.
TEST_F(MainWindowTest, RefusedCharactersFromPastedText) {
    Form1& w = start();
    w.selectSymbology(Symbology::Code128);
    type("AB");
    w.ButtonValider_Click();
    ASSERT_FALSE(w.barcodeText().isEmpty());
    // Pasted text is not filtered; the encoder refuses it and nothing stays on screen that
    // could be printed in its place.
    for (const char* pasted : {"A\xE2\x82\xAC", "\xD0\x96x"}) {
        // setEditText stands in for a paste here.
        w.Combo_Code->setEditText(QString::fromUtf8(pasted));
        w.ButtonValider_Click();
        EXPECT_TRUE(w.barcodeText().isEmpty());
        EXPECT_TRUE(w.TxtChaine->text().isEmpty());
        EXPECT_TRUE(w.TextBox_CodeDessous->text().isEmpty());
        EXPECT_TRUE(w.shownBarcode().isEmpty());
    }
    // Refused codes never join the history.
    EXPECT_EQ(listed(), QStringList({"AB"}));

    // EAN: the barcode goes, the code still joins the history.
    w.selectSymbology(Symbology::Ean13);
    // For EAN the barcode is rebuilt on every text change, so no Validate step is needed here.
    w.Combo_Code->setEditText("12345678901X");
    EXPECT_TRUE(w.barcodeText().isEmpty());
    EXPECT_TRUE(w.TxtChaine->text().isEmpty());
    // Unlike a refused Code 128, the EAN code still heads the history even though no barcode
    // results.
    EXPECT_EQ(listed().first(), "12345678901X");
    EXPECT_TRUE(dialogs.shown.empty());
}

// Building an EAN barcode from too few digits shows an information box naming the required count
// for the chosen type.
TEST_F(MainWindowTest, WrongEanLengthMessage) {
    Form1& w = start();
    type("12345");
    w.creerCodebarre();
    w.selectSymbology(Symbology::Ean8);
    type("123");
    w.creerCodebarre();
    EXPECT_EQ(dialogs.messages(),
              QStringList({"For an EAN 13 code you must enter 12 digits (the control key will be "
                           "automatically calculated)",
                           "For an EAN 8 code you must enter 7 digits (the control key will be "
                           "automatically calculated)"}));
    EXPECT_EQ(dialogs.shown[0].title, "Quillmark");
    EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Information);
    // A code of the wrong length never reaches the history.
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(MainWindowTest, Ean8FittedToTheArea) {
    Form1& w = start();
    w.selectSymbology(Symbology::Ean8);
    type("1234567");
    // Check digit of 1234567 with weights 3,1,3,1,3,1,3: 3+2+9+4+15+6+21 = 60, so the check is 0.
    EXPECT_EQ(w.LabelCleControle->text(), "0");
    EXPECT_EQ(w.barcodeText(), symbology::EAN8(u"1234567"));
    // The point size is fitted to the barcode area rather than fixed, so only a range is checked.
    const int size = barcodeFontOf(w).pointSize();
    EXPECT_LE(size, 100);
    EXPECT_GT(size, 40);
    EXPECT_EQ(w.ToolStripStatusDigits->text(), "(7+1 digits)");
}

// Slot "2" is empty and is skipped; the list follows slot order.
TEST_F(MainWindowTest, HistoryListAndDeleteKey) {
    store->save("1", "CODE-B");
    store->save("2", "");
    store->save("3", "CODE-A");
    Form1& w = start();
    EXPECT_EQ(listed(), QStringList({"CODE-B", "CODE-A"}));
    EXPECT_TRUE(code().isEmpty());

    w.selectSymbology(Symbology::Code128);
    type("code-a");
    w.ButtonValider_Click(); // differs only in case: not added
    EXPECT_EQ(listed(), QStringList({"CODE-B", "CODE-A"}));

    // Delete on a chosen item asks; No keeps it, Yes removes it from list and store.
    w.Combo_Code->setCurrentIndex(1);
    ASSERT_EQ(code(), "CODE-A");
    // dialogs.answers queues the reply to the next question; false answers No.
    dialogs.answers = {false};
    key(Qt::Key_Delete);
    EXPECT_EQ(dialogs.shown.back().text, "Remove CODE-A from the list ?");
    EXPECT_EQ(listed().size(), 2);
    dialogs.answers = {true};
    key(Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({"CODE-B"}));
    EXPECT_EQ(store->get("1"), "CODE-B");
    EXPECT_FALSE(store->contains("3"));
    EXPECT_EQ(code(), "CODE-A"); // the typed text stays

    // Delete while typing (no chosen item) edits the text as usual.
    const size_t asked = dialogs.shown.size();
    w.Combo_Code->setEditText("XY");
    w.Combo_Code->lineEdit()->setCursorPosition(0);
    // Delete with the cursor at 0 removes the "X", as in any line edit.
    key(Qt::Key_Delete);
    EXPECT_EQ(code(), "Y");
    EXPECT_EQ(dialogs.shown.size(), asked);
}

// With all 100 slots in use, a new code goes to slot 1, each stored code moves down one slot, and
// C100 falls out.
TEST_F(MainWindowTest, TheListDropsTheOldestWithTheStore) {
    for (int slot = 1; slot <= 100; ++slot)
        store->save(QString::number(slot), QStringLiteral("C%1").arg(slot));
    Form1& w = start();
    ASSERT_EQ(listed().size(), 100);
    w.selectSymbology(Symbology::Code128);
    type("NEW");
    // The keypad Enter key validates like Return.
    key(Qt::Key_Enter);
    EXPECT_EQ(listed().size(), 100);
    EXPECT_EQ(listed().first(), "NEW");
    EXPECT_EQ(listed().last(), "C99");
    EXPECT_EQ(store->get("100"), "C99");
}

// Changing the symbology clears the code, barcode and check key; the title survives while
// CheckBox1 is ticked, and the comment does not.
TEST_F(MainWindowTest, SymbologySwitchAndRememberedTitle) {
    Form1& w = start();
    type("123456789012");
    w.TxtTitre->setText("Jam");
    w.TxtCommentaire->setText("Best before");
    w.CheckBox1->setChecked(true);
    w.selectSymbology(Symbology::Code128);
    EXPECT_TRUE(code().isEmpty());
    EXPECT_TRUE(w.barcodeText().isEmpty());
    EXPECT_TRUE(w.LabelCleControle->text().isEmpty());
    EXPECT_EQ(w.TxtTitre->text(), "Jam");
    EXPECT_TRUE(w.TxtCommentaire->text().isEmpty()); // not remembered: emptied
    EXPECT_TRUE(w.RadioButtonCode128->font().bold());
    EXPECT_FALSE(w.RadioButtonEAN13->font().bold());
    EXPECT_EQ(w.Label2->text(), "Code from 2 to 48 digits");
    EXPECT_EQ(w.ToolStripTypeCode->text(), "CODE 128");
    EXPECT_TRUE(w.ToolStripStatusDigits->text().isEmpty());

    // Placeholders are kept; focus empties one, and it does not come back.
    w.DeleteToolStripMenuItem_Click();
    EXPECT_EQ(w.TxtTitre->text(), "Jam");
    w.CheckBox1->setChecked(false);
    w.TxtTitre->setText(Form1::titlePlaceholder());
    w.TxtCommentaire->setText(Form1::commentPlaceholder());
    // Switching the type with both placeholders in place keeps them as they are.
    w.selectSymbology(Symbology::Ean8);
    EXPECT_EQ(w.TxtTitre->text(), Form1::titlePlaceholder());
    w.TxtTitre->setFocus();
    // processEvents delivers the focus-in event that empties the placeholder and turns the text
    // black.
    QApplication::processEvents();
    EXPECT_TRUE(w.TxtTitre->text().isEmpty());
    EXPECT_EQ(w.TxtTitre->palette().color(QPalette::Text), QColor(Qt::black));
    w.Combo_Code->setFocus();
    QApplication::processEvents();
    // Leaving the field empty does not put the grey text back; the Qt placeholder shows it
    // instead.
    EXPECT_TRUE(w.TxtTitre->text().isEmpty());
    // The emptied lines keep the words as a grey hint.
    for (QLineEdit* line : {w.TxtTitre, w.TxtCommentaire})
        EXPECT_EQ(line->palette().color(QPalette::PlaceholderText), QColor(0xA9, 0xA9, 0xA9));
    EXPECT_EQ(w.TxtTitre->placeholderText(), Form1::titlePlaceholder());
    EXPECT_EQ(w.TxtCommentaire->placeholderText(), Form1::commentPlaceholder());
}

// Closing writes the title, the comment, the type index and the count to the store, and a new
// window reads them back.
TEST_F(MainWindowTest, ClosingRemembersAndStartUpRestores) {
    Form1& w = start();
    w.selectSymbology(Symbology::Ean128);
    w.TxtTitre->setText("Crate 7");
    w.CheckBox1->setChecked(true);
    w.TxtCommentaire->setText("not kept");
    w.ListNbCodeBarres->setValue(40);
    // The count is written when the spin box is left, which is before close() runs.
    w.ListNbCodeBarres_Leave();
    EXPECT_EQ(store->get("NBCB"), "40");
    w.close();
    EXPECT_EQ(store->get("TIT"), "Crate 7");
    // The comment is stored empty although text was typed, since it is not remembered.
    EXPECT_EQ(store->get("COM"), "");
    // EAN 128 is stored as type index "3".
    EXPECT_EQ(store->get("TYC"), "3");

    Form1& again = restart();
    EXPECT_TRUE(again.RadioButtonEAN128->isChecked());
    EXPECT_TRUE(again.RadioButtonEAN128->font().bold());
    EXPECT_EQ(again.TxtTitre->text(), "Crate 7");
    EXPECT_TRUE(again.CheckBox1->isChecked());
    EXPECT_EQ(again.TxtCommentaire->text(), "Type a comment here"); // remembered empty
    EXPECT_FALSE(again.CheckBox2->isChecked());
    EXPECT_EQ(again.TxtCommentaire->palette().color(QPalette::Text), QColor(0xA9, 0xA9, 0xA9));
    // The count restored from NBCB is 40, not the default of 12.
    EXPECT_EQ(again.ListNbCodeBarres->value(), 40);
}

// Random codes are 12 digits for EAN 13 and 2 to 39 characters for Code 128, and each one is
// encoded at once.
TEST_F(MainWindowTest, RandomCodes) {
    Form1& w = start();
    w.ButtonCodeAleatoire_Click();
    EXPECT_EQ(code().size(), 12);
    EXPECT_EQ(w.barcodeText(), symbology::EAN13(code()));
    w.selectSymbology(Symbology::Code128);
    // Five draws sample the random length range.
    for (int i = 0; i < 5; ++i) {
        w.ButtonCodeAleatoire_Click();
        EXPECT_GE(code().size(), 2);
        EXPECT_LE(code().size(), 39);
        EXPECT_EQ(w.barcodeText(), symbology::Code128(code()));
    }
}

TEST_F(MainWindowTest, CopyBarcodeAndDelete) {
    Form1& w = start();
    type("590123412345");
    // The clipboard gets the glyph text plus HTML that names the barcode font and its point size,
    // so a paste keeps the bars.
    w.CopyBarcode_Click();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), symbology::EAN13(u"590123412345"));
    EXPECT_TRUE(mime->hasHtml());
    EXPECT_TRUE(mime->html().contains("Code EAN13"));
    EXPECT_TRUE(mime->html().contains(QString("%1pt").arg(barcodeFontOf(w).pointSize())));

    w.TxtTitre->setText("kept");
    w.CheckBox1->setChecked(true);
    w.TxtCommentaire->setText("gone");
    // The Delete command clears the code, barcode, check key and comment but keeps the title.
    w.DeleteToolStripMenuItem_Click();
    EXPECT_TRUE(code().isEmpty());
    EXPECT_TRUE(w.barcodeText().isEmpty());
    EXPECT_TRUE(w.LabelCleControle->text().isEmpty());
    EXPECT_EQ(w.TxtTitre->text(), "kept");
    EXPECT_TRUE(w.TxtCommentaire->text().isEmpty());
}

// Width changes move the panel sideways only; its top stays put.
TEST_F(MainWindowTest, ResizeMovesThePanel) {
    Form1& w = start();
    auto left = [&w] { return w.GroupBox4->mapTo(&w, QPoint(0, 0)).x(); };
    w.resize(850, 700);
    EXPECT_EQ(left(), 125);
    w.resize(898, 700);
    EXPECT_EQ(left(), 155);
    const int top = w.GroupBox4->y();
    w.resize(700, 600);
    EXPECT_EQ(w.GroupBox4->y(), top);

    // A short screen: the window moves up to -5 and the status bar goes.
    w.resize(898, 700);
    // A work area 600 pixels high, shorter than the 700-pixel window, moves the window to y = -5
    // and hides the status bar.
    w.fitToWorkArea(QRect(0, 0, 1920, 600));
    EXPECT_EQ(w.y(), -5);
    EXPECT_TRUE(w.statusBar()->isHidden());
}

// Start-up copies the sample folders into the data directory, at least one file each.
TEST_F(MainWindowTest, SampleFoldersCopiedAtStartUp) {
    start();
    const QString examples = dir.filePath("data/Quillmark/Examples");
    EXPECT_FALSE(QDir(examples).entryList({"*.cba"}).isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("data/Quillmark/DataSheet")).entryList({"*.tab"}).isEmpty());
    // A folder that exists, even empty, is left alone.
    window->close();
    QDir(examples).removeRecursively();
    QDir().mkpath(examples);
    restart();
    EXPECT_TRUE(QDir(examples).isEmpty());
}

TEST_F(MainWindowTest, ThemesFromStoreAndMenu) {
    // An out-of-range or non-numeric THC both fall back to the blue theme.
    for (const char* stored : {"7", "abc"}) {
        store->save("THC", stored);
        Form1& w = start();
        EXPECT_EQ(w.theme(), settings::Theme::Blue) << stored;
        EXPECT_TRUE(w.BlueToolStripMenuItem->isChecked());
        EXPECT_FALSE(w.GreenToolStripMenuItem->isChecked());
    }
    Form1& w = *window;
    // The theme items are exclusive; choosing Gray saves "2" to THC and to THEME_COULEUR.
    w.GrayToolStripMenuItem->trigger();
    EXPECT_TRUE(w.GrayToolStripMenuItem->isChecked());
    EXPECT_FALSE(w.BlueToolStripMenuItem->isChecked());
    EXPECT_FALSE(w.GreenToolStripMenuItem->isChecked());
    EXPECT_EQ(w.GroupBox2->palette().color(QPalette::Window), QColor(239, 232, 216));
    EXPECT_EQ(w.statusBar()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(store->get("THC"), "2");
    EXPECT_EQ(w.THEME_COULEUR, "2");
    w.GreenToolStripMenuItem->trigger();
    // Pixel (5, 5) of the central widget shows the theme's background colour.
    EXPECT_EQ(w.centralWidget()->grab().toImage().pixelColor(5, 5), QColor(0x8F, 0xBC, 0x8F));
}

TEST_F(MainWindowTest, BlueThemeWithoutPictureIsLightBlue) {
    // An application folder without the picture.
    Form1& w = start(dir.filePath("empty-app"));
    // Without the picture the blue theme paints a flat light blue.
    EXPECT_EQ(w.centralWidget()->grab().toImage().pixelColor(5, 5), QColor(0xAD, 0xD8, 0xE6));
}

// shell.opened records the links in call order: a mail with only a subject, the support mail, then
// the web page behind PictureSite.
TEST_F(MainWindowTest, OutwardLinks) {
    Form1& w = start();
    w.SendMail("help@example.org", "", "", "Only a subject", "");
    w.Contact();
    QTest::mouseClick(w.PictureSite, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0], "mailto:help@example.org?Subject=Only a subject");
    EXPECT_EQ(shell.opened[1], QString("mailto:") + product::kSupportMail +
                                   "?Subject=Quillmark&Body=1.10  (please do not remove)");
    EXPECT_EQ(shell.opened[2], product::kWebPage);
}

// Pasting obeys the field's length like typing does, and takes the clipboard's first line.
TEST_F(MainWindowTest, PasteStopsAtTheFieldLength) {
    Form1& w = start();
    // The clipboard holds thirteen digits and a second line after CRLF.
    QGuiApplication::clipboard()->setText("1234567890128\r\nsecond line");
    QTest::keyClick(w.Combo_Code->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // Only the first line is pasted, and the thirteenth digit is cut at the field length.
    EXPECT_EQ(code(), "123456789012");
    EXPECT_EQ(w.LabelCleControle->text(), "8");
    EXPECT_EQ(w.TxtChaine->text(), "1CDOFQR*ijabci+");
}

// The barcode and the line under it are centred on the same axis of the barcode area.
TEST_F(MainWindowTest, TheBarcodeIsCentredInItsArea) {
    Form1& w = start();
    // The ink of the first rows that hold any: the bars, above the EAN figures (the leading
    // figure of an EAN-13 sits left of the bars).
    const auto inkColumns = [](const QImage& image) {
        // Finds the first row holding any pixel darker than mid grey.
        int top = 0;
        while (top < image.height()) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qGray(image.pixel(x, top)) < 128;
            if (ink)
                break;
            ++top;
        }
        // left starts at the width and right at -1, so an image without ink gives left > right,
        // which ASSERT_LT then catches.
        int left = image.width(), right = -1;
        // Only ten rows are scanned, so the EAN figures lower down do not widen the span.
        for (int y = top; y < std::min(image.height(), top + 10); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair{left, right};
    };
    const struct {
        Symbology symbology;
        const char* code;
    } rows[] = {{Symbology::Ean13, "400638133393"},
                {Symbology::Ean8, "9638507"},
                {Symbology::Code128, "QM-42"},
                {Symbology::Code128, "012345678901234567890123456789012345678901234567"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        w.selectSymbology(r.symbology);
        type(r.code);
        key(Qt::Key_Return);
        ASSERT_FALSE(w.shownBarcode().isEmpty());
        // The symbol's line, quiet zones included, is centred in the area (an EAN's quiet
        // zones differ: 11 modules left with the leading figure in it, 7 right).
        const QTextLine line = w.RichTextBox1->document()->firstBlock().layout()->lineAt(0);
        const double documentMargin = w.RichTextBox1->document()->documentMargin();
        EXPECT_NEAR(documentMargin + line.cursorToX(0) + line.naturalTextWidth() / 2,
                    w.RichTextBox1->viewport()->width() / 2.0, 1.0);
        const QImage bars = w.RichTextBox1->viewport()->grab().toImage();
        const auto [left, right] = inkColumns(bars);
        ASSERT_LT(left, right);
        // Only the Code 128 rows have a caption line, and only their bars share the line's centre.
        if (symbology::hasCaption(r.symbology)) {
            // Code 128's quiet zones are equal: its bars and its line share the axis.
            EXPECT_NEAR((left + right) / 2.0, bars.width() / 2.0, 3.0);
            const QImage line = w.TextBox_CodeDessous->grab().toImage();
            const auto [l, rr] = inkColumns(line);
            // The caption's ink is centred within 4 pixels of the bars' centre, both taken in
            // window coordinates.
            EXPECT_NEAR(w.TextBox_CodeDessous->x() + (l + rr) / 2.0,
                        w.RichTextBox1->x() + (left + right) / 2.0, 4.0);
        }
    }
}
