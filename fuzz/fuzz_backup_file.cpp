// Settings backup files (".sav") of any bytes: restoring never crashes, a refused file
// says why, and restoring the same file twice changes nothing the first time did not.

#include "settings/backup_file.h"

#include <QLocale>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList printers = {QStringLiteral("Office"), QStringLiteral("Quillmark-PDF")};
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::French)}) {
        settings::DialogState state;
        settings::SettingsRecord record;
        const settings::BackupOutcome first =
            settings::restoreBackup(bytes, state, record, printers, locale);
        if (!first) {
            require(!first.message.isEmpty());
            continue;
        }
        const QByteArray once = settings::backupFileText(state, record, locale);
        require(bool(settings::restoreBackup(bytes, state, record, printers, locale)));
        require(settings::backupFileText(state, record, locale) == once);
    }
    return 0;
}
