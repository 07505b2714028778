#pragma once
// Print quality on CUPS queues.

#include <QString>
#include <QStringList>

namespace platform {

enum class PrintQuality { Draft, Normal, High };

// How a job asks its queue for a quality.
struct QualityRequest {
    QStringList options; // CUPS job options, name then value
    int dpi = 0;         // the resolution asked for, or 0 when none is
};

// The job options that ask `printer` for `quality`: "print-quality" draft, normal or high
// where the queue offers that value; otherwise, for draft and high, "printer-resolution" at
// the lowest or highest of the queue's resolutions when it offers more than one. Nothing
// when the queue offers neither choice (or there is no CUPS).
QualityRequest cupsQualityRequest(const QString& printer, PrintQuality quality);

} // namespace platform
