// quillmark-cli image: the file the image export dialog writes for a code, with the user's
// barcode colour.

#include "cli/arguments.h"
#include "cli/commands.h"

#include "app/barcode_image.h"
#include "platform/printers.h"
#include "printing/image_export.h"
#include "settings/number_text.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QFileInfo>

namespace cli {

int imageCommand(const QStringList& args, QTextStream& /*out*/, QTextStream& err) {
    const Arguments a =
        parseArguments(args, {{"--type", true}, {"-o", true}, {"--format", true}, {"--dpi", true}});
    if (!a.error.isEmpty())
        return fail(err, "image", a.error);
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "image", t.error);
    if (!a.has("-o") || a.value("-o").isEmpty())
        return fail(err, "image", QStringLiteral("give the image file with -o FILE"));
    const QString format = a.has("--format")
                               ? a.value("--format")
                               : settings::defaultText(settings::entries::kImageFormat);
    if (!printing::isImageFormat(format))
        return fail(err, "image", QStringLiteral("--format must be png, jpg, bmp, gif or tiff"));
    const settings::StoreEntry& dpiRange = settings::entries::kImageDpi;
    int dpi = settings::defaultText(dpiRange).toInt();
    if (a.has("--dpi")) {
        bool ok = false;
        dpi = a.value("--dpi").toInt(&ok);
        if (!ok || dpi < dpiRange.lo || dpi > dpiRange.hi)
            return fail(err, "image",
                        QStringLiteral("--dpi must be a number from %1 to %2")
                            .arg(dpiRange.lo)
                            .arg(dpiRange.hi));
    }
    const QString reason = refusalReason(t.symbology, t.code);
    if (!reason.isEmpty())
        return fail(err, "image", reason);

    // The record as the main window loads it at start-up. The printer plays no part in an
    // image, so the print system is not asked for its printers.
    SettingsStore store;
    settings::SettingsRecord record;
    settings::Init_Reglages(record, store, platform::Printers{});

    const auto shown = barcode_image::displayedBarcode(
        t.symbology, t.code, settings::colourFromText(record.COULEUR_CODE_BARRE));
    const QString path = QFileInfo(a.value("-o")).absoluteFilePath();
    const printing::ImageExportResult written =
        printing::exportBarcodeImage(barcode_image::exportInput(shown, dpi), path, format);
    if (!written)
        return fail(err, "image", QStringLiteral("%1: %2").arg(a.value("-o"), written.errorText));
    return 0;
}

} // namespace cli
