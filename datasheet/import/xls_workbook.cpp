// BIFF workbooks (.xls, Excel 2 to 2003), through FreeXL.

#include "datasheet/import/isolated_read.h"
#include "datasheet/import/workbook.h"

#include <freexl.h>

#include <QDateTime>
#include <QFile>

#include <climits>
#include <cstring>
#include <string>

namespace datasheet::import {

namespace {

// Closes the FreeXL handle on every way out.
struct Handle {
    const void* handle = nullptr;
    ~Handle() {
        if (handle)
            freexl_close(handle);
    }
};

// FreeXL hands dates and times over as text ("2024-01-15", "2024-01-15 10:30:00",
// "10:30:00"); Excel's value of such a cell is its serial number.
QString dateText(int type, const char* text) {
    const QString value = QString::fromUtf8(text);
    double serial = 0;
    if (type == FREEXL_CELL_TIME) {
        const QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return value;
        serial = serialDate(QDate(1899, 12, 30), time);
    } else {
        const QDateTime when =
            type == FREEXL_CELL_DATE
                ? QDateTime(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), QTime(0, 0))
                : QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid())
            return value;
        serial = serialDate(when.date(), when.time());
    }
    return numberText(serial);
}

// What the child process hands back, cell by cell: a kind, the row and column, then the
// value (a 64-bit integer, a double, or a length and UTF-8 text).
enum Kind : unsigned char { Int, Double, Text, Date, DateTime, Time, End = 255 };

// A worksheet larger than this is refused rather than read into memory.
constexpr int kMaxCells = 5'000'000;
constexpr qint64 kMaxBytes = qint64(1) << 30;
constexpr int kSilenceMs = 60000;

// Runs in the child process: FreeXL reads the workbook and each cell is handed back. No end
// marker means the workbook could not be read.
void readCells(const char* path, const Deliver& deliver) {
    Handle xls;
    if (freexl_open(path, &xls.handle) != FREEXL_OK)
        return;
    unsigned int sheets = 0;
    unsigned int protection = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &protection) != FREEXL_OK ||
        protection == FREEXL_BIFF_OBFUSCATED ||
        freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK)
        return;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        return;

    std::string out;
    const auto put = [&out](const void* bytes, std::size_t size) {
        out.append(static_cast<const char*>(bytes), size);
    };
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK)
                return;
            unsigned char kind = End;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                kind = Int;
                break;
            case FREEXL_CELL_DOUBLE:
                kind = Double;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                kind = Text;
                break;
            case FREEXL_CELL_DATE:
                kind = Date;
                break;
            case FREEXL_CELL_DATETIME:
                kind = DateTime;
                break;
            case FREEXL_CELL_TIME:
                kind = Time;
                break;
            default:
                continue;
            }
            const quint32 row = r;
            const quint32 column = c;
            put(&kind, 1);
            put(&row, sizeof row);
            put(&column, sizeof column);
            if (kind == Int) {
                const qint64 v = cell.value.int_value;
                put(&v, sizeof v);
            } else if (kind == Double) {
                put(&cell.value.double_value, sizeof(double));
            } else {
                const char* text = cell.value.text_value ? cell.value.text_value : "";
                const quint32 size = static_cast<quint32>(std::strlen(text));
                put(&size, sizeof size);
                put(text, size);
            }
            if (out.size() >= 65536) {
                if (!deliver(out.data(), out.size()))
                    return;
                out.clear();
            }
        }
    }
    const unsigned char end = End;
    put(&end, 1);
    deliver(out.data(), out.size());
}

} // namespace

// Reads what the child handed back; anything out of shape makes the workbook unreadable.
SheetRead decodeXlsCells(const QByteArray& bytes) {
    SheetRead read;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const auto take = [&](void* value, std::size_t size) {
        if (std::size_t(end - p) < size)
            return false;
        std::memcpy(value, p, size);
        p += size;
        return true;
    };
    int cells = 0;
    for (;;) {
        unsigned char kind = End;
        if (!take(&kind, 1))
            return read;
        if (kind == End)
            break;
        quint32 row = 0;
        quint32 column = 0;
        if (!take(&row, sizeof row) || !take(&column, sizeof column) || row > INT_MAX ||
            column > INT_MAX || ++cells > kMaxCells)
            return read;
        QString text;
        if (kind == Int) {
            qint64 v = 0;
            if (!take(&v, sizeof v))
                return read;
            text = numberText(double(v));
        } else if (kind == Double) {
            double v = 0;
            if (!take(&v, sizeof v))
                return read;
            text = numberText(v);
        } else if (kind <= Time) {
            quint32 size = 0;
            if (!take(&size, sizeof size) || std::size_t(end - p) < size)
                return read;
            const QByteArray utf8(p, qsizetype(size));
            p += size;
            if (kind == Text) {
                text = QString::fromUtf8(utf8);
            } else {
                const int type = kind == Date       ? FREEXL_CELL_DATE
                                 : kind == DateTime ? FREEXL_CELL_DATETIME
                                                    : FREEXL_CELL_TIME;
                text = dateText(type, utf8.constData());
            }
        } else {
            return read;
        }
        read.table.set(int(row), int(column), text);
    }
    read.status = SheetRead::Status::Ok;
    return read;
}

SheetRead readXlsWorkbook(const QString& path) {
    // FreeXL reads past its buffers on some damaged files: it runs in a process of its own,
    // and a child that crashes makes the file unreadable, not the program end.
    const QByteArray name = QFile::encodeName(path);
    const std::optional<QByteArray> bytes =
        runIsolated([&name](const Deliver& deliver) { readCells(name.constData(), deliver); },
                    kSilenceMs, kMaxBytes);
    if (!bytes)
        return {};
    return decodeXlsCells(*bytes);
}

} // namespace datasheet::import
