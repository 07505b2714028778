// The program's side of the XLS route: what the child process that runs FreeXL hands back,
// as any bytes (a child that FreeXL has damaged may send anything). The reader gives a
// table or says the workbook is unreadable; it never reads past what it was given.

#include "datasheet/import/workbook.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using datasheet::import::SheetRead;
    const SheetRead read = datasheet::import::decodeXlsCells(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (read.status != SheetRead::Status::Ok && read.status != SheetRead::Status::Unreadable)
        std::abort();
    return 0;
}
