#pragma once
// Every modal interaction of the program (messages, Yes/No questions, file choosers) goes
// through this adapter. The program uses Qt's boxes (QtDialogs); tests hand the windows a
// ScriptedDialogs that answers from a script and records what was shown, so no test ever
// waits on a modal window.

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Question, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message with an OK button.
    virtual void message(QWidget* parent, const QString& title, const QString& text,
                         MessageIcon icon) = 0;
    // A question with Yes (the default) and No, question icon; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // A file to open, or "" when cancelled. `filter` is in Qt's form ("Type (*.cba)").
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) = 0;
    // A file to save, or "" when cancelled. A name typed without extension gets
    // `defaultSuffix`; the chooser asks before replacing an existing file.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;
};

// The real boxes and choosers of Qt.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& title, const QString& text,
                 MessageIcon icon) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;
};

// Answers from queues and records every interaction. An empty queue answers No, or
// cancels a chooser, so an unexpected box never blocks.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "question", "open", "save"
        QString title;
        QString text; // message or question text; the caption of a chooser
        MessageIcon icon = MessageIcon::None;
        QString folder; // choosers: the folder they started in
        QString filter;
    };

    std::deque<bool> answers;  // for question()
    std::deque<QString> files; // for openFile() and saveFile(); "" cancels
    std::vector<Shown> shown;

    // Texts of the messages shown, in order.
    QStringList messages() const;

    void message(QWidget* parent, const QString& title, const QString& text,
                 MessageIcon icon) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;
};

} // namespace platform
