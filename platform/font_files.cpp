#include "platform/font_files.h"

#include "platform/app_folder.h"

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

QString barcodeFontFile(const QString& file) {
    if (file.isEmpty())
        return {};
    const QString folder = registeredFolder().isEmpty() ? applicationFolder() : registeredFolder();
    return folder + QLatin1Char('/') + file;
}

} // namespace platform
