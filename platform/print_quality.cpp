#include "platform/print_quality.h"

#ifdef QUILLMARK_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace platform {

QStringList cupsQualityOptions(const QString& printer, PrintQuality quality) {
#ifdef QUILLMARK_HAVE_CUPS
    const char* value = quality == PrintQuality::Draft  ? CUPS_PRINT_QUALITY_DRAFT
                        : quality == PrintQuality::High ? CUPS_PRINT_QUALITY_HIGH
                                                        : CUPS_PRINT_QUALITY_NORMAL;
    const QByteArray name = printer.toUtf8();
    if (name.isEmpty())
        return {};
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    bool supported = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        supported =
            cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_PRINT_QUALITY, value) != 0;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    if (supported)
        return {QStringLiteral(CUPS_PRINT_QUALITY), QString::fromLatin1(value)};
#else
    Q_UNUSED(printer);
    Q_UNUSED(quality);
#endif
    return {};
}

} // namespace platform
