#pragma once
// Print quality on CUPS queues.

#include <QString>
#include <QStringList>

namespace platform {

enum class PrintQuality { Draft, Normal, High };

// The CUPS job options that ask `printer` for `quality` ("print-quality" 3, 4 or 5), or an
// empty list when the queue does not offer that choice (or there is no CUPS).
QStringList cupsQualityOptions(const QString& printer, PrintQuality quality);

} // namespace platform
