#include "platform/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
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
