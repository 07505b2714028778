/*
 * Implements the dialog adapter by recording a Shown entry for each request and then taking the
 * next answer off the matching queue. When that queue is empty it falls back to No, Cancel, an
 * empty file name, no choice or Rejected. ask() builds on question() and amends the entry
 * question() just added. The shell only records what it was asked to open, and progress windows
 * write each step back into the owner's fields.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <QUrl>

namespace testing_support {

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Shown& s : shown) {
        if (s.kind == QLatin1String("message"))
            out.append(s.text);
    }
    return out;
}

void ScriptedDialogs::message(QWidget* parent, const QString& title, const QString& text,
                              MessageIcon icon) {
    shown.push_back({QStringLiteral("message"), title, text, icon, {}, {}});
    // Visibility is read when the message is recorded, before the whileMessageShows hook can
    // change anything.
    shown.back().parentVisible = parent && parent->isVisible();
    if (whileMessageShows)
        whileMessageShows();
}

bool ScriptedDialogs::question(QWidget*, const QString& title, const QString& text) {
    shown.push_back({QStringLiteral("question"), title, text, MessageIcon::Question, {}, {}});
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedDialogs::ask(QWidget* parent, const QString& title, const QString& text,
                          MessageIcon icon, bool yesIsDefault) {
    // Shares question()'s answer queue, then sets the icon and default button on the entry
    // question() just pushed, which is still shown.back().
    const bool answer = question(parent, title, text);
    shown.back().icon = icon;
    shown.back().yesIsDefault = yesIsDefault;
    return answer;
}

platform::SaveChoice ScriptedDialogs::askSave(QWidget*, const QString& title, const QString& text) {
    shown.push_back({QStringLiteral("save question"), title, text, MessageIcon::Warning, {}, {}});
    if (saveAnswers.empty())
        return platform::SaveChoice::Cancel;
    const platform::SaveChoice answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::openFile(QWidget*, const QString& caption, const QString& folder,
                                  const QString& filter) {
    // Choosers store the caption as both title and text, so tests matching either field find them.
    shown.push_back({QStringLiteral("open"), caption, caption, MessageIcon::None, folder, filter});
    if (files.empty())
        return {};
    const QString file = files.front();
    files.pop_front();
    return file;
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& caption, const QString& folder,
                                  const QString& filter, const QString& defaultSuffix) {
    shown.push_back({QStringLiteral("save"), caption, caption, MessageIcon::None, folder, filter});
    if (files.empty())
        return {};
    QString file = files.front();
    files.pop_front();
    // Like the real chooser: a name typed without extension gets the default one.
    if (!file.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + defaultSuffix;
    return file;
}

std::optional<QColor> ScriptedDialogs::chooseColour(QWidget*, const QColor& initial) {
    shown.push_back({QStringLiteral("colour"), {}, {}, MessageIcon::None, {}, {}});
    // The initial colour is kept even when the queue is empty and the chooser cancels.
    colourOpenedOn = initial;
    if (colours.empty())
        return std::nullopt;
    // A queued std::nullopt is used up like any other answer and cancels just this chooser.
    const std::optional<QColor> colour = colours.front();
    colours.pop_front();
    return colour;
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont& initial) {
    shown.push_back({QStringLiteral("font"), {}, {}, MessageIcon::None, {}, {}});
    fontOpenedOn = initial;
    if (fonts.empty())
        return std::nullopt;
    const std::optional<QFont> font = fonts.front();
    fonts.pop_front();
    return font;
}

int ScriptedDialogs::exec(QDialog& dialog) {
    shown.push_back({QStringLiteral("dialog"),
                     dialog.windowTitle(),
                     dialog.windowTitle(),
                     MessageIcon::None,
                     {},
                     {}});
    if (dialogs.empty())
        return QDialog::Rejected;
    const auto play = dialogs.front();
    dialogs.pop_front();
    // The script acts on the real dialog, so it can set controls before its return value becomes
    // the result.
    return play(dialog);
}

void ScriptedDialogs::preview(QWidget*, QPrinter& printer, QSize size, double zoom,
                              const std::function<void(QPrinter*)>& paint) {
    shown.push_back({QStringLiteral("preview"), {}, {}, MessageIcon::None, {}, {}});
    previewSize = size;
    previewZoom = zoom;
    // Paints once onto the test's PDF when one is set, otherwise onto the given printer; a print
    // target then gets a second, separate painting, as printing from the preview would.
    paint(previewTarget ? previewTarget : &printer);
    if (previewPrintTarget)
        paint(previewPrintTarget);
}

// Web and mail addresses go into the same list, and opening always succeeds.
bool RecordingShell::openWebPage(const QUrl& url) {
    opened.append(url.toString());
    return true;
}

bool RecordingShell::openMail(const QUrl& url) {
    opened.append(url.toString());
    return true;
}

void RecordingShell::showInFolder(const QString& filePath) {
    shownInFolder.append(filePath);
}

bool RecordingShell::startInstaller(const QString& filePath) {
    installers.append(filePath);
    return installerStarts;
}

std::unique_ptr<platform::Progress> ScriptedDialogs::progress(QWidget*, const QString& title,
                                                              const QString& label, int total) {
    shown.push_back({QStringLiteral("progress"), title, label, MessageIcon::None, {}, {}});
    // Each new progress window clears the recorded steps, so they belong to the last one.
    progressTotal = total;
    progressSteps.clear();
    // Records the steps and cancels where the script says.
    class Scripted final : public platform::Progress {
    public:
        explicit Scripted(ScriptedDialogs& owner) : m_owner(owner) {}
        bool step(int done) override {
            m_owner.progressSteps.push_back(done);
            // With cancelProgressAt 3, steps 1 and 2 go on and step 3 cancels; 0 or less never
            // cancels. Every step is recorded, the cancelling one too.
            return m_owner.cancelProgressAt <= 0 || done < m_owner.cancelProgressAt;
        }

    private:
        ScriptedDialogs& m_owner;
    };
    // The progress object refers back to this ScriptedDialogs, so it must not outlive it.
    return std::make_unique<Scripted>(*this);
}

} // namespace testing_support
