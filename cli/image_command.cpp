// quillmark-cli image: the file the image export dialog writes for a code, with the user's
// barcode colour.

#include "cli/arguments.h"
#include "cli/commands.h"

#include "platform/printers.h"
#include "printing/image_export.h"
#include "settings/number_text.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QFileInfo>

namespace cli {

namespace {

int image(const QCommandLineParser& a, QTextStream& /*out*/, QTextStream& err) {
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "image", t.error);
    if (!a.isSet(QStringLiteral("o")) || a.value(QStringLiteral("o")).isEmpty())
        return fail(err, "image", QStringLiteral("give the image file with -o FILE"));
    const QString format = a.isSet(QStringLiteral("format"))
                               ? a.value(QStringLiteral("format"))
                               : settings::defaultText(settings::entries::kImageFormat);
    if (!printing::isImageFormat(format))
        return fail(err, "image", QStringLiteral("--format must be png, jpg, bmp, gif or tiff"));
    const settings::StoreEntry& dpiRange = settings::entries::kImageDpi;
    int dpi = settings::defaultText(dpiRange).toInt();
    if (a.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        dpi = a.value(QStringLiteral("dpi")).toInt(&ok);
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

    const printing::ShownBarcode shown = printing::makeShownBarcode(t.symbology, t.code);
    const QColor colour = settings::colourFromText(record.COULEUR_CODE_BARRE);
    const QString path = QFileInfo(a.value(QStringLiteral("o"))).absoluteFilePath();
    const printing::ImageExportResult written =
        printing::exportBarcodeImage(printing::exportInput(shown, colour, dpi), path, format);
    if (!written)
        return fail(err, "image",
                    QStringLiteral("%1: %2").arg(a.value(QStringLiteral("o")), written.errorText));
    return 0;
}

} // namespace

Command imageCommand() {
    return {"image",
            {valueOption("type", "TYPE"), valueOption("o", "FILE"), valueOption("format", "FORMAT"),
             valueOption("dpi", "N")},
            "  image --type TYPE -o FILE [--format FORMAT] [--dpi N] CODE\n"
            "      Writes the image of CODE that the main window's image export writes, in the\n"
            "      barcode colour of the settings. FORMAT is png (the default), jpg, bmp, gif or\n"
            "      tiff; N is the resolution in dots per inch, 50 to 800 (96 by default).\n",
            image};
}

} // namespace cli
