#include "platform/fonts.h"

#include "platform/app_folder.h"
#include "symbology/encoders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace platform {

namespace {

// The folder registerBarcodeFonts last registered from; empty until then.
QString& registeredFolder() {
    static QString folder;
    return folder;
}

// Raw fonts loaded so far, by lower-case family. A font engine must not outlive the font
// system that made it: they are let go with the application, and never destroyed at exit
// (a test's application may live until then).
QHash<QString, QRawFont>& loadedRawFonts() {
    static auto* const loaded = [] {
        qAddPostRoutine([] { loadedRawFonts().clear(); });
        return new QHash<QString, QRawFont>;
    }();
    return *loaded;
}

} // namespace

bool registerFontFile(const QString& path) {
    return QFontDatabase::addApplicationFont(path) >= 0;
}

void registerBarcodeFonts(const QString& appFolder) {
    registeredFolder() = appFolder;
    loadedRawFonts().clear();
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

QString barcodeFontFile(const QString& family) {
    const char* file = nullptr;
    if (family.compare(QLatin1String(symbology::kEanFontFamily), Qt::CaseInsensitive) == 0)
        file = kEanFontFile;
    else if (family.compare(QLatin1String(symbology::kCode128FontFamily), Qt::CaseInsensitive) == 0)
        file = kCode128FontFile;
    if (!file)
        return {};
    const QString folder = registeredFolder().isEmpty() ? applicationFolder() : registeredFolder();
    return folder + QLatin1Char('/') + QLatin1String(file);
}

QRawFont barcodeRawFont(const QString& family) {
    QHash<QString, QRawFont>& loaded = loadedRawFonts();
    const QString key = family.toLower();
    if (const auto it = loaded.constFind(key); it != loaded.constEnd())
        return *it;
    const QString file = barcodeFontFile(family);
    if (file.isEmpty())
        return {};
    QRawFont raw;
    if (QFile::exists(file))
        raw.loadFromFile(file, kOutlinePixelSize, QFont::PreferNoHinting);
    if (!raw.isValid()) {
        // Registered some other way: only a font of the very family will do, never the
        // database's fallback for a missing one.
        QFont font(family);
        font.setPixelSize(int(kOutlinePixelSize));
        font.setHintingPreference(QFont::PreferNoHinting);
        const QRawFont registered = QRawFont::fromFont(font);
        if (registered.familyName().compare(family, Qt::CaseInsensitive) == 0)
            raw = registered;
    }
    loaded.insert(key, raw);
    return raw;
}

} // namespace platform
