#pragma once
// Every modal interaction of the program (messages, Yes/No questions, file choosers) goes
// through this adapter. The program uses Qt's boxes (QtDialogs); tests hand the windows a
// scripted stand-in (tests/support) that answers from a script and records what was
// shown, so no test ever waits on a modal window.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <QSize>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QPrinter;
class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Question, Warning, Error };

// The answers to "save your changes?".
enum class SaveChoice { Save, Discard, Cancel };

// A progress window for a long task, shown while it lives.
class Progress {
public:
    virtual ~Progress() = default;
    // Shows `done` steps of the total done; false once the user has cancelled.
    virtual bool step(int done) = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message with an OK button.
    virtual void message(QWidget* parent, const QString& title, const QString& text,
                         MessageIcon icon) = 0;
    // A question with Yes (the default) and No, question icon; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with Yes and No, `icon`, and Yes or No as the default button; true for
    // Yes. An adapter that does not tell them apart asks question().
    virtual bool ask(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
                     bool yesIsDefault) {
        (void)icon;
        (void)yesIsDefault;
        return question(parent, title, text);
    }
    // A question about unsaved changes with Save (the default), Discard and Cancel (also
    // the answer of Escape and of the close box), warning icon.
    virtual SaveChoice askSave(QWidget* parent, const QString& title, const QString& text) = 0;
    // A file to open, or "" when cancelled. `filter` is in Qt's form ("Type (*.cba)").
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    // A file to save, or "" when cancelled. A name typed without extension gets
    // `defaultSuffix`; the chooser asks before replacing an existing file.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;
    // The colour chooser, opened on `initial`; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) = 0;
    // The font chooser, opened on `initial`; nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    // Shows one of the program's own dialogs modally; its QDialog result code.
    virtual int exec(QDialog& dialog) = 0;
    // The print preview window, modal, `size` pixels large at `zoom`, without an icon:
    // `paint` draws every page on the printer it is given (the preview's pages, or the
    // real printer when the user prints from the window).
    virtual void preview(QWidget* parent, QPrinter& printer, QSize size, double zoom,
                         const std::function<void(QPrinter*)>& paint) = 0;
    // A progress window over `parent`, modal, for a task of `total` steps, showing `label`
    // and a Cancel button. An adapter without one gives a progress that is never cancelled.
    virtual std::unique_ptr<Progress> progress(QWidget* parent, const QString& title,
                                               const QString& label, int total);
};

// The real boxes and choosers of Qt.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& title, const QString& text,
                 MessageIcon icon) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool ask(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
             bool yesIsDefault) override;
    SaveChoice askSave(QWidget* parent, const QString& title, const QString& text) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    int exec(QDialog& dialog) override;
    void preview(QWidget* parent, QPrinter& printer, QSize size, double zoom,
                 const std::function<void(QPrinter*)>& paint) override;
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& title, const QString& label,
                                       int total) override;
};

} // namespace platform
