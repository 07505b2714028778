// Data sheet files (".tab") of any bytes: reading never fails hard, and what was read
// writes back as a file that reads as the same rows (one write and read is a fixpoint).

#include "datasheet/sheet_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const datasheet::SheetReadResult read = datasheet::parseSheet(bytes);
    require(read.failure == datasheet::SheetReadFailure::None || !read.message.isEmpty());
    if (!read.replacesRows())
        return 0;
    const QByteArray written = datasheet::sheetFileBytes(read.rows);
    const datasheet::SheetReadResult again = datasheet::parseSheet(written);
    require(again.failure == datasheet::SheetReadFailure::None);
    require(datasheet::sheetFileBytes(again.rows) == written);
    return 0;
}
