// The entry field's rules as the window system exercises them: every key goes to the widget
// that has the focus (the combo box, which hands keys on to its line edit), pastes come by
// shortcut and by the context menu, composed text by an input method.

#include "main_window_fixture.h"

#include "app/code_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

using symbology::Symbology;

namespace {

// Opens the focused field's context menu and clicks its Paste.
void pasteByContextMenu(QWidget* focused) {
    QWidget* target = focused;
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        target = combo->lineEdit();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    QAction* paste = CodeLineEdit::pasteAction(menu);
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
}

} // namespace

TEST_F(MainWindowTest, EntryFieldRulesHoldForKeysSentToTheFocusedWidget) {
    struct Row {
        Symbology symbology;
        const char* typed; // UTF-8, one key per character
        const char* field; // what the field then holds
    };
    static const Row rows[] = {
        /* 0 */ {Symbology::Ean13, "12a3b4", "1234"},                // letters refused
        /* 1 */ {Symbology::Ean13, "5901234123457", "590123412345"}, // the 13th digit refused
        /* 2 */ {Symbology::Ean8, "96385074", "9638507"},
        /* 3 */ {Symbology::Code128, "Caf\xC3\xA9!", "Caf!"},         // e acute has no code
        /* 4 */ {Symbology::Code128, "\xC3\x8B\xC3\x8F", "\xC3\x8B"}, // I diaeresis: EAN-128 only
        /* 5 */ {Symbology::Ean128, "\xC3\x8B\xC3\x8F", "\xC3\x8B\xC3\x8F"},
        /* 6 */
        {Symbology::Code128, "0123456789012345678901234567890123456789012345678XYZ",
         "012345678901234567890123456789012345678901234567"}, // 48 at most
    };
    Form1& w = start();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        w.selectSymbology(r.symbology);
        w.DeleteToolStripMenuItem_Click();
        ASSERT_EQ(QApplication::focusWidget(), w.Combo_Code);
        type(QString::fromUtf8(r.typed));
        EXPECT_EQ(code(), QString::fromUtf8(r.field));
    }
    // A typo in an EAN-13 never reaches the history; the twelve digits made the barcode.
    w.selectSymbology(Symbology::Ean13);
    type("4006381x33393");
    EXPECT_EQ(code(), "400638133393");
    EXPECT_FALSE(w.shownBarcode().isEmpty());
    EXPECT_EQ(w.LabelCleControle->text(), "1");
    EXPECT_EQ(listed(), QStringList({"400638133393", "9638507", "590123412345"}));
}

TEST_F(MainWindowTest, EnterValidatesAndDeleteOffersToRemoveAHistoryEntry) {
    Form1& w = start();
    w.selectSymbology(Symbology::Code128);
    type("A");
    key(Qt::Key_Return); // one character: Validate is disabled
    EXPECT_TRUE(w.barcodeText().isEmpty());
    type("B");
    key(Qt::Key_Return);
    EXPECT_EQ(w.shownBarcode().typedCode, "AB");
    EXPECT_EQ(listed(), QStringList({"AB"}));

    // The history entry picked from the list, then Delete: the question, and on Yes the
    // entry goes while the typed text stays.
    w.Combo_Code->setCurrentIndex(0);
    w.Combo_Code->lineEdit()->selectAll();
    dialogs.answers = {true};
    key(Qt::Key_Delete);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_EQ(dialogs.shown[0].text, "Remove AB from the list ?");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(store->get("1"), "");

    // Delete in a typed text that is no history entry deletes a character.
    type("XY");
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(code(), "BXY");
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(MainWindowTest, PastesTakeTheFirstLineCutToTheRoomLeft) {
    Form1& w = start(); // EAN 13: twelve characters
    type("123");
    QGuiApplication::clipboard()->setText(QStringLiteral("4567890123456\r\nsecond line"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code(), "123456789012");
    EXPECT_FALSE(w.shownBarcode().isEmpty());

    w.selectSymbology(Symbology::Code128);
    type("AB");
    QGuiApplication::clipboard()->setText(QStringLiteral("CD\nEF"));
    pasteByContextMenu(focused());
    EXPECT_EQ(code(), "ABCD");
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(code(), "ABCDCD");
}

TEST_F(MainWindowTest, ComposedTextKeepsOnlyWhatTheFieldAccepts) {
    Form1& w = start();
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("12ab3"));
    QApplication::sendEvent(focused(), &compose);
    EXPECT_EQ(code(), "123");
    w.selectSymbology(Symbology::Code128);
    QInputMethodEvent accented;
    accented.setCommitString(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    QApplication::sendEvent(focused(), &accented);
    EXPECT_EQ(code(), "t");
}

// After an EAN barcode no suggestion pop-up opens to take the next keys.
TEST_F(MainWindowTest, NoSuggestionPopUpAfterABarcode) {
    Form1& w = start();
    type("400638133393");
    w.DeleteToolStripMenuItem_Click();
    type("4");
    EXPECT_EQ(w.Combo_Code->completer(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.Combo_Code);
}
