#pragma once
// Process-wide set-up, done once before the main window is made: tooltip timings and the
// barcode fonts of the application folder (the counterpart of installing them).

#include <QString>

namespace startup {

void prepareApplication(const QString& appFolder);

} // namespace startup
