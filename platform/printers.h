#pragma once
// The printers installed on the system and which one is the default.

#include <QString>
#include <QStringList>

namespace platform {

struct Printers {
    QStringList names;   // in the order the system gives them
    QString defaultName; // one of `names`, or "" when there is no default printer
};

// Asks the print system (CUPS on Linux). With no printer, or no print system running,
// both are empty.
Printers installedPrinters();

} // namespace platform
