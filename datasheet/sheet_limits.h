#pragma once
// What a data sheet run may ask for, checked before any code is encoded or measured: a row
// prints at most as many labels as the main window prints of one barcode, a run has an
// end, and a code is never longer than any symbol that could fit the page. The data sheet
// window and quillmark-cli's print --sheet ask the same question and give the same answer.

#include "datasheet/row.h"
#include "printing/label_grid.h"

#include <QString>

#include <vector>

class QPaintDevice;

namespace datasheet {

// The most labels one row prints, as the main window prints of one barcode.
inline constexpr int kMaxRowLabels = 9999;
// The most labels one run prints: minutes of drawing, never days.
inline constexpr qint64 kMaxRunLabels = 10'000'000;

// Why `rows` cannot be printed with `grid` on `device`, or "" when they may: a row asking
// for more than kMaxRowLabels copies, a run of more than kMaxRunLabels labels, or a code so
// long that even its narrowest Code 128 symbol is wider than the page's printable width.
// Rows are named by number (from 1) and code.
QString sheetLimitRefusal(const std::vector<Row>& rows, const printing::GridSettings& grid,
                          QPaintDevice* device);

} // namespace datasheet
