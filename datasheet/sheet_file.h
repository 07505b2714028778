#pragma once
// Data sheet files (".tab"): UTF-8 text of nine-line records, CR LF line ends, no byte-order
// mark. The first record is the header, whose lines 1 to 5 name the columns; every further
// record is one row, its line k stored in the column named on header line k. Lines 6 to 9
// of every record are empty and never read.

#include "datasheet/row.h"
#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace datasheet {

// Files larger than this are not read at all.
inline constexpr qint64 kMaxSheetFileBytes = 256 * 1024 * 1024;

enum class SheetReadFailure {
    None,
    CannotOpen,    // the file could not be opened or read: the sheet is left as it was
    TooLarge,      // more bytes or rows than a sheet takes: the sheet is left as it was
    UnknownColumn, // a header line names no column: the rows read so far replace the sheet
};

struct SheetReadResult {
    std::vector<Row> rows;
    SheetReadFailure failure = SheetReadFailure::None;
    QString message; // what to tell the user when failure is not None

    // True when the rows replace the sheet's rows.
    bool replacesRows() const {
        return failure == SheetReadFailure::None || failure == SheetReadFailure::UnknownColumn;
    }
};

// The text of a file's bytes: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (either
// byte order) and is dropped; without one the bytes are UTF-8.
QString decodeSheetText(const QByteArray& bytes);

// Rows of a file's bytes. Lines end at CR LF, LF or CR. A last record cut short leaves
// its missing cells without a value.
SheetReadResult parseSheet(const QByteArray& bytes);

// Reads the file at `path`.
SheetReadResult readSheetFile(const QString& path);

// The file's bytes for `rows`: 9 x (rows + 1) lines. A cell without a value is an empty
// line; a line break inside a text (CR LF, LF or CR) is written as one space, so every
// record keeps its nine lines.
QByteArray sheetFileBytes(const std::vector<Row>& rows);

// Writes `rows` to `path`; a failure leaves an existing file as it was.
platform::FileWriteResult writeSheetFile(const QString& path, const std::vector<Row>& rows);

} // namespace datasheet
