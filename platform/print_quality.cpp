/*
 * Builds the CUPS job options that ask a named queue for a print quality. It first checks whether
 * the queue supports the matching print-quality value. Failing that, draft or high fall back to
 * the lowest or highest printer-resolution, collected and sorted by resolutionsOf. Built without
 * CUPS, it returns an empty request.
 */
#include "platform/print_quality.h"

#ifdef QUILLMARK_HAVE_CUPS
#include <cups/cups.h>
#endif

#include <algorithm>
#include <vector>

namespace platform {

namespace {

#ifdef QUILLMARK_HAVE_CUPS
struct Resolution {
    int x = 0;
    int y = 0;
};

// The resolutions `dest` offers, in dots per inch, lowest first.
std::vector<Resolution> resolutionsOf(cups_dest_t* dest, cups_dinfo_t* info) {
    std::vector<Resolution> found;
    ipp_attribute_t* supported =
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = ippGetResolution(supported, i, &y, &units);
        if (units == IPP_RES_PER_CM) {
            // Dots per centimetre times 2.54, rounded: 118 per cm gives 300 dpi.
            x = int(x * 2.54 + 0.5);
            y = int(y * 2.54 + 0.5);
        }
        if (x > 0 && y > 0)
            found.push_back({x, y});
    }
    std::sort(found.begin(), found.end(),
              [](const Resolution& a, const Resolution& b) { return a.x * a.y < b.x * b.y; });
    return found;
}
#endif

} // namespace

QualityRequest cupsQualityRequest(const QString& printer, PrintQuality quality) {
    QualityRequest request;
#ifdef QUILLMARK_HAVE_CUPS
    const char* value = quality == PrintQuality::Draft  ? CUPS_PRINT_QUALITY_DRAFT
                        : quality == PrintQuality::High ? CUPS_PRINT_QUALITY_HIGH
                                                        : CUPS_PRINT_QUALITY_NORMAL;
    // The queue's name, without an instance after "/".
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    if (name.isEmpty())
        return request;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return request;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_PRINT_QUALITY, value)) {
            request.options = {QStringLiteral(CUPS_PRINT_QUALITY), QString::fromLatin1(value)};
        } else if (quality != PrintQuality::Normal) {
            // No such quality: the resolution stands in for it.
            const std::vector<Resolution> resolutions = resolutionsOf(dest, info);
            // With only one resolution there is nothing to choose between, so no option is added.
            if (resolutions.size() > 1) {
                const Resolution r =
                    quality == PrintQuality::High ? resolutions.back() : resolutions.front();
                // Square resolutions are written "600dpi", others "600x300dpi".
                request.options = {QStringLiteral("printer-resolution"),
                                   r.x == r.y ? QStringLiteral("%1dpi").arg(r.x)
                                              : QStringLiteral("%1x%2dpi").arg(r.x).arg(r.y)};
                // Only the horizontal resolution is kept in `dpi`.
                request.dpi = r.x;
            }
        }
        // Both the info and the destination are freed on this path; the early returns above happen
        // before anything is allocated.
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
#else
    Q_UNUSED(printer);
    Q_UNUSED(quality);
#endif
    return request;
}

} // namespace platform
