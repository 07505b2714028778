#include "platform/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace platform {

namespace {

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

} // namespace

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text,
                        MessageIcon icon) {
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::ask(QWidget* parent, const QString& title, const QString& text, MessageIcon icon,
                    bool yesIsDefault) {
    QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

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
    dialog.resize(size);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(p); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoom);
    }
    dialog.exec();
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Shown& s : shown) {
        if (s.kind == QLatin1String("message"))
            out.append(s.text);
    }
    return out;
}

void ScriptedDialogs::message(QWidget*, const QString& title, const QString& text,
                              MessageIcon icon) {
    shown.push_back({QStringLiteral("message"), title, text, icon, {}, {}});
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
    const bool answer = question(parent, title, text);
    shown.back().icon = icon;
    shown.back().yesIsDefault = yesIsDefault;
    return answer;
}

QString ScriptedDialogs::openFile(QWidget*, const QString& caption, const QString& folder,
                                  const QString& filter) {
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
    colourOpenedOn = initial;
    if (colours.empty())
        return std::nullopt;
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
    return play(dialog);
}

void ScriptedDialogs::preview(QWidget*, QPrinter& printer, QSize size, double zoom,
                              const std::function<void(QPrinter*)>& paint) {
    shown.push_back({QStringLiteral("preview"), {}, {}, MessageIcon::None, {}, {}});
    previewSize = size;
    previewZoom = zoom;
    paint(previewTarget ? previewTarget : &printer);
}

} // namespace platform
