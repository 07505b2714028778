/*
 * Routes every way text enters the line edit through the caller's Rules. keyPressEvent handles
 * Enter, Delete and Paste itself and asks the typing rule before passing a key on. Input-method
 * commits are filtered character by character. The context menu's Paste, the middle-button
 * selection and drops all end in pasteText, which applies the paste rule. Any rule left unset lets
 * its input through unchanged.
 */
#include "app/code_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

CodeLineEdit::CodeLineEdit(QWidget* parent) : QLineEdit(parent) {}

void CodeLineEdit::pasteText(const QString& clipboard) {
    // Every paste path ends here, so this one read-only check covers them all.
    if (isReadOnly())
        return;
    insert(m_rules.paste ? m_rules.paste(clipboard) : clipboard);
}

QAction* CodeLineEdit::pasteAction(const QMenu* menu) {
    // A standard menu entry carries its shortcut after a tab, so matching the end of its text
    // finds Paste whatever the language of its label.
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions()) {
        if (a->text().endsWith(shortcut))
            return a;
    }
    // Without a match, the standard Paste is left as it is.
    return nullptr;
}

void CodeLineEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter is always consumed, so QLineEdit's own Return handling never runs.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_rules.enter)
            m_rules.enter();
        event->accept();
        return;
    }
    // Delete does its normal deletion when the rule declines it or is unset.
    if (key == Qt::Key_Delete && m_rules.deleteKey && m_rules.deleteKey()) {
        event->accept();
        return;
    }
    // Ctrl+V and Shift+Ins are caught here so they go through the paste rule instead of
    // QLineEdit's own paste.
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys without text, such as the arrows, skip the typing rule.
    if (!text.isEmpty() && m_rules.typing && !m_rules.typing(text)) {
        event->accept(); // refused: the key does nothing
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CodeLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty() || !m_rules.typing) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Composed text is typed character by character: what the field refuses is dropped.
    QString kept;
    for (QChar c : commit) {
        // The rule sees the characters kept so far plus the next one, so a limit it applies to a
        // key's whole text also counts the earlier characters.
        if (m_rules.typing(kept + QString(c)))
            kept.append(c);
    }
    // The new event keeps the original preedit, attributes and replacement range and changes only
    // the committed text.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void CodeLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu deletes itself once closed, because popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard Paste inserts the whole clipboard: route it through the paste rule.
    if (QAction* paste = pasteAction(menu)) {
        // The old connection is cut first; otherwise one click would insert the whole clipboard as
        // well as the filtered text.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this,
                [this] { pasteText(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(event->globalPos());
    event->accept();
}

void CodeLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The cursor moves to the release point first, so the selection is inserted there.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CodeLineEdit::dropEvent(QDropEvent* event) {
    // Dropped text goes in at the drop point through the paste rule; other data, or a read-only
    // field, is refused.
    if (event->mimeData()->hasText() && !isReadOnly()) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteText(event->mimeData()->text());
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}
