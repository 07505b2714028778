#include "platform/fonts.h"

#include "platform/app_folder.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

bool registerFontFile(const QString& path) {
    return QFontDatabase::addApplicationFont(path) >= 0;
}

void registerBarcodeFonts(const QString& appFolder) {
    setBarcodeFontFolder(appFolder);
    for (const char* file : {kCode128FontFile, kEanFontFile})
        registerFontFile(appFolder + QLatin1Char('/') + QLatin1String(file));
}

void registerBarcodeFonts() {
    registerBarcodeFonts(applicationFolder());
}

bool FontInstallee(const QString& family) {
    const QString wanted = family.toLower();
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.toLower() == wanted)
            return true;
    }
    return false;
}

} // namespace platform
