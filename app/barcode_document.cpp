/*
 * Writes and reads the one-line barcode document. encode joins tag, code, title and comment with
 * "|" and maps each character to one Windows-1252 byte, after percent-encoding a matrix
 * symbology's code. read takes at most kMaxLineBytes of a file, and firstLineFields cuts and
 * splits its first line. interpret checks the tag and the EAN length before it fills the code,
 * title and comment, decoding a matrix code with percentDecoded, which reads back what
 * percentEncoded writes.
 */
#include "app/barcode_document.h"

#include "symbology/cp1252.h"

#include <QFile>

namespace barcode_document {

QString percentEncoded(const QString& text) {
    QString out;
    // Works on UTF-8 bytes, so a character outside ASCII becomes several escapes: "é" is the bytes
    // C3 A9 and is written "%C3%A9".
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        // Space, DEL, control bytes, "%" and "|" are escaped. An unescaped "%" could make a
        // literal "%41" read back as "A", and an unescaped "|" would split the field.
        if (b > 32 && b < 127 && b != '%' && b != '|')
            out.append(QLatin1Char(char(b)));
        else
            out.append(QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
    }
    return out;
}

QString percentDecoded(const QString& field) {
    const auto hex = [](QChar c) {
        return c.isDigit() ? c.unicode() - u'0'
               : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
               : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                                          : -1;
    };
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A "%" is decoded only when two hex digits follow it; otherwise it is kept as it stands,
        // like any other character.
        if (field[i] == u'%' && i + 2 < field.size() && hex(field[i + 1]) >= 0 &&
            hex(field[i + 2]) >= 0) {
            // Bytes are gathered and decoded as UTF-8 once at the end, because one character may
            // span several escapes: "%C3%A9" gives back "é".
            bytes.append(char(hex(field[i + 1]) * 16 + hex(field[i + 2])));
            i += 2;
        } else {
            bytes.append(QString(field[i]).toUtf8());
        }
    }
    return QString::fromUtf8(bytes);
}

QByteArray encode(const QString& tag, const QString& code, const QString& title,
                  const QString& comment) {
    // The tag decides the code's form; an unknown tag writes the code unchanged.
    const std::optional<symbology::Symbology> s = symbology::fromDocumentTag(tag);
    const QString field = s && symbology::isMatrix(*s) ? percentEncoded(code) : code;
    const QString line =
        tag + QLatin1Char('|') + field + QLatin1Char('|') + title + QLatin1Char('|') + comment;
    QByteArray out;
    // Exactly one byte per UTF-16 unit, plus CR LF.
    out.reserve(line.size() + 2);
    for (QChar c : line) {
        // Title and comment are never percent-encoded, so their characters outside the code page
        // come out as "?", as do a linear code's.
        const int b = symbology::cp1252Code(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    out.append("\r\n");
    return out;
}

QStringList firstLineFields(const QByteArray& bytes) {
    // Only empty input gives no fields; a file starting with a line end gives one empty field,
    // since splitting an empty string keeps it.
    if (bytes.isEmpty())
        return {};
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return symbology::fromCp1252(bytes.left(end)).split(QLatin1Char('|'));
}

Opened interpret(const QStringList& fields) {
    Opened o;
    if (fields.isEmpty())
        return o;
    o.symbology = symbology::fromDocumentTag(fields[0]);
    if (!o.symbology) {
        o.incorrect = true;
        return o;
    }
    // A lone tag is a valid document: only the symbology is set.
    if (fields.size() < 2)
        return o;
    // The length is checked only for EAN, so a Code 128 or matrix code of any length passes.
    const int digits = symbology::describe(*o.symbology).typedLength;
    if (symbology::isEan(*o.symbology) && fields[1].size() != digits) {
        o.incorrect = true;
        return o;
    }
    o.code = symbology::isMatrix(*o.symbology) ? percentDecoded(fields[1]) : fields[1];
    if (fields.size() >= 3)
        o.title = fields[2].left(kMaxTextLength);
    if (fields.size() >= 4)
        o.comment = fields[3].left(kMaxTextLength);
    return o;
}

ReadResult read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A first line longer than kMaxLineBytes is cut at the limit, not refused.
    const QByteArray head = file.read(kMaxLineBytes);
    QStringList fields = firstLineFields(head);
    // An empty file or a failed read gives no fields, so ok stays false.
    if (fields.isEmpty())
        return {};
    return {true, fields};
}

} // namespace barcode_document
