#pragma once
// Handing a data sheet row to the main window: its symbology, code, title and comment go
// into the main window's controls, as if the user had typed them there.

#include "datasheet/row.h"

namespace settings {
class CodeEntryLink;
}

namespace datasheet {

// The code the main window gets for a row of `type` (compared in capitals): an EAN-8 code
// longer than 7 characters is cut to 7 and an EAN-13 code longer than 12 to 12, since the
// main window computes the check digit itself.
QString handOverCode(const QString& type, const QString& code);

// Selects the row's symbology when its type names one, then, unless the row's code holds no
// value, puts code, title and comment into the main window, presses Validate and brings
// the main window to the front.
void handOver(const Row& row, settings::CodeEntryLink& main);

} // namespace datasheet
