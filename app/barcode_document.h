#pragma once
// Barcode documents (".cba"): one Windows-1252 line "TAG|code|title|comment" ended by
// CR LF. Fields are written unchanged, without quoting or escaping; only the text of a QR
// Code or Data Matrix, which may hold "|", line ends or any character, is written
// percent-encoded as UTF-8 (the four linear types' files stay as they always were).

#include "printing/shown_barcode.h"
#include "symbology/symbology.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace barcode_document {

// Longest title or comment taken from a document.
inline constexpr int kMaxTextLength = printing::kMaxTextLength;

// Only this much of a file is looked at when reading its first line, so that a huge
// file without line ends cannot exhaust memory.
inline constexpr qint64 kMaxLineBytes = 64 * 1024;

// The file's bytes for the four fields. Characters that Windows-1252 cannot represent
// are written as "?"; a matrix symbology's code is percent-encoded.
QByteArray encode(const QString& tag, const QString& code, const QString& title,
                  const QString& comment);

// The fields of the first line of `bytes` (up to CR, LF or CR LF), split at every "|".
// Empty when there is no line at all.
QStringList firstLineFields(const QByteArray& bytes);

// What opening a document does with its fields, in order: tick the symbology, or say
// "incorrect file" (after ticking it when the tag is known), then fill the code, the title
// and the comment that are present (the texts cut to kMaxTextLength); the barcode is made
// once all four fields were there.
struct Opened {
    std::optional<symbology::Symbology> symbology;
    bool incorrect = false;
    std::optional<QString> code;
    std::optional<QString> title;
    std::optional<QString> comment;
};
Opened interpret(const QStringList& fields);

// A matrix symbology's code as its document holds it: printable ASCII but "%" and "|" as
// they are, every other character as the "%XX" of its UTF-8 bytes; and back ("%" not
// followed by two hex digits is kept).
QString percentEncoded(const QString& text);
QString percentDecoded(const QString& field);

struct ReadResult {
    bool ok = false;
    QStringList fields;
};
// Reads the first line of a file; ok is false when the file cannot be read or is empty.
ReadResult read(const QString& path);

} // namespace barcode_document
