#pragma once
// Settings backup files (".sav"): 28 lines of UTF-8 text, CR LF after each, holding what
// the settings dialog's "Settings" and "Printing" tabs show plus the record's colours and
// fonts. Saving writes the file from a DialogState; restoring reads a whole file first,
// checks its header, and puts each value back where its control can take it.

#include "platform/atomic_file.h"
#include "settings/dialog_rules.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace settings {

// The first line of every backup file.
inline constexpr const char* kBackupHeader = "quillmark";
// The last line of today's files; files of the earlier form end one line before it and
// hold the row spacing at half today's scale.
inline constexpr const char* kBackupRowSpacingMarker = "new";
inline constexpr int kBackupLineCount = 28;
// A file larger than this is no backup file.
inline constexpr qint64 kBackupMaxBytes = 1 << 20;

// What a refused file says.
inline constexpr const char* kBackupFormatMessage = "Unable to open file, file format is incorrect";

// The file's text: what the dialog shows, the record's colours and fonts, numbers in the
// locale's format (decimal spinner values with up to 15 significant digits).
QByteArray backupFileText(const DialogState& state, const SettingsRecord& record,
                          const QLocale& locale = QLocale());

// Writes the backup file through the atomic writer: a failed save keeps an existing file.
platform::FileWriteResult writeBackupFile(const QString& path, const DialogState& state,
                                          const SettingsRecord& record,
                                          const QLocale& locale = QLocale());

struct BackupOutcome {
    bool ok = true;
    QString message; // the message to show when not ok
    explicit operator bool() const { return ok; }
};

// Reads a backup file whole. A file that cannot be read, or is too large to be one, gives
// its message and no bytes.
BackupOutcome readBackupFile(const QString& path, QByteArray& bytes);

// Restores a backup file's text into the dialog's state and the record's colours, fonts
// and unit. A wrong header changes nothing. Otherwise each line goes where its control
// can take it, and a value the control cannot take leaves it as it was; missing lines
// read as empty text. `printers` is the dialog's printer list, matched ignoring case.
BackupOutcome restoreBackup(const QByteArray& bytes, DialogState& state, SettingsRecord& record,
                            const QStringList& printers, const QLocale& locale = QLocale());

} // namespace settings
