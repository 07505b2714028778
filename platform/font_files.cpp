#include "platform/font_files.h"

#include "platform/app_folder.h"
#include "symbology/encoders.h"

namespace platform {

namespace {

// The folder the barcode fonts were last registered from; empty until then.
QString& registeredFolder() {
    static QString folder;
    return folder;
}

} // namespace

void setBarcodeFontFolder(const QString& appFolder) {
    registeredFolder() = appFolder;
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

} // namespace platform
