// CSV and TSV files, read as an office suite opens them: RFC 4180 quoting (a field in
// double quotes may hold separators, line breaks and doubled quotes), the separator found
// among comma, semicolon and tab, the text UTF-8 with or without a byte-order mark, else
// Windows-1252. Every field is a text, kept as written (leading zeros and all).

#include "datasheet/import/workbook.h"
#include "datasheet/import/zip_parts.h"

#include "symbology/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace datasheet::import {

namespace {

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return symbology::fromCp1252(bytes);
}

} // namespace

QChar csvSeparator(QStringView text) {
    // The separator is the one of the three that the first record holds most often outside
    // quotes; a record holding none of them is one column (comma).
    int tabs = 0;
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n' || c == u'\r')
            break;
        else if (c == u'\t')
            ++tabs;
        else if (c == u';')
            ++semicolons;
        else if (c == u',')
            ++commas;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas)
        return u'\t';
    if (semicolons > commas)
        return u';';
    return u',';
}

bool isCsvFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"csv" || suffix == u"tsv";
}

SheetRead readCsvText(const QString& text, const KeepGoing& keepGoing) {
    using namespace zip;
    SheetRead read;
    Budget budget;
    Progress progress(keepGoing);
    const QChar separator = csvSeparator(text);
    int row = 0;
    int column = 0;
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        const bool kept = store(read.table, budget, row, column, field);
        field.clear();
        wasQuoted = false;
        ++column;
        return kept;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != u'"')
                field += c;
            else if (i + 1 < size && text[i + 1] == u'"')
                field += text[++i];
            else
                inQuotes = false;
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            inQuotes = wasQuoted = true;
        } else if (c == separator) {
            if (!endField())
                return fail();
        } else if (c == u'\r' || c == u'\n') {
            if (!endField())
                return fail();
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            ++row;
            column = 0;
            if (!progress.row(row))
                return fail(SheetRead::Status::Cancelled);
        } else {
            field += c;
        }
        if (field.size() > kMaxCellChars)
            return fail();
    }
    if ((!field.isEmpty() || wasQuoted || column > 0) && !endField())
        return fail();
    read.status = SheetRead::Status::Ok;
    return read;
}

SheetRead readCsvFile(const QString& path, const KeepGoing& keepGoing) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > zip::kMaxPartBytes)
        return {};
    return readCsvText(decodeText(file.readAll()), keepGoing);
}

} // namespace datasheet::import
