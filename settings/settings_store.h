#pragma once
// The per-user settings store: named string entries of the application "gxname", section
// "nor". On Linux an INI file ($XDG_CONFIG_HOME/gxname.conf, group [nor]); on Windows the
// user's registry. One object is created at start-up and handed to whoever needs it, so a
// test can point it at a file of its own.

#include "platform/atomic_file.h"

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

class SettingsStore {
public:
    // The user's store: gxname.conf in the user's configuration folder, or the key
    // Software\gxname of the user's registry on Windows.
    SettingsStore();
    // A store kept in the given INI file, for tests and tools.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The entry's text, or `defaultValue` when it does not exist.
    QString get(const QString& name, const QString& defaultValue = QString()) const;
    // Creates or overwrites the entry.
    void save(const QString& name, const QString& text);
    // Removes the entry (nothing happens when it does not exist).
    void remove(const QString& name);
    bool contains(const QString& name) const;
    // The names of every entry of the section, in the store's order.
    QStringList names() const;
    // Writes pending changes to disk. When they could not be stored (a full disk, a
    // read-only or missing folder) the result says why in the system's words, and the
    // store goes back to what its file holds, so that it never shows entries that were
    // not stored.
    platform::FileWriteResult sync();

    // Where the entries live (the INI file's path on Linux).
    QString location() const;

private:
    void open();

    QString m_iniPath; // "" for the user's store
    std::unique_ptr<QSettings> m_settings;
};
