/*
 * Reads and writes the store entries that lie outside the settings record. Reading falls back to
 * an entry's default, and a folder default is turned into a real folder. Whole-number entries are
 * read clamped into their range. `allKeys` joins the record's entries, then the rows of
 * `otherEntries`, then the history slots.
 */
#include "settings/store_entries.h"

#include "platform/known_folders.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace settings {

namespace {

// A standard folder that is not configured, or does not exist on disk, is replaced by the user's
// home folder.
QString folderOr(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

} // namespace

QString calibrationKey(const QString& printer) {
    return QStringLiteral("CAL_") + printer;
}

QString historyKey(int slot) {
    return QString::number(slot);
}

// kStock and kCustomStock are not in this list, so allKeys leaves them out.
const QList<const StoreEntry*>& otherEntries() {
    using namespace entries;
    // clang-format off
    static const QList<const StoreEntry*> all = {
        &kSymbology,     &kTitle,        &kComment,     &kDocumentFolder,
        &kImageFolder,   &kImageFormat,  &kImageDpi,    &kPaperFormat,
        &kPreset,        &kBackupFolder, &kSheetFolder, &kImportFolder,
        &kOldRowSpacing, &kUpdateUrl,    &kUpdateKey,   &kUpdateCa,
        &kFirstLabel,    &kOutlines,     &kContentTurn, &kPdfDpi,
        &kLinkDomain};
    // clang-format on
    return all;
}

QString defaultText(const StoreEntry& entry) {
    const QString text = QString::fromLatin1(entry.defaultText);
    switch (entry.folder) {
    case DefaultFolder::None:
        return text;
    case DefaultFolder::UserData:
        return platform::userDataFolder() + QLatin1Char('/') + text;
    case DefaultFolder::Pictures:
        return folderOr(QStandardPaths::PicturesLocation);
    case DefaultFolder::Documents:
        return folderOr(QStandardPaths::DocumentsLocation);
    }
    return text;
}

QString read(const SettingsStore& store, const StoreEntry& entry) {
    const QString key = QString::fromLatin1(entry.key);
    // The default, which may look up folders, is built only when the entry is missing; an entry
    // stored empty reads as empty.
    if (!store.contains(key))
        return defaultText(entry);
    return store.get(key);
}

int readWhole(const SettingsStore& store, const StoreEntry& entry) {
    bool ok = false;
    int value = read(store, entry).toInt(&ok);
    // Text that is not a whole number, such as "12a", takes the default's number; kImageDpi "1200"
    // then clamps to 800, and "30" to 50.
    if (!ok)
        value = defaultText(entry).toInt();
    if (entry.lo < entry.hi)
        value = std::clamp(value, entry.lo, entry.hi);
    return value;
}

void write(SettingsStore& store, const StoreEntry& entry, const QString& text) {
    store.save(QString::fromLatin1(entry.key), text);
}

QStringList allKeys() {
    QStringList keys;
    for (const SettingsField& f : kSettingsFields)
        keys << QString::fromLatin1(f.entry);
    for (const StoreEntry* e : otherEntries())
        keys << QString::fromLatin1(e->key);
    // The slots are named "1" to "100".
    for (int slot = 1; slot <= kHistorySlots; ++slot)
        keys << historyKey(slot);
    return keys;
}

} // namespace settings
