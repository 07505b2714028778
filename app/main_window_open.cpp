// The main window's files opened from outside: the program's command line, the desktop's
// file manager and files that a later start hands over. Each opens as its Open command
// opens a chosen file, with the same messages for a file it cannot read: a barcode document
// in the main window, a data sheet in the data sheet window, a settings backup restored
// into the settings dialog.

#include "app/main_window.h"

#include "app/open_files.h"
#include "datasheet/ui/tableau.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/ui/reglages.h"

#include <QApplication>
#include <QTimer>

namespace {

// How often files that wait for a modal window look again.
constexpr int kRetryMs = 250;

} // namespace

void Form1::connectOpen() {
    m_openLater = new QTimer(this);
    m_openLater->setSingleShot(true);
    m_openLater->setInterval(kRetryMs);
    connect(m_openLater, &QTimer::timeout, this, &Form1::openPendingFiles);
}

void Form1::openFiles(const QStringList& paths) {
    m_pendingFiles += paths;
    openPendingFiles();
}

void Form1::openPendingFiles() {
    // Files arriving while one of them is open (its settings dialog or message still
    // showing) are taken by the loop below once that one is done.
    if (m_openingFiles || m_pendingFiles.isEmpty())
        return;
    // A message, chooser or dialog the user has open is answered first; it comes to the
    // front so that the user sees why nothing else happens yet.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        m_openLater->start();
        return;
    }
    m_openingFiles = true;
    while (!m_pendingFiles.isEmpty())
        openFile(m_pendingFiles.takeFirst());
    m_openingFiles = false;
}

void Form1::openFile(const QString& path) {
    using open_files::Kind;
    const Kind kind = open_files::kindOf(path);
    if (kind == Kind::DataSheet)
        FrmTableau->showSheet();
    else
        activateMainWindow();

    const QString title = QString::fromLatin1(product::kMessageTitle);
    if (kind == Kind::Unknown) {
        m_dialogs.message(this, title, open_files::unknownKindMessage(path),
                          platform::MessageIcon::Information);
        return;
    }
    // A chooser offers only files that exist; a name given from outside may not.
    if (const QString reason = open_files::unreadableReason(path); !reason.isEmpty()) {
        m_dialogs.message(kind == Kind::DataSheet ? static_cast<QWidget*>(FrmTableau) : this, title,
                          reason, platform::MessageIcon::None);
        return;
    }
    switch (kind) {
    case Kind::Document:
        openDocument(path);
        break;
    case Kind::DataSheet:
        FrmTableau->openChosenFile(path);
        break;
    case Kind::SettingsBackup:
        settingsDialog().open(Reglages::TabSettings, path);
        break;
    case Kind::Unknown:
        break;
    }
}
