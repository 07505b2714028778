/*
 * Registers font files with Qt's font database for this process and looks family names up in it;
 * registering the barcode fonts first records their folder, so barcodeFontFile later finds the
 * files there.
 */
#include "platform/fonts.h"

#include "platform/app_folder.h"

#include <QFontDatabase>

namespace platform {

bool registerFontFile(const QString& path) {
    return QFontDatabase::addApplicationFont(path) >= 0;
}

void registerBarcodeFonts(const QStringList& files, const QString& appFolder) {
    setBarcodeFontFolder(appFolder);
    for (const QString& file : files)
        registerFontFile(appFolder + QLatin1Char('/') + file);
}

void registerBarcodeFonts(const QStringList& files) {
    registerBarcodeFonts(files, applicationFolder());
}

bool FontInstallee(const QString& family) {
    // Both names are lowercased, so "ean13" matches a family listed as "EAN13".
    const QString wanted = family.toLower();
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.toLower() == wanted)
            return true;
    }
    return false;
}

} // namespace platform
