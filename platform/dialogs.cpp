/*
 * Puts the program's dialogs onto Qt's standard ones: message boxes, yes/no questions, the
 * save-or-discard prompt, file pickers, colour and font choosers, progress and print preview.
 * Every message box gets extra width through roomForTitle before it runs. Dialogs::progress gives
 * a progress that shows nothing and never cancels, while QtDialogs::progress gives a real window.
 * The preview is sized through fitPreview against the screen that will show it.
 */
#include "platform/dialogs.h"

#include "platform/window_fit.h"

#include <QApplication>
#include <QGridLayout>
#include <QScreen>

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>

namespace platform {

namespace {

// Error becomes Qt's Critical icon; None, and any value the switch does not list, falls through to
// NoIcon.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A progress that nothing shows and nobody cancels.
class SilentProgress final : public Progress {
public:
    // Never reports a cancel, so a caller's loop always runs to its end.
    bool step(int) override { return true; }
};

// Qt's progress window; each step lets the window paint and hear its Cancel button.
class WindowProgress final : public Progress {
public:
    // The range runs from 0 to total, and a minimum duration of 0 shows the window at once instead
    // of after Qt's usual delay.
    WindowProgress(QWidget* parent, const QString& title, const QString& label, int total)
        : m_dialog(label, QStringLiteral("Cancel"), 0, total, parent) {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setValue(0);
    }
    // `done` is the count finished so far, out of the total given to the constructor; once Cancel
    // is pressed, every later step returns false.
    bool step(int done) override {
        m_dialog.setValue(done);
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

// A message box sizes itself to its text; a short text would let the window manager cut
// the title ("Qu...rk"). A spacer in its grid keeps it wide enough for the whole title.
void roomForTitle(QMessageBox& box) {
    // The spacer goes in a new last row spanning every column, so it adds width but no height; a
    // layout that is not a grid is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width =
            titleWidth(box.windowTitle(), QApplication::font("QMdiSubWindowTitleBar"));
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

std::unique_ptr<Progress> Dialogs::progress(QWidget*, const QString&, const QString&, int) {
    return std::make_unique<SilentProgress>();
}

std::unique_ptr<Progress> QtDialogs::progress(QWidget* parent, const QString& title,
                                              const QString& label, int total) {
    return std::make_unique<WindowProgress>(parent, title, label, total);
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text,
                        MessageIcon icon) {
    // Only an Ok button, so the result of exec() is not looked at.
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parent);
    roomForTitle(box);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    return ask(parent, title, text, MessageIcon::Question, true);
}

bool QtDialogs::ask(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
                    bool yesIsDefault) {
    QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Decides which answer Enter gives; any way of closing other than Yes counts as no.
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    roomForTitle(box);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice QtDialogs::askSave(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Escape, or closing the window, gives Cancel; any result other than Save or Discard maps to
    // Cancel as well.
    box.setEscapeButton(QMessageBox::Cancel);
    roomForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

QString QtDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // An empty string means nothing was chosen. The default suffix is added when the typed name
    // has none.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// No value means the dialog was cancelled, which stays distinct from any colour that was chosen.
std::optional<QColor> QtDialogs::chooseColour(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

int QtDialogs::exec(QDialog& dialog) {
    return dialog.exec();
}

void QtDialogs::preview(QWidget* parent, QPrinter& printer, QSize size, double zoom,
                        const std::function<void(QPrinter*)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowIcon(QIcon());
    // The wanted size where the screen holds it; on a smaller screen the window fits the
    // screen and the whole page shows.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The window frame (title bar and borders), plus 30 more pixels of height, is taken off the
    // screen's free area so the whole framed window fits; with no screen, fitPreview gets an empty
    // size.
    const QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
    const PreviewFit fit = fitPreview(
        size, screen ? screen->availableGeometry().size() - frame - QSize(0, 30) : QSize());
    dialog.resize(fit.size);
    // A window as large as the screen is moved to the free area's corner so no part of it lies off
    // screen.
    if (screen && fit.zoomToPage)
        dialog.move(screen->availableGeometry().topLeft());
    // `paint` is captured by reference; this holds only because exec() below returns before this
    // function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(p); });
    // With no preview widget found, Qt's own zoom is kept; otherwise the page is fitted or the
    // given zoom factor is set.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        if (fit.zoomToPage) {
            view->fitInView();
        } else {
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            view->setZoomFactor(zoom);
        }
    }
    dialog.exec();
}

} // namespace platform
