#include "platform/printers.h"

#include <QPrinterInfo>

namespace platform {

Printers installedPrinters() {
    Printers printers;
    printers.names = QPrinterInfo::availablePrinterNames();
    // A default named by the environment but not installed cannot print: leave it out.
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    if (printers.names.contains(defaultName))
        printers.defaultName = defaultName;
    return printers;
}

} // namespace platform
