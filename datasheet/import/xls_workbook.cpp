// BIFF workbooks (.xls, Excel 2 to 2003), through FreeXL.

#include "datasheet/import/workbook.h"

#include <freexl.h>

#include <QDateTime>
#include <QFile>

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

} // namespace

SheetRead readXlsWorkbook(const QString& path) {
    SheetRead read;
    Handle xls;
    if (freexl_open(QFile::encodeName(path).constData(), &xls.handle) != FREEXL_OK)
        return read;
    unsigned int sheets = 0;
    unsigned int protection = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &protection) != FREEXL_OK ||
        protection == FREEXL_BIFF_OBFUSCATED ||
        freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK)
        return read;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        return read;

    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK)
                return read;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = numberText(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = dateText(cell.type, cell.value.text_value);
                break;
            default:
                break;
            }
            read.table.set(static_cast<int>(r), c, text);
        }
    }
    read.status = SheetRead::Status::Ok;
    return read;
}

} // namespace datasheet::import
