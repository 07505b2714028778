#include "datasheet/sheet_file.h"

#include "datasheet/data_sheet.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace datasheet {

namespace {

constexpr int kRecordLines = 9;
constexpr int kValueLines = 5;

// Reads a text line by line as the data sheet files have always been read: a line ends at
// CR LF, LF or CR, and a last line without its end still counts.
class LineReader {
public:
    explicit LineReader(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next line, or no value at the end of the text.
    std::optional<QString> next() {
        if (atEnd())
            return std::nullopt;
        const qsizetype start = m_pos;
        const qsizetype end = lineEnd();
        passLineEnd(end);
        return m_text.mid(start, end - start);
    }

    // Passes over lines without reading them.
    void skip(int lines) {
        for (int i = 0; i < lines && !atEnd(); ++i)
            passLineEnd(lineEnd());
    }

private:
    // Where the current line's text ends.
    qsizetype lineEnd() const {
        const QChar* data = m_text.constData();
        qsizetype end = m_pos;
        while (end < m_text.size() && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        return end;
    }

    // Moves past the line end at `end`: CR LF counts as one.
    void passLineEnd(qsizetype end) {
        const QChar* data = m_text.constData();
        m_pos = end;
        if (m_pos < m_text.size())
            m_pos += (data[m_pos] == u'\r' && m_pos + 1 < m_text.size() && data[m_pos + 1] == u'\n')
                         ? 2
                         : 1;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

// A header name as a message can show it: control characters of a file that is not a data
// sheet become "?", and a long one is cut.
QString shownName(const QString& name) {
    constexpr int kLongest = 60;
    QString shown = name.left(kLongest);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_NotAssigned)
            c = u'?';
    }
    if (name.size() > kLongest)
        shown += QStringLiteral("...");
    return shown;
}

QString tooLarge(const QString& path) {
    const QString file = path.isEmpty()
                             ? QStringLiteral("The file")
                             : QStringLiteral("The file ") + QDir::toNativeSeparators(path);
    return QStringLiteral("%1 is too large for a data sheet: a sheet holds at most %2 rows.")
        .arg(file)
        .arg(kMaxRows);
}

// Appends `text` with every line break (CR LF, LF or CR) made one space.
void appendOneLine(QString& out, const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        out += text;
        return;
    }
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == u'\r') {
            out += u' ';
            if (i + 1 < size && data[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
}

} // namespace

QString decodeSheetText(const QByteArray& bytes) {
    struct Mark {
        QByteArray bytes;
        QStringConverter::Encoding encoding;
    };
    // UTF-32 LE first: its mark begins with the UTF-16 LE one.
    static const std::array<Mark, 5> marks = {{
        {QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
        {QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArray("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
        {QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE},
        {QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE},
    }};
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    for (const Mark& m : marks) {
        if (bytes.startsWith(m.bytes)) {
            encoding = m.encoding;
            skip = m.bytes.size();
            break;
        }
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes).sliced(skip));
}

SheetReadResult parseSheet(const QByteArray& bytes) {
    SheetReadResult result;
    const QString text = decodeSheetText(bytes);
    LineReader lines(text);

    std::array<QString, kValueLines> names;
    std::array<std::optional<Column>, kValueLines> columns;
    for (int k = 0; k < kValueLines; ++k) {
        names[size_t(k)] = lines.next().value_or(QString());
        columns[size_t(k)] = columnNamed(names[size_t(k)], Qt::CaseInsensitive);
    }
    lines.skip(kRecordLines - kValueLines);

    while (!lines.atEnd()) {
        if (int(result.rows.size()) >= kMaxRows) {
            result.rows.clear();
            result.failure = SheetReadFailure::TooLarge;
            result.message = tooLarge(QString());
            return result;
        }
        Row& row = result.rows.emplace_back();
        for (int k = 0; k < kValueLines; ++k) {
            std::optional<QString> value = lines.next();
            // The column is looked up even past the end of the file, so a wrong header
            // is reported whenever the file holds a row.
            const std::optional<Column> column = columns[size_t(k)];
            if (!column) {
                result.failure = SheetReadFailure::UnknownColumn;
                result.message = QStringLiteral("Column named %1 cannot be found.")
                                     .arg(shownName(names[size_t(k)]));
                return result;
            }
            row[*column] = std::move(value);
        }
        lines.skip(kRecordLines - kValueLines);
    }
    return result;
}

SheetReadResult readSheetFile(const QString& path) {
    SheetReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = SheetReadFailure::CannotOpen;
        result.message = QStringLiteral("The file %1 could not be opened: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // Read with a limit rather than trusting the size, which a device does not know.
    const QByteArray bytes = file.read(kMaxSheetFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.failure = SheetReadFailure::CannotOpen;
        result.message = QStringLiteral("The file %1 could not be read: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    if (bytes.size() > kMaxSheetFileBytes) {
        result.failure = SheetReadFailure::TooLarge;
        result.message = tooLarge(path);
        return result;
    }
    result = parseSheet(bytes);
    if (result.failure == SheetReadFailure::TooLarge)
        result.message = tooLarge(path);
    return result;
}

QByteArray sheetFileBytes(const std::vector<Row>& rows) {
    static const QString kCrLf = QStringLiteral("\r\n");
    static const QString kReserved = kCrLf.repeated(kRecordLines - kValueLines);
    QString text;
    qsizetype size = 0;
    for (const Row& row : rows) {
        for (const Cell& cell : row.cells)
            size += (cell ? cell->size() : 0) + 2;
    }
    text.reserve(size + qsizetype(rows.size() + 1) * 4 * 2 + 64);
    for (const char* name : kColumnNames) {
        text += QLatin1String(name);
        text += kCrLf;
    }
    text += kReserved;
    for (const Row& row : rows) {
        for (const Cell& cell : row.cells) {
            if (cell)
                appendOneLine(text, *cell);
            text += kCrLf;
        }
        text += kReserved;
    }
    return text.toUtf8();
}

platform::FileWriteResult writeSheetFile(const QString& path, const std::vector<Row>& rows) {
    return platform::writeFileAtomically(path, sheetFileBytes(rows));
}

} // namespace datasheet
