#pragma once
// Barcode documents (".cba"): one Windows-1252 line "TAG|code|title|comment" ended by
// CR LF. Fields are written unchanged, without quoting or escaping.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace barcode_document {

// Longest title or comment taken from a document.
inline constexpr int kMaxTextLength = 90;

// Only this much of a file is looked at when reading its first line, so that a huge
// file without line ends cannot exhaust memory.
inline constexpr qint64 kMaxLineBytes = 64 * 1024;

// The file's bytes for the four fields. Characters that Windows-1252 cannot represent
// are written as "?".
QByteArray encode(const QString& tag, const QString& code, const QString& title,
                  const QString& comment);

// The fields of the first line of `bytes` (up to CR, LF or CR LF), split at every "|".
// Empty when there is no line at all.
QStringList firstLineFields(const QByteArray& bytes);

struct ReadResult {
    bool ok = false;
    QStringList fields;
};
// Reads the first line of a file; ok is false when the file cannot be read or is empty.
ReadResult read(const QString& path);

} // namespace barcode_document
