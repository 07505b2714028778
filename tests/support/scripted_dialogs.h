#pragma once
// Test stand-ins for the modal adapter and the desktop shell: they answer from a script and
// record what the program asked for, so no test waits on a modal window or opens a browser.

#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

using platform::MessageIcon;

// Answers from queues and records every interaction. An empty queue answers No, or
// cancels a chooser, so an unexpected box never blocks.
class ScriptedDialogs final : public platform::Dialogs {
public:
    struct Shown {
        QString kind; // "message", "question", "save question", "open", "save", "colour",
                      // "font", "dialog", "preview"
        QString title;
        QString text; // message or question text; the caption of a chooser
        MessageIcon icon = MessageIcon::None;
        QString folder; // choosers: the folder they started in
        QString filter;
        bool yesIsDefault = true;   // questions: the default button
        bool parentVisible = false; // messages: the window they were shown over was visible
    };

    std::deque<bool> answers; // for question()
    // For askSave(); with none left the answer is Cancel.
    std::deque<platform::SaveChoice> saveAnswers;
    std::deque<QString> files; // for openFile() and saveFile(); "" cancels
    // For chooseColour() and chooseFont(); nothing cancels. The last chooser of each kind
    // remembers what it opened on.
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QFont>> fonts;
    QColor colourOpenedOn;
    QFont fontOpenedOn;
    // For exec(): each plays the user on the dialog (sets its controls, clicks its
    // buttons) and returns the result code; with none left the dialog is rejected.
    std::deque<std::function<int(QDialog&)>> dialogs;
    std::vector<Shown> shown;
    // Run while each message shows, as the user reads it before pressing OK.
    std::function<void()> whileMessageShows;

    // The last preview: its window size and zoom.
    QSize previewSize;
    double previewZoom = 0;
    // When set, a preview paints on this printer (a PDF of the test's) instead of the
    // one it was given.
    QPrinter* previewTarget = nullptr;
    // When set, the user then prints from the preview window onto this printer.
    QPrinter* previewPrintTarget = nullptr;

    // Progress windows: the total of the last one and every step it was shown; the user
    // cancels once `cancelProgressAt` steps are done (0: never).
    int progressTotal = 0;
    std::vector<int> progressSteps;
    int cancelProgressAt = 0;

    // Texts of the messages shown, in order.
    QStringList messages() const;

    void message(QWidget* parent, const QString& title, const QString& text,
                 MessageIcon icon) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool ask(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
             bool yesIsDefault) override;
    platform::SaveChoice askSave(QWidget* parent, const QString& title,
                                 const QString& text) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    int exec(QDialog& dialog) override;
    void preview(QWidget* parent, QPrinter& printer, QSize size, double zoom,
                 const std::function<void(QPrinter*)>& paint) override;
    std::unique_ptr<platform::Progress> progress(QWidget* parent, const QString& title,
                                                 const QString& label, int total) override;
};

// Remembers the addresses instead of opening them.
class RecordingShell final : public platform::Shell {
public:
    QStringList opened;          // readable form, not percent-encoded
    QStringList shownInFolder;   // files shown in the file manager
    QStringList installers;      // installers started
    bool installerStarts = true; // what startInstaller() answers
    bool openWebPage(const QUrl& url) override;
    bool openMail(const QUrl& url) override;
    void showInFolder(const QString& filePath) override;
    bool startInstaller(const QString& filePath) override;
};

} // namespace testing_support
