#include "app/barcode_document.h"

#include "symbology/cp1252.h"

#include <QFile>

namespace barcode_document {

QByteArray encode(const QString& tag, const QString& code, const QString& title,
                  const QString& comment) {
    const QString line =
        tag + QLatin1Char('|') + code + QLatin1Char('|') + title + QLatin1Char('|') + comment;
    QByteArray out;
    out.reserve(line.size() + 2);
    for (QChar c : line) {
        const int b = symbology::cp1252Code(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    out.append("\r\n");
    return out;
}

QStringList firstLineFields(const QByteArray& bytes) {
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
    if (fields.size() < 2)
        return o;
    const int digits = symbology::describe(*o.symbology).typedLength;
    if (symbology::isEan(*o.symbology) && fields[1].size() != digits) {
        o.incorrect = true;
        return o;
    }
    o.code = fields[1];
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
    const QByteArray head = file.read(kMaxLineBytes);
    QStringList fields = firstLineFields(head);
    if (fields.isEmpty())
        return {};
    return {true, fields};
}

} // namespace barcode_document
