// The settings dialog's backup files: "Save Options" writes the controls' state, "Open
// Options" restores a file into the controls.

#include "settings/ui/reglages.h"

#include "platform/dialogs.h"
#include "settings/backup_file.h"
#include "settings/code_entry_link.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QFileInfo>

using namespace settings;

// The save dialog opens in the folder last remembered in the store; an empty path means the user
// cancelled, and then nothing is written or remembered.
void Reglages::SaveOptions_Click() {
    const QString path =
        m_dialogs.saveFile(this, QStringLiteral("Save as"), read(m_store, entries::kBackupFolder),
                           QStringLiteral("Backup settings (*.sav)"), QStringLiteral("sav"));
    if (path.isEmpty())
        return;
    const platform::FileWriteResult written = writeBackupFile(path, state(), m_record, m_locale);
    // On a failed write the error text is shown and the remembered folder stays as it was.
    if (!written) {
        message(written.errorText);
        return;
    }
    // Only a successful save moves the starting folder to the saved file's folder, and sync writes
    // it to the store at once.
    write(m_store, entries::kBackupFolder, QFileInfo(path).absolutePath());
    m_store.sync();
}

void Reglages::OpenOptions_Click() {
    const QString path = m_dialogs.openFile(this, QStringLiteral("Restore a backup file"),
                                            read(m_store, entries::kBackupFolder),
                                            QStringLiteral("backup file (*.sav)"));
    if (path.isEmpty())
        return;
    restoreBackupFile(path);
}

// Reads the file's bytes, then restores them onto a copy of the current dialog state, so a failed
// read or restore leaves every control untouched.
void Reglages::restoreBackupFile(const QString& path) {
    QByteArray bytes;
    if (const BackupOutcome read = readBackupFile(path, bytes); !read) {
        message(read.message);
        return;
    }
    DialogState s = state();
    if (const BackupOutcome restored = restoreBackup(bytes, s, m_record, printerNames(), m_locale);
        !restored) {
        message(restored.message);
        return;
    }
    // Only after a successful restore are the state, the colour swatches and the capped font
    // previews shown, and the link told that settings changed.
    showState(s);
    showColours();
    showFontPreviews(true);
    m_link.settingsApplied();
}
