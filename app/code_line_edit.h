#pragma once
// The entry field's line. In an editable combo box the box keeps the focus and hands key
// and input-method events straight to its line edit, past any event filter, so the field's
// rules live in the line edit itself: every way text arrives (keys, Ctrl+V and Shift+Ins,
// the context menu's Paste, the middle button's selection paste, a drop, an input method)
// goes through them. Text set by the program (documents, the data sheet) is not filtered.

#include <QLineEdit>

class QAction;
class QMenu;

#include <functional>

class CodeLineEdit : public QLineEdit {
    Q_OBJECT
public:
    struct Rules {
        // True when a key's text may be typed into the field as it stands.
        std::function<bool(const QString& typed)> typing;
        // What a paste of `clipboard` inserts into the field as it stands.
        std::function<QString(const QString& clipboard)> paste;
        // Enter or Return.
        std::function<void()> enter;
        // The Delete key; true when it was taken (removing a history entry).
        std::function<bool()> deleteKey;
    };

    explicit CodeLineEdit(QWidget* parent = nullptr);
    void setRules(Rules rules) { m_rules = std::move(rules); }

    // Inserts `clipboard` at the cursor as a paste does.
    void pasteText(const QString& clipboard);

    // The Paste entry of a line edit's standard context menu (known by its shortcut).
    static QAction* pasteAction(const QMenu* menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Rules m_rules;
};
