// quillmark-cli settings: the stored settings shown, saved to a backup file and restored
// from one, as the settings dialog saves and restores them.

#include "cli/commands.h"

#include "platform/printers.h"
#include "settings/backup_file.h"
#include "settings/settings_store.h"

namespace cli {

namespace {

// What the settings dialog shows right after loading the stored settings.
struct Loaded {
    // Filled by Init_Reglages from the store and the installed printers; importFile later writes
    // it back to the store through Appliquer_Changements.
    settings::SettingsRecord record;
    settings::DialogState state;
    QStringList printers;
};

// The record is filled first, because loadStep reads it together with the printer names to produce
// the dialog state. Export and import both start from this pair, so a backup is written from, and
// restored onto, what the dialog would hold.
Loaded loadAsTheDialog(SettingsStore& store) {
    Loaded l;
    const platform::Printers printers = platform::installedPrinters();
    settings::Init_Reglages(l.record, store, printers);
    l.printers = printers.names;
    l.state = settings::loadStep(store, l.record, {}, l.printers, true).state;
    return l;
}

// Reads the store's raw entries in the order names() gives them, without the dialog's loading
// step.
int show(SettingsStore& store, QTextStream& out) {
    for (const QString& name : store.names())
        out << name << '=' << store.get(name) << '\n';
    return 0;
}

// The backup is built from the loaded dialog state and record, not from the raw entries that show
// prints.
int exportFile(SettingsStore& store, const QString& path, QTextStream& err) {
    const Loaded l = loadAsTheDialog(store);
    const platform::FileWriteResult written = settings::writeBackupFile(path, l.state, l.record);
    if (!written)
        return fail(err, "settings", QStringLiteral("%1: %2").arg(path, written.errorText));
    return 0;
}

int importFile(SettingsStore& store, const QString& path, QTextStream& err) {
    QByteArray bytes;
    // A read failure's message may hold CRLF breaks; each one becomes ": " so the reason stays on
    // one line of standard error.
    if (const settings::BackupOutcome read = settings::readBackupFile(path, bytes); !read)
        return fail(err, "settings",
                    QString(read.message).replace(QLatin1String("\r\n"), QLatin1String(": ")));
    // A refused file must leave the store as it was, before start-up's load touches it.
    {
        // Throwaway state and record, restored with no printers, only test whether the bytes
        // restore at all; what they receive is dropped at the end of the block.
        settings::DialogState scratch;
        settings::SettingsRecord scratchRecord;
        if (const settings::BackupOutcome o =
                settings::restoreBackup(bytes, scratch, scratchRecord, {});
            !o)
            return fail(err, "settings", QStringLiteral("%1: %2").arg(path, o.message));
    }
    // The real restore runs on freshly loaded dialog state with the installed printers. Its
    // outcome is not checked here, because the scratch pass above already accepted the same bytes.
    Loaded l = loadAsTheDialog(store);
    settings::restoreBackup(bytes, l.state, l.record, l.printers);
    // Nothing counts as restored until the store's file holds it.
    if (const platform::FileWriteResult stored =
            settings::Appliquer_Changements(l.record, store, l.state.values);
        !stored)
        return fail(err, "settings", stored.errorText);
    return 0;
}

// Each action needs its exact word count: "show" alone, or "export" or "import" with one path. Any
// other shape, extra words included, ends in the usage reason.
int run(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    const QStringList words = a.positionalArguments();
    const QString action = words.value(0);
    SettingsStore store;
    if (action == QLatin1String("show") && words.size() == 1)
        return show(store, out);
    if (action == QLatin1String("export") && words.size() == 2)
        return exportFile(store, words.at(1), err);
    if (action == QLatin1String("import") && words.size() == 2)
        return importFile(store, words.at(1), err);
    return fail(err, "settings", QStringLiteral("give show, export FILE.sav or import FILE.sav"));
}

} // namespace

Command settingsCommand() {
    return {"settings",
            {},
            "  settings show\n"
            "      Prints every stored entry of the user's settings as KEY=VALUE lines.\n"
            "  settings export FILE.sav\n"
            "      Writes the settings backup file of the stored settings, as the settings\n"
            "      dialog saves it right after loading them (\"Save Options\").\n"
            "  settings import FILE.sav\n"
            "      Restores a settings backup file into the stored settings, as the settings\n"
            "      dialog restores it (\"Open Options\") and is then closed. A file that is not\n"
            "      a backup file is refused and changes nothing. When the settings cannot be\n"
            "      stored (a full disk, a read-only folder) the command fails with the system's\n"
            "      reason.\n",
            run};
}

} // namespace cli
