/*
 * Builds the fixed-size update window and runs a release download from it. The download button
 * disables itself, creates a Download parented to the main window and feeds its percentages into
 * the label and the bar. When the download ends, downloadEnded either starts the installer and
 * ends the program or enables the button again, reaching the window through a QPointer because it
 * may already be closed. offerNewVersion checks the site and asks the user before showing the
 * window modally.
 */
#include "update/ui/mise_a_jour.h"

#include "platform/dialogs.h"
#include "platform/program_link.h"
#include "platform/shell.h"
#include "update/download.h"
#include "update/version_check.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace update {

namespace {

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* b = new QPushButton(text, parent);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9);
    b->setFont(font);
    // Maroon while the button can be pressed; a disabled one keeps the style's grey.
    QPalette p = b->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText, QColor(0x80, 0x00, 0x00));
    b->setPalette(p);
    b->setGeometry(geometry);
    return b;
}

// The end of a download, also when its window has been closed meanwhile: a checked
// release is started and the program ends; anything else enables "Download now" again,
// with a message unless only the start failed.
void downloadEnded(const DownloadResult& result, const QPointer<MiseAjour>& window,
                   platform::ProgramLink& link, platform::Dialogs& dialogs,
                   platform::Shell& shell) {
    // The installer is started only for a successful result; if starting it fails, control falls
    // through exactly as for a failed download.
    if (result.ok && shell.startInstaller(result.path)) {
        link.endForInstaller();
        return;
    }
    if (window)
        window->ButtonTelecharger->setEnabled(true);
    if (result.ok)
        return;
    // With the window gone, the message is shown over the main window instead, which is also the
    // download's parent.
    QWidget* owner = window ? static_cast<QWidget*>(window.data()) : link.mainWindow();
    dialogs.message(owner, QStringLiteral("Unable to read file"),
                    QStringLiteral("File missing or altered.\nPlease try again"),
                    platform::MessageIcon::Information);
}

} // namespace

MiseAjour::MiseAjour(platform::ProgramLink& link, SettingsStore& store, platform::Dialogs& dialogs,
                     platform::Shell& shell, const QString& folder)
    : QDialog(link.mainWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                     Qt::MSWindowsFixedSizeDialogHint),
      m_link(link), m_store(store), m_dialogs(dialogs), m_shell(shell), m_folder(folder) {
    setObjectName(QStringLiteral("MiseAjour"));
    setWindowTitle(QStringLiteral("Download latest version"));
    // The geometries below are in pixels inside this 387 by 132 area; for example, the bar spans x
    // 28 to 359.
    setFixedSize(387, 132);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(252, 254, 226));
    setPalette(p);
    setAutoFillBackground(true);

    ButtonTelecharger = button(this, QStringLiteral("Download now"), QRect(28, 20, 160, 34));
    ButtonFermer = button(this, QStringLiteral("Close"), QRect(204, 20, 155, 34));
    // Enter in the window must not start a download by itself.
    ButtonTelecharger->setAutoDefault(false);
    ButtonFermer->setAutoDefault(false);
    LabelPourcentage = new QLabel(QStringLiteral("0 %"), this);
    LabelPourcentage->move(28, 70);
    LabelPourcentage->resize(120, LabelPourcentage->sizeHint().height());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(28, 88, 331, 23);
    // Percentages from the download go straight into the bar, so its range is 0 to 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    connect(ButtonTelecharger, &QPushButton::clicked, this, &MiseAjour::ButtonTelecharger_Click);
    connect(ButtonFermer, &QPushButton::clicked, this, &MiseAjour::ButtonFermer_Click);
    MiseAjour_Load();
}

// The download folder exists before any download.
void MiseAjour::MiseAjour_Load() {
    ensureDownloadFolder(m_folder);
}

void MiseAjour::ButtonTelecharger_Click() {
    ButtonTelecharger->setEnabled(false);
    // The download belongs to the main window, not to this one: closing the window does
    // not stop it.
    auto* download = new Download(siteFromStore(m_store), m_folder, m_link.mainWindow());
    // This connection uses the window as its context, so progress stops reaching the label once
    // the window is destroyed.
    connect(download, &Download::progress, this, &MiseAjour::Download_ProgressChanged);
    // Copies are captured instead of this because the lambda may run after the window is
    // destroyed: it gets a guarded pointer to the window and references to the services the window
    // was only borrowing.
    QPointer<MiseAjour> window(this);
    platform::ProgramLink& link = m_link;
    platform::Dialogs& dialogs = m_dialogs;
    platform::Shell& shell = m_shell;
    // The lambda's context is the download itself, so it stays connected after the window closes;
    // deleteLater frees the download once the handler has returned.
    connect(download, &Download::finished, download,
            [download, window, &link, &dialogs, &shell](const DownloadResult& result) {
                download->deleteLater();
                downloadEnded(result, window, link, dialogs, shell);
            });
    download->start();
}

void MiseAjour::Download_ProgressChanged(int percent) {
    // For example, 42 shows "42%", while the initial text is "0 %" with a space.
    LabelPourcentage->setText(QString::number(percent) + QLatin1Char('%'));
    ProgressBar1->setValue(percent);
}

void MiseAjour::ButtonFermer_Click() {
    close();
}

void offerNewVersion(platform::ProgramLink& link, SettingsStore& store, platform::Dialogs& dialogs,
                     platform::Shell& shell, const NetworkAvailable& networkAvailable,
                     const QString& own, const QString& folder) {
    if (!NouvelleVersionDisponible(siteFromStore(store), networkAvailable, own))
        return;
    // Declining returns before any window is built or download folder created.
    if (!dialogs.ask(link.mainWindow(), QStringLiteral("Download the latest version"),
                     QStringLiteral("A newer version of the software is available\n"
                                    "Do you want to download it now?"),
                     platform::MessageIcon::Information, false))
        return;
    // The window lives on the stack only for the modal run; a download still in progress keeps
    // running under the main window after the window is destroyed.
    MiseAjour window(link, store, dialogs, shell, folder);
    dialogs.exec(window);
}

} // namespace update
