#pragma once
// Known folders of the user and copying the sample folders into them.

#include <QString>

namespace platform {

// The user's local application-data folder ($XDG_DATA_HOME, usually ~/.local/share).
QString localAppDataFolder();

// The program's own data folder in it: localAppDataFolder() + "/Quillmark".
QString userDataFolder();

// The user's Pictures folder (usually ~/Pictures).
QString picturesFolder();

// Copies the folder `source` with everything in it to `target` when `target` does not
// exist yet. An existing target, even empty, is left untouched; a missing source copies
// nothing. Returns true when a copy was made.
bool copyFolderIfMissing(const QString& source, const QString& target);

} // namespace platform
