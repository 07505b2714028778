// Barcode documents (".cba") of any bytes, read and opened as the main window's Open does:
// no crash, titles and comments cut to what the window's lines take, EAN codes of their
// typed length only, and what was opened saves to a document that opens the same.

#include "app/barcode_document.h"
#include "symbology/symbology.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// A text that stays one field of one line.
bool oneField(const QString& s) {
    return !s.contains(QLatin1Char('|')) && !s.contains(QLatin1Char('\r')) &&
           !s.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.cba"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const barcode_document::ReadResult read = barcode_document::read(path);
    if (!read.ok)
        return 0;
    const barcode_document::Opened o = barcode_document::interpret(read.fields);
    if (o.title)
        require(o.title->size() <= barcode_document::kMaxTextLength);
    if (o.comment)
        require(o.comment->size() <= barcode_document::kMaxTextLength);
    if (o.code && symbology::isEan(*o.symbology))
        require(o.code->size() == symbology::describe(*o.symbology).typedLength);

    if (o.incorrect || !o.code || !o.title || !o.comment)
        return 0;
    if (!oneField(*o.code) || !oneField(*o.title) || !oneField(*o.comment))
        return 0;
    const QByteArray saved = barcode_document::encode(symbology::documentTag(*o.symbology), *o.code,
                                                      *o.title, *o.comment);
    const barcode_document::Opened again =
        barcode_document::interpret(barcode_document::firstLineFields(saved));
    require(!again.incorrect && again.symbology == o.symbology);
    require(barcode_document::encode(symbology::documentTag(*again.symbology), *again.code,
                                     *again.title, *again.comment) == saved);
    return 0;
}
