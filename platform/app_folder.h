#pragma once
// The application folder: where the fonts, sample folders, help pages and pictures that
// ship with Quillmark are found.

#include <QString>

namespace platform {

// In the build tree the data sits next to the executable; once installed it is the
// installed data folder (share/quillmark beside bin/). The first of the two that holds a
// "Fonts" folder wins; with neither, the executable's folder.
QString applicationFolder();

// The same decision for an executable living in `exeDir`.
QString applicationFolderFor(const QString& exeDir);

// A path inside the application folder, e.g. appFile("Fonts/EAN13.ttf").
QString appFile(const QString& relative);

} // namespace platform
