#pragma once
// The one header scan and row loop of both spreadsheet imports: which columns hold the
// data sheet's fields, and the rows they give. Workbook readers only fill a CellTable.

#include "datasheet/import/cell_table.h"
#include "datasheet/row.h"

#include <QList>

#include <array>
#include <functional>
#include <optional>

namespace datasheet::import {

// Headers the Excel route examines: all of them, up to the first empty one. The Calc route
// stops after the first 1023 columns, as Calc's automation does.
inline constexpr int kAllHeaders = 16384;
inline constexpr int kCalcHeaders = 1023;

// The worksheet column (from 0) of each field, -1 when no header names it.
using ColumnMap = std::array<int, kColumnCount>;

// Reads row 0 from column 0 rightwards, up to the first header that is empty once trimmed
// of spaces (and at most `headerLimit` headers). A field's column is the rightmost header
// whose lower-cased text contains one of its patterns ("type"; "code"; "titre" or "title";
// "commentaire" or "comment"; "nombre", "number", "quantity" or "copies"); one header may
// serve several fields.
ColumnMap scanHeaders(const CellTable& table, int headerLimit = kAllHeaders);

// Both the Type and the Code column were found.
bool hasTypeAndCode(const ColumnMap& columns);

// The data rows from row 1 down to, not including, the first row whose columns A and B are
// both empty once trimmed of spaces. A field without a column gets no value; the Type cell
// gets one of the four sheet tags or no value (the text read then kept in Row::typeRead).
// `keepGoing` is asked every few hundred rows with the number of rows read so far; when it
// answers false the loop stops and gives nothing. At most `maxRows` rows are read.
std::optional<QList<Row>> readRows(const CellTable& table, const ColumnMap& columns,
                                   const std::function<bool(int)>& keepGoing = {},
                                   int maxRows = kMaxRows);

// The sheet tag for a workbook's Type cell ("ean13", " EAN 13 ", "EAN13" give "EAN 13"),
// or no value for anything else.
Cell sheetTypeOf(const QString& cellText);

// A text without its leading and trailing spaces (other white space stays).
QString trimSpaces(const QString& text);

} // namespace datasheet::import
